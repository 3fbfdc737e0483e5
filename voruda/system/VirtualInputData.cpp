/*
 * Fills a byte array with the embedded sheet description when it is constructed and registers the
 * class for by-name creation.
 */
#include "voruda/system/VirtualInputData.h"

#include "runtime/ClassBuilder.h"
#include "runtime/Resources.h"

namespace voruda::system {

std::string VirtualInputData::resourceName = "__ASSET__:file_voruda_system_VirtualInputData";

void VirtualInputData::construct() {
    ByteArray::construct();
    auto bytes = runtime::Resources::find(resourceName);
    data().assign(bytes.begin(), bytes.end());
    // Set after the bytes are in place, so that reading starts at the first of them.
    set_position(0);
}

runtime::ClassInfo& VirtualInputData::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.system.VirtualInputData", &platform::utils::ByteArray::staticClassInfo());
        runtime::ClassBuilder<VirtualInputData>(i).staticField("resourceName", &VirtualInputData::resourceName).constructor<>();
        return i;
    }();
    return info;
}

}  // namespace voruda::system
