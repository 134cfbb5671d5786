#pragma once
// The JSON documents of the data folder (the counts, the hints setting, a game's review) as the game reads
// and writes them, without the game naming the parser.
//
// A `Value` owns a document; a `View` looks at a value inside one and is valid while that document lives and
// is not changed. Reading follows the parser's own rules exactly: `get` converts as it does (a number to an
// integer type truncates, a boolean reads as a number) and throws `Error` where it throws; iterating visits
// what it visits. Objects keep their members in the order they were set or read, and text is written with
// the keys sorted, which is how these files have always been written, unless the order is asked for.
//
// Standard library only: the game model and the solver use it without the rest of the engine.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::json {

// A member or an element that is not there, or a value of another type than the one asked for.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Keys {
    Sorted,   // by name, at every level
    AsWritten // in the order they were set (or read)
};

class View {
public:
    bool isDiscarded() const; // the result of parsing text that is not JSON
    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isBool() const;
    bool isString() const;
    bool isNumber() const;
    bool isInteger() const; // a number written without fraction or exponent

    // Elements of an array, members of an object; 0 for null and 1 for any other value.
    std::size_t size() const;
    // The element at `i` of an array; `i` must be below size().
    View operator[](std::size_t i) const;
    // The member of an object; nothing when there is none or this is not an object.
    std::optional<View> find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key).has_value(); }
    // The member or element, or Error.
    View at(std::string_view key) const;
    View at(std::size_t i) const;
    // What a loop over the value visits: an array's elements, an object's members' values, nothing for
    // null, the value itself for anything else.
    std::vector<View> elements() const;

    // The value as T (bool, int, long, long long, double, std::string, std::vector<int>,
    // std::vector<std::string>), or Error.
    template <class T> T get() const;

    // The value as text: compact, or with `indent` spaces a level.
    std::string dump(int indent = -1, Keys keys = Keys::Sorted) const;

    // Deep equality; numbers compare by value across integer and fraction.
    friend bool operator==(const View& a, const View& b);

protected:
    explicit View(const void* node) : node_(node) {}
    const void* node_ = nullptr;

    friend class Value;
};

class Value : public View {
public:
    Value(); // null
    Value(std::nullptr_t) : Value() {}
    Value(bool b);
    Value(int n);
    Value(long n);
    Value(long long n);
    Value(double d);
    Value(const char* s);
    Value(std::string s);
    Value(const std::vector<int>& v);
    Value(const std::vector<long>& v);
    Value(const std::vector<long long>& v);
    Value(const std::vector<std::string>& v);
    // A copy of what a view shows.
    explicit Value(const View& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value object();
    static Value array();
    // The document of `text`; a discarded value when the text is not JSON. Never throws.
    static Value parse(std::string_view text);

    // Sets a member, turning null into an object first; this must be an object (or null), else Error.
    void set(std::string_view key, Value v);
    // Removes a member when there is one; this must be an object, else Error.
    void erase(std::string_view key);
    // Appends an element, turning null into an array first; this must be an array (or null), else Error.
    void push(Value v);

private:
    struct Impl;
    explicit Value(std::unique_ptr<Impl> impl);
    void* node();
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::json
