#include "tests/engine/probe.h"

#include "engine/core/resources.h"

namespace enginetest {

std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

void useFixtures() {
    engine::registerComponentType<Probe>("Probe");
    engine::Resources::setRoots({TAMBREL_ENGINE_FIXTURES});
    probeLog().clear();
}

} // namespace enginetest
