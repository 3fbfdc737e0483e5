#pragma once

#include <optional>
#include <string>

#include "runtime/Object.h"

namespace platform::display {

class DisplayObject;

// Where a piece of content was loaded from. The program's root gets one made with no address:
// its content is the program itself.
class LoaderInfo : public runtime::Object {
    RUNTIME_CLASS(LoaderInfo)
public:
    void construct(const runtime::Ref<DisplayObject>& content, std::optional<std::string> url);

    static runtime::Ref<LoaderInfo> create(const runtime::Ref<DisplayObject>& content,
                                           std::optional<std::string> url = std::nullopt);

    const std::optional<std::string>& get_url() const { return url_; }
    runtime::Ref<DisplayObject> get_content() const { return content_.lock(); }

private:
    // The content owns its loader information, not the other way round.
    runtime::WeakRef<DisplayObject> content_;
    std::optional<std::string> url_;
};

}  // namespace platform::display
