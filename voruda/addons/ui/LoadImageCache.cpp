/*
 * Keeps one decoded image per id while a load runs and hands out clones, so the kept image stays
 * as it was read.
 */
#include "voruda/addons/ui/LoadImageCache.h"

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"

namespace voruda::addons::ui {

LoadImageCache::Scope::Scope() {
    // Only the scope entered at depth 0 adds the listener; a nested one just counts, and the last
    // to end removes it.
    if (depth_++ > 0) return;
    // Another library, or a library's new files: what was decoded no longer holds.
    changeListener_ = platform::assets::Assets::addEventListener("change", [](platform::events::Event&) { clear(); });
}

LoadImageCache::Scope::~Scope() {
    if (--depth_ > 0) return;
    platform::assets::Assets::removeEventListener("change", changeListener_);
    changeListener_ = runtime::FunctionId();
    clear();
}

runtime::Ref<platform::display::BitmapData> LoadImageCache::get(const std::string& id) {
    if (!active()) {
        ++libraryReads_;
        return platform::assets::Assets::getBitmapData(id, false);
    }
    if (auto found = images_.find(id); found != images_.end()) return found->second->clone();
    ++libraryReads_;
    auto image = platform::assets::Assets::getBitmapData(id, false);
    if (!image) return nullptr;
    images_.emplace(id, image);
    // The first caller gets a clone too, or its drawing would show in every later copy.
    return image->clone();
}

}  // namespace voruda::addons::ui
