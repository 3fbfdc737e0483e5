#include "voruda/tweens/TweenClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/tweens/misc/AngleTween.h"
#include "voruda/tweens/misc/ColorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"

namespace voruda::tweens {

void registerTweenClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(VorTween::staticClassInfo());
    ClassRegistry::add(VorTweenManager::staticClassInfo());
    ClassRegistry::add(misc::VarTween::staticClassInfo());
    ClassRegistry::add(misc::NumTween::staticClassInfo());
    ClassRegistry::add(misc::ColorTween::staticClassInfo());
    ClassRegistry::add(misc::AngleTween::staticClassInfo());
}

}  // namespace voruda::tweens
