/*
 * Puts the descriptors of the maths, colour, signal and helper types into the runtime's class
 * registry in one pass, keeping no state of its own. Each staticClassInfo call fetches a
 * descriptor by reference; where that is a local static, as in IVorSignal, the first call also
 * builds it. Enumerations go in through a separate call that takes their own kind of descriptor.
 */
#include "voruda/util/FoundationClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/math/VorAngle.h"
#include "voruda/math/VorCallbackPoint.h"
#include "voruda/math/VorMath.h"
#include "voruda/math/VorPoint.h"
#include "voruda/math/VorRandom.h"
#include "voruda/math/VorRect.h"
#include "voruda/math/VorVector.h"
#include "voruda/math/VorVelocity.h"
#include "voruda/util/IVorSignal.h"
#include "voruda/util/LabelValuePair.h"
#include "voruda/util/Macro.h"
#include "voruda/util/VorAxes.h"
#include "voruda/util/VorBaseSignal.h"
#include "voruda/util/VorColor.h"
#include "voruda/util/VorHorizontalAlign.h"
#include "voruda/util/VorMacroUtil.h"
#include "voruda/util/VorRange.h"
#include "voruda/util/VorSaveStatus.h"
#include "voruda/util/VorSignal0.h"
#include "voruda/util/VorSignal1.h"
#include "voruda/util/VorSignal2.h"
#include "voruda/util/VorSignal3.h"
#include "voruda/util/VorSignal4.h"
#include "voruda/util/VorSignalHandler.h"
#include "voruda/util/VorSort.h"
#include "voruda/util/VorStringUtil.h"
#include "voruda/util/VorTypedSignal.h"
#include "voruda/util/VorVerticalAlign.h"

namespace voruda::util {

void registerFoundationClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(math::VorPoint::staticClassInfo());
    ClassRegistry::add(math::VorCallbackPoint::staticClassInfo());
    ClassRegistry::add(math::VorRect::staticClassInfo());
    ClassRegistry::add(math::VorVector::staticClassInfo());
    ClassRegistry::add(math::VorMath::staticClassInfo());
    ClassRegistry::add(math::VorAngle::staticClassInfo());
    ClassRegistry::add(math::VorVelocity::staticClassInfo());
    ClassRegistry::add(math::VorRandom::staticClassInfo());
    ClassRegistry::add(VorColor::staticClassInfo());
    // VorRange is a template, so an instantiation has to be registered for itself; the one entered
    // here is for int32_t.
    ClassRegistry::add(VorRange<int32_t>::staticClassInfo());
    ClassRegistry::add(VorSort::staticClassInfo());
    ClassRegistry::add(VorMacroUtil::staticClassInfo());
    ClassRegistry::add(IVorSignal::staticClassInfo());
    // This descriptor asks for that of IVorSignal as its parent, so the parent is built whichever
    // of the two is fetched first.
    ClassRegistry::add(VorBaseSignal::staticClassInfo());
    ClassRegistry::add(VorSignal0::staticClassInfo());
    ClassRegistry::add(VorSignal1::staticClassInfo());
    ClassRegistry::add(VorSignal2::staticClassInfo());
    ClassRegistry::add(VorSignal3::staticClassInfo());
    ClassRegistry::add(VorSignal4::staticClassInfo());
    ClassRegistry::add(VorSignalHandler::staticClassInfo());
    ClassRegistry::add(Macro::staticClassInfo());
    ClassRegistry::add(VorTypedSignal::staticClassInfo());
    ClassRegistry::add(LabelValuePair::staticClassInfo());
    ClassRegistry::add(VorStringUtil::staticClassInfo());
    // The braces make a throwaway value whose type picks the enumInfoOf overload; the one for
    // VorAxes, for example, never reads it.
    ClassRegistry::addEnum(enumInfoOf(VorVerticalAlign{}));
    ClassRegistry::addEnum(enumInfoOf(VorHorizontalAlign{}));
    ClassRegistry::addEnum(enumInfoOf(VorAxes{}));
    ClassRegistry::addEnum(enumInfoOf(VorSaveStatus{}));
}

}  // namespace voruda::util
