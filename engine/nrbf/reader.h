#pragma once
// Reads one MS-NRBF stream into a Graph. The bytes are untrusted: every length, count and id is checked
// against what remains before anything is allocated, and every problem comes back as an Error with the
// offset of the record or field at fault.

#include "engine/nrbf/graph.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine::nrbf {

struct ReadLimits {
    // Objects written inside other objects' values (not by reference) may nest this deep.
    std::size_t maxDepth = 64;
    // All array elements and member values of the stream together: a null run or a class-with-id record is
    // cheap on the wire, but each value it stands for costs memory.
    std::size_t maxValues = std::size_t{1} << 20;
    // Members of one class; each costs its name and type even when the name is one byte on the wire.
    std::size_t maxMembers = std::size_t{1} << 16;
    // Objects and libraries of the stream together: each is an entry of a map however little it takes on
    // the wire (an empty string record is six bytes).
    std::size_t maxObjects = std::size_t{1} << 16;
    // What the graph may take in memory once read: the bytes of its strings and names, and a fixed cost for
    // every object, library, class member and value. Checked before each piece is allocated.
    std::size_t maxDecodedBytes = std::size_t{1} << 28;
};

// One record as it was met, for callers that care about the layout of a stream.
struct RecordEntry {
    std::size_t offset = 0;
    RecordType type = RecordType::MessageEnd;
    std::int32_t id = 0; // object, library or referenced id; 0 where the record has none
};

struct ReadOptions {
    ReadLimits limits;
    std::vector<RecordEntry>* trace = nullptr; // filled with every record when set
};

// Accepts any valid arrangement of a graph: any ids, forward references, strings referenced again,
// every null encoding, members with or without type information, libraries declared anywhere.
// Invalid UTF-8 in a string is read as U+FFFD, as the platform's own decoder does.
// Rejects unknown record types, duplicate or unresolved ids, streams without a message end and bytes after
// it, and streams beyond the limits, with the offset of the record that crossed one.
Result<Graph> readGraph(std::string_view bytes, const ReadOptions& options = {});

} // namespace engine::nrbf
