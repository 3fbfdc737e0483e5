#include "voruda/addons/ui/VorUIText.h"

#include <algorithm>

#include "platform/display/BitmapData.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "voruda/VorG.h"
#include "voruda/addons/ui/VorUI.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/text/VorTextAlign.h"

namespace voruda::addons::ui {

using runtime::Ref;

void VorUIText::construct(double x_, double y_, double fieldWidth, OptString text_, int32_t size, bool embeddedFont) {
    broadcastToVorUI = true;
    minimumHeight = 1;
    text::VorText::construct(x_, y_, fieldWidth, std::move(text_), size, embeddedFont);
    VorUI::noteMade(*this);
}

double VorUIText::set_minimumHeight(double value) {
    minimumHeight = std::max(1.0, value);
    return minimumHeight;
}

double VorUIText::pictureHeight() const {
    return graphic && graphic->bitmap ? graphic->bitmap->get_height() : 0;
}

void VorUIText::resize(double w, double h) {
    VorUI::makePictures(*this, "resize", [&] {
        if (minimumHeight > h) h = minimumHeight;
        const int32_t d = get_height() > h ? -1 : 1;
        set_width(w);
        set_height(h);
        if (textField) textField->set_width(get_width());
        const int32_t s0 = get_size();
        const int32_t l0 = textField ? textField->get_numLines() : 0;
        double gap = height - pictureHeight();
        // The picture as the steps leave it: each step measures the picture it would make, and the
        // picture is made once, below.
        text::VorText::PictureSize shown{static_cast<double>(graphic ? graphic->width : 0),
                                         static_cast<double>(graphic ? graphic->height : VERTICAL_GUTTER)};
        int32_t n = 0;
        bool keptSize = false;
        while (gap * d > 0 && n < 999) {
            ++n;
            // Never a size below 1: a height that size 1 cannot meet leaves the size as it was.
            if (get_size() + d < 1) {
                keptSize = true;
                break;
            }
            set_size(get_size() + d);
            if (d > 0 && textField && textField->get_numLines() > l0) {
                set_size(get_size() - d);
                break;
            }
            _regen = true;
            shown = measurePicture({shown.width, shown.height});
            gap = h - (graphic && graphic->bitmap ? shown.height : pictureHeight());
        }
        if (n >= 999 || keptSize) set_size(s0);
        set_width(w);
        set_height(h);
        _regen = true;
        const text::VorText::PictureSize last = measurePicture({shown.width, shown.height});
        // The picture made now; the sprite's CPU copy of its frame only when something reads it (the
        // cameras draw the picture itself), so that a resize holds no second picture of its size.
        regenGraphic();
        VorSprite::calcFrame(false);
        // The size a picture of another size than the last step's gives the sprite (the picture is
        // made here, not at each step, so the frame calculation may have made it from an older
        // size, or not at all), and otherwise the size asked for.
        set_width(last.remade && VorG::bitmap ? last.width : w);
        set_height(last.remade ? last.spriteHeight : h);
    });
}

Ref<VorSprite> VorUIText::clone() {
    auto copy = runtime::make<VorUIText>();
    copy->set_width(get_width());
    copy->set_height(get_height());
    copy->setFormat(_font, get_size(), color);
    if (textField) {
        auto format = textField->get_defaultTextFormat();
        if (format && format->align) copy->set_alignment(text::VorTextAlign::fromplatform(format->align));
    }
    copy->set_borderStyle(borderStyle);
    copy->set_borderColor(borderColor);
    copy->set_borderSize(borderSize);
    copy->set_borderQuality(borderQuality);
    copy->set_text(text);
    return copy;
}

bool VorUIText::makePictures(const std::function<void()>& make) {
    return VorUI::makePictures(*this, "redraw", make);
}

runtime::ClassInfo& VorUIText::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.VorUIText", &text::VorText::staticClassInfo());
        runtime::ClassBuilder<VorUIText>(i)
            .field("broadcastToVorUI", &VorUIText::broadcastToVorUI)
            .field("name", &VorUIText::name)
            .property("params", &VorUIText::get_params, &VorUIText::set_params, &VorUIText::params)
            .property("minimumHeight", &VorUIText::get_minimumHeight, &VorUIText::set_minimumHeight,
                      &VorUIText::minimumHeight)
            .method("resize", &VorUIText::resize)
            .method("set_minimumHeight", &VorUIText::set_minimumHeight)
            .method("set_params", &VorUIText::set_params)
            .method("clone", &VorUIText::clone)
            .constructor<double, double, double, OptString, int32_t, bool>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
