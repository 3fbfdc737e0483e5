/*
 * Keeps an ordered child list and each child's parent link in step, and walks that list for
 * bounds, hit-testing, drawing and stage events. Adding and removing funnel into addChildAt and
 * removeChild, which run event listeners midway and so look at the list again before changing it.
 * The geometry walks pass down a matrix from this container's content coordinates, and each child
 * puts its own contentMatrix in front of it. Pointer hit-testing, drawing and stage events iterate
 * over a copy of the list, while bounds and shape tests read it directly.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace platform::display {

namespace {
constexpr int kIndexErrorId = 2006;
constexpr int kNullErrorId = 2007;
constexpr int kNotChildErrorId = 2025;
// Shared by two refusals in addChildAt: adding a stage, and adding a container to itself or to its
// own descendant.
constexpr int kCycleErrorId = 2150;
}  // namespace

runtime::ClassInfo& DisplayObjectContainer::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.DisplayObjectContainer",
                             &InteractiveObject::staticClassInfo());
        runtime::ClassBuilder<DisplayObjectContainer>(i)
            .property("numChildren", &DisplayObjectContainer::get_numChildren)
            .property("mouseChildren", &DisplayObjectContainer::get_mouseChildren,
                      &DisplayObjectContainer::set_mouseChildren)
            .method("addChild", &DisplayObjectContainer::addChild)
            .method("addChildAt", &DisplayObjectContainer::addChildAt)
            .method("removeChild", &DisplayObjectContainer::removeChild)
            .method("removeChildAt", &DisplayObjectContainer::removeChildAt)
            .method("getChildAt", &DisplayObjectContainer::getChildAt);
        return i;
    }();
    return info;
}

// Compares by identity. Null yields -1, since addChildAt never lets a null into the list.
int32_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int32_t>(i);
    }
    return -1;
}

// The limit is inclusive: numChildren - 1 to name an existing child, numChildren to insert. On an
// empty list the first form is -1, so every index is refused.
void DisplayObjectContainer::checkIndex(int32_t index, int32_t limit) const {
    if (index < 0 || index > limit) throw runtime::Error("The supplied index is out of bounds.", kIndexErrorId);
}

runtime::Ref<DisplayObject> DisplayObjectContainer::addChild(runtime::Ref<DisplayObject> child) {
    if (!child) throw runtime::Error("Parameter child must be non-null.", kNullErrorId);
    int32_t at = get_numChildren();
    // A child already here only moves, so the last valid index is one lower: with 3 children it
    // goes to 2, not 3.
    if (child->get_parent().get() == this) --at;
    return addChildAt(std::move(child), at);
}

runtime::Ref<DisplayObject> DisplayObjectContainer::addChildAt(runtime::Ref<DisplayObject> child,
                                                              int32_t index) {
    if (!child) throw runtime::Error("Parameter child must be non-null.", kNullErrorId);
    if (dynamic_cast<Stage*>(child.get())) {
        throw runtime::Error("The stage cannot be added as a child.", kCycleErrorId);
    }
    // Walks up from this container looking for the child, which also catches adding a container to
    // itself. A cycle would make the recursive walks endless.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this)) {
        throw runtime::Error("An object cannot be added as a child of itself or of one of its children.",
                             kCycleErrorId);
    }
    // A move within the same parent sends no events and leaves the parent link alone.
    if (child->get_parent().get() == this) {
        checkIndex(index, get_numChildren() - 1);
        setChildIndex(child, index);
        return child;
    }
    // Checked before the child leaves its old parent, so a bad index leaves it where it was.
    checkIndex(index, get_numChildren());
    if (auto old = child->get_parent()) old->removeChild(child);
    // A listener of the old parent's removal events may have changed this list.
    index = std::min(index, get_numChildren());
    children_.insert(children_.begin() + index, child);
    child->parent_ = std::static_pointer_cast<DisplayObjectContainer>(weak_from_this().lock());
    auto added = runtime::make<events::Event>(events::Event::ADDED, true, false);
    child->dispatchEvent(*added);
    // A listener of the added event may have taken the child away again; it then gets no stage
    // event from here.
    if (child->get_parent().get() == this && findStage()) {
        child->dispatchStageChange(events::Event::ADDED_TO_STAGE);
    }
    return child;
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChild(runtime::Ref<DisplayObject> child) {
    if (!child) throw runtime::Error("Parameter child must be non-null.", kNullErrorId);
    if (indexOf(child.get()) < 0) {
        throw runtime::Error("The supplied DisplayObject must be a child of the caller.", kNotChildErrorId);
    }
    auto removed = runtime::make<events::Event>(events::Event::REMOVED, true, false);
    child->dispatchEvent(*removed);
    // The removed listeners may already have taken the child out, so membership is tested again,
    // and the index is looked up afresh after the stage event too.
    if (indexOf(child.get()) >= 0 && findStage()) {
        child->dispatchStageChange(events::Event::REMOVED_FROM_STAGE);
    }
    int32_t at = indexOf(child.get());
    if (at >= 0) {
        children_.erase(children_.begin() + at);
        child->parent_.reset();
    }
    return child;
}

runtime::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    checkIndex(index, get_numChildren() - 1);
    return removeChild(children_[index]);
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex) {
    // Returns before the range check, so the default arguments do not throw on an empty container.
    if (children_.empty()) return;
    int32_t last = std::min(endIndex, get_numChildren() - 1);
    if (beginIndex < 0 || beginIndex > last) {
        throw runtime::Error("The supplied index is out of bounds.", kIndexErrorId);
    }
    // Copied first because removeChild shrinks the list and runs listeners. With 5 children, 1 to
    // 3 copies indexes 1, 2 and 3; those a listener has already removed are skipped below.
    std::vector<runtime::Ref<DisplayObject>> doomed(children_.begin() + beginIndex,
                                                    children_.begin() + last + 1);
    for (auto& child : doomed) {
        if (indexOf(child.get()) >= 0) removeChild(child);
    }
}

runtime::Ref<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
    checkIndex(index, get_numChildren() - 1);
    return children_[index];
}

runtime::Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (const auto& child : children_) {
        if (child->get_name() == name) return child;
    }
    return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const runtime::Ref<DisplayObject>& child) const {
    int32_t at = indexOf(child.get());
    if (at < 0) {
        throw runtime::Error("The supplied DisplayObject must be a child of the caller.", kNotChildErrorId);
    }
    return at;
}

void DisplayObjectContainer::setChildIndex(const runtime::Ref<DisplayObject>& child, int32_t index) {
    int32_t at = getChildIndex(child);
    checkIndex(index, get_numChildren() - 1);
    // Holds the child across the erase. The index means the place after the move: in A, B, C,
    // moving A to 2 leaves B, C, then inserts A at the end.
    auto held = children_[at];
    children_.erase(children_.begin() + at);
    children_.insert(children_.begin() + index, std::move(held));
}

void DisplayObjectContainer::swapChildren(const runtime::Ref<DisplayObject>& a,
                                          const runtime::Ref<DisplayObject>& b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int32_t a, int32_t b) {
    checkIndex(a, get_numChildren() - 1);
    checkIndex(b, get_numChildren() - 1);
    std::swap(children_[a], children_[b]);
}

// Climbs the parent links from the object, so the cost follows its depth, not the size of this
// subtree. Null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* at = object; at;) {
        if (at == this) return true;
        auto p = at->get_parent();
        at = p.get();
    }
    return false;
}

geom::Rectangle DisplayObjectContainer::subtreeBounds(const geom::Matrix& contentToSpace) const {
    geom::Rectangle bounds = DisplayObject::subtreeBounds(contentToSpace);
    // With a scroll rectangle the children add nothing, and the base class result stands as the
    // whole answer.
    if (get_scrollRect()) return bounds;
    for (const auto& child : children_) {
        geom::Matrix m = child->contentMatrix();
        m.concat(contentToSpace);
        bounds = bounds.unionWith(child->subtreeBounds(m));
    }
    return bounds;
}

bool DisplayObjectContainer::hitsShape(const geom::Point& stagePoint,
                                       const geom::Matrix& parentContent) const {
    geom::Matrix world = contentMatrix();
    world.concat(parentContent);
    geom::Matrix inverse = world;
    // A matrix that cannot be inverted, such as one with a zero scale, has no content point to
    // test, so nothing is hit.
    if (!inverse.invert()) return false;
    geom::Point p = inverse.transformPoint(stagePoint);
    if (auto sr = get_scrollRect(); sr && !sr->contains(p.x, p.y)) return false;
    if (hitContent(p.x, p.y)) return true;
    for (const auto& child : children_) {
        // Children get the untouched stage point and this container's world matrix, and invert
        // their own full matrix.
        if (child->hitsShape(stagePoint, world)) return true;
    }
    return false;
}

DisplayObject::HitResult DisplayObjectContainer::hitLocal(const geom::Point& stagePoint,
                                                          const geom::Matrix& world,
                                                          const geom::Point& point) {
    // With both settings off the whole subtree reports no hit, so the pointer reaches whatever
    // lies behind it.
    if (!get_mouseEnabled() && !mouseChildren_) return {};
    // A listener may change the list later; the walk works on what is there now.
    auto snapshot = children_;
    // Last to first, because the last child is drawn on top and must win.
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        HitResult r = (*it)->hitTestTree(stagePoint, world);
        if (!r.hit) continue;
        if (r.target && mouseChildren_) return r;
        // Reached when mouseChildren is off or the child hit has no target; the container then
        // takes the event itself.
        if (get_mouseEnabled()) return {true, this};
        // Covered by something that cannot take the event: the pointer passes through.
    }
    // Tested after the children because the container's own drawing lies beneath them.
    if (get_mouseEnabled() && hitContent(point.x, point.y)) return {true, this};
    return {};
}

void DisplayObjectContainer::renderChildren(render::Renderer& renderer, const geom::Matrix& world,
                                            const geom::ColorTransform& color, BlendMode blend) {
    // The walk draws the children there when it starts, whatever drawing does to the list.
    if (rendering_) {
        // Drawn again from inside its own drawing (into a bitmap, say): a copy of its own.
        auto snapshot = children_;
        for (const auto& child : snapshot) child->render(renderer, world, color, blend);
        return;
    }
    // The destructor resets the state even if a child's render throws; otherwise rendering_ would
    // stay set and later draws would all take the copying path.
    struct Release {
        DisplayObjectContainer& self;
        ~Release() {
            self.renderSnapshot_.clear();  // keeps the capacity, not the children
            self.rendering_ = false;
        }
    } release{*this};
    rendering_ = true;
    // Copies the references as well as the order, so a child removed during drawing stays alive
    // until the walk ends.
    renderSnapshot_.assign(children_.begin(), children_.end());
    for (const auto& child : renderSnapshot_) child->render(renderer, world, color, blend);
}

void DisplayObjectContainer::dispatchStageChange(const char* type) {
    DisplayObject::dispatchStageChange(type);
    // Taken after this object's own listeners have run, so it includes their changes to the list;
    // changes made by the children's listeners do not disturb the loop.
    auto snapshot = children_;
    for (const auto& child : snapshot) child->dispatchStageChange(type);
}

}  // namespace platform::display
