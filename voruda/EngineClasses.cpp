/*
 * Hands the engine's class and enumeration descriptors to the runtime registry in one straight
 * pass, with no conditions and no state of its own. Helpers register whole families, six at the
 * start and the input one midway; the rest is added entry by entry, classes from their
 * staticClassInfo and enumerations through addEnum. The entries are grouped by area: core objects
 * and system, graphics, game and camera, animation, replay, utilities and effects, tiles, and last
 * the debugger. Lookups by name depend on this pass having run first.
 */
#include "voruda/EngineClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/VorBasic.h"
#include "voruda/VorCamera.h"
#include "voruda/VorCameraFollowStyle.h"
#include "voruda/VorG.h"
#include "voruda/VorGame.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/VorState.h"
#include "voruda/VorSubState.h"
#include "voruda/animation/VorAnimation.h"
#include "voruda/effects/VorFlicker.h"
#include "voruda/effects/postprocess/PostProcess.h"
#include "voruda/effects/postprocess/Shader.h"
#include "voruda/effects/postprocess/Uniform.h"
#include "voruda/animation/VorAnimationController.h"
#include "voruda/animation/VorBaseAnimation.h"
#include "voruda/animation/VorPrerotatedAnimation.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/graphics/atlas/AtlasQueueEntry.h"
#include "voruda/graphics/atlas/VorAtlas.h"
#include "voruda/graphics/atlas/VorNode.h"
#include "voruda/graphics/frames/VorAtlasFrames.h"
#include "voruda/graphics/frames/VorFrame.h"
#include "voruda/graphics/frames/VorFrameCollectionType.h"
#include "voruda/graphics/frames/VorFrameType.h"
#include "voruda/graphics/frames/VorFramesCollection.h"
#include "voruda/graphics/frames/VorImageFrame.h"
#include "voruda/graphics/frames/VorTileFrames.h"
#include "voruda/graphics/tile/VorDrawBaseItem.h"
#include "voruda/graphics/tile/VorDrawItemType.h"
#include "voruda/graphics/tile/VorDrawTilesItem.h"
#include "voruda/graphics/tile/VorDrawTrianglesItem.h"
#include "voruda/graphics/tile/VorTilesheet.h"
#include "voruda/input/InputClasses.h"
#include "voruda/group/VorTypedGroup.h"
#include "voruda/group/VorTypedGroupIterator.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/system/GraphicLogo.h"
#include "voruda/system/GraphicVirtualInput.h"
#include "voruda/system/VirtualInputData.h"
#include "voruda/system/VorAssets.h"
#include "voruda/system/VorBGSprite.h"
#include "voruda/system/VorEmbeddedBitmap.h"
#include "voruda/system/VorSound.h"
#include "voruda/system/VorSoundGroup.h"
#include "voruda/system/VorSplash.h"
#include "voruda/system/VorRenderMethod.h"
#include "voruda/system/VorVersion.h"
#include "voruda/system/debug/DebuggerUtil.h"
#include "voruda/system/debug/GraphicArrowLeft.h"
#include "voruda/system/debug/GraphicArrowRight.h"
#include "voruda/system/debug/GraphicBitmapLog.h"
#include "voruda/system/debug/GraphicCloseButton.h"
#include "voruda/system/debug/GraphicConsole.h"
#include "voruda/system/debug/GraphicDrawDebug.h"
#include "voruda/system/debug/GraphicInteractive.h"
#include "voruda/system/debug/GraphicLog.h"
#include "voruda/system/debug/GraphicStats.h"
#include "voruda/system/debug/GraphicVoruda.h"
#include "voruda/system/debug/GraphicWatch.h"
#include "voruda/system/debug/GraphicWindowHandle.h"
#include "voruda/system/debug/VorDebugger.h"
#include "voruda/system/debug/VorDebuggerLayout.h"
#include "voruda/system/debug/Window.h"
#include "voruda/system/debug/completion/CompletionList.h"
#include "voruda/system/debug/completion/CompletionListEntry.h"
#include "voruda/system/debug/completion/CompletionListScrollBar.h"
#include "voruda/system/debug/interaction/Interaction.h"
#include "voruda/system/debug/interaction/tools/Eraser.h"
#include "voruda/system/debug/interaction/tools/GraphicCursorCross.h"
#include "voruda/system/debug/interaction/tools/GraphicEraserTool.h"
#include "voruda/system/debug/interaction/tools/GraphicMoverTool.h"
#include "voruda/system/debug/interaction/tools/Mover.h"
#include "voruda/system/debug/interaction/tools/Pointer.h"
#include "voruda/system/debug/interaction/tools/Tool.h"
#include "voruda/system/debug/log/LogStyle.h"
#include "voruda/system/debug/stats/GraphicMaximizeButton.h"
#include "voruda/system/debug/stats/GraphicMinimizeButton.h"
#include "voruda/system/debug/watch/Tracker.h"
#include "voruda/system/debug/watch/TrackerProfile.h"
#include "voruda/system/debug/watch/Watch.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/system/frontEnds/CameraFrontEnd.h"
#include "voruda/system/frontEnds/FrontEndClasses.h"
#include "voruda/system/frontEnds/SignalFrontEnd.h"
#include "voruda/system/replay/CodeValuePair.h"
#include "voruda/system/replay/MouseRecord.h"
#include "voruda/system/scaleModes/BaseScaleMode.h"
#include "voruda/system/scaleModes/RatioScaleMode.h"
#include "voruda/system/ui/VorFocusLostScreen.h"
#include "voruda/system/ui/VorSoundTray.h"
#include "voruda/system/ui/VorSystemButton.h"
#include "voruda/text/TextClasses.h"
#include "voruda/system/VorLinkedList.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/tile/VorBaseTilemap.h"
#include "voruda/tile/VorTilemapAutoTiling.h"
#include "voruda/tweens/TweenClasses.h"
#include "voruda/tweens/VorEase.h"
#include "voruda/ui/UiClasses.h"
#include "voruda/tile/VorTileblock.h"
#include "voruda/util/DrawStyle.h"
#include "voruda/util/FoundationClasses.h"
#include "voruda/util/GradientMatrix.h"
#include "voruda/util/LineStyle.h"
#include "voruda/util/TimerClasses.h"
#include "voruda/util/VorBitmapDataPool.h"
#include "voruda/util/VorBitmapDataUtil.h"
#include "voruda/util/VorCollision.h"
#include "voruda/util/VorGradient.h"
#include "voruda/util/VorPath.h"
#include "voruda/util/VorSave.h"
#include "voruda/util/VorSpriteUtil.h"

namespace voruda {

// A class joins the list through its header above and one add line here; leaving the line out
// still compiles, since nothing in this function checks the list for completeness. VorBasic shows
// how a descriptor is supplied: a function-local static, built on the first call and returned by
// reference from then on. A second run of this function therefore passes the registry the same
// VorBasic descriptor object, not a fresh one.
void registerEngineClasses() {
    using runtime::ClassRegistry;
    // Each helper keeps a list of its own, so a class of these families may be registered there
    // and not appear below. Look in the helper before adding a line for a foundation, timer,
    // front-end, tween, text or toolkit class.
    util::registerFoundationClasses();
    util::registerTimerClasses();
    // Front ends are registered in more than one place: besides this helper, SignalFrontEnd and
    // BitmapFrontEnd are added with the system classes below, and CameraFrontEnd beside the
    // camera.
    system::frontEnds::registerFrontEndClasses();
    // VorEase belongs to the same namespace but has its own add line further down, so a change to
    // the tween classes may touch both places.
    tweens::registerTweenClasses();
    text::registerTextClasses();
    // Inside namespace voruda, a leading ui means voruda::ui. The sound tray, the focus-lost
    // screen and the system button live in voruda::system::ui, a different namespace, and are
    // added one by one below; dropping their system qualifier would look them up in the wrong
    // place.
    ui::registerUiClasses();

    // VorBasic's descriptor gets its parent by calling runtime::Object::staticClassInfo, which
    // supplies the parent on demand. That link therefore does not depend on where this line stands
    // or on whether the parent has been registered already.
    ClassRegistry::add(VorBasic::staticClassInfo());
    ClassRegistry::add(group::VorTypedGroup::staticClassInfo());
    ClassRegistry::add(group::VorTypedSpriteGroup::staticClassInfo());
    ClassRegistry::add(group::VorTypedGroupIterator::staticClassInfo());
    ClassRegistry::add(VorState::staticClassInfo());
    ClassRegistry::add(VorSubState::staticClassInfo());
    ClassRegistry::add(VorObject::staticClassInfo());
    ClassRegistry::add(VorSprite::staticClassInfo());
    ClassRegistry::add(VorG::staticClassInfo());
    ClassRegistry::add(system::VorVersion::staticClassInfo());
    ClassRegistry::add(system::VorAssets::staticClassInfo());
    ClassRegistry::add(system::GraphicLogo::staticClassInfo());
    ClassRegistry::add(system::GraphicVirtualInput::staticClassInfo());
    ClassRegistry::add(system::VirtualInputData::staticClassInfo());
    ClassRegistry::add(system::VorBGSprite::staticClassInfo());
    ClassRegistry::add(system::VorEmbeddedBitmap::staticClassInfo());
    ClassRegistry::add(system::VorSound::staticClassInfo());
    ClassRegistry::add(system::VorSoundGroup::staticClassInfo());
    ClassRegistry::add(system::ui::VorSoundTray::staticClassInfo());
    ClassRegistry::add(system::ui::VorFocusLostScreen::staticClassInfo());
    ClassRegistry::add(system::VorSplash::staticClassInfo());
    ClassRegistry::add(system::ui::VorSystemButton::staticClassInfo());
    // An enumeration cannot have a static member function, so a free enumInfoOf supplies its
    // descriptor. The value-initialised argument, VorRenderMethod{}, is there to give overload
    // resolution a type: each enumeration passed this way selects the overload declared for it.
    // The same form serves the frame type, draw item type, camera follow style, auto-tiling and
    // debugger layout.
    ClassRegistry::addEnum(system::enumInfoOf(system::VorRenderMethod{}));
    ClassRegistry::add(system::frontEnds::SignalFrontEnd::staticClassInfo());
    ClassRegistry::add(system::frontEnds::BitmapFrontEnd::staticClassInfo());
    // No scale mode is created here. staticClassInfo is called on the class and needs no instance,
    // so a base class is listed in the same way as the classes built on it.
    ClassRegistry::add(system::scaleModes::BaseScaleMode::staticClassInfo());
    ClassRegistry::add(system::scaleModes::RatioScaleMode::staticClassInfo());
    ClassRegistry::add(tweens::VorEase::staticClassInfo());
    ClassRegistry::add(util::VorSave::staticClassInfo());

    ClassRegistry::add(graphics::VorGraphic::staticClassInfo());
    ClassRegistry::add(graphics::frames::VorFrame::staticClassInfo());
    ClassRegistry::addEnum(graphics::frames::enumInfoOf(graphics::frames::VorFrameType{}));
    // Unlike the other enumerations, this one is reached through a function in its own scope,
    // enumInfo, which a plain enum could not hold. The result still goes to addEnum, not add, so
    // copying the enumInfoOf form from the line above would be the wrong pattern for it.
    ClassRegistry::addEnum(graphics::frames::VorFrameCollectionType::enumInfo());
    ClassRegistry::add(graphics::frames::VorFramesCollection::staticClassInfo());
    ClassRegistry::add(graphics::frames::VorImageFrame::staticClassInfo());
    ClassRegistry::add(graphics::frames::VorTileFrames::staticClassInfo());
    ClassRegistry::add(graphics::frames::VorAtlasFrames::staticClassInfo());
    ClassRegistry::add(graphics::atlas::VorAtlas::staticClassInfo());
    ClassRegistry::add(graphics::atlas::VorNode::staticClassInfo());
    ClassRegistry::add(graphics::atlas::AtlasQueueEntry::staticClassInfo());
    ClassRegistry::addEnum(graphics::tile::enumInfoOf(graphics::tile::VorDrawItemType{}));
    // These draw items are in graphics::tile, while the tilemaps further down are in voruda::tile.
    // Inside namespace voruda a bare tile:: means the latter, so the graphics:: prefix must stay.
    ClassRegistry::add(graphics::tile::VorDrawBaseItem::staticClassInfo());
    ClassRegistry::add(graphics::tile::VorDrawTilesItem::staticClassInfo());
    ClassRegistry::add(graphics::tile::VorDrawTrianglesItem::staticClassInfo());
    ClassRegistry::add(graphics::tile::VorTilesheet::staticClassInfo());

    ClassRegistry::add(VorGame::staticClassInfo());
    ClassRegistry::add(VorCamera::staticClassInfo());
    // VorCameraFollowStyle is declared directly in voruda, the namespace of this function, so
    // enumInfoOf needs no qualifier here as it does for enumerations of nested namespaces.
    ClassRegistry::addEnum(enumInfoOf(VorCameraFollowStyle{}));
    ClassRegistry::add(system::frontEnds::CameraFrontEnd::staticClassInfo());

    ClassRegistry::add(animation::VorBaseAnimation::staticClassInfo());
    ClassRegistry::add(animation::VorAnimation::staticClassInfo());
    ClassRegistry::add(animation::VorPrerotatedAnimation::staticClassInfo());
    ClassRegistry::add(animation::VorAnimationController::staticClassInfo());

    // The seventh helper stands here, next to the replay records, not with the six at the top. In
    // a first run the input classes it adds come after the graphics, game, camera and animation
    // entries, so anything triggered by those earlier calls cannot count on this helper having
    // run.
    input::registerInputClasses();
    ClassRegistry::add(system::replay::CodeValuePair::staticClassInfo());
    ClassRegistry::add(system::replay::MouseRecord::staticClassInfo());

    // This group is mixed: it holds classes of util, effects and tile, and VorTileblock is listed
    // here instead of beside the tilemaps below. Search for the class name before adding an entry;
    // its block alone does not show whether it is already present.
    ClassRegistry::add(util::LineStyle::staticClassInfo());
    ClassRegistry::add(util::DrawStyle::staticClassInfo());
    ClassRegistry::add(util::VorSpriteUtil::staticClassInfo());
    ClassRegistry::add(util::GradientMatrix::staticClassInfo());
    ClassRegistry::add(util::VorGradient::staticClassInfo());
    ClassRegistry::add(effects::VorFlicker::staticClassInfo());
    ClassRegistry::add(effects::postprocess::Shader::staticClassInfo());
    ClassRegistry::add(effects::postprocess::PostProcess::staticClassInfo());
    ClassRegistry::add(effects::postprocess::Uniform::staticClassInfo());
    ClassRegistry::add(tile::VorTileblock::staticClassInfo());
    ClassRegistry::add(util::VorCollision::staticClassInfo());
    ClassRegistry::add(util::VorBitmapDataUtil::staticClassInfo());
    ClassRegistry::add(util::VorBitmapDataPool::staticClassInfo());

    ClassRegistry::add(tile::VorBaseTilemap::staticClassInfo());
    ClassRegistry::addEnum(tile::enumInfoOf(tile::VorTilemapAutoTiling{}));
    // VorPath and the two collision-tree style containers, VorQuadTree and VorLinkedList, share
    // this block with the tilemaps although they come from util and system, so each needs its own
    // namespace prefix.
    ClassRegistry::add(util::VorPath::staticClassInfo());
    ClassRegistry::add(system::VorQuadTree::staticClassInfo());
    ClassRegistry::add(system::VorLinkedList::staticClassInfo());

    // The debugger entries run from here to the end of the function. No build switch surrounds
    // them or their includes, so the debugger headers and descriptors are needed in every build
    // that compiles this function.
    ClassRegistry::add(system::debug::log::LogStyle::staticClassInfo());
    ClassRegistry::add(system::debug::watch::TrackerProfile::staticClassInfo());
    ClassRegistry::add(system::debug::DebuggerUtil::staticClassInfo());
    ClassRegistry::add(system::debug::Window::staticClassInfo());
    ClassRegistry::add(system::debug::watch::Watch::staticClassInfo());
    ClassRegistry::add(system::debug::watch::Tracker::staticClassInfo());
    ClassRegistry::add(system::debug::VorDebugger::staticClassInfo());
    ClassRegistry::addEnum(system::debug::enumInfoOf(system::debug::VorDebuggerLayout{}));
    ClassRegistry::add(system::debug::stats::GraphicMaximizeButton::staticClassInfo());
    ClassRegistry::add(system::debug::stats::GraphicMinimizeButton::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::GraphicCursorCross::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::GraphicMoverTool::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::GraphicEraserTool::staticClassInfo());
    // Tool, Pointer, Mover and Eraser are short, common names, as are Window, Watch and Tracker
    // above. No using-declaration shortens them; the full namespace path keeps them distinct from
    // similar names elsewhere, such as GraphicMoverTool and GraphicEraserTool.
    ClassRegistry::add(system::debug::interaction::tools::Tool::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::Pointer::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::Mover::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::tools::Eraser::staticClassInfo());
    ClassRegistry::add(system::debug::interaction::Interaction::staticClassInfo());
    ClassRegistry::add(system::debug::completion::CompletionListEntry::staticClassInfo());
    ClassRegistry::add(system::debug::completion::CompletionListScrollBar::staticClassInfo());
    ClassRegistry::add(system::debug::completion::CompletionList::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicWindowHandle::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicInteractive::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicCloseButton::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicArrowRight::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicArrowLeft::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicConsole::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicBitmapLog::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicWatch::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicStats::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicLog::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicDrawDebug::staticClassInfo());
    ClassRegistry::add(system::debug::GraphicVoruda::staticClassInfo());
}

}  // namespace voruda
