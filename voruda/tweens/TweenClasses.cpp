/*
 * Hands the class descriptions of the tween base, its manager and the concrete tweens to the
 * registry from one fixed list. Nothing is discovered automatically: a tween class that is not
 * named in the list is not added by this call.
 */
#include "voruda/tweens/TweenClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/tweens/VorTween.h"
#include "voruda/tweens/VorTweenManager.h"
#include "voruda/tweens/misc/AngleTween.h"
#include "voruda/tweens/misc/ColorTween.h"
#include "voruda/tweens/misc/NumTween.h"
#include "voruda/tweens/misc/VarTween.h"
#include "voruda/tweens/motion/CircularMotion.h"
#include "voruda/tweens/motion/CubicMotion.h"
#include "voruda/tweens/motion/LinearMotion.h"
#include "voruda/tweens/motion/LinearPath.h"
#include "voruda/tweens/motion/Motion.h"
#include "voruda/tweens/motion/QuadMotion.h"
#include "voruda/tweens/motion/QuadPath.h"

namespace voruda::tweens {

void registerTweenClasses() {
    using runtime::ClassRegistry;
    // Asking for this description builds it on the first call. It needs no globalManager, because
    // the factories it publishes look the manager up only when they are called.
    ClassRegistry::add(VorTween::staticClassInfo());
    ClassRegistry::add(VorTweenManager::staticClassInfo());
    ClassRegistry::add(misc::VarTween::staticClassInfo());
    ClassRegistry::add(misc::NumTween::staticClassInfo());
    ClassRegistry::add(misc::ColorTween::staticClassInfo());
    ClassRegistry::add(misc::AngleTween::staticClassInfo());
    ClassRegistry::add(motion::Motion::staticClassInfo());
    ClassRegistry::add(motion::LinearMotion::staticClassInfo());
    ClassRegistry::add(motion::QuadMotion::staticClassInfo());
    ClassRegistry::add(motion::CubicMotion::staticClassInfo());
    ClassRegistry::add(motion::CircularMotion::staticClassInfo());
    ClassRegistry::add(motion::LinearPath::staticClassInfo());
    ClassRegistry::add(motion::QuadPath::staticClassInfo());
}

}  // namespace voruda::tweens
