#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Ref.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/VorUIGroup.h"

namespace voruda::math {
class VorPoint;
}

namespace voruda::addons::ui {

// A window onto a longer row or column of widgets. The members are stacked one after another
// (left to right, or top to bottom) from `scrollIndex` on; those that fit into the stored
// width (or height) are shown, the rest hidden at (0, 0), where they take no space. A
// previous arrow before the window and a next arrow after it scroll by one member and are
// labelled with how many members lie beyond the window on their side (`moreString`, every
// "<X>" replaced by the count). The arrows are members only while there is something to scroll
// to; every refresh takes them out first. A scroll index on a member stays where it was put,
// even where the members before it would fit too; one past the last member (members taken
// out, an index set past the end), which would show nothing, moves back to the start that
// shows as many of the last members as fit.
//
// `width` and `height` are the window's stored size, not the members' extent; 0 along the
// stacking axis means no limit. The scroll index is never negative (a negative one reads as
// 0), and an empty member slot (a removal without splicing) takes no space and counts as no
// member. The default arrows are toolkit text buttons that still report their own
// "click_button"; their callbacks, and the callbacks put on given toolkit buttons, hold the
// list weakly. The list owns its members and borrows its two offset points from the pool,
// returning them in destroy. By name "voruda.addons.ui.VorUIList", created with its twelve
// constructor arguments.
class VorUIList : public VorUIGroup {
    RUNTIME_CLASS(VorUIList)

public:
    static constexpr int32_t STACK_HORIZONTAL = 0;
    static constexpr int32_t STACK_VERTICAL = 1;
    static constexpr const char* DEFAULT_MORE_STRING = "<X> more...";
    // The default arrows' count text: light letters in a dark outline, readable over the
    // toolkit's dark chrome and over light panels alike.
    static constexpr uint32_t COUNT_TEXT_COLOR = 0xFFF2F2F2u;
    static constexpr uint32_t COUNT_OUTLINE_COLOR = 0xFF1A1A1Au;

    void construct(double x = 0, double y = 0, const std::vector<Sprite>& widgets = {}, double width = 0,
                   double height = 0, const std::string& moreString = DEFAULT_MORE_STRING,
                   int32_t stacking = STACK_VERTICAL, double spacing = 0,
                   const runtime::Ref<math::VorPoint>& prevButtonOffset = nullptr,
                   const runtime::Ref<math::VorPoint>& nextButtonOffset = nullptr, const Sprite& prevButton = nullptr,
                   const Sprite& nextButton = nullptr);

    void destroy() override;
    bool set_visible(bool value) override;
    void setSize(double width, double height) override;
    double set_width(double value) override;
    double set_height(double value) override;
    double get_width() const override;
    double get_height() const override;
    // Adds the member; the refresh it asks for runs once for every add of a step, at the
    // list's next update or draw, or at the next refresh anything else asks for.
    Sprite add(const Sprite& sprite) override;
    void update(double elapsed) override;
    void draw() override;
    // The group's remove, then a refresh.
    Sprite remove(const Sprite& sprite, bool splice = false) override;

    // The group's plain add, without a refresh.
    Sprite safeAdd(const Sprite& sprite);
    std::string getMoreString(int32_t count) const;
    void onClick(int32_t step);
    void refreshList();

    int32_t get_scrollIndex() const { return scrollIndex; }
    // A negative index is taken as 0.
    int32_t set_scrollIndex(int32_t value);
    int32_t get_stacking() const { return stacking; }
    int32_t set_stacking(int32_t value);
    double get_spacing() const { return spacing; }
    double set_spacing(double value);
    std::string get_moreString() const { return moreString; }
    std::string set_moreString(const std::string& value);

    int32_t scrollIndex = 0;
    int32_t stacking = STACK_VERTICAL;
    double spacing = 0;
    runtime::Ref<math::VorPoint> prevButtonOffset;
    runtime::Ref<math::VorPoint> nextButtonOffset;
    Sprite prevButton;
    Sprite nextButton;
    std::string moreString = DEFAULT_MORE_STRING;
    int32_t amountPrevious = 0;
    int32_t amountNext = 0;
    bool _skipRefresh = false;

private:
    // The default arrow, or the given button with its click scrolling by step when it is a
    // toolkit button.
    Sprite arrowButton(const Sprite& given, int32_t step);
    void showArrow(const Sprite& button, int32_t count);
    // A scroll index past the last member moved back while the member before the window fits
    // with those after.
    void pullBackWindow();
    // A refresh is running (a member's setter may remove members meanwhile).
    bool _refreshing = false;
    // Members were added since the last refresh.
    bool _refreshPending = false;
};

}  // namespace voruda::addons::ui
