/*
 * Parses XML with pugixml and hands out Nodes that hold only the parser's internal node pointer,
 * as a void*; each query rebuilds a pugi handle from it. The tree and its strings belong to the
 * Document's heap-allocated Impl, so Nodes and the views they return end with it, but stay valid
 * when the Document is moved elsewhere.
 */
#include "engine/core/xml.h"

#include <pugixml.hpp>

namespace engine::xml {

namespace {

// A null pointer gives an empty handle, which pugixml answers with empty results.
pugi::xml_node nodeOf(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

} // namespace

NodeKind Node::kind() const {
    switch (nodeOf(node_).type()) {
    case pugi::node_null:
        return NodeKind::Null;
    case pugi::node_element:
        return NodeKind::Element;
    case pugi::node_pcdata:
        return NodeKind::Text;
    case pugi::node_cdata:
        return NodeKind::CData;
    case pugi::node_comment:
        return NodeKind::Comment;
    case pugi::node_pi:
        return NodeKind::Instruction;
    default:
        return NodeKind::Other;
    }
}

std::string_view Node::name() const {
    return nodeOf(node_).name();
}

std::string_view Node::value() const {
    return nodeOf(node_).value();
}

std::optional<std::string_view> Node::attribute(std::string_view name) const {
    // A view need not end in a zero byte, which pugixml expects, hence the temporary string.
    pugi::xml_attribute a = nodeOf(node_).attribute(std::string(name).c_str());
    if (!a) {
        return std::nullopt;
    }
    return std::string_view(a.value());
}

std::vector<Node> Node::children() const {
    std::vector<Node> out;
    for (pugi::xml_node child : nodeOf(node_).children()) {
        out.push_back(Node(child.internal_object()));
    }
    return out;
}

Node Node::firstChild() const {
    return Node(nodeOf(node_).first_child().internal_object());
}

Node Node::nextSibling(std::string_view name) const {
    return Node(nodeOf(node_).next_sibling(std::string(name).c_str()).internal_object());
}

std::ptrdiff_t Node::offset() const {
    return nodeOf(node_).offset_debug();
}

struct Document::Impl {
    pugi::xml_document doc;
};

Document::Document() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr must be able to delete it.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::parse(std::string_view text, Keep keep) {
    Document d;
    const unsigned options = keep == Keep::CommentsAndInstructions
                                 ? pugi::parse_default | pugi::parse_comments | pugi::parse_pi
                                 : pugi::parse_default;
    pugi::xml_parse_result result = d.impl_->doc.load_buffer(text.data(), text.size(), options);
    // pugixml keeps what it parsed before a fault, so root() may be non-null even then; error()
    // tells failure.
    if (!result) {
        d.error_ = result.description();
        d.errorOffset_ = result.offset;
    }
    return d;
}

Node Document::root() const {
    // A moved-from Document has no Impl.
    if (!impl_) {
        return Node();
    }
    return Node(impl_->doc.document_element().internal_object());
}

} // namespace engine::xml
