/*
 * Gives the bitmap log calls empty bodies and registers the class with the runtime. Arguments are
 * left unnamed because none is read, so a call keeps no reference to its bitmap.
 */
#include "voruda/system/frontEnds/BitmapLogFrontEnd.h"

#include "runtime/ClassBuilder.h"

namespace voruda::system::frontEnds {

void BitmapLogFrontEnd::add(const runtime::Ref<platform::display::BitmapData>&, const std::string&) {}
void BitmapLogFrontEnd::clear() {}
void BitmapLogFrontEnd::clearAt(int32_t) {}
void BitmapLogFrontEnd::viewCache() {}

runtime::ClassInfo& BitmapLogFrontEnd::staticClassInfo() {
    // Built by the lambda on the first call, then shared by every later one.
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.frontEnds.BitmapLogFrontEnd", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<BitmapLogFrontEnd>(i)
            .method("add", &BitmapLogFrontEnd::add)
            .method("clear", &BitmapLogFrontEnd::clear)
            .method("clearAt", &BitmapLogFrontEnd::clearAt)
            .method("viewCache", &BitmapLogFrontEnd::viewCache)
            .constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system::frontEnds
