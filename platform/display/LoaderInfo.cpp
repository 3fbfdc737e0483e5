/*
 * Pairs a piece of content with the address it came from, and registers both with the runtime as
 * properties that have a getter but no setter.
 */
#include "platform/display/LoaderInfo.h"

#include "platform/display/DisplayObject.h"
#include "runtime/ClassBuilder.h"

namespace platform::display {

runtime::ClassInfo& LoaderInfo::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("platform.display.LoaderInfo", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<LoaderInfo>(i)
            .property("url", &LoaderInfo::get_url)
            .property("content", &LoaderInfo::get_content);
        return i;
    }();
    return info;
}

void LoaderInfo::construct(const runtime::Ref<DisplayObject>& content,
                           std::optional<std::string> url) {
    // Kept weakly: the content owns this object, so a strong reference back would form a cycle
    // that keeps both alive.
    content_ = content;
    url_ = std::move(url);
}

runtime::Ref<LoaderInfo> LoaderInfo::create(const runtime::Ref<DisplayObject>& content,
                                            std::optional<std::string> url) {
    return runtime::make<LoaderInfo>(content, std::move(url));
}

}  // namespace platform::display
