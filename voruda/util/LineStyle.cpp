/*
 * Describes the line style by name, with the simple optional fields bound directly and the colour
 * converted to and from its packed number.
 */
#include "voruda/util/LineStyle.h"

#include "runtime/ClassBuilder.h"

namespace voruda::util {

runtime::ClassInfo& LineStyle::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.util.LineStyle", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<LineStyle>(i)
            .field("thickness", &LineStyle::thickness)
            .field("pixelHinting", &LineStyle::pixelHinting)
            .field("scaleMode", &LineStyle::scaleMode)
            .field("capsStyle", &LineStyle::capsStyle)
            .field("jointStyle", &LineStyle::jointStyle)
            .field("miterLimit", &LineStyle::miterLimit)
            .constructor<>();
        // As an Int (0xAARRGGBB); null makes it absent.
        i.addField(
            "color",
            [](runtime::Object& o) {
                const auto& c = static_cast<LineStyle&>(o).color;
                // The test is on presence, not on the number: a colour of 0 reads as 0, and only
                // an absent one reads as null.
                return c ? runtime::Value(c->value) : runtime::Value();
            },
            [](runtime::Object& o, const runtime::Value& v) {
                auto& c = static_cast<LineStyle&>(o).color;
                // Writing 0x80FF0000, for example, gives red with an alpha of 128 out of 255.
                if (v.isNull()) c.reset();
                else c = VorColor(v.asInt());
            });
        return i;
    }();
    return info;
}

}  // namespace voruda::util
