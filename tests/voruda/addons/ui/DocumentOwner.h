#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Num.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/XmlAccess.h"
#include "tests/voruda/addons/ui/LayoutScene.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"

namespace testsupport {

// What an owner answers for element kinds that the layout's table does not list, as a game
// would before the loaders exist: "ui_get:probe" gives a region and "ui_get:solid" a solid
// sprite, of the element's "w" × "h" (10 × 10 by default; a solid's colour is its "color",
// white by default). Other kinds give nothing.
inline runtime::Value documentWidget(const std::string& request, const voruda::addons::ui::VorUI::Element& data) {
    using voruda::addons::ui::U;
    if (!data) return {};
    const double w = U::xml_f(data->x(), "w", 10);
    const double h = U::xml_f(data->x(), "h", 10);
    if (request == "ui_get:probe") return runtime::Value(runtime::make<voruda::addons::ui::VorUIRegion>(0, 0, w, h));
    if (request == "ui_get:solid") {
        auto solid = runtime::make<LayoutSolidWidget>(0, 0);
        solid->color = static_cast<uint32_t>(U::xml_color(data->x(), "color").value_or(static_cast<int32_t>(0xFFFFFFFFu)));
        solid->paint(w, h);
        return runtime::Value(solid);
    }
    return {};
}

// A layout's owner that records what reaches it and answers as `documentWidget` does;
// "ui_get_group:" gets `groupAnswer`.
class DocumentOwner : public runtime::Object, public voruda::addons::ui::interfaces::IEventGetter {
    RUNTIME_CLASS(DocumentOwner)

public:
    struct Request {
        std::string name;
        runtime::Value sender;
        runtime::Value data;
        runtime::Ref<runtime::Array> params;
        // The data's and the first parameter's element, printed.
        std::string dataText() const {
            auto element = data.as<runtime::XmlAccess>();
            return element ? element->x().toString() : "";
        }
        std::string writtenText() const {
            auto element = params && params->length() > 0 ? params->get(0).as<runtime::XmlAccess>() : nullptr;
            return element ? element->x().toString() : "";
        }
    };

    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value&,
                  const runtime::Ref<runtime::Array>&) override {
        events.push_back(name);
        eventSenders.push_back(sender);
    }
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params) override {
        requests.push_back({name, sender, data, params});
        if (name == "ui_get_group:") return groupAnswer;
        return documentWidget(name, data.as<runtime::XmlAccess>());
    }
    std::vector<std::string> requestNames() const {
        std::vector<std::string> names;
        for (const auto& r : requests) names.push_back(r.name);
        return names;
    }

    std::vector<std::string> events;
    std::vector<runtime::Value> eventSenders;
    std::vector<Request> requests;
    runtime::Value groupAnswer;
};

inline runtime::ClassInfo& DocumentOwner::staticClassInfo() {
    static runtime::ClassInfo info("tests.DocumentOwner", &runtime::Object::staticClassInfo());
    return info;
}

}  // namespace testsupport
