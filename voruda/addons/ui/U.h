#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/sys/FileSystem.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"
#include "runtime/Xml.h"
#include "runtime/XmlAccess.h"
#include "voruda/math/VorPoint.h"

namespace platform::display {
class BitmapData;
}

namespace voruda {
class VorObject;
class VorSprite;
}  // namespace voruda

namespace voruda::addons::ui {

class VorUISprite;

// The toolkit's utility routines, static only: attribute readers for layout elements, asset
// paths and documents, text, number and colour helpers, list helpers and plain sprites.
// Colours are ARGB bit patterns in an int32.
//
// Readers take an element and an attribute name; a missing attribute gives the default, one
// written empty is present with the empty text. Looking up an attribute of a node that is not an
// element throws the XML layer's runtime::XmlError, which the readers let through. Colour texts
// that are no colour throw a runtime::ThrownValue text "U.parseHex() unable to parse hex String "
// followed by the text.
//
// One source file a concern: UReaders.cpp (attribute readers), UAssetPaths.cpp, UDocuments.cpp,
// UStrings.cpp (texts and numbers), UKeyText.cpp, UIntLists.cpp (integer lists and bit strings),
// UColours.cpp, ULists.cpp (lists, copies and destruction), USprites.cpp, UGeometry.cpp,
// UImages.cpp (bitmaps and scaled images) and UTileSheets.cpp; U.cpp keeps the shared matrix,
// the picture budget and the by-name table. UInternal.h holds what those files share.
class U {
public:
    // Attribute readers.
    // The default is returned as it stands (never lower-cased).
    static std::string xml_str(const runtime::Xml& data, const std::string& att, bool lower = false,
                               const std::string& defaultStr = "");
    // "name", else "id", lower-cased.
    static std::string xml_name(const runtime::Xml& data);
    // boolify of the attribute's text.
    static bool xml_bool(const runtime::Xml& data, const std::string& att, bool defaultValue = false);
    // A present text that is no number reads 0, not the default; one past the 32-bit range
    // is held at its end (kMaxLayoutNumber).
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
    // xml_strArray's items as integers (an item that is no number reads 0).
    static std::optional<std::vector<int32_t>> xml_iArray(const runtime::Xml& data, const std::string& att);
    // The same as numbers (an item that is no number reads NaN).
    static std::optional<std::vector<double>> xml_fArray(const runtime::Xml& data, const std::string& att);
    // The same as colours; an item that is no colour throws as xml_color does.
    static std::optional<std::vector<int32_t>> xml_colorArray(const runtime::Xml& data, const std::string& att,
                                                              bool cast = true);
    // A missing attribute gives the caller's default object itself.
    static runtime::Ref<math::VorPoint> xml_pt(const runtime::Xml& data, const std::string& att,
                                               const runtime::Ref<math::VorPoint>& defaultPt = nullptr);
    // The image path of the attribute's id (`gfx`); the empty text for a missing or empty one.
    // Whether the image exists is asked when `test` is set but changes nothing.
    static std::string xml_gfx(const runtime::Xml& data, const std::string& att, bool test = true);
    // blendModeFromString of the attribute, "normal" when it is missing.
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
    // "assets/sfx/" + id + ".ogg"; an id starting "RAW:" is a path of its own.
    static std::string sfx(const std::string& id);
    // "assets/fonts/" + name + the style's letter ("b", "i" or "z") + the extension; a ".ttf"
    // path that the asset library lacks gives way to an ".otf" one that it has.
    static std::string font(const std::string& str, const std::string& style = "",
                            const std::string& extension = ".ttf");
    // The font's path without its extension: name and style letter behind "assets/fonts/".
    static std::string fontStr(const std::string& str, const std::string& style = "");
    // fontStr by its other name.
    static std::string _font(const std::string& str, const std::string& style = "");

    // Documents. Missing assets and files give absent; text that the JSON or XML reader cannot
    // read throws that reader's error (`xml`: a runtime::XmlError whose text is the path it read,
    // ": " and the reader's text). Ids reach files only as asset ids.
    // What `xml` found: the document's first element, and with the accessor flag its accessor;
    // the text's length and the elements the document holds.
    struct XmlResult {
        runtime::Xml element;
        runtime::Ref<runtime::XmlAccess> access;
        std::size_t bytes = 0;
        std::size_t elements = 0;
        // Found, but refused (by a bound, or its library gave no text), with a warning naming it.
        bool refused = false;
        explicit operator bool() const { return !element.isNull(); }
    };
    // The bounds of a layout document: one file, and one load with every file it injects and
    // includes beside its own (VorUI.load). Generous for real screens: every element becomes a
    // widget of a few kilobytes, and 10,000 load in well under a second. `xml` refuses a
    // document beyond them as missing, with a warning that names its path and the bound; a
    // file's bytes are its kind's (FileSystem::FileKind::LAYOUT), refused before it is read.
    static constexpr std::size_t kMaxDocumentBytes =
        platform::sys::FileSystem::maxBytesOf(platform::sys::FileSystem::FileKind::LAYOUT);
    static constexpr std::size_t kMaxDocumentElements = 50000;
    // The bound of the numbers a layout gives: a size or place (VorUI::_getDataSize) beyond
    // ±kMaxLayoutNumber, and a decimal whole number (xml_i, xml_iArray) beyond the 32-bit range,
    // is held at that end, so that none wraps when a widget takes it as a 32-bit integer.
    // Hexadecimal whole numbers stay bit patterns, as colours are written.
    static constexpr int32_t kMaxLayoutNumber = std::numeric_limits<int32_t>::max();
    // What the pictures of one layout document may take together, in bytes (4 a pixel): every
    // bitmap made while its load, or a later change the layout makes to its widgets (a mode, a
    // "change"), holds the document's picture account open (platform::display::PictureBudget),
    // whatever element kind made it, the document with every nested layout and tab page it makes
    // counted together, as long as the pictures live. Beside it the program's budget
    // (PictureBudget::programBudget, by default as much again) holds the pictures of every
    // document alive at once. An element whose picture would pass either yields nothing, with
    // one warning that names it, its picture and the budget; the rest of the document loads.
    // The default is what one bitmap at the bitmap limits takes (BitmapData::kMaxPixels
    // pixels, 256 MiB): a document may hold as much picture as one picture may alone, some
    // thirty full-screen texts at 1920 x 1080, and far more than any screen needs (the
    // toolkit's own layouts take well under a megabyte). A game that loads layouts players
    // supply may lower it.
    static constexpr std::size_t kDefaultPictureBudget = std::size_t{4} << 26;
    static std::size_t pictureBudget();
    static void setPictureBudget(std::size_t bytes);
    // One JSON value from the start of the asset's text; null when the text is absent or empty.
    static runtime::Value json(const std::string& id, const std::string& ext = "json",
                               const std::string& dir = "assets/json/");
    // The document dir + id + "." + ext (a "raw:" id is a path of its own).
    static XmlResult xml(const std::string& id, const std::string& ext = "xml", bool getAccess = true,
                         const std::string& dir = "assets/xml/");
    // The accessor of xml(name), the name behind the folder and "/" when one is given.
    static runtime::Ref<runtime::XmlAccess> getXML(const std::string& name, const std::string& dir = "");
    // A layout document read from a file by its path, within the same bounds as `xml` (refused
    // beyond them, or when the file cannot be read, as `xml` refuses); a missing file is absent.
    static runtime::Xml readXml(const std::string& path);
    // readXml's document in an accessor; null when there is none.
    static runtime::Ref<runtime::XmlAccess> readFast(const std::string& path);
    // Replaces the file in one step: a failed write keeps what was there. File-system errors
    // reach the caller.
    static void writeXml(const runtime::Xml& data, const std::string& path, bool addDataTag = true,
                         bool addDeclaration = true);
    // A deep copy that belongs to no parent.
    static runtime::Xml copyXml(const runtime::Xml& data);
    // An accessor of a copy of the accessor's document (copyXml); null for null.
    static runtime::Ref<runtime::XmlAccess> copyFast(const runtime::Ref<runtime::XmlAccess>& fast);
    // One tag to a line, indented with tabs; character data is left out.
    static std::string formatXml(const runtime::Xml& data);
    // Takes the accessor's element out of its parent; the accessor itself is returned.
    static runtime::Ref<runtime::XmlAccess> unparentXML(const runtime::Ref<runtime::XmlAccess>& fast);
    // Does nothing.
    static void disposeXML(const runtime::Value& thing);
    // Backslashes become "/".
    static std::string fixSlash(const std::string& path);
    // This platform's separator and line end.
    static std::string slash() { return "/"; }
    static std::string endline() { return "\n"; }

    // Texts and numbers.
    // Whole matches: the first match must span the text.
    // An optional "-", digits, an optional "." and digits, each part optional ("-" and "."
    // pass); never the empty text.
    static bool isStrNum(const std::string& str);
    // Digits only.
    static bool isStrInt(const std::string& str);
    // Digits, ".", digits.
    static bool isStrFloat(const std::string& str);
    // "!=", "<", "<=", "==", ">", ">="; any other operator is false.
    static bool test_int(int32_t a, const std::string& op, int32_t b);
    static bool test_float(double a, const std::string& op, int32_t b);
    // Types "bool", "float", "int" and "string"; "=" and "!==" are accepted beside "==" and "!=".
    static bool compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                                  const std::optional<std::string>& op = "==");
    // The number's text behind one pad for each digit it has fewer than `digits`.
    static std::string padDigits(int32_t number, int32_t digits, const std::string& pad = "0");
    // One hex digit's value; any other text throws a text that names it.
    static int32_t hexChar2dec(const std::string& hexChar);
    // Only the last eight digits count; every character must be one.
    static int32_t hex2dec(const std::string& hexStr);
    // "50%" is 0.5; anything but digits and one point before a final "%" is NaN.
    static double perc_to_float(const std::string& str);
    // The first character upper-cased.
    static std::string FU(const std::string& str);
    // The first character upper-cased, the rest lower-cased.
    static std::string FUL(const std::string& str);
    // FU of every word between single spaces.
    static std::string FU_(const std::string& str);
    // "fu", "fu_", "l" or "u"; any other mode leaves the text.
    static std::string strCase(const std::string& str, const std::string& mode);
    // Whether a layout's build keyword describes this build.
    static bool checkVemodef(const std::string& def);
    // The compass name of the step (xi, yi), each −1 to 1 ("N", "SE", "NONE" for none); "NONE"
    // for an xi outside, "" for a yi outside.
    static std::string dirStr(int32_t xi, int32_t yi);
    // A key's name ("BACKSPACE") as its short label ("BK"); any other text upper-cased.
    static std::string getShortTextFromVorKeyText(const std::string& str);
    // A short label back to its key's name; any other text upper-cased.
    static std::string getVorKeyTextFromShortText(const std::string& str);
    // "1,3-5,8" gives 1, 3, 4, 5, 8. A text that would give more than kMaxIntListItems numbers
    // throws a runtime::Error naming it.
    static constexpr int64_t kMaxIntListItems = 1000000;
    static std::vector<int32_t> intStr_to_arr(const std::string& str);
    // The same as texts; a plain item that is no number gives "null".
    static std::vector<std::string> intStr_to_arrStr(const std::string& str);
    // Every character of every line as a digit (0 for any other), row by row.
    static std::vector<int32_t> splitBitString(const std::string& str);
    // (the first line's length when above 1, else 0; the line count) for two lines or more, else
    // (0, 0).
    static platform::geom::Point bitStringDimensions(const std::string& str);

    // Colours.
    // `cast` is ignored. With `safe`, a text that is no colour gives the default instead of
    // throwing.
    static int32_t parseHex(const std::string& str, bool cast = false, bool safe = false, int32_t defaultColor = 0);
    // The red, green and blue bytes.
    static std::vector<int32_t> hex2rgb(int32_t hex);
    // Channels are neither clamped nor masked; the alpha byte is 0.
    static int32_t rgb2hex(int32_t red, int32_t green, int32_t blue);
    // t clamped to 0..1, channels truncated, alpha 0.
    static int32_t interpolate(int32_t hex1, int32_t hex2, double t);

    // Lists, copies and destruction. Absent lists are fine everywhere.
    // Last to first: each element destroyed, then removed.
    static void clearArray(const runtime::Ref<runtime::Array>& array);
    // Last to first: each element removed, none destroyed.
    static void clearArraySoft(const runtime::Ref<runtime::Array>& array);
    // A list is emptied through clearArray (the list itself stays); a destroyable object is
    // destroyed; anything else is left alone.
    static void destroyThing(const runtime::Value& thing);
    // A new list of the same elements; null for null.
    static runtime::Ref<runtime::Array> copy_shallow_arr(const runtime::Ref<runtime::Array>& src);
    // Copies of the lists; absent for absent.
    static std::optional<std::vector<int32_t>> copy_shallow_arr_i(const std::optional<std::vector<int32_t>>& src);
    static std::optional<std::vector<std::string>> copy_shallow_arr_str(
        const std::optional<std::vector<std::string>>& src);
    static std::optional<std::vector<std::vector<int32_t>>> copy_arr_arr_i(
        const std::optional<std::vector<std::vector<int32_t>>>& src);
    // An absent object gives absent; a missing or absent field gives the default.
    static runtime::Value field(const runtime::Value& object, const std::string& fieldName,
                                const runtime::Value& defaultValue = {});

    // Sprites.
    // A new sprite at (0, 0) showing the graphic source.
    static runtime::Ref<VorSprite> fs(const runtime::Value& src);
    // A new widget sprite at (0, 0) showing the graphic source.
    static runtime::Ref<VorUISprite> fsx(const runtime::Value& src);
    // The text of a toolkit button's label: a text button's label text, or the first text
    // sprite (in member order) of a sprite button's sprite-group label. Anything else, an
    // absent button and a button without such a label included, is left alone.
    static void setButtonLabel(const runtime::Ref<runtime::Object>& button, const std::string& labelText);

    // Geometry. Objects are read through their width and height getters and moved through
    // their position setters; absent objects change nothing and meet nothing.
    // Moves the object's box to the middle of the reference's on the axes asked.
    static void center(const runtime::Ref<VorObject>& reference, const runtime::Ref<VorObject>& object,
                       bool centerX = true, bool centerY = true);
    // Keeps the width-to-height ratio (when above 0) by recomputing the height (axis 1) or the
    // width (any other axis), then makes each side at least 1 when its whole part is below 1.
    // Into the given point, else a new one of no pool.
    static runtime::Ref<math::VorPoint> applyResize(double resize_ratio, int32_t resize_ratio_axis, double w, double h,
                                                    runtime::Ref<math::VorPoint> pt = nullptr);
    // Clamps the size to the bounds' "min_width", "min_height", "max_width" and "max_height"
    // (read by name, a missing one reads 0); a maximum wins over a minimum.
    static platform::geom::Point conformToBounds(platform::geom::Point pt, const runtime::Value& bounds);
    // The direction from b towards a, +1 or -1 per axis and 0 on an axis where they stand at the
    // same place; a point from the pool, the caller's.
    static runtime::Ref<math::VorPoint> obj_direction(const runtime::Ref<VorObject>& a, const runtime::Ref<VorObject>& b);
    // Boxes that touch meet.
    static bool aabb_test(const runtime::Ref<VorObject>& a, const runtime::Ref<VorObject>& b);
    // Each box grown (or shrunk) about its centre by its factor first.
    static bool aabb_test_mult(const runtime::Ref<VorObject>& a, const runtime::Ref<VorObject>& b, double multA = 1,
                               double multB = 1);
    // Whether the point lies in the circle or on its edge.
    static bool point_circle_test(double px, double py, double cx, double cy, double r);
    // Whether the circles meet or touch: (r1 + r2)² ≥ the squared distance of the centres.
    static bool circle_test(double x1, double y1, double r1, double x2, double y2, double r2);
    // Pooled points (x, y) for every cell of the inclusive ranges, row by row; the caller's.
    static std::vector<runtime::Ref<math::VorPoint>> getLocList(int32_t xStart, int32_t yStart, int32_t xEnd,
                                                                int32_t yEnd);
    // The one shared scratch matrix; callers reset it before use and never keep it.
    static platform::geom::Matrix& getMatrix();

    // Bitmaps, scaled images and tile sheets. Scaled copies go into the engine's bitmap cache
    // under keys made of the path and the size or scale, and are made once per key.
    // An id text, a cached graphic (its key) or a bitmap (itself): the bitmap cache first,
    // then the asset library without its own cache; null when there is none.
    static runtime::Ref<platform::display::BitmapData> getBmp(const runtime::Value& image);
    // The key of a copy of the image at w × h ("<path>_<W>x<H>"), its own path when the size
    // already matches (a negative side means the image's own), absent without an image.
    static std::optional<std::string> loadScaledImage(const std::string& id, double w, double h, bool smooth = true);
    // loadScaledImage of an image path already resolved (a loaded graphic's key, or what
    // gfx gave): resolving it a second time would send a "raw:" path into "assets/gfx/".
    static std::optional<std::string> loadScaledPath(const std::string& path, double w, double h, bool smooth = true);
    // The key of a copy at one scale for both axes ("<path>_ScaleX<scale>"), or the path (the
    // image itself cached under it) for a scale within 0.001 of 1. With `cache` the image is
    // the one the bitmap cache holds under the path. With `solid` partly transparent colours
    // are blended over black, keeping their alpha. A scale of 0 or below throws a text.
    static std::optional<std::string> loadMonoScaledImage(const std::string& id, double scale, bool smooth = true,
                                                          bool cache = false, bool solid = false);
    // loadMonoScaledImage of the id at the scale that gives the image this height.
    static std::optional<std::string> loadImageScaleToHeight(const std::string& id, double h, bool smooth = true,
                                                             bool cache = false);
    // Every tile of the sheet scaled on its own into a cell of the scaled tile size; a copy at
    // scale 1; null for a missing sheet or a tile side of 0 or less.
    static runtime::Ref<platform::display::BitmapData> scaleTileBmp(const std::string& id, double scale,
                                                                    int32_t tileWidth, int32_t tileHeight,
                                                                    int32_t scaledTileWidth = -1,
                                                                    int32_t scaledTileHeight = -1, bool smooth = true);
    // scaleTileBmp cached under "<id>_x<scale>"; absent (nothing cached) without a sheet.
    static std::optional<std::string> scaleAndStoreTileset(const std::string& id, double scale, int32_t tileWidth,
                                                           int32_t tileHeight, int32_t scaledTileWidth = -1,
                                                           int32_t scaledTileHeight = -1, bool smooth = true);
    // 1 for every pixel whose colour without alpha is `color`, else 0, row by row.
    static std::vector<int32_t> bmpToArrayIntLayer(int32_t color,
                                                   const runtime::Ref<platform::display::BitmapData>& bmp);
    // The same as rows of "1, 0" joined by line feeds.
    static std::string bmpToCSVLayer(int32_t color, const runtime::Ref<platform::display::BitmapData>& bmp);

    // The shared matrix back to absent and the picture budget back to its default, for test
    // fixtures.
    static void reset();

    static runtime::ClassInfo& staticClassInfo();
};

}  // namespace voruda::addons::ui
