#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/InteractiveObject.h"

namespace platform::display {

// A display object with an ordered list of children, drawn first to last (the last on top).
// The container owns its children. Adding a child that has a parent moves it. "added" and
// "removed" (bubbling) go to the child, and "addedToStage"/"removedFromStage" to the child
// and its descendants when the container is on a stage; the removal events come while the
// child is still in place. Index and membership faults throw runtime::Error.
// Containers must be made with runtime::make (children hold them weakly).
class DisplayObjectContainer : public InteractiveObject {
    RUNTIME_CLASS(DisplayObjectContainer)
public:
    void construct() { InteractiveObject::construct(); }

    runtime::Ref<DisplayObject> addChild(runtime::Ref<DisplayObject> child);
    // index runs from 0 to numChildren.
    runtime::Ref<DisplayObject> addChildAt(runtime::Ref<DisplayObject> child, int32_t index);
    runtime::Ref<DisplayObject> removeChild(runtime::Ref<DisplayObject> child);
    runtime::Ref<DisplayObject> removeChildAt(int32_t index);
    // Removes the children from beginIndex to endIndex, both included (clamped to the list).
    void removeChildren(int32_t beginIndex = 0, int32_t endIndex = 0x7FFFFFFF);
    runtime::Ref<DisplayObject> getChildAt(int32_t index) const;
    // The first child of that name, or null.
    runtime::Ref<DisplayObject> getChildByName(const std::string& name) const;
    int32_t getChildIndex(const runtime::Ref<DisplayObject>& child) const;
    void setChildIndex(const runtime::Ref<DisplayObject>& child, int32_t index);
    void swapChildren(const runtime::Ref<DisplayObject>& a, const runtime::Ref<DisplayObject>& b);
    void swapChildrenAt(int32_t a, int32_t b);
    // Whether the object is this container or one of its descendants.
    bool contains(const DisplayObject* object) const;
    bool contains(const runtime::Ref<DisplayObject>& object) const { return contains(object.get()); }
    int32_t get_numChildren() const { return static_cast<int32_t>(children_.size()); }
    const std::vector<runtime::Ref<DisplayObject>>& children() const { return children_; }

    // Off: the container receives the mouse events of its whole subtree.
    bool get_mouseChildren() const { return mouseChildren_; }
    bool set_mouseChildren(bool v) { return mouseChildren_ = v; }
    bool get_tabChildren() const { return tabChildren_; }
    bool set_tabChildren(bool v) { return tabChildren_ = v; }

    geom::Rectangle subtreeBounds(const geom::Matrix& contentToSpace) const override;
    bool hitsShape(const geom::Point& stagePoint, const geom::Matrix& parentContent) const override;
    void dispatchStageChange(const char* type) override;

protected:
    HitResult hitLocal(const geom::Point& stagePoint, const geom::Matrix& world,
                       const geom::Point& point) override;
    void renderChildren(render::Renderer& renderer, const geom::Matrix& world,
                        const geom::ColorTransform& color, BlendMode blend) override;

private:
    int32_t indexOf(const DisplayObject* child) const;
    void checkIndex(int32_t index, int32_t limit) const;

    std::vector<runtime::Ref<DisplayObject>> children_;
    // The children as the render walk found them, kept (empty) between frames so a frame
    // allocates no copy; in use while this container draws.
    std::vector<runtime::Ref<DisplayObject>> renderSnapshot_;
    bool rendering_ = false;
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

}  // namespace platform::display
