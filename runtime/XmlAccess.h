#pragma once

#include <string>
#include <vector>

#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace runtime {

// The access object over one element (or document): attribute and child access that fails with
// the texts the toolkit and the atlas readers report. It is a shared object, so it can travel
// as a Value (layout requests hand one to their owner); its node is reachable through x().
//
//   auto a = make<XmlAccess>(Xml::parse(text).firstElement());
//   double w = Num::parseFloat(a->att("width"));   // "SubTexture is missing attribute width"
class XmlAccess : public Object {
    RUNTIME_CLASS(XmlAccess)
public:
    // The node must be an element or a document.
    void construct(const Xml& node);

    const Xml& x() const { return node_; }

    // The element's name; a document throws.
    std::string name() const;
    // The attribute's text; a missing one throws "<element> is missing attribute <name>".
    std::string att(const std::string& attribute) const;
    bool has(const std::string& attribute) const;
    bool hasNode(const std::string& element) const;
    // The first child element of that name; none throws "<element> is missing element <name>".
    Ref<XmlAccess> node(const std::string& element) const;
    std::vector<Ref<XmlAccess>> nodes(const std::string& element) const;
    std::vector<Ref<XmlAccess>> elements() const;

    std::string toString() const override { return node_.toString(); }

private:
    std::string ownName() const;

    Xml node_;
};

}  // namespace runtime
