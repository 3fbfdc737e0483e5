/*
 * Carries the optional look settings of a bar as plain data, and makes them readable and writable
 * by name. An absent value stays absent: no defaults are filled in here.
 */
#include "voruda/addons/ui/BarStyle.h"

#include <utility>

#include "runtime/ClassBuilder.h"
#include "voruda/util/VorValueConv.h"

namespace voruda::addons::ui {

// Mind the order: emptyColor comes before filledColor, but filledColors before emptyColors. The
// types in each pair are the same, so swapped arguments still compile.
void BarStyle::construct(OptColor borderColor_, OptColor emptyColor_, OptColor filledColor_, OptColors filledColors_,
                         OptColors emptyColors_, OptInt chunkSize_, OptInt gradRotation_, OptString emptyImgSrc_,
                         OptString filledImgSrc_) {
    borderColor = borderColor_;
    emptyColor = emptyColor_;
    filledColor = filledColor_;
    // Lists and strings arrive by value and are moved on, which spares a second copy.
    filledColors = std::move(filledColors_);
    emptyColors = std::move(emptyColors_);
    chunkSize = chunkSize_;
    gradRotation = gradRotation_;
    emptyImgSrc = std::move(emptyImgSrc_);
    filledImgSrc = std::move(filledImgSrc_);
}

runtime::ClassInfo& BarStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.BarStyle", &runtime::Object::staticClassInfo());
        // The constructor's type list has to follow the parameter order of construct.
        runtime::ClassBuilder<BarStyle>(i)
            .field("borderColor", &BarStyle::borderColor)
            .field("emptyColor", &BarStyle::emptyColor)
            .field("filledColor", &BarStyle::filledColor)
            .field("filledColors", &BarStyle::filledColors)
            .field("emptyColors", &BarStyle::emptyColors)
            .field("chunkSize", &BarStyle::chunkSize)
            .field("gradRotation", &BarStyle::gradRotation)
            .field("emptyImgSrc", &BarStyle::emptyImgSrc)
            .field("filledImgSrc", &BarStyle::filledImgSrc)
            .constructor<OptColor, OptColor, OptColor, OptColors, OptColors, OptInt, OptInt, OptString, OptString>();
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
