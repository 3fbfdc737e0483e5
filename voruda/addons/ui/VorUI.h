#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/display/PictureBudget.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/OrderedMap.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/XmlAccess.h"
#include "voruda/addons/ui/Rounding.h"
#include "voruda/addons/ui/VorUIGroup.h"
#include "voruda/addons/ui/interfaces/IEventGetter.h"
#include "voruda/util/VorCallbackSlot.h"

namespace voruda {
class VorObject;
class VorSprite;
}
namespace voruda::math {
class VorPoint;
}
namespace platform::display {
class BitmapData;
}
namespace voruda::text {
class VorText;
}

namespace voruda::addons::ui {

class Anchor;
class BorderDef;
class ButtonLabelStyle;
class FontDef;
class VorUI9SliceSprite;
class VorUIBar;
class VorUICheckBox;
class VorUICursor;
class VorUIInputText;
class VorUILine;
class VorUIDropDownMenu;
class VorUINumericStepper;
class VorUIRadioGroup;
class VorUITabMenu;
class VorUIRegion;
class VorUISprite;
class VorUIText;
class VorUITileTest;
class VorUITooltipManager;

namespace interfaces {
class IFireTongue;
class IVorUIState;
class IVorUIWidget;
}  // namespace interfaces

// The layout engine. Its static hook is how every toolkit widget reports events and asks
// questions: they go straight to the leaf UI state, the deepest open sub-state of the game's
// current state, when that one is a UI state. A plain sub-state in front means no leaf, even
// when the state behind it is a UI state; events are then dropped.
//
// A layout is a widget group that a screen owns as a member (or, nested, its parent layout).
// Its own events ("finish_load", "post_load") and requests go up to its owner, which it holds
// weakly, as it holds its parent layout. `load` of a document builds its widgets in passes
// (VorUIDocument.cpp) and post-loads them (VorUIPostLoad.cpp); `load` of nothing gives the
// empty layout that every screen without a document has.
class VorUI : public VorUIGroup, public interfaces::IEventGetter {
    RUNTIME_CLASS(VorUI)

public:
    using Element = runtime::Ref<runtime::XmlAccess>;
    using Variables = runtime::OrderedMap<std::string, std::string>;
    using TextFallback = std::function<std::string(const std::string& flag, const std::string& context, bool safe)>;
    using TextFallbackSlot = util::VorCallbackSlot<std::string(const std::string& flag, const std::string& context, bool safe)>;
    using WidgetRef = runtime::Ref<interfaces::IVorUIWidget>;

    // Null when there is no game, no state, or the deepest open screen is no UI state.
    static runtime::Ref<interfaces::IVorUIState> getLeafUIState();
    static void event(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                      const runtime::Ref<runtime::Array>& params = nullptr);
    // The leaf's answer, or null.
    static runtime::Value request(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                                  const runtime::Ref<runtime::Array>& params = nullptr);
    static void forceFocus(bool on, const runtime::Ref<interfaces::IVorUIWidget>& thing);
    // The leaf's "_tongue", read by name; null without a leaf, a tongue, or such a field.
    static runtime::Ref<interfaces::IFireTongue> __getTongue();

    // The variables (when given) are copied; the live file path is not kept. Loads the data
    // last, when given.
    void construct(const Element& data = nullptr, const runtime::Ref<interfaces::IEventGetter>& owner = nullptr,
                   const runtime::Ref<VorUI>& superIndex = nullptr,
                   const runtime::Ref<interfaces::IFireTongue>& tongue = nullptr,
                   const std::string& liveFilePath = "", const Variables* variables = nullptr);

    // Starts new registry maps (variables survive). Without data it reports "finish_load" to
    // the owner; with a document's root element it runs the passes (screen region, inject,
    // include, point size, definitions, defaults, variables, modes, groups), loads every element
    // child through the element table and runs the post-load pass. Widgets added before stay
    // members. A layout file that is not well-formed throws its runtime::XmlError; an element
    // nested too deep throws a runtime::Error.
    void load(const Element& data);
    void setSuperIndex(const runtime::Ref<VorUI>& superIndex);
    // The layouts below this one, breadth-first as getAsset searches them (live ones only).
    std::vector<runtime::Ref<VorUI>> nestedLayouts();
    // Every layout's index or nesting changed: what a layout knows of the names below it is
    // made again at its next lookup there.
    static void indexChanged() { ++s_indexRevision; }
    // Entries of layouts' indexes read to make again what they know of the names below them.
    static std::uint64_t belowWork() { return s_belowWork; }
    // Notes a widget made while an element's step of a load runs (_elementStep), so that a step
    // given up destroys what its element made, whatever threw after making it: the construct
    // of each class the toolkit's widgets derive from (group, sprite, region, text, editable
    // field, bar, button) notes the widget it made. The innermost step running notes; outside
    // every step nothing is noted. The widget also keeps the picture account open where it is
    // made (its document's, in a load or a mode), for the pictures it makes later.
    static void noteMade(runtime::Object& widget);
    // Runs make, which makes pictures for the widget, with them charged to the account the
    // widget keeps (PictureBudget::makeCharged): what the toolkit's widgets do wherever they
    // make pictures after their load (their sprite's picture step, VorSprite::makePictures; a
    // resize; a button's new skin; a tooltip's showing), so that a game's own change of a widget
    // its layout made is counted like the load's. Inside an element step of the widget's
    // document the step answers for a refusal; otherwise a refused picture is not made, one
    // warning names the widget, the picture and the budget, and false is given (the widget keeps
    // no new picture; it stays and goes on).
    static bool makePictures(interfaces::IVorUIWidget& widget, const char* change,
                             const std::function<void()>& make);
    // The words a warning of a refused picture ends with: its size, and the budget it would pass.
    static std::string refusalText(const platform::display::PictureBudget::Refusal& refused,
                                   const platform::display::PictureBudget::Account* account);

private:
    // The widgets the innermost element step running made so far, or null outside every step.
    struct StepMade;
    static inline StepMade* s_stepMade = nullptr;

public:
    // While one lives, the widgets made are not noted by the element step running: they belong
    // to something that outlives the step and lets go of them itself (a screen's tooltip
    // manager's watching buttons), so a step given up leaves them to it.
    class MadeForOthers {
    public:
        MadeForOthers() : held_(std::exchange(s_stepMade, nullptr)) {}
        ~MadeForOthers() { s_stepMade = held_; }
        MadeForOthers(const MadeForOthers&) = delete;
        MadeForOthers& operator=(const MadeForOthers&) = delete;

    private:
        StepMade* held_;
    };
    // A bitmap-cache key to drop in `cleanup` (or one of a scaled bitmap made for this layout);
    // ignored when already listed, and once `cleanup` has run.
    void addToCleanup(const std::string& key);
    void addToScaledAssets(const std::string& key);
    // Drops the listed keys from the engine's bitmap cache; works once.
    void cleanup();

    // This layout's definition, else the parent's (when recursive), else the one stored under
    // "include:" + key; null when none.
    Element getDefinition(const std::string& key, bool recursive = true);

    // Lookups (VorUI.cpp). A key this layout lacks is looked up in the parent layout when
    // recursive, which may go on to its own parent. Before the first load and after destroy a
    // layout has no maps: it finds nothing and lists nothing.
    // A widget that neither this layout nor those above it have is then looked for, when
    // recursive, in the layouts made inside this one (tab pages and nested layouts, nearest
    // first: breadth-first, each level in the order they were made), so a screen finds the
    // widgets of its tab pages by name. Not while this layout loads its elements: their
    // references keep to this layout and those above it.
    WidgetRef getAsset(const std::string& key, bool recursive = true);
    bool hasAsset(const std::string& key, bool recursive = true);
    runtime::Ref<VorUIGroup> getGroup(const std::string& key, bool recursive = true);
    Element getMode(const std::string& key, bool recursive = true);
    // The widget when it is a text sprite, else null.
    runtime::Ref<text::VorText> getVorText(const std::string& key, bool recursive = true);
    // This layout's own widgets and their names, in the order they were registered.
    std::vector<std::string> getAssetKeys() const;
    std::vector<WidgetRef> getAllAssets() const;
    // The widgets listed under the tag, found through getAsset (names that no longer resolve
    // are skipped); absent for a tag that is not registered or lists nothing.
    std::optional<std::vector<WidgetRef>> getAssetsWithTag(const std::string& tag);
    // The first of this layout's own groups that holds the widget (found by key, parents
    // included, when no thing is given); null when there is none.
    runtime::Ref<VorUIGroup> getAssetGroup(const std::string& key = "", const WidgetRef& thing = nullptr);

    // Definitions and conditional changes (VorUIDefinitions.cpp).
    // What a loader reads of an element: the element merged with the default of its kind
    // ("default:" + its name as written, combining children) and then with its "use_def"
    // definition (lower-cased), the conditional changes applied; null when it fails its load
    // test. The element's own attributes win over the default's, and both over the use_def's.
    Element _loadThingGetInfo(const Element& data);
    // A copy of the definition (through its text form) carrying the element's attributes, name
    // and children; "name" is the element's name, or empty when it has neither "name" nor "id".
    // With combine, a child name the element has exactly once merges its attributes into the
    // copy's first child of that name. Neither input changes. Without an element: the
    // definition; without a definition: the element.
    static Element consolidateData(const Element& data, const Element& definition, bool combine = false);
    // Copies onto the element the "change" attributes of each child of that kind ("locale",
    // "vemodef" or "window") whose name (as written) matches the tongue's lower-cased locale, an
    // accepted build keyword, or the game area as "480,270". Without a tongue, "locale" changes
    // nothing. Changes the element itself.
    Element applyNodeChanges(const Element& data, const std::string& nodeName);

    // Formulas, conditions and variables (VorUIFormulas.cpp). A value text is a plain number, a
    // percentage of the screen, "stretch:" between two references, "asset:" with a reference,
    // a point multiple ("2pt"), or a reference "name.property" with at most one operation;
    // anything else, and any result that is not finite, gives the default.
    double _getDataSize(const std::string& axis, const std::string& str, double defaultValue = 0);
    // A reference with an optional operation; -1 when it names nothing.
    double _getStretch(int32_t side, const std::string& axis, const std::string& str);
    // [left text, operator, right number, point flag] at the earliest operator character, or
    // null when there is none, it ends the text, or the right side reads 0 without being "0".
    runtime::Ref<runtime::Array> _getOperation(const std::string& str);
    double _doOperation(double left, const std::string& op, double right);
    // The number a reference names: a widget's edge, centre or size by property word and axis;
    // without such a widget a screen word, or the text's own value when it is a plain number;
    // else -1.
    double getAssetProperty(int32_t side, const std::string& axis, const std::string& str);
    // Whether the element (when it is a "load_if" itself) and its childless "load_if" children
    // pass.
    bool _loadTest(const Element& data);
    bool _loadTestSub(const Element& data);
    // With a "locale" or "vemodef" child: a copy with the locale, build and window changes
    // applied. Otherwise the element itself.
    Element applyNodeConditionals(const Element& data);
    virtual void setVariable(const std::string& name, const std::string& value);
    std::optional<std::string> getVariable(const std::string& name, bool recursive = true);
    // A missing variable compares as the empty text.
    bool checkVariable(const std::string& name, const std::string& value, const std::string& type,
                       const std::string& op = "==", bool recursive = true);
    // {variable, operator, value} split at the first of "!==", "==", "!=", "<=", ">=", "=", "<",
    // ">" that cuts the text in exactly two; null when none does.
    runtime::Ref<runtime::AnonObject> parseVarValue(const std::string& str);

    // Geometry (VorUIGeometry.cpp). Widgets are read by name ("x", "y", "get_width",
    // "get_height") and moved through their position setters.
    // The attribute's text lower-cased (absent: the default's), evaluated horizontally, rounded
    // by the element's "round" word (else the given one).
    double _loadWidth(const Element& data, double defaultValue = 10, const std::string& att = "width",
                      const std::string& defaultRound = "");
    double _loadHeight(const Element& data, double defaultValue = 10, const std::string& att = "height",
                       const std::string& defaultRound = "");
    double _loadX(const Element& data, double defaultValue = 0);
    double _loadY(const Element& data, double defaultValue = 0);
    double _loadScale(const Element& data, double defaultValue = 1, const std::string& att = "scale");
    double _loadScaleX(const Element& data, double defaultValue = 1);
    double _loadScaleY(const Element& data, double defaultValue = 1);
    Rounding getRound(const Element& data, const std::string& defaultWord = "");
    // A value that is not finite stays as it is.
    double doRound(double value, Rounding rounding);
    // {min_width, min_height, max_width, max_height} from the "exact_size", else "min_size",
    // else "max_size" children, narrowed by a passed size; a maximum of 0 or below is none
    // (+infinity). Null without such children.
    runtime::Ref<runtime::AnonObject> calcMaxMinSize(const Element& data, std::optional<double> width = std::nullopt,
                                                     std::optional<double> height = std::nullopt);
    // Resizes a resizable widget into the bounds, once, when its size is outside them.
    void _resizeThing(const WidgetRef& thing, const runtime::Ref<runtime::AnonObject>& bounds);
    // Anchor, then centring on the game area, then centring on another widget, then the x and
    // y offsets added.
    void _loadPosition(const Element& data, const WidgetRef& thing);
    double _getAnchorPos(const WidgetRef& thing, const std::string& axis, const std::string& str);
    // Spreads the widgets each "objects" child names between the node's bounds; throws a
    // runtime::Error without an "objects" child or with an axis other than "horizontal" or
    // "vertical".
    void _alignThing(const Element& data);
    void _doAlign(const std::vector<std::string>& names, const std::string& axis, double spacing, bool resize,
                  const runtime::Ref<math::VorPoint>& bounds, bool grow = true, bool shrink = true);
    // The "screen" widget's size (here or in a layout above), else the game area's.
    int32_t screenWidth();
    int32_t screenHeight();
    int32_t thisWidth() const;
    int32_t thisHeight() const;
    static void _delta(const runtime::Ref<VorSprite>& thing, double dx = 0, double dy = 0);
    static runtime::Ref<VorSprite> _center(const runtime::Ref<VorSprite>& thing, bool horizontally = true,
                                           bool vertically = true);
    // Null without an "anchor" child; the offsets are the element's own x and y.
    runtime::Ref<Anchor> _loadAnchor(const Element& data);
    // BorderDef::fromXML, with "border_size" read again as a layout height (default 1) and
    // truncated after the element's rounding (default "floor").
    runtime::Ref<BorderDef> _loadBorder(const Element& data);

    // Element loaders: image options and scaled sources (VorUIScaling.cpp), texts and fonts
    // (VorUILoadText.cpp), graphic widgets (VorUILoadGraphics.cpp). Each builds its widget at
    // (0, 0); the element has been merged with its definitions already.
    // The fixed point of a resize from a compass word ("nw" by default), a point of the pool.
    runtime::Ref<math::VorPoint> _loadCompass(const Element& data, const std::string& att = "resize_point");
    // (ratio, axis) from "resize_ratio_x", else "resize_ratio_y", else "resize_ratio" (-1: none)
    // with the default axis; a new point of no pool.
    runtime::Ref<math::VorPoint> getResizeRatio(const Element& data, int32_t defaultAxis = 1);
    // "smooth", or "antialias" when "smooth" is present but empty.
    bool loadSmooth(const Element& data, bool defaultValue);
    // A nine-slice tile flag from "tile".
    int32_t _loadTileRule(const Element& data);
    // The image path of the attribute, or the key of a scaled copy made by the first scale child
    // that applies to the screen's ratio (recorded with addToScaledAssets). A child that gives
    // no usable size or image is passed over for the unscaled path; no attribute gives "".
    std::string loadScaledSrc(const Element& data, const std::string& att = "src", const std::string& scaleNode = "scale",
                              int32_t columns = 1, int32_t rows = 1);
    // The grid scaled with the image cached under the key: the second cut lines keep their
    // scaled distances to the right and bottom edges. Unchanged for the unscaled path, a scale
    // within 0.001 of 1, or an unscaled image that is missing or has no pixels.
    std::optional<std::vector<int32_t>> load9SliceSprite_scaleSub(std::optional<std::vector<int32_t>> grid,
                                                                  const Element& data, const std::string& src,
                                                                  const std::string& att = "src");
    // The rectangle "x,y,width,height" of the image, on transparent white where it leaves the
    // image; null for a text that is not four numbers or a missing image.
    static runtime::Ref<platform::display::BitmapData> _loadBitmapRect(const std::string& src, const std::string& rect);

    // Whether a picture of width x height pixels (`copies` of it) that an element's loader is
    // about to make fits the document's and the program's picture budgets (the bitmaps charge
    // themselves when they are made): true when it fits or outside a load, false (the element
    // marked refused) when it would not. A refused element yields nothing (_loadSub). `counted`
    // is what the element's pictures made already take, which the ones asked for replace (they
    // go before or as those are made): only the rest is asked of the budgets.
    bool _chargePicture(double width, double height, int32_t copies = 1, std::size_t counted = 0);
    // The account of the pictures this layout's document made (shared with its root), null
    // before its first load.
    const std::shared_ptr<platform::display::PictureBudget::Account>& pictureAccount() const { return _pictures; }
    // A "text" element; "input" true is refused with a runtime::Error.
    runtime::Ref<VorUIText> _loadText(const Element& data);
    // An "input_text" element; one-letter "force_case" and "filter" words are refused with a
    // runtime::Error.
    runtime::Ref<VorUIInputText> _loadInputText(const Element& data);
    // The attribute through getText with the element's "context" and "code".
    std::string _loadString(const Element& data, const std::string& att);
    // The colour of the attribute (the "value" of an element named like it), else the default;
    // a text that is no colour throws U's parse text.
    int32_t _loadColor(const Element& data, const std::string& att = "color",
                       int32_t defaultColor = static_cast<int32_t>(0xFFFFFFFFu));
    // The ".ttf" font file of "font" and "style"; absent without "font".
    std::optional<std::string> _loadFontFace(const Element& data);
    // FontDef::fromXML with "size" read as a layout height.
    runtime::Ref<FontDef> _loadFontDef(const Element& data);
    // Font names and sizes pass through the leaf UI state's tongue when it has one.
    static std::string fontStr(const std::string& name, const std::string& style = "");
    static int32_t fontSize(const std::string& name, int32_t size);
    static std::string font(const std::string& name, const std::string& style = "",
                            const std::string& extension = ".ttf");
    // A label style of the element's font, "align" as written (empty: none), colour (always
    // set) and border; from a definition, null when there is none.
    runtime::Ref<ButtonLabelStyle> getLabelStyleFromData(const Element& data);
    runtime::Ref<ButtonLabelStyle> getLabelStyleFromDefinition(const std::string& key, bool recursive = true);

    // Buttons, check boxes and radio groups (VorUILoadButton.cpp).
    // A "button" or "button_toggle" element: a text button, or a sprite button when it has a
    // "sprite" child that is not for the toggled state. The params flag hands the element's
    // "param" list to the button; the toggle flag builds six skin slots; the load code
    // "tab_menu" gives the tab skin and white labels. A `graphic` child naming an image that
    // does not exist fails with the button's skin error; one named "all" without an "image" is
    // ignored.
    WidgetRef _loadButton(const Element& data, bool withParams = true, bool isToggle = false,
                          const std::string& loadCode = "");
    // Applies the element's first "text" child to the label of a text button, a sprite button
    // (its text label, or the first text of its label group) or a check box (its inner button,
    // always left-aligned), and its "color" children to the per-state label colours; a colour
    // of 0 counts as unset. The label formatted, or null (no data, no text child, no text label).
    runtime::Ref<text::VorText> formatButtonText(const Element& data, const WidgetRef& button);
    // Graphics from "box_src"/"check_src" (lower-cased image ids), else from "box"/"check"
    // children (nine-slice with "slice9", else a sprite), else the check box's own.
    runtime::Ref<VorUICheckBox> _loadCheckBox(const Element& data);
    // The "radio" children in reverse order: the last one becomes the first radio.
    runtime::Ref<VorUIRadioGroup> _loadRadioGroup(const Element& data);

    // Tooltips and focus-cursor lists (VorUILoadTooltip.cpp).
    // When the element as written has a "tooltip" child, its record goes to the leaf UI state's
    // tooltip manager (its "tooltips", read by name) for the widget, or for a check box's
    // button; nothing is registered without that manager. A bad colour throws before. The
    // layout remembers what it registered, and destroy takes it out again.
    void _loadTooltip(const WidgetRef& thing, const Element& data);
    // A new record {title, body, anchor, style} from the element merged with "default:tooltip"
    // and then its "use_def" (children combined); a null element reads the default alone. The
    // style (a TooltipStyle) keeps none or -1 for every key the element does not give.
    runtime::Ref<runtime::AnonObject> _loadTooltipData(const Element& data);
    // The title part (element named "title" or "tooltip") or body part ("body") of the record;
    // the text and offset are read before the element's "use_def" merge, the look after it.
    void _loadTooltipText(const Element& data, const std::string& att, const runtime::Ref<runtime::AnonObject>& record);
    // The style keys of the whole tooltip: colours, border, arrow, auto-size flags, paddings.
    void _loadTooltipStyle(const Element& data, const runtime::Ref<runtime::AnonObject>& record);
    // Appends one list per "list" child (its "ids" found here, else in the parent layouts;
    // names found nowhere skipped, an empty list kept) to cursorLists, made when absent.
    void _loadCursor(const Element& data);

    runtime::Ref<VorUISprite> _loadSprite(const Element& data);
    // Null for a width or height of 0; a source that is no image throws the nine-slice's error.
    runtime::Ref<VorUI9SliceSprite> _load9SliceSprite(const Element& data, const std::string& loadCode = "");
    runtime::Ref<VorUISprite> _loadBox(const Element& data);
    runtime::Ref<VorUILine> _loadLine(const Element& data);
    runtime::Ref<VorUIRegion> _loadRegion(const Element& data);
    runtime::Ref<VorUITileTest> _loadTileTest(const Element& data);
    // A range with max not above min throws the bar's error.
    runtime::Ref<VorUIBar> _loadBar(const Element& data);

    // Composite widgets (VorUILoadMenus.cpp), built from other elements and definitions.
    // The stepper's "text", "plus" and "minus" children go through the element table (merged,
    // not registered); with params set it takes the element's parameter list.
    runtime::Ref<VorUINumericStepper> _loadNumericStepper(const Element& data, bool params = true);
    // The tabs through the button loader (toggles, code "tab_menu") from the last tab's use_def
    // definition, else the first tab; the pages are layouts of the group children owned by the
    // menu. Tabs stretch over the menu unless the tab definition gives a width.
    runtime::Ref<VorUITabMenu> _loadTabMenu(const Element& data);
    // The header's parts and the items from definitions: a definition name that names nothing,
    // and the platform's runtime::Error while building the arrow, the header text or an item,
    // leave that part at the menu's default. Other errors reach the caller.
    runtime::Ref<VorUIDropDownMenu> _loadDropDownMenu(const Element& data);

    // Registry (VorUIRegistry.cpp).
    // False, adding nothing, when this layout already has the key (a parent's key is free). The
    // widget goes into the group of that name (parents included when recursive), else into
    // this layout; its name is not changed.
    bool addAsset(const WidgetRef& asset, const std::string& key, const std::string& groupName = "",
                  bool recursive = false);
    // Unregisters a widget of this layout and takes its slot out of the member list that held
    // it; its tags stay. The widget, or null when destroyed or not found.
    WidgetRef removeAsset(const std::string& key, bool destroy = true);
    // The replacement takes the old widget's slot and key, centred on it when asked. The old
    // widget, or null when destroyed or not found.
    WidgetRef replaceAsset(const std::string& key, const WidgetRef& replacement, bool centerX = true,
                           bool centerY = true, bool destroyOld = true);
    // The first slot holding the old sprite, in the named groups first and then in this
    // layout's own list; a null replacement with splice takes the slot out.
    void replaceInGroup(const runtime::Ref<VorSprite>& oldSprite, const runtime::Ref<VorSprite>& replacement,
                        bool splice = false);
    void _addTags(const std::vector<std::string>& tags, const std::string& name);
    // 1 moves the widget to the end of its member list (drawn in front), -1 to its start.
    // During the post-load pass the moves to the start are held and made together at its end
    // (in one pass over each list, the same order as one by one); a move to the end makes the
    // held ones first.
    void _sendTo(const WidgetRef& thing, int32_t direction = 1);
    void sendToFront(const std::string& name, bool recursive = true);
    void sendToBack(const std::string& name, bool recursive = true);
    // By name (parents included; a widget before a group of that name), by comma-separated
    // names, or "*" for this layout's own widgets. Activity changes only when given.
    void showThing(const std::string& id, bool visibility = true, std::optional<bool> active = std::nullopt);
    // This layout's own widget (group); without an activity, active follows show.
    void showAsset(const std::string& key, bool show, std::optional<bool> active = std::nullopt);
    void showGroup(const std::string& key, bool show, std::optional<bool> active = std::nullopt);
    // The new visibility of this layout's widget (else group) of that name; false for neither.
    bool toggleShow(const std::string& key);

    // Modes and changes (VorUIModes.cpp).
    // Applies the mode's children in document order (show, hide, align, change, position), or,
    // with a target that is a nested layout, sets that layout's mode. The name is recorded even
    // when no mode has it; asking for the current mode again does nothing. Mode children and
    // "change" elements name their widget by "name", else "id" (lower-cased, as registered).
    void setMode(const std::string& modeName, const std::string& target = "");
    std::string get_currMode() const { return _curr_mode; }
    std::string set_currMode(const std::string& value);
    // A "change" element: text, label, width and height of the widget it names, and its
    // parameters when it has "param" children.
    void _changeThing(const Element& data);
    // The parameters alone; null without "param" children.
    void _changeParamsThing(const Element& data);
    // The values of the "param" children by ascending "sort" (default -1; equal sorts keep
    // their order); null without any. A colour value that is no colour throws.
    static runtime::Ref<runtime::Array> getParams(const Element& data);
    static int32_t sortParams(const runtime::Ref<runtime::AnonObject>& a, const runtime::Ref<runtime::AnonObject>& b);

    // Loading a document (VorUIDocument.cpp).
    // Injects are refused (a warning, the element taken out) when their file is already in the
    // chain that brought them in, more than this many files deep, or past this many in a load.
    static constexpr int kMaxInjectDepth = 16;
    static constexpr int kMaxInjects = 256;
    // Elements nested deeper than this ("load_if" blocks, nested layouts) fail the load.
    static constexpr int kMaxNesting = 64;
    // One element of the document: a "load_if" block's children, else the widget the table
    // builds, with its common attributes, name, tags, group and position from the element as
    // written.
    void _loadSub(const Element& data);
    // The element table on the element's effective description; the widget, or null.
    WidgetRef _loadThing(const std::string& type, const Element& data);
    WidgetRef loadThing(const std::string& type, const Element& data) { return _loadThing(type, data); }
    // "visible", "active" and "num_id" (as "ID") by name; "alpha" on sprites, 1 when no number.
    void _loadGlobals(const Element& data, const WidgetRef& thing);
    // A nested layout moved to its "x" and "y", named by its lower-cased "name".
    runtime::Ref<VorUI> _loadLayout(const Element& data);
    // A layout of the element, owned by and nested in this one, with its tongue.
    runtime::Ref<VorUI> createUI(const Element& data);
    // The element's "point_size" child: "x" and "y", else (both below 1) "value" for both; a
    // size of 0 or less changes nothing.
    void _loadPointSize(const Element& data);
    Element unparentXML(const Element& data);

    // The post-load pass (VorUIPostLoad.cpp): each element again with every widget present,
    // the default mode, the failure checks (up to the first that holds), "finish_load".
    void _postLoad(const Element& data);
    void _postLoadThing(const std::string& type, const Element& data);
    // Whether the failure element holds; when it does, the amount goes to failed_by.
    bool _checkFailure(const Element& data);

    // Texts and focus (VorUITexts.cpp).
    // The tongue's text, else the fallback's, in the code's case; with neither the flag as it
    // stands.
    std::string getText(const std::string& flag, const std::string& context = "data", bool safe = true,
                        const std::string& code = "");
    // "fu", "fu_", "l" or "u"; any other code leaves the text.
    std::string formatFromCode(const std::string& text, const std::string& code);
    // The old widget loses the focus before the new one is stored and gains it.
    WidgetRef set_focus(const WidgetRef& widget);
    WidgetRef get_focus() const { return focus; }
    // A drop-down menu taking the focus silences every other clickable widget of the layout;
    // losing it lets them all read input again. Other widgets change nothing. A subclass may
    // add to either, calling this one.
    // The drop-down's open list is drawn by this layout after its widgets (`draw`).
    virtual void onFocus(const WidgetRef& widget);
    virtual void onFocusLost(const WidgetRef& widget);
    // Sets a clickable widget's skipButtonUpdate (a drop-down menu that is the exempt widget
    // excepted), or walks the members of a group.
    void setWidgetSuppression(const WidgetRef& asset, const WidgetRef& exempt, bool suppressed = true);

    // To the owner; "post_load" also goes down to the nested layouts of this layout's own
    // index. A layout passing "post_load" on ignores one that reaches it again meanwhile, so a
    // sending reaches each layout and the screen once, wherever it starts.
    void getEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                  const runtime::Ref<runtime::Array>& params = nullptr) override;
    void callEvent(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                   const runtime::Ref<runtime::Array>& params = nullptr);
    // The owner's answer; null without an owner.
    runtime::Value getRequest(const std::string& name, const runtime::Value& sender, const runtime::Value& data,
                              const runtime::Ref<runtime::Array>& params = nullptr) override;
    void _onFinishLoad();
    // Whether the owner is the leaf UI state: false for a nested layout, and while a sub-state
    // is in front of the owner.
    bool get_isRoot() const;
    runtime::Ref<interfaces::IFireTongue> get_tongue() const { return _ptr_tongue; }
    // Reaches the nested layouts among the members, also inside groups.
    runtime::Ref<interfaces::IFireTongue> set_tongue(const runtime::Ref<interfaces::IFireTongue>& tongue);
    runtime::Ref<interfaces::IEventGetter> owner() const { return _ptr.lock(); }
    runtime::Ref<VorUI> superIndex() const { return _superIndexUI.lock(); }

    // While the safe input delay holds, the members stand still; it counts the engine's step
    // length, not the argument.
    void update(double elapsed) override;
    // The members; then the open list of a drop-down that holds this layout's focus.
    void draw() override;
    // A layout dropped without destroy changes what the layouts above it hold below them.
    ~VorUI() override { indexChanged(); }
    // Drops the maps and lists and the references up, then destroys the members.
    void destroy() override;
    // A cursor that took this layout's widgets, held weakly: the widgets this layout or one
    // nested in it destroys, gives up or replaces leave it (VorUICursor::forgetWidgets).
    void registerCursor(const runtime::Ref<VorUICursor>& cursor);

    bool do_safe_input_delay = true;
    double safe_input_delay_time = 0.01;
    bool failed = false;
    double failed_by = 0;
    std::string liveFilePath;
    WidgetRef focus;
    TextFallbackSlot getTextFallback;
    std::optional<std::vector<std::vector<WidgetRef>>> cursorLists;
    runtime::Ref<interfaces::IFireTongue> _ptr_tongue;
    Element _data;
    bool _postLoaded = false;
    double _pointX = 1.0;
    double _pointY = 1.0;
    std::optional<runtime::OrderedMap<std::string, runtime::Ref<VorUIGroup>>> _group_index;
    std::optional<runtime::OrderedMap<std::string, WidgetRef>> _asset_index;
    std::optional<runtime::OrderedMap<std::string, std::vector<std::string>>> _tag_index;
    std::optional<runtime::OrderedMap<std::string, Element>> _definition_index;
    std::optional<Variables> _variable_index;
    std::optional<runtime::OrderedMap<std::string, Element>> _mode_index;
    std::string _curr_mode;
    runtime::WeakRef<interfaces::IEventGetter> _ptr;
    runtime::WeakRef<VorUI> _superIndexUI;
    double _safe_input_delay_elapsed = 0;
    std::optional<std::vector<Element>> _failure_checks;
    std::optional<std::vector<std::string>> _assetsToCleanUp = std::vector<std::string>{};
    std::optional<std::vector<std::string>> _scaledAssets = std::vector<std::string>{};

private:
    // The held moves to the start, made in turn by list.
    void sendHeldToBack();

    // The layouts made with this one above them, held weakly, in the order they were made
    // (expired ones pruned now and then), and the names their indexes hold, breadth-first,
    // the first holder of each: made afresh at a lookup after any layout's index or nesting
    // changed (`s_indexRevision`). A name given, given up or replaced in one layout is
    // written into what the layouts above it know, where that is plain (`indexEdited`).
    struct Below {
        runtime::WeakRef<interfaces::IVorUIWidget> widget;  // of the first holder
        std::size_t holders = 0;                            // layouts below that hold the name
    };
    std::vector<runtime::WeakRef<VorUI>> _nested;
    std::size_t _nestedPruneAt = 8;
    std::unordered_map<std::string, Below> _below;
    std::uint64_t _belowRevision = 0;
    static inline std::uint64_t s_indexRevision = 1;
    static inline std::uint64_t s_belowWork = 0;
    bool _destroyedOnce = false;
    // This layout's index now holds `after` under `key` where it held `before` (either null).
    void indexEdited(const std::string& key, const WidgetRef& before, const WidgetRef& after);
    bool _elementPass = false;
    void addNested(const runtime::Ref<VorUI>& nested);
    WidgetRef findBelow(const std::string& key);

    // The cursors of this layout and of the layouts above it (VorUICursors.cpp).
    std::vector<runtime::WeakRef<VorUICursor>> _cursors;
    std::vector<runtime::Ref<VorUICursor>> cursorsToTell();
    // The thing and everything its groups hold leave those cursors; the replacement's widgets
    // take their places.
    void tellCursorsGone(runtime::Object* thing, const WidgetRef& replacement = nullptr);

    struct HeldMove {
        runtime::Ref<voruda::group::VorTypedGroup> list;
        runtime::Ref<VorSprite> member;
    };
    bool _holdingMoves = false;
    std::vector<HeldMove> _heldMoves;

    runtime::Value selfValue();
    // A widget's geometry, read by name.
    static double xOf(const runtime::Ref<runtime::Object>& thing);
    static double yOf(const runtime::Ref<runtime::Object>& thing);
    static double widthOf(const runtime::Ref<runtime::Object>& thing);
    static double heightOf(const runtime::Ref<runtime::Object>& thing);
    // Whether the text holds "word.word": a letter, digit or underscore on both sides of a dot.
    static bool hasReference(const std::string& str);
    Rounding roundOf(const runtime::Xml& data, const std::string& defaultWord);
    double sizeOf(const runtime::Xml& data, const std::string& axis, double defaultValue, const std::string& att,
                  const std::string& defaultRound);

    static bool isDropDownMenu(const WidgetRef& widget);

    bool _passingPostLoad = false;

    // Loading a document: the default mode its mode pass found, and how deep the load is in
    // "load_if" blocks and nested layouts (a nested layout starts at its parent's depth).
    std::optional<std::string> _defaultMode;
    int _nesting = 0;
    // One level deeper while it lives, unless the element is too deep (`deep`), which the
    // passes leave out.
    struct NestingScope {
        explicit NestingScope(VorUI& ui);
        ~NestingScope();
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;
        VorUI& ui;
        bool deep = false;
    };
    // The pictures this layout's document made (the root's account, which its nested layouts
    // share), charged where each bitmap is made while the load or a later change of its
    // widgets holds the account open.
    std::shared_ptr<platform::display::PictureBudget::Account> _pictures;
    // Runs one element's step of a pass (`method`: "load", "setMode") with the document's
    // pictures charged; a step that throws or has a picture refused is warned of, naming the
    // element, and gives false. What such a step built is let go of: when `leaveOut` is given
    // (the element is left out), it runs and every widget the step made (noteMade) is destroyed,
    // each once, after the step's own bookkeeping (a destroy that throws or lets go of the
    // layout stops nothing); the pictures it stored in the bitmap cache that nothing uses go
    // with it at once; what lives on stays counted until it is freed.
    bool _elementStep(const runtime::Xml& x, const char* method, const std::function<void()>& step,
                      const std::function<void()>& leaveOut = {});
    // What one document load shares with every nested layout and tab-menu page it makes, so
    // that its injects are bounded once for the whole load: how many it took, the files that
    // brought each injected element in, and the chain of the element loading now, which the
    // injects of a nested layout made from that element continue.
    struct InjectLoad;
    std::shared_ptr<InjectLoad> _injectLoad;
    // Joins the load of the parent layout when it is loading, else starts one; leaves it on
    // the way out, the parent's current chain as it found it.
    struct InjectScope {
        InjectScope(VorUI& ui, const runtime::Ref<VorUI>& parent);
        ~InjectScope();
        InjectScope(const InjectScope&) = delete;
        InjectScope& operator=(const InjectScope&) = delete;
        VorUI& ui;
        std::shared_ptr<InjectLoad> load;
        // The load this layout was in before (one its own reload, started from a request of
        // that load, interrupted), given back on the way out.
        std::shared_ptr<InjectLoad> previous;
        int base;
    };
    // Counts the loads begun: a load whose requests reloaded the layout stops.
    std::uint64_t _loadsBegun = 0;
    void injectFiles(runtime::Xml root, int base);

    // The tooltips this layout gave a screen's manager, both held weakly, by the widget's
    // address (VorUILoadTooltip.cpp). Destroy takes out those of the widgets it still owns, its
    // nested layouts' with them in one call a manager, so a screen whose layout is built again
    // keeps only the live ones; a widget the registry takes out and destroys loses its tooltip
    // there, and one it gives back (not destroyed) keeps its tooltip, no longer the layout's.
    struct GivenTooltip {
        runtime::WeakRef<VorUITooltipManager> manager;
        runtime::WeakRef<VorObject> target;
    };
    std::unordered_map<const void*, std::vector<GivenTooltip>> _givenTooltips;
    void releaseTooltips();
    // Moves this layout's records and those of every nested layout among its members (groups
    // included) to the list.
    void takeGivenTooltips(std::vector<GivenTooltip>& into);
    // The records of the widget and of the parts it holds (a group's members, but not a nested
    // layout's own), taken out of this layout; with release, their entries leave the managers.
    void dropTooltipsOf(const WidgetRef& widget, bool release);
    // The entries of the records' widgets taken out, one call a manager (almost always one).
    static void releaseGivenTooltips(std::vector<GivenTooltip>& given);
    void includeFiles(const runtime::Xml& root);
};

}  // namespace voruda::addons::ui
