#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
struct xml_node_struct;
}  // namespace pugi

namespace runtime {

// A handle on one node of an XML tree (pugixml underneath). Copies of a handle name the same
// node; every handle shares ownership of the tree it belongs to, so a node stays readable as
// long as anything refers to it.
//
// Kinds: Document, Element, PCData, CData and Comment. Parsing keeps comments and all text,
// white space included; declarations, processing instructions and DOCTYPE are read and dropped.
// A document may hold any number of top-level nodes.
//
// Nodes are never freed while the tree lives: removing or detaching a node moves it into a
// document of its own, so every handle to it, or into it, stays valid and keeps seeing the same
// node. Adding a node that belongs to another tree copies it into this tree, takes the original
// out of its parent, and returns the handle to the copy; a node of the same tree moves.
//
// Failures throw runtime::XmlError: malformed text, access that does not fit the node's kind
// ("Bad node type, expected Element but found PCData"), names that are no XML names, and any
// use of a null handle.
class Xml {
public:
    enum class Kind { Document, Element, PCData, CData, Comment };

    Xml() = default;  // the null handle

    static Xml parse(std::string_view text);
    static Xml createDocument();
    static Xml createElement(std::string_view name);
    static Xml createPCData(std::string_view text);
    static Xml createCData(std::string_view text);
    static Xml createComment(std::string_view text);

    static const char* kindName(Kind kind);

    bool isNull() const { return !root_; }
    explicit operator bool() const { return !isNull(); }

    Kind kind() const;
    bool isElement() const { return !isNull() && kind() == Kind::Element; }
    bool isDocument() const { return !isNull() && kind() == Kind::Document; }

    // Element name; other kinds throw.
    std::string nodeName() const;
    void setNodeName(std::string_view name);
    // Text of a PCData, CData or Comment node; other kinds throw.
    std::string nodeValue() const;
    void setNodeValue(std::string_view text);

    // The element or document holding this node; null for a document.
    Xml parent() const;
    // Position among all the parent's child nodes; -1 for a document.
    int32_t childIndex() const;

    // Child access, for elements and documents; other kinds throw.
    std::vector<Xml> children() const;
    std::vector<Xml> elements() const;
    std::vector<Xml> elementsNamed(std::string_view name) const;
    Xml firstChild() const;  // null when there is none
    Xml firstElement() const;
    Xml firstElementNamed(std::string_view name) const;
    bool hasChildren() const;
    // The elements at and below this node (itself when it is one), counted up to one past
    // `stopAfter`, so that a caller checking a bound walks no further than the bound.
    std::size_t countElements(std::size_t stopAfter = SIZE_MAX) const;

    // Attributes, for elements only. Absent and empty are told apart: get() of an attribute
    // written as a="" is "", of a missing one nullopt. Names match case-sensitively.
    std::optional<std::string> get(std::string_view name) const;
    bool exists(std::string_view name) const;
    // A new attribute goes after the others; an existing one keeps its place.
    void set(std::string_view name, std::string_view value);
    bool remove(std::string_view name);
    std::vector<std::string> attributes() const;  // names, in document order

    // Appends or inserts child (any kind but Document) and returns the handle of the node as it
    // now stands here. The index counts all child nodes; it is taken after child has left its
    // old place, negative indices insert first and indices past the end append. A node cannot
    // be added to itself or to one of its descendants.
    Xml addChild(const Xml& child);
    Xml insertChild(const Xml& child, int32_t index);
    // Takes child out of this node into a document of its own; false when it is not a child.
    bool removeChild(const Xml& child);
    // Takes this node out of its parent into a document of its own (nothing to do when it is
    // already alone in one).
    void detach();

    // A deep copy in a tree of its own: an element, text or comment copy sits alone in a new
    // document; the copy of a document is the new document.
    Xml copy() const;

    // Compact printing adds no white space (text is written as it stands); pretty printing
    // indents with tabs. Comments are kept either way, so the text reads back to the same tree.
    std::string toString(bool pretty = false) const;

    // Identity: the same node of the same tree.
    friend bool operator==(const Xml& a, const Xml& b) { return a.root_ == b.root_; }
    friend struct std::hash<Xml>;

private:
    using Store = std::shared_ptr<pugi::xml_document>;

    Xml(Store store, pugi::xml_node node);
    pugi::xml_node node() const;

    static Store newStore(pugi::xml_node& holder);
    static void checkText(std::string_view text);
    static void checkName(std::string_view name);
    void require() const;
    void requireElement() const;
    void requireContainer() const;
    bool isHolder() const;

    Store store_;
    pugi::xml_node_struct* root_ = nullptr;  // the node (pugixml's handle holds only this)
};

}  // namespace runtime

// Hashes the identity that == compares, so a node can key a map for as long as its tree lives.
template <>
struct std::hash<runtime::Xml> {
    std::size_t operator()(const runtime::Xml& x) const noexcept { return std::hash<const void*>{}(x.root_); }
};
