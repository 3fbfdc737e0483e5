#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BlendMode.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Xml.h"
#include "voruda/math/VorPoint.h"

namespace voruda::addons::ui {

// The toolkit's utility routines, static only: attribute readers for layout elements, asset
// paths, and text, number and colour helpers. Colours are ARGB bit patterns in an int32.
//
// Readers take an element and an attribute name; a missing attribute gives the default, one
// written empty is present with the empty text. Looking up an attribute of a node that is not an
// element throws the XML layer's runtime::XmlError, which the readers let through. Colour texts
// that are no colour throw a runtime::ThrownValue text "U.parseHex() unable to parse hex String "
// followed by the text.
class U {
public:
    // Attribute readers.
    // The default is returned as it stands (never lower-cased).
    static std::string xml_str(const runtime::Xml& data, const std::string& att, bool lower = false,
                               const std::string& defaultStr = "");
    // "name", else "id", lower-cased.
    static std::string xml_name(const runtime::Xml& data);
    static bool xml_bool(const runtime::Xml& data, const std::string& att, bool defaultValue = false);
    // A present text that is no number reads 0, not the default.
    static int32_t xml_i(const runtime::Xml& data, const std::string& att, int32_t defaultValue = 0);
    // A present text that is no number reads NaN, not the default.
    static double xml_f(const runtime::Xml& data, const std::string& att, double defaultValue = 0);
    // Absent for a missing or empty attribute (then the default, when given). `cast` is ignored.
    static std::optional<int32_t> xml_color(const runtime::Xml& data, const std::string& att, bool cast = true,
                                            std::optional<int32_t> defaultColor = std::nullopt);
    // Split at every ",", items neither trimmed nor dropped when empty.
    static std::optional<std::vector<std::string>> xml_strArray(
        const runtime::Xml& data, const std::string& att, bool lower = true,
        const std::optional<std::vector<std::string>>& defaultArr = std::nullopt);
    static std::optional<std::vector<int32_t>> xml_iArray(const runtime::Xml& data, const std::string& att);
    static std::optional<std::vector<double>> xml_fArray(const runtime::Xml& data, const std::string& att);
    static std::optional<std::vector<int32_t>> xml_colorArray(const runtime::Xml& data, const std::string& att,
                                                              bool cast = true);
    // A missing attribute gives the caller's default object itself.
    static runtime::Ref<math::VorPoint> xml_pt(const runtime::Xml& data, const std::string& att,
                                               const runtime::Ref<math::VorPoint>& defaultPt = nullptr);
    // The image path of the attribute's id (`gfx`); the empty text for a missing or empty one.
    // Whether the image exists is asked when `test` is set but changes nothing.
    static std::string xml_gfx(const runtime::Xml& data, const std::string& att, bool test = true);
    static platform::display::BlendMode xml_blend(const runtime::Xml& data, const std::string& att);
    // NORMAL for any text outside the table.
    static platform::display::BlendMode blendModeFromString(const std::string& str);
    // "true" or "1" in any letter case.
    static bool boolify(const std::string& str);
    // "(10, 20)", "10,20", "10x20", "x=10:20"…; absent unless exactly two parts remain. A new
    // point, never one from the pool.
    static runtime::Ref<math::VorPoint> pointify(const std::optional<std::string>& str);

    // Asset paths.
    // "assets/gfx/" + the lower-cased id with "_" for "-", behind up to four folders (a folder
    // after an empty one is ignored). `getDefault` is ignored.
    static std::string gfx(const std::string& id, const std::string& dir1 = "", const std::string& dir2 = "",
                           const std::string& dir3 = "", const std::string& dir4 = "", bool getDefault = true);
    // ".png" (or ".jpg" when the id mentions it) behind "assets/gfx/" + id; "raw:"/"RAW:" ids
    // are paths of their own.
    static std::string get_gfx(const std::string& id);

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::addons::ui
