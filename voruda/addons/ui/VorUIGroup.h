#pragma once

#include <memory>
#include <string>

#include "runtime/Ref.h"
#include "voruda/VorSpriteForwarder.h"
#include "voruda/addons/ui/interfaces/IVorUIWidget.h"
#include "voruda/group/VorTypedSpriteGroup.h"

namespace voruda::math {
class VorRect;
}

namespace voruda::addons::ui {

class VorUIGroupBounds;

// A sprite group that is itself a widget: the base of the layout engine, the check box, the
// tooltip and the composite widgets, and the layout's named groups. Members keep world
// positions and move with the group. With autoBounds set, add and remove measure the members
// again (calcBounds); moving or resizing a member does not.
//
// The measure is kept member by member (VorUIGroupBounds): the group watches its members'
// geometry, so a measure reads again only the members that moved or changed size since the
// last one, and an add where nothing changed costs the same in a group of any size. The kept
// members follow the inner group from construction on: it tells them of every object joining
// or leaving through its calls (add, remove, replace, recycle, a smaller maximum, clear), and
// a member held in two slots stays until its last slot goes. The group tells its own watcher
// of every change of a member and of its membership, since its size follows them, and answers
// reportsGeometry false while its kept members are not those of its list (a list written
// behind the inner group's back, measured again whole at the next measure).
class VorUIGroup : public VorSpriteForwarder<group::VorTypedSpriteGroup, interfaces::IVorUIWidget> {
    RUNTIME_CLASS(VorUIGroup)

public:
    VorUIGroup() = default;
    ~VorUIGroup() override;
    VorUIGroup(const VorUIGroup&) = delete;
    VorUIGroup& operator=(const VorUIGroup&) = delete;

    void construct(double x = 0, double y = 0);

    void destroy() override;
    bool reportsGeometry() const override;
    Sprite add(const Sprite& sprite) override;
    Sprite remove(const Sprite& sprite, bool splice = false) override;

    // Every present member's scroll factor; the group's own stays as it is.
    void setScrollFactor(double x, double y);
    // Whether a member slot holds the thing itself; null matches an empty slot.
    bool hasThis(const Sprite& thing) const;
    // Measures the members: a widget by its box, any other sprite by its position alone. Sets
    // width and height through the setters and, when given, writes x, y and the group's
    // width and height (read back) into the rectangle. Without a present member it sets the
    // size to 0 and leaves the rectangle alone.
    void calcBounds(const runtime::Ref<math::VorRect>& rect = nullptr);
    // Every present member to whole-pixel floor(x), floor(y), through its setters.
    void floorAll();

    std::string get_name() const override { return name; }
    std::string set_name(const std::string& value) override { return name = value; }
    bool get_broadcastToVorUI() const override { return broadcastToVorUI; }
    bool set_broadcastToVorUI(bool value) override { return broadcastToVorUI = value; }

    std::string name;
    bool broadcastToVorUI = true;
    bool autoBounds = true;

private:
    // Whether the kept boxes are those of the member list as it stands.
    bool boundsInStep() const;
    // Listens to the inner group and tracks every present member afresh.
    void rebuildBounds();

    std::shared_ptr<VorUIGroupBounds> _bounds;
};

}  // namespace voruda::addons::ui
