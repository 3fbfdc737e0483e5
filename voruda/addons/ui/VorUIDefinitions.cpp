/*
 * Works out the effective description of a layout element before a widget is built from it.
 * _loadThingGetInfo lays the element over its kind's default, then over the definition its use_def
 * names, applies the conditionals and yields null if the load test fails. consolidateData merges
 * into a copy of the definition, so the stored one can serve further elements, while
 * applyNodeChanges writes into the element it is given.
 */
#include <string>

#include "runtime/Num.h"
#include "runtime/Str.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/interfaces/IFireTongue.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Str;
using runtime::Xml;

namespace {

void vorUIDefinitionCopyAttributes(const Xml& from, Xml& to) {
    for (const auto& name : from.attributes()) to.set(name, *from.get(name));
}

int32_t vorUIDefinitionCount(const Xml& parent, const std::string& name) {
    return static_cast<int32_t>(parent.elementsNamed(name).size());
}

}  // namespace

VorUI::Element VorUI::_loadThingGetInfo(const Element& data) {
    if (!data) return nullptr;
    Element element = data;
    if (auto byDefault = getDefinition("default:" + data->name())) element = consolidateData(element, byDefault, true);
    // Read after the default is in, so a default may name a definition for its whole kind.
    Element definition;
    std::string useDef = U::xml_str(element->x(), "use_def", true);
    if (!useDef.empty()) definition = getDefinition(useDef);
    // The element with its default goes on top, so an attribute is taken from the element first,
    // then the default, then the definition.
    Element info = consolidateData(element, definition, false);
    info = applyNodeConditionals(info);
    return _loadTest(info) ? info : nullptr;
}

// With only one of the two present, that one itself is returned and not a copy, so changing the
// result changes the source.
VorUI::Element VorUI::consolidateData(const Element& data, const Element& definition, bool combine) {
    if (!data) return definition;
    if (!definition) return data;
    const Xml& element = data->x();
    Xml copy = U::copyXml(definition->x());
    vorUIDefinitionCopyAttributes(element, copy);
    // The copy still bears the definition's own node name, which would hide the element's kind.
    copy.setNodeName(element.nodeName());
    // Empty when the element has neither a name nor an id.
    copy.set("name", U::xml_name(element));
    for (const auto& child : element.elements()) {
        const std::string name = child.nodeName();
        // A lone child overrides its counterpart: b="2" over a="1" b="1" gives one child with
        // a="1" b="2". Two or more of a name have no single counterpart, so they are added beside
        // the definition's.
        if (combine && vorUIDefinitionCount(element, name) == 1)
            if (Xml target = copy.firstElementNamed(name)) {
                vorUIDefinitionCopyAttributes(child, target);
                continue;
            }
        copy.addChild(U::copyXml(child));
    }
    return runtime::make<runtime::XmlAccess>(copy);
}

VorUI::Element VorUI::applyNodeChanges(const Element& data, const std::string& nodeName) {
    if (!data) return data;
    std::string compare;
    if (nodeName == "locale") {
        if (!_ptr_tongue) return data;
        compare = Str::toLowerCase(_ptr_tongue->get_locale());
    } else if (nodeName == "window") {
        compare = Num::format(VorG::width) + "," + Num::format(VorG::height);
    }
    // A handle on the same node, so the changes below show in the data returned.
    Xml element = data->x();
    for (const auto& child : element.elementsNamed(nodeName)) {
        // The name as written: only a lower-case locale name can match.
        std::string name = U::xml_str(child, "name");
        if (name.empty()) name = U::xml_str(child, "id");
        if (nodeName == "vemodef") compare = U::checkVemodef(name) ? name : "";
        if (name != compare) continue;
        // Matches are applied in document order, so a later change wins over an earlier one for
        // the same attribute.
        for (const auto& change : child.elementsNamed("change")) vorUIDefinitionCopyAttributes(change, element);
    }
    return data;
}

}  // namespace voruda::addons::ui
