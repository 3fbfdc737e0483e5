/*
 * Wraps one XML element or document so that a missing attribute or child element becomes an
 * XmlError naming the node it was looked for in. construct() checks the kind and stores the node,
 * and the readers all work on that stored node. Children come back in new wrappers of the same
 * type, so a caller can walk down the tree with the same error texts at each level.
 */
#include "runtime/XmlAccess.h"

#include "runtime/ClassBuilder.h"
#include "runtime/XmlError.h"

namespace runtime {

ClassInfo& XmlAccess::staticClassInfo() {
    // Built on the first call, which also fetches the Object descriptor it points to, so static
    // initialisation order across source files does not matter.
    static ClassInfo info = [] {
        ClassInfo i("XmlAccess", &Object::staticClassInfo());
        ClassBuilder<XmlAccess>(i)
            .method("name", &XmlAccess::name)
            .method("att", &XmlAccess::att)
            .method("has", &XmlAccess::has)
            .method("hasNode", &XmlAccess::hasNode)
            .method("node", &XmlAccess::node)
            .method("nodes", &XmlAccess::nodes)
            .method("elements", &XmlAccess::elements);
        return i;
    }();
    return info;
}

void XmlAccess::construct(const Xml& node) {
    Xml::Kind kind = node.kind();
    if (kind != Xml::Kind::Element && kind != Xml::Kind::Document)
        throw XmlError(std::string("Bad node type, expected Element or Document but found ") +
                       Xml::kindName(kind));
    node_ = node;
}

std::string XmlAccess::name() const { return node_.nodeName(); }

// The name that error texts give for this node: a document has none of its own.
std::string XmlAccess::ownName() const {
    return node_.isElement() ? node_.nodeName() : Xml::kindName(node_.kind());
}

std::string XmlAccess::att(const std::string& attribute) const {
    std::optional<std::string> value = node_.get(attribute);
    // Tests presence, not content: an attribute present with empty text is returned. ownName() is
    // used because name() throws on a document and would hide this error.
    if (!value) throw XmlError(ownName() + " is missing attribute " + attribute);
    return *value;
}

bool XmlAccess::has(const std::string& attribute) const { return node_.exists(attribute); }

// Uses the same lookup as node(), so true means node() finds that element while the tree is
// unchanged.
bool XmlAccess::hasNode(const std::string& element) const {
    return !node_.firstElementNamed(element).isNull();
}

Ref<XmlAccess> XmlAccess::node(const std::string& element) const {
    Xml child = node_.firstElementNamed(element);
    if (child.isNull()) throw XmlError(ownName() + " is missing element " + element);
    return make<XmlAccess>(child);
}

std::vector<Ref<XmlAccess>> XmlAccess::nodes(const std::string& element) const {
    std::vector<Ref<XmlAccess>> out;
    for (const Xml& child : node_.elementsNamed(element)) out.push_back(make<XmlAccess>(child));
    return out;
}

std::vector<Ref<XmlAccess>> XmlAccess::elements() const {
    std::vector<Ref<XmlAccess>> out;
    for (const Xml& child : node_.elements()) out.push_back(make<XmlAccess>(child));
    return out;
}

}  // namespace runtime
