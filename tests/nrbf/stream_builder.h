/*
 * Appends NRBF records and bare values to one growing byte string, so a test can spell out a
 * stream as a chain of calls in the order the bytes must have. Nothing here checks ids, counts or
 * order; the caller has to get them right, or wrong on purpose.
 */
#pragma once
// Builds NRBF bytes by hand for tests that need arrangements or faults our own writer never produces.

#include "engine/nrbf/graph.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace nrbf_test {

using engine::nrbf::BinaryType;
using engine::nrbf::PrimitiveType;
using engine::nrbf::RecordType;

class Stream {
public:
    Stream& u8(std::uint8_t v) {
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    Stream& rec(RecordType t) { return u8(static_cast<std::uint8_t>(t)); }
    Stream& type(BinaryType t) { return u8(static_cast<std::uint8_t>(t)); }
    Stream& prim(PrimitiveType t) { return u8(static_cast<std::uint8_t>(t)); }
    // Copies the value as it lies in memory, so the bytes come out little-endian, as NRBF wants,
    // on a little-endian host.
    Stream& i32(std::int32_t v) { return raw(&v, 4); }
    Stream& f32(float v) { return raw(&v, 4); }
    Stream& raw(const void* p, std::size_t n) {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    Stream& str(std::string_view s) {
        // The prefix counts bytes, not characters, seven bits at a time from the low end with the
        // top bit set while more follow: 300 gives AC 02. The do loop still writes one zero byte
        // for empty text.
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            u8(n ? (b | 0x80) : b);
        } while (n);
        bytes_.append(s);
        return *this;
    }
    Stream& header(std::int32_t root = 1) {
        return rec(RecordType::SerializedStreamHeader).i32(root).i32(-1).i32(1).i32(0);
    }
    Stream& library(std::int32_t id, std::string_view name = "Lib") {
        return rec(RecordType::BinaryLibrary).i32(id).str(name);
    }
    Stream& string(std::int32_t id, std::string_view text) {
        return rec(RecordType::BinaryObjectString).i32(id).str(text);
    }
    Stream& ref(std::int32_t id) { return rec(RecordType::MemberReference).i32(id); }
    Stream& null() { return rec(RecordType::ObjectNull); }
    Stream& end() { return rec(RecordType::MessageEnd); }

    // A class record with one Int32 member "a" and one object member "b" (without its value).
    Stream& classAB(std::int32_t id, std::string_view name, std::int32_t libraryId) {
        rec(RecordType::ClassWithMembersAndTypes).i32(id).str(name).i32(2).str("a").str("b");
        // Both type bytes come before the extra type data, and Object has none, so the lone Int32
        // byte belongs to a.
        return type(BinaryType::Primitive).type(BinaryType::Object).prim(PrimitiveType::Int32).i32(libraryId);
    }

    const std::string& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

} // namespace nrbf_test
