#pragma once

namespace app {

// The program's start-up sequence, run by the entry point inside the outermost handler before
// the main routine (and by the program's tests exactly as the entry point runs it). It makes
// every class reachable by name, layer by layer, then runs the static initialisers:
//   1. the runtime's classes, the data classes that the serializer and the save store create by
//      name among them;
//   2. the embedded assets: their byte blocks, their 36 classes and the AssetType enumeration;
//   3. the engine (foundation types, input, text, sound and the rest);
//   4. the widget toolkit with its screen transitions;
//   5. the game, then the program's own classes;
//   6. the static state: the engine facade first, then the other engine classes with statics.
// Later additions to the program's start go at the end of their step. Running it again does
// no harm: registering a name twice keeps one entry, and the statics start afresh.
class StartUp {
public:
    static void run();
    // The steps one by one, in the order `run` takes them.
    static void registerRuntimeClasses();
    static void registerAssetClasses();
    static void registerLayerClasses();
    static void registerProgramClasses();
    static void initStatics();
};

}  // namespace app
