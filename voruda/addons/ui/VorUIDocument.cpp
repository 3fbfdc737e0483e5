#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Exception.h"
#include "runtime/Num.h"
#include "runtime/Reflect.h"
#include "runtime/Str.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/VorBasic.h"
#include "voruda/VorG.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/LoadImageCache.h"
#include "voruda/addons/ui/U.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/addons/ui/VorUI9SliceSprite.h"
#include "voruda/addons/ui/VorUICast.h"
#include "voruda/addons/ui/VorUIBar.h"
#include "voruda/addons/ui/VorUICheckBox.h"
#include "voruda/addons/ui/VorUIDropDownMenu.h"
#include "voruda/addons/ui/VorUIInputText.h"
#include "voruda/addons/ui/VorUILine.h"
#include "voruda/addons/ui/VorUINumericStepper.h"
#include "voruda/addons/ui/VorUIRadioGroup.h"
#include "voruda/addons/ui/VorUIRegion.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUITabMenu.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/addons/ui/VorUITileTest.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/IVorDestroyable.h"

namespace voruda::addons::ui {

using runtime::Str;
using runtime::Value;
using runtime::Xml;

namespace {

VorUI::Element vorUIDocumentAccess(const Xml& node) { return runtime::make<runtime::XmlAccess>(node); }

Value vorUIDocumentSelf(VorUI& ui) { return Value(ui.shared_from_this()); }

void vorUIDocumentWarn(const std::string& text, int line) {
    runtime::Trace::trace(Value("Warning: " + text), {"voruda/addons/ui/VorUIDocument.cpp", line, "VorUI", "load", {}});
}

// The element table. A row gets the kind (lower-cased), the element's effective description
// and the element as written, and returns the widget it built, or null. A kind without a row
// is asked of the owner.
using VorUIDocumentRow = VorUI::WidgetRef (*)(VorUI& ui, const std::string& type, const VorUI::Element& info,
                                              const VorUI::Element& data);

VorUI::WidgetRef vorUIDocumentNothing(VorUI&, const std::string&, const VorUI::Element&, const VorUI::Element&) {
    return nullptr;
}

// The loaders of the plain widgets build at (0, 0) from the merged element; the element pass
// names, places and registers.
template <auto Loader>
VorUI::WidgetRef vorUIDocumentLoad(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    return (ui.*Loader)(info);
}

VorUI::WidgetRef vorUIDocumentLoad9SliceSprite(VorUI& ui, const std::string&, const VorUI::Element& info,
                                               const VorUI::Element&) {
    return ui._load9SliceSprite(info);
}

VorUI::WidgetRef vorUIDocumentLoadNumericStepper(VorUI& ui, const std::string&, const VorUI::Element& info,
                                                 const VorUI::Element&) {
    return ui._loadNumericStepper(info);
}

VorUI::WidgetRef vorUIDocumentButton(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    return ui._loadButton(info);
}

VorUI::WidgetRef vorUIDocumentButtonToggle(VorUI& ui, const std::string&, const VorUI::Element& info,
                                           const VorUI::Element&) {
    return ui._loadButton(info, true, true);
}

VorUI::WidgetRef vorUIDocumentLoadTabMenu(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    return ui._loadTabMenu(info);
}

VorUI::WidgetRef vorUIDocumentLoadDropDownMenu(VorUI& ui, const std::string&, const VorUI::Element& info,
                                               const VorUI::Element&) {
    return ui._loadDropDownMenu(info);
}

VorUI::WidgetRef vorUIDocumentAlign(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    ui._alignThing(info);
    return nullptr;
}

VorUI::WidgetRef vorUIDocumentChange(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    ui._changeThing(info);
    return nullptr;
}

VorUI::WidgetRef vorUIDocumentFailure(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    ui.unparentXML(info);
    if (!ui._failure_checks) ui._failure_checks.emplace();
    ui._failure_checks->push_back(info);
    return nullptr;
}

VorUI::WidgetRef vorUIDocumentPosition(VorUI& ui, const std::string&, const VorUI::Element& info,
                                       const VorUI::Element&) {
    if (auto thing = ui.getAsset(U::xml_name(info->x()))) ui._loadPosition(info, thing);
    return nullptr;
}

VorUI::WidgetRef vorUIDocumentLayout(VorUI& ui, const std::string&, const VorUI::Element& info, const VorUI::Element&) {
    return ui._loadLayout(info);
}

VorUI::WidgetRef vorUIDocumentAskOwner(VorUI& ui, const std::string& type, const VorUI::Element& info,
                                       const VorUI::Element& data) {
    auto owner = ui.owner();
    if (!owner) return nullptr;
    auto params = runtime::Array::make({runtime::toValue(data)});
    Value answer = owner->getRequest("ui_get:" + type, vorUIDocumentSelf(ui), runtime::toValue(info), params);
    return VorUICast::to<interfaces::IVorUIWidget>(answer.as<runtime::Object>());
}

const std::unordered_map<std::string, VorUIDocumentRow>& vorUIDocumentTable() {
    static const std::unordered_map<std::string, VorUIDocumentRow> table = {
        {"align", &vorUIDocumentAlign},
        {"bar", &vorUIDocumentLoad<&VorUI::_loadBar>},
        {"box", &vorUIDocumentLoad<&VorUI::_loadBox>},
        {"button", &vorUIDocumentButton},
        {"button_toggle", &vorUIDocumentButtonToggle},
        {"change", &vorUIDocumentChange},
        {"checkbox", &vorUIDocumentLoad<&VorUI::_loadCheckBox>},
        {"failure", &vorUIDocumentFailure},
        {"input_text", &vorUIDocumentLoad<&VorUI::_loadInputText>},
        {"line", &vorUIDocumentLoad<&VorUI::_loadLine>},
        {"default", &vorUIDocumentNothing},
        {"group", &vorUIDocumentNothing},
        {"include", &vorUIDocumentNothing},
        {"inject", &vorUIDocumentNothing},
        {"load_if", &vorUIDocumentNothing},
        {"mode", &vorUIDocumentNothing},
        {"chrome", &vorUIDocumentLoad9SliceSprite},
        {"nine_slice", &vorUIDocumentLoad9SliceSprite},
        {"nine_slice_sprite", &vorUIDocumentLoad9SliceSprite},
        {"nineslice", &vorUIDocumentLoad9SliceSprite},
        {"nineslicesprite", &vorUIDocumentLoad9SliceSprite},
        {"num_stepper", &vorUIDocumentLoadNumericStepper},
        {"numeric_stepper", &vorUIDocumentLoadNumericStepper},
        {"numstepper", &vorUIDocumentLoadNumericStepper},
        {"position", &vorUIDocumentPosition},
        {"dropdown", &vorUIDocumentLoadDropDownMenu},
        {"dropdown_menu", &vorUIDocumentLoadDropDownMenu},
        {"pulldown", &vorUIDocumentLoadDropDownMenu},
        {"pulldown_menu", &vorUIDocumentLoadDropDownMenu},
        {"radio_group", &vorUIDocumentLoad<&VorUI::_loadRadioGroup>},
        {"region", &vorUIDocumentLoad<&VorUI::_loadRegion>},
        {"sprite", &vorUIDocumentLoad<&VorUI::_loadSprite>},
        {"tab_menu", &vorUIDocumentLoadTabMenu},
        {"text", &vorUIDocumentLoad<&VorUI::_loadText>},
        {"tile_test", &vorUIDocumentLoad<&VorUI::_loadTileTest>},
        {"layout", &vorUIDocumentLayout},
        {"ui", &vorUIDocumentLayout},
    };
    return table;
}

}  // namespace

struct VorUI::InjectLoad {
    // One file an inject placed, and the link of the file that held that inject; -1 is the
    // document itself.
    struct Link {
        int up;
        std::string file;
    };
    std::vector<Link> links;
    // Each key is a handle, which shares ownership of its node's tree, and a tree frees no node
    // while it lives: no other node can take a key's address while the load holds the map.
    std::unordered_map<Xml, int> placedBy;
    int taken = 0;
    int current = -1;
    // What the document and the files it took in hold, within U's document bounds.
    std::size_t elements = 0;
    std::size_t bytes = 0;

    // Why the file cannot join the load, or nothing when it can; counted in when it can.
    std::string refusal(const U::XmlResult& file) {
        // The file's own root element stays out of the document.
        const std::size_t more = file.elements > 0 ? file.elements - 1 : 0;
        if (more > U::kMaxDocumentElements - elements)
            return "the document would hold more than the bound of " + std::to_string(U::kMaxDocumentElements) +
                   " elements";
        if (file.bytes > U::kMaxDocumentBytes - bytes)
            return "the files of the document would come to more than the bound of " +
                   std::to_string(U::kMaxDocumentBytes) + " bytes";
        elements += more;
        bytes += file.bytes;
        return "";
    }

    int linkOf(const Xml& node, int otherwise) const {
        auto it = placedBy.find(node);
        return it == placedBy.end() ? otherwise : it->second;
    }
    int depth(int link) const {
        int n = 0;
        for (; link >= 0; link = links[link].up) ++n;
        return n;
    }
    bool holds(int link, const std::string& file) const {
        for (; link >= 0; link = links[link].up)
            if (links[link].file == file) return true;
        return false;
    }
    std::string describe(int link, const std::string& name) const {
        std::vector<const std::string*> files;
        for (; link >= 0; link = links[link].up) files.push_back(&links[link].file);
        std::string text = "the document";
        for (auto it = files.rbegin(); it != files.rend(); ++it) text += " > " + **it;
        return text + " > " + name;
    }
};

VorUI::InjectScope::InjectScope(VorUI& layout, const runtime::Ref<VorUI>& parent)
    : ui(layout), previous(layout._injectLoad) {
    load = parent && parent->_injectLoad ? parent->_injectLoad : std::make_shared<InjectLoad>();
    ui._injectLoad = load;
    base = load->current;
}

VorUI::InjectScope::~InjectScope() {
    load->current = base;
    ui._injectLoad = std::move(previous);
}


VorUI::NestingScope::NestingScope(VorUI& layout) : ui(layout), deep(layout._nesting >= kMaxNesting) {
    if (!deep) ++ui._nesting;
}

VorUI::NestingScope::~NestingScope() {
    if (!deep) --ui._nesting;
}

void VorUI::load(const Element& data) {
    // Held: the screen's answers to the load's requests and events may let go of this layout
    // (a reload from inside a reload); a layout destroyed meanwhile loads no more.
    auto keep = weak_from_this().lock();
    // A request's answer may also load this layout again (a reload in place): this load then
    // stops, as it does for a layout destroyed meanwhile.
    const std::uint64_t thisLoad = ++_loadsBegun;
    auto goesOn = [this, thisLoad] { return _asset_index && _group_index && _loadsBegun == thisLoad; };
    // Each image the load names is decoded once.
    const LoadImageCache::Scope images;
    // Every picture the load's elements make is charged to the document (_elementStep): a
    // nested layout's to its root's, a load of its own to a new account within the document
    // budget.
    if (auto above = superIndex(); above && above->_pictures)
        _pictures = above->_pictures;
    else
        _pictures = std::make_shared<platform::display::PictureBudget::Account>(U::pictureBudget());
    _group_index.emplace();
    _asset_index.emplace();
    indexChanged();
    _tag_index.emplace();
    _definition_index.emplace();
    _mode_index.emplace();
    if (!_variable_index) _variable_index.emplace();
    if (!data) {
        _onFinishLoad();
        return;
    }
    const Xml& root = data->x();
    auto parent = superIndex();
    _nesting = parent ? parent->_nesting : 0;
    _defaultMode.reset();

    if (!parent) {
        auto screen = runtime::make<VorUIRegion>(0, 0, VorG::width, VorG::height);
        screen->name = "screen";
        addAsset(screen, "screen");
        if (Xml override = root.firstElementNamed("screen_override")) {
            auto element = vorUIDocumentAccess(override);
            if (_loadTest(element)) {
                _loadPosition(element, screen);
                screen->set_width(_loadWidth(element, VorG::width));
                screen->set_height(_loadHeight(element, VorG::height));
            }
        }
    }
    _data = data;

    InjectScope injects(*this, parent);
    if (_injectLoad->elements == 0) {
        // A load of its own: the document's elements count first.
        _injectLoad->elements = root.countElements(U::kMaxDocumentElements);
        if (_injectLoad->elements > U::kMaxDocumentElements) {
            vorUIDocumentWarn("VorUI.load refuses the document: it holds more than the bound of " +
                                  std::to_string(U::kMaxDocumentElements) + " elements",
                              __LINE__);
            _data = nullptr;
            _onFinishLoad();
            return;
        }
    }
    injectFiles(root, injects.base);
    includeFiles(root);
    _loadPointSize(data);

    for (const Xml& node : root.elementsNamed("definition")) {
        auto element = vorUIDocumentAccess(node);
        if (!_loadTest(element)) continue;
        const std::string name = U::xml_name(node);
        // Refused wherever the words stand in the name; the element stays in the document.
        if (name.find("default:") != std::string::npos || name.find("include:") != std::string::npos) continue;
        unparentXML(element);
        _definition_index->set(name, element);
    }
    for (const Xml& node : root.elementsNamed("default")) {
        auto element = vorUIDocumentAccess(node);
        if (!_loadTest(element)) continue;
        unparentXML(element);
        _definition_index->set("default:" + U::xml_name(node), element);
    }
    for (const Xml& node : root.elementsNamed("variable")) {
        if (!_loadTest(vorUIDocumentAccess(node))) continue;
        const std::string name = U::xml_name(node);
        if (!name.empty()) _variable_index->set(name, U::xml_str(node, "value"));
    }
    for (const Xml& node : root.elementsNamed("mode")) {
        auto element = vorUIDocumentAccess(node);
        if (!_loadTest(element)) continue;
        const std::string name = U::xml_name(node);
        // What is stored may be a copy; the element found is the one taken out of the document.
        auto mode = applyNodeConditionals(element);
        unparentXML(element);
        _mode_index->set(name, mode);
        if (!_defaultMode && U::xml_bool(node, "is_default")) _defaultMode = name;
    }
    for (const Xml& node : root.elementsNamed("group")) {
        if (!_loadTest(vorUIDocumentAccess(node))) continue;
        const std::string name = U::xml_name(node);
        const std::string custom = U::xml_str(node, "custom");
        runtime::Ref<VorUIGroup> group;
        if (auto ptr = owner(); ptr && !custom.empty())
            group = ptr->getRequest("ui_get_group:", vorUIDocumentSelf(*this), Value(custom), nullptr).as<VorUIGroup>();
        if (!goesOn()) return;
        if (!group) group = runtime::make<VorUIGroup>();
        group->name = name;
        _group_index->set(name, group);
        add(group);
    }

    {
        // The elements' references keep to this layout and those above it.
        struct ElementPass {
            bool& flag;
            bool was;
            ~ElementPass() { flag = was; }
        } pass{_elementPass, _elementPass};
        _elementPass = true;
        for (const Xml& node : root.elements()) {
            if (!goesOn()) break;
            _injectLoad->current = _injectLoad->linkOf(node, injects.base);
            _loadSub(vorUIDocumentAccess(node));
        }
    }
    _injectLoad->current = injects.base;
    if (goesOn()) _postLoad(data);
}

void VorUI::injectFiles(Xml root, int base) {
    InjectLoad& load = *_injectLoad;
    while (Xml inject = root.firstElementNamed("inject")) {
        const int link = load.linkOf(inject, base);
        const std::string name = U::xml_name(inject);
        const int32_t index = inject.childIndex();
        // Taken out whatever comes of it: one left in place would be taken again for ever.
        unparentXML(vorUIDocumentAccess(inject));
        ++load.taken;
        std::string refusal;
        if (load.holds(link, name))
            refusal = "its file is already in the chain";
        else if (load.depth(link) >= kMaxInjectDepth)
            refusal = "it is more than " + std::to_string(kMaxInjectDepth) + " files deep";
        else if (load.taken > kMaxInjects)
            refusal = "it comes after the " + std::to_string(kMaxInjects) + "th inject of one load";
        if (!refusal.empty()) {
            vorUIDocumentWarn("VorUI.load refuses the inject \"" + name + "\" (" + load.describe(link, name) +
                                  "): " + refusal,
                              __LINE__);
            continue;
        }
        U::XmlResult file = U::xml(name, "xml", false);
        if (!file) continue;
        if (std::string bound = load.refusal(file); !bound.empty()) {
            vorUIDocumentWarn("VorUI.load refuses the inject \"" + name + "\" (" + load.describe(link, name) +
                                  "): " + bound,
                              __LINE__);
            continue;
        }
        const int placedLink = static_cast<int>(load.links.size());
        load.links.push_back({link, name});
        int32_t at = index;
        for (const Xml& child : file.element.elements()) load.placedBy[root.insertChild(child, at++)] = placedLink;
    }
}

void VorUI::includeFiles(const Xml& root) {
    for (const Xml& include : root.elementsNamed("include")) {
        const std::string name = U::xml_name(include);
        U::XmlResult file = U::xml(name, "xml", false);
        if (!file) continue;
        if (std::string bound = _injectLoad->refusal(file); !bound.empty()) {
            vorUIDocumentWarn("VorUI.load refuses the include \"" + name + "\": " + bound, __LINE__);
            continue;
        }
        for (const Xml& node : file.element.elementsNamed("definition")) {
            auto element = unparentXML(vorUIDocumentAccess(node));
            _definition_index->set("include:" + U::xml_name(node), element);
        }
        auto included = vorUIDocumentAccess(file.element);
        _loadPointSize(included);
        for (const Xml& node : file.element.elementsNamed("default")) {
            auto element = vorUIDocumentAccess(node);
            if (!_loadTest(element)) continue;
            unparentXML(element);
            _definition_index->set("default:" + U::xml_name(node), element);
        }
    }
}

bool VorUI::_chargePicture(double width, double height, int32_t copies, std::size_t counted) {
    using platform::display::PictureBudget;
    if (!_injectLoad || !_pictures) return true;
    // Far above any side a bitmap may have, and low enough that no product overflows.
    static constexpr int64_t kSideBound = int64_t{1} << 24;
    auto side = [](double v) -> int64_t {
        return runtime::Num::isFinite(v) ? std::clamp<int64_t>(runtime::Num::toInt(v), 0, kSideBound) : 0;
    };
    const int64_t w = side(width), h = side(height);
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4 * std::size_t(std::max(copies, 0));
    const std::size_t more = bytes - std::min(bytes, counted);
    if (_pictures->fits(more)) return true;
    const bool program = _pictures->bytes() <= _pictures->budget() && more <= _pictures->budget() - _pictures->bytes();
    _pictures->refuse({static_cast<int32_t>(w), static_cast<int32_t>(h), bytes,
                       program ? PictureBudget::programBudget() : _pictures->budget(), program});
    return false;
}

// What a step noted, in the order made. The step holds it until it ends, so that a widget a
// loader made and dropped when it threw is still there to destroy (and no address noted can be
// reused meanwhile); a widget is noted once, whoever notes it again (its construct notes it at
// each toolkit base it derives from), looked up by address, so a step that makes many (a
// drop-down's items) notes each at a constant cost.
struct VorUI::StepMade {
    std::vector<WidgetRef> widgets;
    std::unordered_set<const interfaces::IVorUIWidget*> seen;
};

void VorUI::noteMade(runtime::Object& widget) {
    auto account = platform::display::PictureBudget::current();
    if (!s_stepMade && !account) return;
    auto made = widget.selfAs<interfaces::IVorUIWidget>();
    if (!made) return;
    if (account && !made->widgetPictures()) made->setWidgetPictures(std::move(account));
    if (s_stepMade && s_stepMade->seen.insert(made.get()).second)
        s_stepMade->widgets.push_back(std::move(made));
}

std::string VorUI::refusalText(const platform::display::PictureBudget::Refusal& refused,
                               const platform::display::PictureBudget::Account* account) {
    using platform::display::PictureBudget;
    return "its picture of " + std::to_string(refused.width) + " x " +
           std::to_string(refused.height) + " pixels (" + std::to_string(refused.bytes) +
           " bytes) would take " + (refused.program ? "the program's" : "the document's") +
           " pictures past their budget of " + std::to_string(refused.budget) + " bytes (" +
           std::to_string(refused.program || !account ? PictureBudget::programBytes()
                                                      : account->bytes()) +
           " taken)";
}

bool VorUI::makePictures(interfaces::IVorUIWidget& widget, const char* change,
                         const std::function<void()>& make) {
    // Held: make may be a game's and let go of the widget, or change the account it keeps.
    const auto account = widget.widgetPictures();
    const auto refused = platform::display::PictureBudget::makeCharged(account, make);
    if (!refused) return true;
    std::string name;
    try {
        name = widget.get_name();
    } catch (const std::exception&) {
    }
    vorUIDocumentWarn("VorUI: the widget" + (name.empty() ? std::string() : " \"" + name + "\"") +
                          " is refused a new picture (" + change + "): " +
                          refusalText(*refused, account.get()),
                      __LINE__);
    return false;
}

bool VorUI::_elementStep(const Xml& x, const char* method, const std::function<void()>& step,
                         const std::function<void()>& leaveOut) {
    using platform::display::PictureBudget;
    // Held: the step may let go of the load (a reload from a request), and a refusal waiting
    // for an element around this one is that element's.
    const auto pictures = _pictures;
    const PictureBudget::Scope scope(pictures);
    std::optional<PictureBudget::Refusal> outer, refused;
    if (pictures) outer = pictures->takeRefusal();
    // The graphics the step stores in the bitmap cache, given back if it is given up.
    const runtime::Ref<system::frontEnds::BitmapFrontEnd> cache = VorG::bitmap;
    struct Record {
        const runtime::Ref<system::frontEnds::BitmapFrontEnd>& cache;
        std::size_t mark = cache ? cache->beginRecord() : 0;
        bool open = true;
        std::vector<system::frontEnds::BitmapFrontEnd::Addition> end() {
            open = false;
            return cache ? cache->endRecord(mark) : std::vector<system::frontEnds::BitmapFrontEnd::Addition>{};
        }
        ~Record() {
            if (open) end();
        }
    } record{cache};
    // The widgets the step makes, noted as they are made (noteMade), destroyed if it is given up.
    StepMade made;
    struct Noting {
        StepMade* previous;
        bool open = true;
        void end() {
            if (open) s_stepMade = previous;
            open = false;
        }
        ~Noting() { end(); }
    } noting{std::exchange(s_stepMade, &made)};
    // No element ends the load or a later change by throwing: it is warned of and the rest
    // goes on.
    std::optional<std::string> failure;
    try {
        step();
    } catch (const runtime::Exception& e) {
        failure = e.text();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    noting.end();
    const auto additions = record.end();
    if (pictures) {
        refused = pictures->takeRefusal();
        if (outer) pictures->refuse(*outer);
    }
    if (!refused && !failure) return true;
    // The step's own bookkeeping is done, and the element named, before what it built is let go
    // of: a widget's destroy may be a game's, and may throw or let go of this layout.
    const std::string name = U::xml_name(x);
    const std::string named = "<" + x.nodeName() + ">" + (name.empty() ? "" : " \"" + name + "\"");
    const std::string verb = std::string("VorUI.") + method + (std::string(method) == "load" ? " leaves out the " : " stops at the ");
    // What the step built goes (the element left out): its widgets are destroyed, the last made
    // first, each once (one its part's destroy destroyed already is not destroyed again), and
    // with them go the pictures it stored in the bitmap cache. A step of a later pass gives back
    // only the pictures nothing uses, its widget staying. What lives on elsewhere stays counted
    // until it is freed.
    std::optional<std::string> destroyFailure;
    if (leaveOut) {
        leaveOut();
        for (auto it = made.widgets.rbegin(); it != made.widgets.rend(); ++it) {
            const auto* sprite = dynamic_cast<const VorSprite*>(it->get());
            if (sprite && sprite->isDestroyed()) continue;
            try {
                (*it)->destroy();
            } catch (const runtime::Exception& e) {
                if (!destroyFailure) destroyFailure = e.text();
            } catch (const std::exception& e) {
                if (!destroyFailure) destroyFailure = e.what();
            }
        }
    }
    if (cache) cache->giveBack(additions, bool(leaveOut));
    const std::string destroyed = destroyFailure ? "; destroying what it built threw: " + *destroyFailure : "";
    if (refused) {
        vorUIDocumentWarn(std::string("VorUI.") + method + " refuses the " + named + ": " +
                              refusalText(*refused, pictures.get()) + destroyed,
                          __LINE__);
        return false;
    }
    vorUIDocumentWarn(verb + named + ": " + *failure + destroyed, __LINE__);
    return false;
}

void VorUI::_loadSub(const Element& data) {
    if (!data) return;
    const Xml& x = data->x();
    NestingScope level(*this);
    if (level.deep) {
        const std::string named = U::xml_name(x);
        vorUIDocumentWarn("VorUI.load leaves out the element <" + x.nodeName() + (named.empty() ? "" : " " + named) +
                              ">: it is nested more than " + std::to_string(kMaxNesting) + " levels deep",
                          __LINE__);
        return;
    }
    const std::string type = Str::toLowerCase(x.nodeName());
    if (type == "load_if") {
        if (_loadTest(data))
            for (const Xml& child : x.elements()) _loadSub(vorUIDocumentAccess(child));
        return;
    }
    const std::string name = U::xml_name(x);
    runtime::Ref<VorUIGroup> group;
    if (x.exists("group")) group = getGroup(U::xml_str(x, "group"));
    WidgetRef thing;
    // What it built so far is let go, its pictures with it, and the element yields nothing.
    if (!_elementStep(
            x, "load",
            [&] {
                thing = _loadThing(type, data);
                // Destroyed with what else the step made if it is given up, a widget of the
                // owner's included.
                if (auto* object = VorUICast::to<runtime::Object>(thing.get())) noteMade(*object);
            },
            [&] { thing = nullptr; }))
        return;
    if (!thing) return;
    _loadGlobals(data, thing);
    if (!name.empty()) {
        if (_asset_index) _asset_index->set(name, thing);
        indexChanged();
        runtime::Reflect::setProperty(Value(VorUICast::to<runtime::Object>(thing)), "name", Value(name));
        const std::string tags = U::xml_str(x, "tags");
        if (!tags.empty()) _addTags(Str::split(tags, ","), name);
    }
    _loadTooltip(thing, data);
    if (auto sprite = VorUICast::to<VorSprite>(thing)) {
        if (group)
            group->add(sprite);
        else
            add(sprite);
    }
    _loadPosition(data, thing);
}

VorUI::WidgetRef VorUI::_loadThing(const std::string& type, const Element& data) {
    Element info = _loadThingGetInfo(data);
    if (!info) return nullptr;
    const auto& table = vorUIDocumentTable();
    auto row = table.find(type);
    return (row != table.end() ? row->second : &vorUIDocumentAskOwner)(*this, type, info, data);
}

void VorUI::_loadGlobals(const Element& data, const WidgetRef& thing) {
    if (!data || !VorUICast::to<VorBasic>(thing.get())) return;
    const Xml& x = data->x();
    Value target(VorUICast::to<runtime::Object>(thing));
    runtime::Reflect::setProperty(target, "visible", Value(U::xml_bool(x, "visible", true)));
    runtime::Reflect::setProperty(target, "active", Value(U::xml_bool(x, "active", true)));
    runtime::Reflect::setProperty(target, "ID", Value(U::xml_i(x, "num_id", 0)));
    if (VorUICast::to<VorSprite>(thing.get())) {
        // A text that is no number reads NaN, which must never reach the colour transform.
        double alpha = U::xml_f(x, "alpha", 1.0);
        if (std::isnan(alpha)) alpha = 1.0;
        runtime::Reflect::setProperty(target, "alpha", Value(alpha));
    }
}

runtime::Ref<VorUI> VorUI::_loadLayout(const Element& data) {
    const std::string name = U::xml_str(data->x(), "name", true);
    const double x = _loadWidth(data, 0, "x");
    const double y = _loadHeight(data, 0, "y");
    auto layout = createUI(data);
    layout->set_x(x);
    layout->set_y(y);
    layout->name = name;
    return layout;
}

runtime::Ref<VorUI> VorUI::createUI(const Element& data) {
    auto self = selfAs<VorUI>();
    return runtime::make<VorUI>(data, self, self, _ptr_tongue, liveFilePath, nullptr);
}

void VorUI::_loadPointSize(const Element& data) {
    if (!data) return;
    Xml node = data->x().firstElementNamed("point_size");
    if (!node) return;
    auto element = vorUIDocumentAccess(node);
    double x = _loadWidth(element, -1, "x");
    double y = _loadHeight(element, -1, "y");
    if (x < 1 && y < 1) x = y = _loadHeight(element, -1, "value");
    if (x > 0) _pointX = x;
    if (y > 0) _pointY = y;
}

VorUI::Element VorUI::unparentXML(const Element& data) { return U::unparentXML(data); }

}  // namespace voruda::addons::ui
