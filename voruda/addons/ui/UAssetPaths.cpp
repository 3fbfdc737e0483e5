/*
 * Turns short asset ids into asset paths for pictures, sounds and fonts. Picture ids pass through
 * gfx, which evens out case and dashes, and then get_gfx, which adds the root folder and
 * extension. Font names get their folder and style letter in fontStr, after which font settles the
 * extension. Everything is plain string work, except that font asks the asset library whether a
 * file exists.
 */
#include "voruda/addons/ui/U.h"

#include "platform/assets/Assets.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/UInternal.h"

namespace voruda::addons::ui {

using runtime::Str;

// Asset paths -------------------------------------------------------------------------------------

std::string U::gfx(const std::string& id, const std::string& dir1, const std::string& dir2, const std::string& dir3,
                   const std::string& dir4, bool) {
    std::string path = Str::toLowerCase(id);
    std::string prefix;
    // The first empty directory ends the prefix, so a directory given after it is ignored.
    for (const std::string* dir : {&dir1, &dir2, &dir3, &dir4}) {
        if (dir->empty()) break;
        prefix += *dir + "/";
    }
    path = prefix + path;
    // The change covers the directories too: id "Big-Button" in "my-ui" ends as
    // "assets/gfx/my_ui/big_button.png". Directories keep their case, since only the id was
    // lowered.
    if (!Str::startsWith(path, "raw:")) path = Str::replace(path, "-", "_");
    return get_gfx(path);
}

std::string U::get_gfx(const std::string& id) {
    std::string ext = detail::uContains(id, ".jpg") ? ".jpg" : ".png";
    std::string path = id;
    int32_t length = Str::length(path);
    // Both extensions are four characters long, so one cut serves either. The extension is put
    // back below, which lets ids come with or without it.
    if (length > 4 && detail::uContains(path, ext)) path = Str::substr(path, 0, length - 4);
    std::string result;
    if (Str::startsWith(path, "raw:") || Str::startsWith(path, "RAW:"))
        result = Str::substr(path, 4) + ext;
    else if (Str::startsWith(path, "assets/gfx/"))
        result = path + ext;
    else
        result = "assets/gfx/" + path + ext;
    // Takes back the picture extension from a stitch text file: "a.stitch.txt" has become
    // "assets/gfx/a.stitch.txt.png" and loses its ".png" here.
    return Str::replace(result, ".stitch.txt" + ext, ".stitch.txt");
}

std::string U::sfx(const std::string& id) {
    if (Str::startsWith(id, "RAW:")) return Str::substr(id, 4) + ".ogg";
    return "assets/sfx/" + id + ".ogg";
}

std::string U::fontStr(const std::string& str, const std::string& style) {
    static const std::pair<const char*, const char*> suffixes[] = {
        {"b", "b"},           {"bold", "b"},        {"bi", "z"},          {"bold-italic", "z"},
        {"boldi", "z"},       {"bolditalic", "z"},  {"ib", "z"},          {"ibold", "z"},
        {"italic-bold", "z"}, {"italicbold", "z"},  {"z", "z"},           {"i", "i"},
        {"italic", "i"},
    };
    std::string key = Str::toLowerCase(style);
    // A style outside the table leaves this empty and gives the plain font. "Bold-Italic" matches
    // after lowering, so "verdana" becomes "assets/fonts/verdanaz".
    std::string suffix;
    for (const auto& [name, letter] : suffixes)
        if (key == name) suffix = letter;
    std::string path = Str::startsWith(str, "assets/fonts/") ? str : "assets/fonts/" + str;
    return path + suffix;
}

std::string U::_font(const std::string& str, const std::string& style) { return fontStr(str, style); }

std::string U::font(const std::string& str, const std::string& style, const std::string& extension) {
    auto withExtension = [&](const std::string& ext) {
        std::string path = fontStr(str, style);
        return detail::uContains(path, ext) ? path : path + ext;
    };
    using platform::assets::Assets;
    using platform::assets::AssetType;
    std::string path = withExtension(extension);
    // Only a missing ".ttf" leads to a try with ".otf". If neither exists, the ".ttf" path is
    // returned, so a result is no proof that the file is there.
    if (extension == ".ttf" && !Assets::exists(path, AssetType::FONT)) {
        std::string otf = withExtension(".otf");
        if (Assets::exists(otf, AssetType::FONT)) return otf;
    }
    return path;
}

}  // namespace voruda::addons::ui
