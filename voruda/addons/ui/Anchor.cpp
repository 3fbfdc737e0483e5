/*
 * Positions one object relative to another by working out a point on the destination, shifting it
 * by the placed object's own size and adding an offset. The two axes are handled independently,
 * each from its own AnchorPoint. getFlipped and clone read the same two points to produce mirrored
 * or equal anchors. Both points must be present for any of these to act, which is how a destroyed
 * anchor is recognised.
 */
#include "voruda/addons/ui/Anchor.h"

#include "runtime/ClassBuilder.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ui/AnchorPoint.h"

namespace voruda::addons::ui {

void Anchor::construct(double xOffset, double yOffset, const std::string& xSide, const std::string& ySide,
                       const std::string& xFlush, const std::string& yFlush) {
    x = runtime::make<AnchorPoint>(xOffset, xSide, xFlush);
    y = runtime::make<AnchorPoint>(yOffset, ySide, yFlush);
}

// Only drops this anchor's references; a point held elsewhere lives on unchanged.
void Anchor::destroy() {
    x = nullptr;
    y = nullptr;
}

void Anchor::anchorThing(const runtime::Ref<VorObject>& thing, const runtime::Ref<VorObject>& destination) {
    if (!thing || !destination || !x || !y) return;
    // Take a destination at x 100 with width 200, and a thing 50 wide. Side and flush "right" with
    // offset -10 give 100 + 200 - 50 - 10 = 240; both "center" with offset 0 give 100 + 100 - 25 =
    // 175.
    double left = destination->x;
    if (x->side == CENTER)
        left += destination->get_width() * 0.5;
    else if (x->side == RIGHT)
        left += destination->get_width();
    double top = destination->y;
    if (y->side == BOTTOM)
        top += destination->get_height();
    else if (y->side == CENTER)
        top += destination->get_height() * 0.5;

    // Flush picks the thing's edge that meets the reference point. Its default is the left or top
    // edge, which needs no shift because that is where the thing's position is measured from.
    if (x->flush == CENTER)
        left -= thing->get_width() * 0.5;
    else if (x->flush == RIGHT)
        left -= thing->get_width();
    if (y->flush == BOTTOM)
        top -= thing->get_height();
    else if (y->flush == CENTER)
        top -= thing->get_height() * 0.5;

    // Both coordinates are complete before the first setter runs, so moving the thing on x cannot
    // disturb the y result, even if the destination moves with it.
    thing->set_x(left + x->offset);
    thing->set_y(top + y->offset);
}

runtime::Ref<Anchor> Anchor::getFlipped(bool flipX, bool flipY, const runtime::Ref<Anchor>& store) {
    if (!x || !y) return nullptr;
    // Flipping x turns offset 5, side "left", flush "right" into -5, "right", "left". With neither
    // flag set the result is a plain copy.
    double xOffset = flipX ? -x->offset : x->offset;
    double yOffset = flipY ? -y->offset : y->offset;
    std::string xSide = flipX ? flipAnchorSide(x->side) : x->side;
    std::string xFlush = flipX ? flipAnchorSide(x->flush) : x->flush;
    std::string ySide = flipY ? flipAnchorSide(y->side) : y->side;
    std::string yFlush = flipY ? flipAnchorSide(y->flush) : y->flush;
    if (!store) return runtime::make<Anchor>(xOffset, yOffset, xSide, ySide, xFlush, yFlush);
    // A destroyed store gets points of its own again.
    if (!store->x) store->x = runtime::make<AnchorPoint>(0, "", "");
    if (!store->y) store->y = runtime::make<AnchorPoint>(0, "", "");
    // The store's points are changed in place, so anyone else holding them sees the new values.
    store->x->offset = xOffset;
    store->x->side = xSide;
    store->x->flush = xFlush;
    store->y->offset = yOffset;
    store->y->side = ySide;
    store->y->flush = yFlush;
    return store;
}

runtime::Ref<Anchor> Anchor::clone() const {
    if (!x || !y) return nullptr;
    return runtime::make<Anchor>(x->offset, y->offset, x->side, y->side, x->flush, y->flush);
}

// One table serves both axes, since their words do not overlap apart from "center", which is its
// own mirror. Matching is exact, so "Left" comes back unchanged.
std::string Anchor::flipAnchorSide(const std::string& side) const {
    if (side == LEFT) return std::string(RIGHT);
    if (side == RIGHT) return std::string(LEFT);
    if (side == TOP) return std::string(BOTTOM);
    if (side == BOTTOM) return std::string(TOP);
    return side;
}

runtime::ClassInfo& Anchor::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.Anchor", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<Anchor> b(i);
        b.field("x", &Anchor::x)
            .field("y", &Anchor::y)
            .method("destroy", &Anchor::destroy)
            .method("anchorThing", &Anchor::anchorThing)
            .method("getFlipped", &Anchor::getFlipped)
            .method("clone", &Anchor::clone)
            .method("flipAnchorSide", &Anchor::flipAnchorSide)
            .constructor<double, double, std::string, std::string, std::string, std::string>();
        // The constants are string views, so each getter builds a string for the runtime.
        b.staticProperty("LEFT", [] { return std::string(LEFT); })
            .staticProperty("RIGHT", [] { return std::string(RIGHT); })
            .staticProperty("TOP", [] { return std::string(TOP); })
            .staticProperty("BOTTOM", [] { return std::string(BOTTOM); })
            .staticProperty("CENTER", [] { return std::string(CENTER); })
            .staticProperty("UNKNOWN", [] { return std::string(UNKNOWN); });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
