/*
 * Fills the class registry and the resource store from the lowest layer up, then sets the static
 * state. Each step only calls into the code that owns the classes or statics and passes no result
 * on, so the steps are linked through those shared stores alone. Static state comes last, when the
 * classes of all the layers can already be found by name.
 */
#include "app/StartUp.h"

#include "app/ApplicationMain.h"
#include "app/DefaultAssetLibrary.h"
#include "app/DocumentClass.h"
#include "app/EmbeddedAssets.h"
#include "app/Main.h"
#include "game/GameClasses.h"
#include "runtime/Bytes.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Date.h"
#include "runtime/IntMap.h"
#include "runtime/List.h"
#include "runtime/ObjectMap.h"
#include "runtime/Regex.h"
#include "runtime/StringMap.h"
#include "runtime/XmlAccess.h"
#include "voruda/EngineClasses.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/addons/ToolkitClasses.h"
#include "voruda/system/debug/VorDebuggerLayout.h"
#include "voruda/system/debug/log/LogStyle.h"
#include "voruda/system/VorQuadTree.h"
#include "voruda/util/VorPath.h"

namespace app {

void StartUp::run() {
    registerRuntimeClasses();
    registerAssetClasses();
    registerLayerClasses();
    registerProgramClasses();
    initStatics();
}

void StartUp::registerRuntimeClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(runtime::List::staticClassInfo());
    ClassRegistry::add(runtime::StringMap::staticClassInfo());
    ClassRegistry::add(runtime::IntMap::staticClassInfo());
    ClassRegistry::add(runtime::ObjectMap::staticClassInfo());
    ClassRegistry::add(runtime::Date::staticClassInfo());
    ClassRegistry::add(runtime::Bytes::staticClassInfo());
    ClassRegistry::add(runtime::Object::staticClassInfo());
    ClassRegistry::add(runtime::Regex::staticClassInfo());
    ClassRegistry::add(runtime::XmlAccess::staticClassInfo());
}

void StartUp::registerAssetClasses() {
    // Blocks go in before classes, so a class found by name already has the data its construct
    // reads.
    EmbeddedAssets::registerResources();
    EmbeddedAssets::registerClasses();
}

void StartUp::registerLayerClasses() {
    voruda::registerEngineClasses();
    voruda::addons::registerToolkitClasses();
    game::registerGameClasses();
}

void StartUp::registerProgramClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(DefaultAssetLibrary::staticClassInfo());
    ClassRegistry::add(Main::staticClassInfo());
    // The descriptor of DocumentClass asks for that of Main itself, so the base descriptor exists
    // whichever of the two lines runs first.
    ClassRegistry::add(DocumentClass::staticClassInfo());
}

void StartUp::initStatics() {
    voruda::VorG::initStatics();
    voruda::VorObject::initStatics();
    voruda::util::VorPath::initStatics();
    voruda::system::VorQuadTree::initStatics();
    ApplicationMain::reset();
    voruda::system::debug::log::LogStyle::initStatics();
    voruda::system::debug::initDebuggerLayouts();
}

}  // namespace app
