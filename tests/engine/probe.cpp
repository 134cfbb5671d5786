/*
 * Gives the probes one process-wide log and sets up fixtures around it.
 */
#include "tests/engine/probe.h"

namespace enginetest {

std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

engine::ResourceRootsScope useFixtures() {
    engine::registerComponentType<Probe>("Probe");
    // The static log outlives a test, so earlier entries would linger.
    probeLog().clear();
    return engine::ResourceRootsScope({TAMBREL_ENGINE_FIXTURES});
}

} // namespace enginetest
