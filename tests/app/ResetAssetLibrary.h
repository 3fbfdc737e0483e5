#pragma once

#include "app/DefaultAssetLibrary.h"
#include "platform/Loop.h"
#include "platform/assets/Assets.h"
#include "platform/sys/Args.h"
#include "platform/text/Font.h"
#include "platform/utils/Timer.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Resources.h"
#include "runtime/Trace.h"

namespace testsupport {

// Puts back everything a test of the program's asset library changes: the library's worker,
// the platform's timers, asset caches, fonts, loop, arguments and trace handler, and the
// runtime's resources and classes.
inline void resetAssetLibrary() {
    app::DefaultAssetLibrary::reset();
    platform::utils::Timer::resetAll();
    platform::assets::Assets::reset();
    platform::text::Font::reset();
    platform::Loop::reset();
    platform::sys::Args::reset();
    runtime::Trace::reset();
    runtime::Resources::reset();
    runtime::ClassRegistry::reset();
}

}  // namespace testsupport
