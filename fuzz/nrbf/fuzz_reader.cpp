// Feeds arbitrary bytes to the NRBF reader and to the save-file mapping on top of it. Any crash, hang,
// sanitizer report or runaway allocation is a fault; refusing the input is the expected outcome.
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "model/save_file.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The game's own path, within the limits of a save file.
    (void)model::decodeState(bytes);
    auto graph = engine::nrbf::readGraph(bytes);
    if (graph) {
        // Whatever the reader accepts, the writer must be able to handle without faults too.
        (void)engine::nrbf::writeGraph(graph.value());
        auto state = model::fromGraph(graph.value());
        if (state) {
            // A state that maps must survive its own round trip (compared as bytes: a NaN is not equal to
            // itself).
            std::string encoded = model::encodeState(state.value());
            auto again = model::decodeState(encoded);
            if (!again || model::encodeState(again.value()) != encoded) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
