/*
 * Stacks members along one axis, shows those from the scroll index on that fit the stored size,
 * and hides the rest. The setters, setSize and remove lead to refreshList, which takes the arrows
 * out, lets pullBackWindow correct the index, places or hides each member, and puts back the
 * arrows that have something to count. An add just marks the list, and the next update or draw
 * does the layout. While _skipRefresh is set no layout runs, which lets construct and setSize
 * change several values for one layout at the end.
 */
#include "voruda/addons/ui/VorUIList.h"

#include <algorithm>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/VorUIAssets.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/addons/ui/VorUIText.h"
#include "voruda/math/VorPoint.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/util/VorDestroyUtil.h"

namespace voruda::addons::ui {

using runtime::Ref;
using runtime::Value;

void VorUIList::construct(double x_, double y_, const std::vector<Sprite>& widgets, double width_, double height_,
                          const std::string& moreString_, int32_t stacking_, double spacing_,
                          const Ref<math::VorPoint>& prevButtonOffset_, const Ref<math::VorPoint>& nextButtonOffset_,
                          const Sprite& prevButton_, const Sprite& nextButton_) {
    scrollIndex = 0;
    // The flag stays up until the fields have their values, so nothing reached from here lays out
    // a half-built list; setSize at the end does the one layout.
    _skipRefresh = true;
    VorUIGroup::construct(x_, y_);
    stacking = stacking_;
    spacing = spacing_;
    for (const auto& widget : widgets) add(widget);
    prevButtonOffset = prevButtonOffset_;
    nextButtonOffset = nextButtonOffset_;
    // arrowButton reads the text for its label and the stacking for its skin, so both must be set
    // before the arrows are built.
    moreString = moreString_;
    prevButton = arrowButton(prevButton_, -1);
    nextButton = arrowButton(nextButton_, +1);
    // A given point is kept as it is, not copied, and destroy puts it into the pool like the ones
    // fetched here.
    if (!prevButtonOffset) prevButtonOffset = math::VorPoint::get(0, 0);
    if (!nextButtonOffset) nextButtonOffset = math::VorPoint::get(0, 0);
    _skipRefresh = false;
    // The flag must be down by now: setSize restores the value it finds, and with the flag up its
    // refresh would do nothing.
    setSize(width_, height_);
}

VorUIList::Sprite VorUIList::arrowButton(const Sprite& given, int32_t step) {
    // The list holds its arrows and an arrow holds this callback, so a strong reference here would
    // close a cycle and keep the list alive. A click after the list is gone finds nothing to lock
    // and does nothing.
    runtime::WeakRef<VorUIList> weak = std::dynamic_pointer_cast<VorUIList>(shared_from_this());
    auto scroll = runtime::Function::make(
        [weak, step](const runtime::Values&) {
            if (auto list = weak.lock()) list->onClick(step);
            return Value();
        },
        "onClick");
    if (given) {
        // Scrolling takes the place of the callback the given button had. A sprite of another
        // kind, or a button without onUp, is returned unchanged, so a click on it does not scroll
        // the list.
        if (auto* text = dynamic_cast<VorUIButton*>(given.get()); text && text->onUp)
            text->onUp->callback = scroll;
        else if (auto* sprite = dynamic_cast<VorUISpriteButton*>(given.get()); sprite && sprite->onUp)
            sprite->onUp->callback = scroll;
        return given;
    }

    auto button = runtime::make<VorUIButton>(0, 0, std::string(" "), scroll);
    const bool horizontal = stacking == STACK_HORIZONTAL;
    const bool previous = step < 0;
    const char* skin = horizontal ? (previous ? VorUIAssets::IMG_BUTTON_ARROW_LEFT : VorUIAssets::IMG_BUTTON_ARROW_RIGHT)
                                  : (previous ? VorUIAssets::IMG_BUTTON_ARROW_UP : VorUIAssets::IMG_BUTTON_ARROW_DOWN);
    button->loadGraphicsUpOverDown(Value(skin));
    auto& label = button->label;
    label->set_width(100);
    label->set_fieldWidth(100);
    // The count stands beside the arrow, over whatever lies behind the list (the dark chrome
    // panel, a light page): light letters in a dark outline read on either.
    label->set_color(util::VorColor(COUNT_TEXT_COLOR));
    label->setBorderStyle(text::VorTextBorderStyle::OUTLINE, util::VorColor(COUNT_OUTLINE_COLOR), 1);
    // The count text goes in as a sample before the label's size is read for the offsets below;
    // showArrow writes the real number later.
    label->set_text(getMoreString(0));
    const double w = button->get_width();
    const double h = button->get_height();
    if (horizontal) {
        // Both labels sit 2 pixels below the arrow. With an arrow 20 wide and the label 100 wide,
        // the previous label starts at -80, so its right edge meets the arrow's and the text grows
        // away from the window.
        button->setAllLabelOffsets(previous ? w - label->get_width() : 0, h + 2);
        label->set_alignment(std::string(previous ? "right" : "left"));
    } else {
        button->setAllLabelOffsets(0, 0);
        // Beside a vertical list the label starts 2 pixels right of the arrow. The previous label
        // lines up with the arrow's bottom edge, the next label with its top edge.
        button->setCenterLabelOffset(w + 2, previous ? h - label->get_height() : 0);
        label->set_alignment(std::string("left"));
    }
    return button;
}

// While _skipRefresh is set the add leaves no mark, so whoever set the flag has to call
// refreshList after clearing it, as construct does through setSize.
VorUIList::Sprite VorUIList::add(const Sprite& sprite) {
    auto added = VorUIGroup::add(sprite);
    // A list filled one member at a time lays out once, not once a member.
    if (!_skipRefresh) _refreshPending = true;
    return added;
}

void VorUIList::update(double elapsed) {
    // The layout comes before the members' own update, so a new member beyond the window is
    // already inactive by then. If the refresh is suspended the mark stays, and the next update or
    // draw tries again.
    if (_refreshPending) refreshList();
    VorUIGroup::update(elapsed);
}

void VorUIList::draw() {
    // Catches members added after this step's update, which would otherwise be drawn before they
    // had been placed.
    if (_refreshPending) refreshList();
    VorUIGroup::draw();
}

// showArrow needs this way in: through add, a refresh that shows an arrow would mark the list
// again and cause a layout at each step.
VorUIList::Sprite VorUIList::safeAdd(const Sprite& sprite) { return VorUIGroup::add(sprite); }

void VorUIList::setSize(double width_, double height_) {
    // An owner that suspended the refresh keeps it suspended.
    const bool skipped = _skipRefresh;
    _skipRefresh = true;
    set_width(width_);
    set_height(height_);
    _skipRefresh = skipped;
    refreshList();
}

// Changes the window alone; the members keep their own sizes, and the refresh decides anew which
// of them fit.
double VorUIList::set_width(double value) {
    width = value;
    geometryChanged();
    refreshList();
    return value;
}

double VorUIList::set_height(double value) {
    height = value;
    geometryChanged();
    refreshList();
    return value;
}

double VorUIList::get_width() const { return width; }
double VorUIList::get_height() const { return height; }

int32_t VorUIList::set_scrollIndex(int32_t value) {
    scrollIndex = std::max(0, value);
    refreshList();
    // The refresh may have lowered the index, so the result can differ from the value asked for:
    // 99 on five members, of which two fit, returns 3.
    return scrollIndex;
}

int32_t VorUIList::set_stacking(int32_t value) {
    stacking = value;
    refreshList();
    return value;
}

double VorUIList::set_spacing(double value) {
    spacing = value;
    refreshList();
    return value;
}

std::string VorUIList::set_moreString(const std::string& value) {
    moreString = value;
    refreshList();
    return value;
}

bool VorUIList::set_visible(bool value) {
    VorUIGroup::set_visible(value);
    // The refresh sets each member's visibility from the window again, so one beyond it is hidden
    // whatever the group's setter did to it.
    refreshList();
    return value;
}

std::string VorUIList::getMoreString(int32_t count) const {
    // With the default text a count of 3 reads "3 more...".
    return runtime::Str::replace(moreString, "<X>", std::to_string(count));
}

// A step back at index 0 gives -1, which the setter takes as 0.
void VorUIList::onClick(int32_t step) { set_scrollIndex(scrollIndex + step); }

void VorUIList::refreshList() {
    if (_skipRefresh) return;
    // Cleared before the work, so a member added by a setter called during this refresh marks the
    // list for another one.
    _refreshPending = false;
    // Puts the flag back on the way out, also when a member's setter throws. Restoring the former
    // value rather than false keeps a nested refresh from ending the outer one's protection in
    // remove.
    struct Running {
        bool& flag;
        bool was;
        ~Running() { flag = was; }
    } running{_refreshing, _refreshing};
    _refreshing = true;
    autoBounds = false;
    // An arrow left in would be counted and stacked as a member. The group's own remove is called
    // because the list's would refresh, and splicing keeps empty slots from piling up with each
    // refresh.
    for (const auto& arrow : {prevButton, nextButton})
        if (arrow && hasThis(arrow)) VorUIGroup::remove(arrow, true);

    const bool horizontal = stacking == STACK_HORIZONTAL;
    const double px = prevButtonOffset ? prevButtonOffset->x : 0, py = prevButtonOffset ? prevButtonOffset->y : 0;
    const double nx = nextButtonOffset ? nextButtonOffset->x : 0, ny = nextButtonOffset ? nextButtonOffset->y : 0;
    auto place = [](const Sprite& button, double bx, double by) {
        if (!button) return;
        // Arrow positions are cut to whole pixels and leave out the list's own x and y, unlike the
        // member positions below; the arrows are outside the group here and join it in showArrow.
        button->set_x(runtime::Num::toInt(bx));
        button->set_y(runtime::Num::toInt(by));
    };
    if (horizontal) {
        // With a window 100 wide, an arrow 20 wide and no offsets, the previous arrow goes to -22
        // and the next one to 102, a gap of 2 pixels on either side.
        if (prevButton) place(prevButton, px - prevButton->get_width() - 2, py);
        place(nextButton, nx + width + 2, ny);
    } else {
        if (prevButton) place(prevButton, px, py - prevButton->get_height() - 2);
        place(nextButton, nx, ny + height + 2);
    }

    // Has to run after the arrows are out, since it measures the members, and before the loop,
    // which reads the index it may change.
    pullBackWindow();
    double xx = 0, yy = 0;
    int32_t lastShown = 0;
    int32_t count = 0;
    if (auto members = get_members()) {
        // Read by index: showing or hiding a member may not change the list, but stay safe.
        for (std::size_t k = 0; k < members->size(); ++k) {
            auto member = (*members)[k];
            auto* object = dynamic_cast<VorObject*>(member.get());
            if (!object) continue;
            // Counts real members, not slots, so scrollIndex and the arrow counts pass over empty
            // slots.
            const int32_t j = count++;
            const double w = object->get_width(), h = object->get_height();
            // With height 50, members 20 high and spacing 5, the far edges are 20, 45 and 70, so
            // two fit. The spacing after a member is not held against it, and a limit of 0 lets
            // any size through.
            const bool fits = horizontal ? !(width > 0 && width < w + xx) : !(height > 0 && height < h + yy);
            if (j < scrollIndex || !fits) {
                object->set_x(0);
                object->set_y(0);
                object->set_active(false);
                object->set_visible(false);
                continue;
            }
            object->set_active(true);
            object->set_visible(true);
            object->set_x(x + xx);
            object->set_y(y + yy);
            lastShown = j;
            if (horizontal)
                xx += w + spacing;
            else
                yy += h + spacing;
        }
    }
    amountPrevious = scrollIndex;
    // Five members with 1 and 2 shown give 1 before and 5 - 2 - 1 = 2 after. An empty list gives
    // -1, which the test below treats as no arrow.
    amountNext = count - lastShown - 1;
    if (amountPrevious > 0) showArrow(prevButton, amountPrevious);
    if (amountNext > 0) showArrow(nextButton, amountNext);
}

void VorUIList::pullBackWindow() {
    if (scrollIndex <= 0) return;
    const bool horizontal = stacking == STACK_HORIZONTAL;
    std::vector<double> sizes;
    // The same filter as in refreshList, so a position in sizes is the index scrollIndex means.
    if (auto members = get_members())
        for (const auto& member : *members)
            if (auto* object = dynamic_cast<VorObject*>(member.get()))
                sizes.push_back(horizontal ? object->get_width() : object->get_height());
    const double limit = horizontal ? width : height;
    auto fits = [limit](double extent) { return !(limit > 0 && limit < extent); };
    // The far edge of the members from `first` to the last, all shown side by side: putting a
    // member before them moves each by its size and the spacing.
    auto before = [this](double size, double extent, bool any) {
        // The larger of the two matters when the spacing is negative: size 20 before an extent of
        // 10 with spacing -15 gives 15, yet the member itself still needs 20.
        return any ? std::max(size, extent + size + spacing) : size;
    };
    // An index on a member stays where it was put, even where members before it would still
    // fit: the owner scrolled there. Only a window past the last member, which would show
    // nothing, moves back.
    if (scrollIndex < static_cast<int32_t>(sizes.size())) return;
    int32_t first = static_cast<int32_t>(sizes.size());
    double extent = 0;
    bool any = false;
    // Walks back from the end while one more member fits. Five members of 20 with spacing 5 in a
    // window of 50 give extents 20, 45 and 70, so the walk stops at index 3 and the last two show.
    // With no limit, or no members, it ends at 0.
    while (first > 0) {
        const double wider = before(sizes[static_cast<std::size_t>(first - 1)], extent, any);
        if (!fits(wider)) break;
        extent = wider;
        any = true;
        --first;
    }
    scrollIndex = first;
}

// Lays out at once, unlike add, so an index left past the end by the removal is pulled back before
// the caller goes on.
VorUIList::Sprite VorUIList::remove(const Sprite& sprite, bool splice) {
    auto removed = VorUIGroup::remove(sprite, splice);
    // A member taking itself out from a setter the refresh called: that refresh goes on.
    if (!_refreshing) refreshList();
    return removed;
}

void VorUIList::showArrow(const Sprite& button, int32_t amount) {
    if (!button) return;
    safeAdd(button);
    // The count is written on toolkit text buttons; an arrow of another kind is shown without one.
    if (auto* text = dynamic_cast<VorUIButton*>(button.get()); text && text->label)
        text->label->set_text(getMoreString(amount));
}

// An arrow that is not shown is no member, so the group's destroy does not reach it; the list just
// drops its reference here.
void VorUIList::destroy() {
    prevButton = nullptr;
    nextButton = nullptr;
    prevButtonOffset = util::VorDestroyUtil::put(prevButtonOffset);
    nextButtonOffset = util::VorDestroyUtil::put(nextButtonOffset);
    VorUIGroup::destroy();
}

// The description is built on the first call, after the parent's, and shared from then on. Entries
// given as field have no setter, so writing an offset or an arrow by name lays nothing out until
// the next refresh.
runtime::ClassInfo& VorUIList::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIList", &VorUIGroup::staticClassInfo());
        runtime::ClassBuilder<VorUIList>(i)
            .staticProperty("STACK_HORIZONTAL", +[] { return STACK_HORIZONTAL; })
            .staticProperty("STACK_VERTICAL", +[] { return STACK_VERTICAL; })
            .property("scrollIndex", &VorUIList::get_scrollIndex, &VorUIList::set_scrollIndex,
                      &VorUIList::scrollIndex)
            .property("stacking", &VorUIList::get_stacking, &VorUIList::set_stacking,
                      &VorUIList::stacking)
            .property("spacing", &VorUIList::get_spacing, &VorUIList::set_spacing,
                      &VorUIList::spacing)
            .field("prevButtonOffset", &VorUIList::prevButtonOffset)
            .field("nextButtonOffset", &VorUIList::nextButtonOffset)
            .field("prevButton", &VorUIList::prevButton)
            .field("nextButton", &VorUIList::nextButton)
            .property("moreString", &VorUIList::get_moreString, &VorUIList::set_moreString,
                      &VorUIList::moreString)
            .field("amountPrevious", &VorUIList::amountPrevious)
            .field("amountNext", &VorUIList::amountNext)
            .field("_skipRefresh", &VorUIList::_skipRefresh)
            .method("destroy", &VorUIList::destroy)
            .method("set_visible", &VorUIList::set_visible)
            .method("setSize", &VorUIList::setSize)
            .method("set_width", &VorUIList::set_width)
            .method("set_height", &VorUIList::set_height)
            .method("get_width", &VorUIList::get_width)
            .method("get_height", &VorUIList::get_height)
            .method("add", &VorUIList::add)
            .method("remove", &VorUIList::remove)
            .method("safeAdd", &VorUIList::safeAdd)
            .method("getMoreString", &VorUIList::getMoreString)
            .method("onClick", &VorUIList::onClick)
            .method("refreshList", &VorUIList::refreshList)
            .method("set_scrollIndex", &VorUIList::set_scrollIndex)
            .method("set_stacking", &VorUIList::set_stacking)
            .method("set_spacing", &VorUIList::set_spacing)
            .method("set_moreString", &VorUIList::set_moreString);
        // Omitted arguments take the constructor's own defaults.
        i.setFactory([](const runtime::Values& a) -> Ref<runtime::Object> {
            auto arg = [&](std::size_t k) { return runtime::detail::argAt(a, k); };
            // A null counts as omitted, so a caller can skip a number in the middle of the list
            // and still give the later ones.
            auto number = [&](std::size_t k, double fallback) { return arg(k).isNull() ? fallback : arg(k).asFloat(); };
            std::vector<Sprite> widgets;
            if (auto list = arg(2).asArray())
                for (int32_t k = 0; k < list->length(); ++k) widgets.push_back(list->get(k).as<VorSprite>());
            return runtime::make<VorUIList>(
                number(0, 0), number(1, 0), widgets, number(3, 0), number(4, 0),
                arg(5).isString() ? arg(5).asString() : std::string(DEFAULT_MORE_STRING),
                arg(6).isNull() ? STACK_VERTICAL : arg(6).asInt(), number(7, 0), arg(8).as<math::VorPoint>(),
                arg(9).as<math::VorPoint>(), arg(10).as<VorSprite>(), arg(11).as<VorSprite>());
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
