/*
 * Wraps nlohmann's ordered_json so that callers never see the parser's types. A value owns one
 * heap-allocated node, and a view is a bare pointer into such a tree that the reading methods cast
 * back. Changes go through Value::node, which first gives a moved-from value a new document. Text
 * with sorted keys and equality both work on a copy sorted by name.
 */
#include "engine/platform/json.h"

#include <nlohmann/json.hpp>

namespace engine::json {

using Node = nlohmann::ordered_json;

// Kept on the heap because the base class stores the node's address: moving the unique_ptr leaves
// the node in place, so views into it stay valid.
struct Value::Impl {
    Node node;
};

namespace {

const Node& nodeOf(const void* p) {
    return *static_cast<const Node*>(p);
}

// What a moved-from value shows.
const Node& nullNode() {
    static const Node n;
    return n;
}

// The same document with every object's members sorted by name, for the sorted text: the parser's sorted
// kind writes exactly the bytes the game's files have always had.
nlohmann::json sorted(const Node& n) {
    switch (n.type()) {
    case nlohmann::json::value_t::object: {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [key, value] : n.items()) {
            // nlohmann::json keeps members in a std::map, so inserting is what sorts them: b then
            // a is written as a, b. The recursion goes as deep as the document nests.
            o[key] = sorted(value);
        }
        return o;
    }
    case nlohmann::json::value_t::array: {
        nlohmann::json a = nlohmann::json::array();
        for (const Node& x : n) {
            a.push_back(sorted(x));
        }
        return a;
    }
    case nlohmann::json::value_t::string:
        return n.get_ref<const std::string&>();
    case nlohmann::json::value_t::boolean:
        return n.get<bool>();
    // Signed and unsigned integers are copied by their own types: a double would lose digits above
    // 2^53, and int64_t cannot hold values above 2^63-1.
    case nlohmann::json::value_t::number_integer:
        return n.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned:
        return n.get<std::uint64_t>();
    case nlohmann::json::value_t::number_float:
        return n.get<double>();
    case nlohmann::json::value_t::discarded:
        return nlohmann::json(nlohmann::json::value_t::discarded);
    default:
        return nullptr;
    }
}

// Only the parser's own exceptions become Error; others, such as bad_alloc, pass through
// unchanged. The return type follows the lambda, so void calls work too.
template <class F> auto translated(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const nlohmann::json::exception& e) {
        throw Error(e.what());
    }
}

} // namespace

bool View::isDiscarded() const {
    return nodeOf(node_).is_discarded();
}
bool View::isNull() const {
    return nodeOf(node_).is_null();
}
bool View::isObject() const {
    return nodeOf(node_).is_object();
}
bool View::isArray() const {
    return nodeOf(node_).is_array();
}
bool View::isBool() const {
    return nodeOf(node_).is_boolean();
}
bool View::isString() const {
    return nodeOf(node_).is_string();
}
bool View::isNumber() const {
    return nodeOf(node_).is_number();
}
bool View::isInteger() const {
    return nodeOf(node_).is_number_integer();
}

std::size_t View::size() const {
    return nodeOf(node_).size();
}

View View::operator[](std::size_t i) const {
    return View(&nodeOf(node_)[i]);
}

std::optional<View> View::find(std::string_view key) const {
    const Node& n = nodeOf(node_);
    // The parser's find gives end() on a value that is not an object, so one test covers both a
    // missing member and a wrong type.
    auto it = n.find(std::string(key));
    if (it == n.end()) {
        return std::nullopt;
    }
    return View(&*it);
}

View View::at(std::string_view key) const {
    return translated([&] { return View(&nodeOf(node_).at(std::string(key))); });
}

View View::at(std::size_t i) const {
    return translated([&] { return View(&nodeOf(node_).at(i)); });
}

std::vector<View> View::elements() const {
    std::vector<View> out;
    for (const Node& x : nodeOf(node_)) {
        out.push_back(View(&x));
    }
    return out;
}

template <class T> T View::get() const {
    return translated([&] { return nodeOf(node_).get<T>(); });
}

// The body of get is visible only here, so a type without a line in this list compiles for callers
// but does not link.
template bool View::get<bool>() const;
template int View::get<int>() const;
template long View::get<long>() const;
template long long View::get<long long>() const;
template double View::get<double>() const;
template std::string View::get<std::string>() const;
template std::vector<int> View::get<std::vector<int>>() const;
template std::vector<std::string> View::get<std::vector<std::string>>() const;

std::string View::dump(int indent, Keys keys) const {
    return keys == Keys::Sorted ? sorted(nodeOf(node_)).dump(indent) : nodeOf(node_).dump(indent);
}

bool operator==(const View& a, const View& b) {
    // Members compare by name, not by the order they were set in.
    return sorted(nodeOf(a.node_)) == sorted(nodeOf(b.node_));
}

// The base is initialised first, so the address is taken while the parameter still owns the node;
// the move comes after.
Value::Value(std::unique_ptr<Impl> impl) : View(&impl->node), impl_(std::move(impl)) {}

Value::Value() : Value(std::make_unique<Impl>()) {}
Value::Value(bool b) : Value(std::make_unique<Impl>(Impl{b})) {}
Value::Value(int n) : Value(std::make_unique<Impl>(Impl{n})) {}
Value::Value(long n) : Value(std::make_unique<Impl>(Impl{n})) {}
Value::Value(long long n) : Value(std::make_unique<Impl>(Impl{n})) {}
Value::Value(double d) : Value(std::make_unique<Impl>(Impl{d})) {}
// Without this overload a string literal would choose the bool constructor, since pointer to bool
// ranks above the conversion to std::string.
Value::Value(const char* s) : Value(std::make_unique<Impl>(Impl{Node(s)})) {}
Value::Value(std::string s) : Value(std::make_unique<Impl>(Impl{Node(std::move(s))})) {}
Value::Value(const std::vector<int>& v) : Value(std::make_unique<Impl>(Impl{Node(v)})) {}
Value::Value(const std::vector<long>& v) : Value(std::make_unique<Impl>(Impl{Node(v)})) {}
Value::Value(const std::vector<long long>& v) : Value(std::make_unique<Impl>(Impl{Node(v)})) {}
Value::Value(const std::vector<std::string>& v) : Value(std::make_unique<Impl>(Impl{Node(v)})) {}
Value::Value(const View& v) : Value(std::make_unique<Impl>(Impl{nodeOf(v.node_)})) {}
// The cast picks the View constructor, which copies the node; a moved-from source copies as null.
Value::Value(const Value& other) : Value(static_cast<const View&>(other)) {}

Value::Value(Value&& other) noexcept : View(other.node_), impl_(std::move(other.impl_)) {
    // Otherwise the source would go on pointing into a document it no longer owns.
    other.node_ = &nullNode();
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        *this = Value(other);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        impl_ = std::move(other.impl_);
        node_ = other.node_;
        other.node_ = &nullNode();
    }
    return *this;
}

Value::~Value() = default;

Value Value::object() {
    return Value(std::make_unique<Impl>(Impl{Node::object()}));
}

Value Value::array() {
    return Value(std::make_unique<Impl>(Impl{Node::array()}));
}

Value Value::parse(std::string_view text) {
    // The false turns parse exceptions off, so bad text yields a discarded node.
    return Value(std::make_unique<Impl>(Impl{Node::parse(text, nullptr, false)}));
}

void* Value::node() {
    if (!impl_) {
        // A moved-from value takes a fresh document before it changes.
        *this = Value();
    }
    return &impl_->node;
}

void Value::set(std::string_view key, Value v) {
    Node& n = *static_cast<Node*>(node());
    Node& x = *static_cast<Node*>(v.node());
    // A name already there keeps its place and takes the new value; a new one goes last. Members
    // lie in a vector, so adding one can move the others and end views into them.
    translated([&] { n[std::string(key)] = std::move(x); });
}

void Value::erase(std::string_view key) {
    Node& n = *static_cast<Node*>(node());
    translated([&] { n.erase(std::string(key)); });
}

void Value::push(Value v) {
    Node& n = *static_cast<Node*>(node());
    Node& x = *static_cast<Node*>(v.node());
    translated([&] { n.push_back(std::move(x)); });
}

} // namespace engine::json
