/*
 * Answers lookups on an object graph: the primitive type of a value, a class member by name, an
 * object by id. A Reference found through member carries the id that find resolves to the next
 * object. The pointers returned point into the graph's own storage, and nullptr means nothing was
 * found.
 */
#include "engine/nrbf/graph.h"

namespace engine::nrbf {

// Each alternative of Value has its own exact overload, so nothing is converted on the way: a
// std::uint8_t of 5 gives Byte, a std::int32_t of 5 gives Int32.
PrimitiveType primitiveTypeOf(const Value& value) {
    struct Visitor {
        PrimitiveType operator()(const Null&) const { return PrimitiveType::None; }
        PrimitiveType operator()(const Reference&) const { return PrimitiveType::None; }
        PrimitiveType operator()(bool) const { return PrimitiveType::Boolean; }
        PrimitiveType operator()(std::uint8_t) const { return PrimitiveType::Byte; }
        PrimitiveType operator()(std::int8_t) const { return PrimitiveType::SByte; }
        PrimitiveType operator()(std::int16_t) const { return PrimitiveType::Int16; }
        PrimitiveType operator()(std::uint16_t) const { return PrimitiveType::UInt16; }
        PrimitiveType operator()(std::int32_t) const { return PrimitiveType::Int32; }
        PrimitiveType operator()(std::uint32_t) const { return PrimitiveType::UInt32; }
        PrimitiveType operator()(std::int64_t) const { return PrimitiveType::Int64; }
        PrimitiveType operator()(std::uint64_t) const { return PrimitiveType::UInt64; }
        PrimitiveType operator()(float) const { return PrimitiveType::Single; }
        PrimitiveType operator()(double) const { return PrimitiveType::Double; }
        PrimitiveType operator()(const Char&) const { return PrimitiveType::Char; }
        PrimitiveType operator()(const Decimal&) const { return PrimitiveType::Decimal; }
        PrimitiveType operator()(const TimeSpan&) const { return PrimitiveType::TimeSpan; }
        PrimitiveType operator()(const DateTime&) const { return PrimitiveType::DateTime; }
    };
    return std::visit(Visitor{}, value);
}

const Value* ClassObject::member(std::string_view name) const {
    if (!info) {
        return nullptr;
    }
    // Names and values are paired by index, and the shorter list ends the search: with three
    // members but two values, the third name gives nullptr. The first of two equal names wins.
    for (std::size_t i = 0; i < info->members.size() && i < values.size(); ++i) {
        if (info->members[i].name == name) {
            return &values[i];
        }
    }
    return nullptr;
}

const Object* Graph::find(std::int32_t id) const {
    // Looking up with find leaves the map unchanged when the id is absent, where operator[] would
    // insert an empty object.
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

} // namespace engine::nrbf
