#pragma once
// XML resources other than scenes (the language resource) as the game reads them, without the game naming
// the parser: a parsed document and handles on its nodes, with just what a reader of entries needs.
//
// A `Node` is valid while its document lives; a default one is null (false), and every question asked of a
// null node has an empty answer.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::xml {

enum class NodeKind {
    Null,
    Element,
    Text,  // character data
    CData, // a CDATA section
    Comment,
    Instruction, // a processing instruction
    Other,       // the document, a declaration, a doctype
};

class Node {
public:
    Node() = default;
    explicit operator bool() const { return node_ != nullptr; }
    NodeKind kind() const;
    // An element's (or an instruction's) name; empty for other nodes.
    std::string_view name() const;
    // The text of character data, a CDATA section or a comment.
    std::string_view value() const;
    // The attribute's value, or nothing when the node has no such attribute.
    std::optional<std::string_view> attribute(std::string_view name) const;
    std::vector<Node> children() const;
    Node firstChild() const;
    // The next sibling of this name.
    Node nextSibling(std::string_view name) const;
    // Where the node starts in the parsed text, in bytes; -1 when unknown.
    std::ptrdiff_t offset() const;

private:
    friend class Document;
    explicit Node(void* node) : node_(node) {}
    void* node_ = nullptr;
};

enum class Keep {
    Content,                 // elements and text only
    CommentsAndInstructions, // also comments and processing instructions, as nodes of their own
};

class Document {
public:
    Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    // Parses a copy of `text`. A text that is not well-formed gives a document whose error() says why.
    static Document parse(std::string_view text, Keep keep = Keep::Content);

    // Empty when the text was well-formed; else what is wrong, in a few words.
    const std::string& error() const { return error_; }
    // Where the fault was found, in bytes; -1 when the text was well-formed.
    std::ptrdiff_t errorOffset() const { return errorOffset_; }
    // The outermost element; null when there is none.
    Node root() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    std::ptrdiff_t errorOffset_ = -1;
};

} // namespace engine::xml
