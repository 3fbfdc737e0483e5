/*
 * Builds one row of a list from a bitmap background and a text label, and marks it selected by
 * swapping the background's image. The two images are static: the first row constructed makes them
 * and later rows reuse them. construct has to run before setItem or set_selected, because it
 * creates the label and the background they work on.
 */
#include "voruda/system/debug/completion/CompletionListEntry.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "runtime/ClassBuilder.h"
#include "voruda/system/debug/DebuggerUtil.h"

namespace voruda::system::debug::completion {

using platform::display::Bitmap;
using platform::display::BitmapData;
using runtime::Ref;

Ref<BitmapData> CompletionListEntry::normalBitmapData;
Ref<BitmapData> CompletionListEntry::highlightBitmapData;

void CompletionListEntry::reset() {
    normalBitmapData = nullptr;
    highlightBitmapData = nullptr;
}

void CompletionListEntry::construct() {
    selected = false;
    Sprite::construct();
    // The images must exist before the Bitmap below takes normalBitmapData. The background is
    // added ahead of the label so that the text is drawn on top of it.
    initBitmapDatas();
    background = runtime::make<Bitmap>(normalBitmapData);
    addChild(background);
    label = DebuggerUtil::createTextField();
    label->set_x(GUTTER);
    addChild(label);
}

void CompletionListEntry::setItem(const std::string& text) {
    label->set_text(text);
    // A text measuring 180 is cut to 150, while one of exactly 150 leaves the label as it was.
    if (label->get_width() > WIDTH) {
        label->set_width(WIDTH);
        label->set_autoSize(platform::text::TextFieldAutoSize::NONE);
    }
}

bool CompletionListEntry::set_selected(bool value) {
    // Setting the same value again skips the image swap.
    if (value != selected) {
        background->set_bitmapData(value ? highlightBitmapData : normalBitmapData);
        selected = value;
    }
    return value;
}

// Each image is tested on its own, so a repeated call keeps those already made and fills in only a
// missing one.
void CompletionListEntry::initBitmapDatas() {
    if (!normalBitmapData) normalBitmapData = runtime::make<BitmapData>(WIDTH, HEIGHT, true, COLOR_NORMAL);
    if (!highlightBitmapData) highlightBitmapData = runtime::make<BitmapData>(WIDTH, HEIGHT, true, COLOR_HIGHLIGHT);
}

runtime::ClassInfo& CompletionListEntry::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.debug.completion.CompletionListEntry",
                             &platform::display::Sprite::staticClassInfo());
        // The colours are exposed as signed 32-bit values, so 0xFF5F5F5F reads as -10526881
        // through reflection.
        runtime::ClassBuilder<CompletionListEntry>(i)
            .staticProperty("WIDTH", +[] { return WIDTH; })
            .staticProperty("HEIGHT", +[] { return HEIGHT; })
            .staticProperty("COLOR_NORMAL", +[] { return int32_t(COLOR_NORMAL); })
            .staticProperty("COLOR_HIGHLIGHT", +[] { return int32_t(COLOR_HIGHLIGHT); })
            .staticProperty("GUTTER", +[] { return GUTTER; })
            .staticField("normalBitmapData", &CompletionListEntry::normalBitmapData)
            .staticField("highlightBitmapData", &CompletionListEntry::highlightBitmapData)
            .property("selected", &CompletionListEntry::get_selected, &CompletionListEntry::set_selected,
                      &CompletionListEntry::selected)
            .field("background", &CompletionListEntry::background)
            .field("label", &CompletionListEntry::label)
            .method("setItem", &CompletionListEntry::setItem)
            .method("set_selected", &CompletionListEntry::set_selected)
            .method("initBitmapDatas", &CompletionListEntry::initBitmapDatas)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::debug::completion
