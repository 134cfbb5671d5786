#pragma once
// Writes a Graph as one MS-NRBF stream, in the order the platform's own formatter uses, so that its output
// for the same graph is byte for byte the same:
//   header (root id 1) → the root object → every object it references, breadth first → message end.
// Ids are given afresh as the platform's formatter gives them (the caller's ids only name the links): one
// number is drawn per meeting of an object, except for meeting the same object twice in a row, and a new
// object keeps the number drawn at its first meeting; so ids grow in the order objects are first met but may
// skip where an object is referenced again. A library
// record comes right before the first record that needs it; the first object of a class carries the full
// class record, later ones a class-with-id record. A string is written in place where it is first met and
// referenced after that, and two string objects with the same text are written once. Runs of nulls in an
// array become one null record (one), one multiple-null record with a byte count (2 to 255) or with an
// int32 count (more).

#include "engine/nrbf/graph.h"

#include <string>

namespace engine::nrbf {

// Fails (with offset 0) on a graph that cannot be written: a missing root or referenced object, a class
// object whose values do not match its members, a primitive member holding something else. Strings are
// written as they are: callers hold UTF-8 (the reader repairs what is not).
Result<std::string> writeGraph(const Graph& graph);

} // namespace engine::nrbf
