// Reads any input with the XML layer; whatever reads must print, read back and print the same
// text again, and the tree must stand up to access, copying, detaching and insertion.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"

namespace {

// Visits every node without recursion (inputs may nest deeply).
void exercise(const runtime::Xml& doc, uint8_t seed) {
    std::vector<runtime::Xml> pending{doc};
    std::vector<runtime::Xml> elements;
    while (!pending.empty()) {
        runtime::Xml node = pending.back();
        pending.pop_back();
        switch (node.kind()) {
            case runtime::Xml::Kind::Element:
                elements.push_back(node);
                for (const std::string& name : node.attributes())
                    if (!node.get(name)) __builtin_trap();
                (void)node.nodeName();
                [[fallthrough]];
            case runtime::Xml::Kind::Document:
                for (const runtime::Xml& child : node.children()) {
                    if (child.parent() != node) __builtin_trap();
                    pending.push_back(child);
                }
                break;
            default:
                (void)node.nodeValue();
                break;
        }
    }
    if (elements.empty()) return;

    runtime::Xml pick = elements[seed % elements.size()];
    auto access = runtime::make<runtime::XmlAccess>(pick);
    try {
        (void)access->att("name");
    } catch (const runtime::Exception&) {
    }
    (void)access->nodes(pick.nodeName());

    runtime::Xml copy = pick.copy();
    if (copy.toString() != pick.toString()) __builtin_trap();
    runtime::Xml root = elements.front();
    try {
        root.insertChild(copy, seed % 5 - 1);
        if (pick != root) {
            pick.detach();
            root.insertChild(pick, seed % 3);
        }
    } catch (const runtime::Exception&) {
        // Only a node moved into its own subtree is refused, which the picks above can be.
    }
    std::string text = doc.toString();
    if (runtime::Xml::parse(text).toString() != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    runtime::Xml doc;
    try {
        doc = runtime::Xml::parse(input);
    } catch (const runtime::Exception&) {
        return 0;
    }
    std::string once = doc.toString();
    std::string twice = runtime::Xml::parse(once).toString();
    if (runtime::Xml::parse(twice).toString() != twice) __builtin_trap();
    (void)runtime::Xml::parse(doc.toString(true));
    exercise(doc, size > 0 ? data[0] : 0);
    return 0;
}
