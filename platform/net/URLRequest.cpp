/*
 * Builds URLRequest's runtime class record on the first call, linked to Object's, with its url
 * field and one-string constructor; later calls return the same record.
 */
#include "platform/net/URLRequest.h"

#include "runtime/ClassBuilder.h"

namespace platform::net {

runtime::ClassInfo& URLRequest::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.net.URLRequest", &Object::staticClassInfo());
        runtime::ClassBuilder<URLRequest>(i).field("url", &URLRequest::url).constructor<std::string>();
        return i;
    }();
    return info;
}

}  // namespace platform::net
