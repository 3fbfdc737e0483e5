/*
 * Checks when an atlas dies in a running game: at a state switch, or when its last reference is
 * dropped. Atlases are filled with one image, the state is switched with a frame run after it, and
 * the atlas and the bitmap cache are then asked what is left.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/display/BitmapData.h"
#include "tests/support/GameFixture.h"
#include "voruda/VorG.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"

using runtime::make;
using runtime::Ref;
using voruda::VorG;
using voruda::graphics::atlas::VorAtlas;

namespace {

class VorAtlasLifeTest : public testsupport::GameFixture {
protected:
    static Ref<VorAtlas> filledAtlas(bool persist) {
        auto atlas = make<VorAtlas>(std::string("life"));
        atlas->set_persist(persist);
        atlas->addNode(runtime::Value(make<platform::display::BitmapData>(8, 8, true, 0xFF112233u)),
                       std::string("img"));
        return atlas;
    }
    // The frame after the request lets the switch take effect before the caller checks anything.
    void switchState() {
        VorG::switchState(make<testsupport::RecordingState>());
        frame(17);
    }
};

// Persisting alone is not enough: the graphic's use count must also be above zero at the moment of
// the switch.
TEST_F(VorAtlasLifeTest, TheNextStateSwitchDestroysAnAtlasUnlessItPersistsInUse) {
    start();
    frame(17);
    auto passing = filledAtlas(false);
    auto kept = filledAtlas(true);
    ASSERT_TRUE(passing->get_graphic() && kept->get_graphic());
    kept->get_graphic()->set_useCount(1);

    switchState();
    EXPECT_FALSE(passing->root);
    EXPECT_FALSE(passing->getNode("img"));
    ASSERT_TRUE(kept->getNode("img"));
    EXPECT_TRUE(VorG::bitmap->get(kept->get_graphic()->key));

    kept->get_graphic()->set_useCount(0);
    EXPECT_TRUE(kept->getNode("img"));  // no longer in use, but kept until the next switch
    // Copied before the switch, while the atlas still has its graphic.
    auto key = kept->get_graphic()->key;
    switchState();
    EXPECT_FALSE(kept->root);
    EXPECT_FALSE(VorG::bitmap->checkCache(key));
}

TEST_F(VorAtlasLifeTest, AnAtlasDroppedWithoutDestroyLeavesNothingAlive) {
    start();
    runtime::WeakRef<VorAtlas> weak;
    {
        auto atlas = filledAtlas(true);
        weak = atlas;
        // Creates the graphic and the frames too, so a reference cycle through them would keep the
        // atlas alive and show here.
        atlas->getAtlasFrames();
    }
    EXPECT_TRUE(weak.expired());
    switchState();  // the listener of the dropped atlas does nothing
}

}  // namespace
