/*
 * Puts the class infos of the text classes into the class registry; the border style goes in
 * through addEnum instead, since it is an enum, whose info is found from a value of it and not
 * from a staticClassInfo.
 */
#include "voruda/text/TextClasses.h"

#include "runtime/ClassRegistry.h"
#include "voruda/text/VorText.h"
#include "voruda/text/VorTextAlign.h"
#include "voruda/text/VorTextBorderStyle.h"
#include "voruda/text/VorTextFormat.h"
#include "voruda/text/VorTextFormatMarkerPair.h"
#include "voruda/text/VorTextFormatRange.h"

namespace voruda::text {

void registerTextClasses() {
    using runtime::ClassRegistry;
    ClassRegistry::add(VorText::staticClassInfo());
    ClassRegistry::addEnum(enumInfoOf(VorTextBorderStyle{}));
    ClassRegistry::add(VorTextFormat::staticClassInfo());
    ClassRegistry::add(VorTextFormatRange::staticClassInfo());
    ClassRegistry::add(VorTextFormatMarkerPair::staticClassInfo());
    ClassRegistry::add(VorTextAlign::staticClassInfo());
}

}  // namespace voruda::text
