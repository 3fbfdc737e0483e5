#include "voruda/addons/ui/U.h"

#include <cmath>
#include <limits>
#include <memory>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/sys/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Num.h"
#include "runtime/Object.h"
#include "runtime/Reflect.h"
#include "runtime/Regex.h"
#include "runtime/Str.h"
#include "runtime/ThrownValue.h"
#include "runtime/Trace.h"
#include "runtime/XmlError.h"
#include "voruda/VorG.h"
#include "voruda/VorObject.h"
#include "voruda/VorSprite.h"
#include "voruda/addons/ui/LoadImageCache.h"
#include "voruda/addons/ui/VorUIButton.h"
#include "voruda/addons/ui/VorUISprite.h"
#include "voruda/addons/ui/VorUISpriteButton.h"
#include "voruda/group/VorTypedSpriteGroup.h"
#include "voruda/text/VorText.h"
#include "voruda/graphics/VorGraphic.h"
#include "voruda/system/frontEnds/BitmapFrontEnd.h"
#include "voruda/util/IVorDestroyable.h"
#include "voruda/util/VorColor.h"

namespace voruda::addons::ui {

using platform::display::BlendMode;
using runtime::Num;
using runtime::Ref;
using runtime::Str;
using runtime::Value;
using runtime::Xml;
using runtime::XmlAccess;

namespace {

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

[[noreturn]] void badColor(const std::string& text) {
    throw runtime::ThrownValue("U.parseHex() unable to parse hex String " + text);
}

std::optional<int32_t> colorOf(const std::string& text) {
    auto c = util::VorColor::fromString(text);
    if (!c) return std::nullopt;
    return static_cast<int32_t>(*c);
}

}  // namespace

// Attribute readers ------------------------------------------------------------------------------

std::string U::xml_str(const Xml& data, const std::string& att, bool lower, const std::string& defaultStr) {
    auto text = data.get(att);
    if (!text) return defaultStr;
    return lower ? Str::toLowerCase(*text) : *text;
}

std::string U::xml_name(const Xml& data) {
    std::string name = xml_str(data, "name", true);
    return name.empty() ? xml_str(data, "id", true) : name;
}

bool U::xml_bool(const Xml& data, const std::string& att, bool defaultValue) {
    auto text = data.get(att);
    return text ? boolify(*text) : defaultValue;
}

int32_t U::xml_i(const Xml& data, const std::string& att, int32_t defaultValue) {
    auto text = data.get(att);
    return text ? Num::parseInt(*text).value_or(0) : defaultValue;
}

double U::xml_f(const Xml& data, const std::string& att, double defaultValue) {
    auto text = data.get(att);
    return text ? Num::parseFloat(*text) : defaultValue;
}

std::optional<int32_t> U::xml_color(const Xml& data, const std::string& att, bool, std::optional<int32_t> defaultColor) {
    std::string text = xml_str(data, att, true);
    std::optional<int32_t> color;
    if (!text.empty()) {
        color = colorOf(text);
        if (!color) badColor(text);
    }
    return color ? color : defaultColor;
}

std::optional<std::vector<std::string>> U::xml_strArray(const Xml& data, const std::string& att, bool lower,
                                                         const std::optional<std::vector<std::string>>& defaultArr) {
    std::string text = xml_str(data, att, lower);
    if (text.empty()) return defaultArr;
    return Str::split(text, ",");
}

std::optional<std::vector<int32_t>> U::xml_iArray(const Xml& data, const std::string& att) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<int32_t> out;
    out.reserve(items->size());
    for (const auto& item : *items) out.push_back(Num::parseInt(item).value_or(0));
    return out;
}

std::optional<std::vector<double>> U::xml_fArray(const Xml& data, const std::string& att) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<double> out;
    out.reserve(items->size());
    for (const auto& item : *items) out.push_back(Num::parseFloat(item));
    return out;
}

std::optional<std::vector<int32_t>> U::xml_colorArray(const Xml& data, const std::string& att, bool) {
    auto items = xml_strArray(data, att);
    if (!items || items->empty()) return std::nullopt;
    std::vector<int32_t> out;
    out.reserve(items->size());
    for (const auto& item : *items) {
        auto color = colorOf(item);
        if (!color) badColor(item);
        out.push_back(*color);
    }
    return out;
}

Ref<math::VorPoint> U::xml_pt(const Xml& data, const std::string& att, const Ref<math::VorPoint>& defaultPt) {
    auto text = data.get(att);
    return text ? pointify(*text) : defaultPt;
}

std::string U::xml_gfx(const Xml& data, const std::string& att, bool test) {
    std::string text = xml_str(data, att);
    if (text.empty()) return text;
    std::string path = gfx(text);
    if (test) platform::assets::Assets::exists(path, platform::assets::AssetType::IMAGE);
    return path;
}

BlendMode U::xml_blend(const Xml& data, const std::string& att) {
    return blendModeFromString(xml_str(data, att, true, "normal"));
}

BlendMode U::blendModeFromString(const std::string& str) {
    static const std::pair<const char*, BlendMode> modes[] = {
        {"add", BlendMode::ADD},           {"alpha", BlendMode::ALPHA},       {"darken", BlendMode::DARKEN},
        {"difference", BlendMode::DIFFERENCE}, {"erase", BlendMode::ERASE},   {"hardlight", BlendMode::HARDLIGHT},
        {"invert", BlendMode::INVERT},     {"layer", BlendMode::LAYER},       {"lighten", BlendMode::LIGHTEN},
        {"multiply", BlendMode::MULTIPLY}, {"normal", BlendMode::NORMAL},     {"overlay", BlendMode::OVERLAY},
        {"screen", BlendMode::SCREEN},     {"subtract", BlendMode::SUBTRACT},
    };
    std::string key = Str::toLowerCase(str);
    for (const auto& [name, mode] : modes)
        if (key == name) return mode;
    return BlendMode::NORMAL;
}

bool U::boolify(const std::string& str) {
    std::string s = Str::toLowerCase(str);
    return s == "true" || s == "1";
}

Ref<math::VorPoint> U::pointify(const std::optional<std::string>& str) {
    if (!str) return nullptr;
    std::string s = *str;
    for (const char* strip : {"(", ")", " ", "=", ":"}) s = Str::replace(s, strip, "");
    if (!contains(s, ",") && contains(s, "x")) s = Str::replace(s, "x", ",");
    auto parts = Str::split(s, ",");
    if (parts.size() != 2) return nullptr;
    return runtime::make<math::VorPoint>(Num::parseFloat(parts[0]), Num::parseFloat(parts[1]));
}

// Asset paths ------------------------------------------------------------------------------------

std::string U::gfx(const std::string& id, const std::string& dir1, const std::string& dir2, const std::string& dir3,
                   const std::string& dir4, bool) {
    std::string path = Str::toLowerCase(id);
    std::string prefix;
    for (const std::string* dir : {&dir1, &dir2, &dir3, &dir4}) {
        if (dir->empty()) break;
        prefix += *dir + "/";
    }
    path = prefix + path;
    if (!Str::startsWith(path, "raw:")) path = Str::replace(path, "-", "_");
    return get_gfx(path);
}

std::string U::get_gfx(const std::string& id) {
    std::string ext = contains(id, ".jpg") ? ".jpg" : ".png";
    std::string path = id;
    int32_t length = Str::length(path);
    if (length > 4 && contains(path, ext)) path = Str::substr(path, 0, length - 4);
    std::string result;
    if (Str::startsWith(path, "raw:") || Str::startsWith(path, "RAW:"))
        result = Str::substr(path, 4) + ext;
    else if (Str::startsWith(path, "assets/gfx/"))
        result = path + ext;
    else
        result = "assets/gfx/" + path + ext;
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
        return contains(path, ext) ? path : path + ext;
    };
    using platform::assets::Assets;
    using platform::assets::AssetType;
    std::string path = withExtension(extension);
    if (extension == ".ttf" && !Assets::exists(path, AssetType::FONT)) {
        std::string otf = withExtension(".otf");
        if (Assets::exists(otf, AssetType::FONT)) return otf;
    }
    return path;
}

// Documents --------------------------------------------------------------------------------------

runtime::Value U::json(const std::string& id, const std::string& ext, const std::string& dir) {
    auto text = platform::assets::Assets::getText(dir + id + "." + ext);
    if (!text || text->empty()) return {};
    return runtime::Json::parse(*text);
}

namespace {

U::XmlResult refuseDocument(const std::string& path, const std::string& why, const char* method, int line) {
    runtime::Trace::trace(runtime::Value("Warning: the layout document " + path + " is refused: " + why),
                          {"voruda/addons/ui/U.cpp", line, "U", method, {}});
    return {};
}

// The layout document that `text` (read from `path`) holds, within the bounds of one; a text
// beyond them is refused with a warning that names the path and the bound.
U::XmlResult layoutDocument(const std::string& path, const std::string& text, bool getAccess, const char* method) {
    if (text.size() > U::kMaxDocumentBytes)
        return refuseDocument(path,
                              "it is " + std::to_string(text.size()) + " bytes long, more than the bound of " +
                                  std::to_string(U::kMaxDocumentBytes) + " bytes",
                              method, __LINE__);
    U::XmlResult result;
    try {
        result.element = Xml::parse(text).firstElement();
    } catch (const runtime::XmlError& error) {
        throw runtime::XmlError(path + ": " + error.message());
    }
    result.bytes = text.size();
    result.elements = result.element.countElements(U::kMaxDocumentElements);
    if (result.elements > U::kMaxDocumentElements)
        return refuseDocument(path, "it holds more than the bound of " + std::to_string(U::kMaxDocumentElements) +
                                        " elements",
                              method, __LINE__);
    if (result.element && getAccess) result.access = runtime::make<XmlAccess>(result.element);
    return result;
}

}  // namespace

U::XmlResult U::xml(const std::string& id, const std::string& ext, bool getAccess, const std::string& dir) {
    using platform::assets::Assets;
    std::string name = id;
    std::string folder = dir;
    if (Str::startsWith(name, "raw:") || Str::startsWith(name, "RAW:")) {
        name = Str::substr(name, 4);
        folder.clear();
    }
    std::string path = folder + name + "." + ext;
    if (!Assets::exists(path, platform::assets::AssetType::TEXT)) return {};
    // A file beyond the bound is refused before it is read (the library names it).
    auto text = Assets::getText(path, platform::sys::FileSystem::FileKind::LAYOUT);
    if (!text) return {};
    return layoutDocument(path, *text, getAccess, "xml");
}

Ref<XmlAccess> U::getXML(const std::string& name, const std::string& dir) {
    return xml(dir.empty() ? name : dir + "/" + name).access;
}

Xml U::readXml(const std::string& path) {
    using platform::sys::FileSystem;
    FileSystem::RegularRead read = FileSystem::readRegularFile(path, FileSystem::FileKind::LAYOUT);
    if (read.outcome == FileSystem::RegularRead::Outcome::MISSING) return {};
    if (read.outcome != FileSystem::RegularRead::Outcome::READ)
        return refuseDocument(path, read.refusal(), "readXml", __LINE__).element;
    return layoutDocument(path, std::string(read.bytes.begin(), read.bytes.end()), false, "readXml").element;
}

Ref<XmlAccess> U::readFast(const std::string& path) {
    Xml element = readXml(path);
    return element ? runtime::make<XmlAccess>(element) : nullptr;
}

void U::writeXml(const Xml& data, const std::string& path, bool addDataTag, bool addDeclaration) {
    std::string text;
    if (addDeclaration) text += "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    if (addDataTag) text += "<data>\n";
    text += data.toString();
    if (addDataTag) text += "</data>";
    platform::sys::FileSystem::saveContent(path, text);
}

Xml U::copyXml(const Xml& data) { return Xml::parse(data.toString()).firstElement(); }

Ref<XmlAccess> U::copyFast(const Ref<XmlAccess>& fast) {
    if (!fast) return nullptr;
    return runtime::make<XmlAccess>(copyXml(fast->x()));
}

std::string U::formatXml(const Xml& data) {
    static const auto between = runtime::make<runtime::Regex>(">[^`<]*<", "g");
    const std::string mark = "___SPLITHERE___";
    std::string marked = between->replace(data.toString(), ">" + mark + "<");
    std::string out;
    int32_t depth = 0;
    for (const auto& piece : Str::split(marked, mark)) {
        for (int32_t t = 0; t < depth; ++t) out += '\t';
        if (Str::startsWith(piece, "</")) {
            if (!out.empty() && out.back() == '\t') out.pop_back();
            --depth;
        } else if (piece.size() >= 2 && piece.back() == '>') {
            char before = piece[piece.size() - 2];
            if (before != '/' && before != '-') ++depth;
        }
        out += piece + "\n";
    }
    return out;
}

Ref<XmlAccess> U::unparentXML(const Ref<XmlAccess>& fast) {
    if (fast) {
        Xml parent = fast->x().parent();
        if (parent) parent.removeChild(fast->x());
    }
    return fast;
}

void U::disposeXML(const runtime::Value&) {}

std::string U::fixSlash(const std::string& path) { return Str::replace(path, "\\", "/"); }

// Texts and numbers ------------------------------------------------------------------------------

namespace {

Ref<runtime::Regex> compile(const char* pattern) { return runtime::make<runtime::Regex>(pattern); }

template <class A, class B>
bool compare(A a, const std::string& op, B b, bool acceptLoose) {
    if (op == "!=" || (acceptLoose && op == "!==")) return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == "==" || (acceptLoose && op == "=")) return a == b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

}  // namespace

bool U::isStrNum(const std::string& str) {
    if (str.empty()) return false;
    // A plain ASCII text is decided by a scan of the same grammar (sign, digits, point,
    // digits), which is what the pattern's first, greedy match covers; any other text keeps
    // the pattern's own answer.
    bool ascii = true;
    for (unsigned char c : str) ascii = ascii && c < 0x80;
    if (ascii) {
        size_t i = 0;
        auto digits = [&] {
            while (i < str.size() && str[i] >= '0' && str[i] <= '9') ++i;
        };
        if (str[i] == '-') ++i;
        digits();
        if (i < str.size() && str[i] == '.') ++i;
        digits();
        return i == str.size();
    }
    static const auto number = compile(R"(-?([0-9]+)?(\.)?([0-9]*)?)");
    return number->matchWhole(str);
}

bool U::isStrInt(const std::string& str) {
    static const auto digits = compile("[0-9]+");
    return digits->matchWhole(str);
}

bool U::isStrFloat(const std::string& str) {
    static const auto decimal = compile(R"([0-9]+\.[0-9]+)");
    return decimal->matchWhole(str);
}

bool U::test_int(int32_t a, const std::string& op, int32_t b) { return compare(a, op, b, false); }

bool U::test_float(double a, const std::string& op, int32_t b) { return compare(a, op, double(b), false); }

bool U::compareStringVars(const std::string& a, const std::string& b, const std::string& type,
                          const std::optional<std::string>& op) {
    std::string o = op.value_or("==");
    bool equal = o == "==" || o == "=";
    bool different = o == "!==" || o == "!=";
    if (type == "bool") return equal ? boolify(a) == boolify(b) : different && boolify(a) != boolify(b);
    if (type == "float") return compare(Num::parseFloat(a), o, Num::parseFloat(b), true);
    if (type == "int") return compare(Num::parseInt(a).value_or(0), o, Num::parseInt(b).value_or(0), true);
    if (type == "string") return equal ? a == b : different && a != b;
    return false;
}

std::string U::padDigits(int32_t number, int32_t digits, const std::string& pad) {
    int32_t count = 0;
    if (number == 0) {
        count = 1;
    } else {
        for (double n = number; n >= 1; n /= 10) ++count;
    }
    std::string out;
    for (int32_t i = count; i < digits; ++i) out += pad;
    return out + Num::format(number);
}

int32_t U::hexChar2dec(const std::string& hexChar) {
    if (hexChar.size() == 1) {
        char c = hexChar[0];
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    }
    throw runtime::ThrownValue("U.hexChar2dec() illegal char(" + hexChar + ")");
}

int32_t U::hex2dec(const std::string& hexStr) {
    uint32_t result = 0;
    uint32_t place = 1;
    for (int32_t i = Str::length(hexStr) - 1; i >= 0; --i) {
        result += static_cast<uint32_t>(hexChar2dec(Str::charAt(hexStr, i))) * place;
        place <<= 4;
    }
    return static_cast<int32_t>(result);
}

double U::perc_to_float(const std::string& str) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (str.empty() || str.back() != '%') return nan;
    std::string number = str.substr(0, str.size() - 1);
    static const auto unsignedNumber = compile(R"(([0-9]+)?(\.)?([0-9]*)?)");
    if (!unsignedNumber->matchWhole(number)) return nan;
    return Num::parseFloat(number) / 100;
}

std::string U::FU(const std::string& str) {
    if (str.empty()) return str;
    return Str::toUpperCase(str.substr(0, 1)) + str.substr(1);
}

std::string U::FUL(const std::string& str) {
    if (str.empty()) return str;
    return Str::toUpperCase(str.substr(0, 1)) + Str::toLowerCase(str.substr(1));
}

std::string U::FU_(const std::string& str) {
    auto words = Str::split(str, " ");
    for (auto& word : words) word = FU(word);
    return Str::join(words, " ");
}

std::string U::strCase(const std::string& str, const std::string& mode) {
    if (mode == "fu") return FU(str);
    if (mode == "fu_") return FU_(str);
    if (mode == "l") return Str::toLowerCase(str);
    if (mode == "u") return Str::toUpperCase(str);
    return str;
}

bool U::checkVemodef(const std::string& def) {
    // The layouts' keywords for the build they were written for, and for this program's own
    // native build ("cxx"). Every other keyword ("linux" and "bytecode" among them) is false.
    static const char* const ours[] = {"desktop", "windows", "sys", "legacy", "platform_native", "cxx"};
    std::string key = Str::toLowerCase(def);
    for (const char* k : ours)
        if (key == k) return true;
    return false;
}

std::string U::dirStr(int32_t xi, int32_t yi) {
    const char* const column[3][3] = {{"NW", "W", "SW"}, {"N", "NONE", "S"}, {"NE", "E", "SE"}};
    if (xi < -1 || xi > 1) return "NONE";
    if (yi < -1 || yi > 1) return "";
    return column[xi + 1][yi + 1];
}

namespace {

using KeyTable = std::vector<std::pair<std::string, std::string>>;

const KeyTable& shortLabels() {
    static const KeyTable table = [] {
        KeyTable t = {
            {"ACCENT", "`"},      {"ALT", "AT"},        {"BACKSLASH", "\\"},  {"BACKSPACE", "BK"},
            {"CAPSLOCK", "CP"},   {"COMMA", ","},       {"CONTROL", "CT"},    {"DELETE", "DE"},
            {"DOWN", "DN"},       {"EIGHT", "8"},       {"END", "ED"},        {"ENTER", "EN"},
            {"EQUALS", "="},      {"ESC", "EC"},        {"ESCAPE", "EC"},     {"FIVE", "5"},
            {"FOUR", "4"},        {"HOME", "HM"},       {"INSERT", "IN"},     {"LBRACKET", "["},
            {"LEFT", "LT"},       {"MINUS", "-"},       {"NINE", "9"},        {"NULL", " "},
            {"NUMDEC", "N."},     {"NUMDIV", "N/"},     {"NUMLOCK", "NM"},    {"NUMMINUS", "N-"},
            {"NUMMULT", "N*"},    {"NUMPLUS", "N+"},    {"ONE", "1"},         {"PAGEDOWN", "PD"},
            {"PAGEUP", "PU"},     {"PAUSEBREAK", "PB"}, {"PERIOD", "."},      {"PLUS", "+"},
            {"QUOTE", "\""},      {"RBRACKET", "]"},    {"RIGHT", "RT"},      {"SCROLLLOCK", "SC"},
            {"SEMICOLON", ";"},   {"SEVEN", "7"},       {"SHIFT", "SH"},      {"SIX", "6"},
            {"SLASH", "/"},       {"SPACE", "SP"},      {"TAB", "TB"},        {"TEN", "10"},
            {"THREE", "3"},       {"TWO", "2"},         {"UP", "UP"},         {"ZERO", "0"},
        };
        for (int d = 0; d <= 9; ++d) t.emplace_back("NUM" + std::to_string(d), "N" + std::to_string(d));
        return t;
    }();
    return table;
}

const KeyTable& keyNames() {
    static const KeyTable table = [] {
        KeyTable t = {
            {"", " "},          {"\"", "QUOTE"},    {"*", "NUMMULT"},     {"+", "PLUS"},
            {",", "COMMA"},     {"-", "MINUS"},     {".", "PERIOD"},      {"/", "SLASH"},
            {"10", "TEN"},      {";", "SEMICOLON"}, {"=", "EQUALS"},      {"AT", "ALT"},
            {"BK", "BACKSPACE"}, {"CP", "CAPSLOCK"}, {"CT", "CONTROL"},   {"DE", "DELETE"},
            {"DN", "DOWN"},     {"EC", "ESCAPE"},   {"ED", "END"},        {"EN", "ENTER"},
            {"HM", "HOME"},     {"IN", "INSERT"},   {"LT", "LEFT"},       {"N+", "NUMPLUS"},
            {"N-", "NUMMINUS"}, {"N.", "NUMDEC"},   {"N/", "NUMDIV"},     {"NM", "NUMLOCK"},
            {"PB", "PAUSEBREAK"}, {"PD", "PAGEDOWN"}, {"PU", "PAGEUP"},   {"RT", "RIGHT"},
            {"SC", "SCROLLLOCK"}, {"SH", "SHIFT"},  {"SP", "SPACE"},      {"TB", "TAB"},
            {"UP", "UP"},       {"[", "LBRACKET"},  {"\\", "BACKSLASH"},  {"]", "RBRACKET"},
            {"`", "ACCENT"},
        };
        const char* const digits[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
        for (int d = 0; d <= 9; ++d) {
            t.emplace_back(std::to_string(d), digits[d]);
            t.emplace_back("N" + std::to_string(d), "NUM" + std::to_string(d));
        }
        return t;
    }();
    return table;
}

std::string lookUp(const KeyTable& table, const std::string& str) {
    std::string key = Str::toUpperCase(str);
    for (const auto& [from, to] : table)
        if (from == key) return to;
    return key;
}

// Each item of a comma list: a range "a-b" (0 ≤ a ≤ b) gives every integer from a to b, any
// other item with a "-" nothing, and a plain item its value.
template <class Out, class Add, class AddPlain>
Out intList(const std::string& str, Add add, AddPlain addPlain) {
    Out out;
    int64_t items = 0;
    auto count = [&](int64_t more) {
        items += more;
        if (items > U::kMaxIntListItems)
            throw runtime::Error("The integer list \"" + str + "\" gives more than " +
                                 std::to_string(U::kMaxIntListItems) + " numbers");
    };
    for (const auto& item : Str::split(str, ",")) {
        if (contains(item, "-")) {
            auto ends = Str::split(item, "-");
            if (ends.size() != 2) continue;
            int64_t start = Num::parseInt(ends[0]).value_or(0);
            int64_t end = Num::parseInt(ends[1]).value_or(0);
            if (start < 0 || end < start) continue;
            count(end - start + 1);
            for (int64_t i = start; i <= end; ++i) add(out, static_cast<int32_t>(i));
        } else {
            count(1);
            addPlain(out, Num::parseInt(item));
        }
    }
    return out;
}

}  // namespace

std::string U::getShortTextFromVorKeyText(const std::string& str) { return lookUp(shortLabels(), str); }

std::string U::getVorKeyTextFromShortText(const std::string& str) { return lookUp(keyNames(), str); }

std::vector<int32_t> U::intStr_to_arr(const std::string& str) {
    using Out = std::vector<int32_t>;
    return intList<Out>(
        str, [](Out& out, int32_t v) { out.push_back(v); },
        [](Out& out, std::optional<int32_t> v) { out.push_back(v.value_or(0)); });
}

std::vector<std::string> U::intStr_to_arrStr(const std::string& str) {
    using Out = std::vector<std::string>;
    return intList<Out>(
        str, [](Out& out, int32_t v) { out.push_back(Num::format(v)); },
        [](Out& out, std::optional<int32_t> v) { out.push_back(v ? Num::format(*v) : "null"); });
}

std::vector<int32_t> U::splitBitString(const std::string& str) {
    std::vector<int32_t> out;
    for (const auto& row : Str::split(str, "\n"))
        for (const auto& c : Str::split(row, "")) out.push_back(Num::parseInt(c).value_or(0));
    return out;
}

platform::geom::Point U::bitStringDimensions(const std::string& str) {
    platform::geom::Point size(0, 0);
    auto rows = Str::split(str, "\n");
    if (rows.size() <= 1) return size;
    size.y = static_cast<double>(rows.size());
    int32_t width = Str::length(rows[0]);
    if (width > 1) size.x = width;
    return size;
}

// Colours ----------------------------------------------------------------------------------------

int32_t U::parseHex(const std::string& str, bool, bool safe, int32_t defaultColor) {
    if (auto color = colorOf(str)) return *color;
    if (!safe) badColor(str);
    return defaultColor;
}

std::vector<int32_t> U::hex2rgb(int32_t hex) {
    return {Num::ushr(hex, 16) & 0xFF, Num::ushr(hex, 8) & 0xFF, hex & 0xFF};
}

int32_t U::rgb2hex(int32_t red, int32_t green, int32_t blue) {
    return Num::shl(red, 16) | Num::shl(green, 8) | blue;
}

int32_t U::interpolate(int32_t hex1, int32_t hex2, double t) {
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    auto a = hex2rgb(hex1);
    auto b = hex2rgb(hex2);
    int32_t c[3];
    for (int i = 0; i < 3; ++i) c[i] = Num::toInt((1 - t) * a[i] + t * b[i]);
    return rgb2hex(c[0], c[1], c[2]);
}

// Lists, copies and destruction ------------------------------------------------------------------

namespace {

// Last to first, each slot set to absent and removed after `each` has seen its element.
template <class F>
void emptyBackwards(const Ref<runtime::Array>& array, F each) {
    if (!array) return;
    for (int32_t i = array->length() - 1; i >= 0; --i) {
        each(array->get(i));
        // What `each` destroyed may have shortened the list already.
        if (i < array->length()) array->items.erase(array->items.begin() + i);
    }
}

}  // namespace

void U::clearArray(const Ref<runtime::Array>& array) { emptyBackwards(array, [](const Value& v) { destroyThing(v); }); }

void U::clearArraySoft(const Ref<runtime::Array>& array) { emptyBackwards(array, [](const Value&) {}); }

void U::destroyThing(const Value& thing) {
    if (thing.isNull()) return;
    if (auto list = thing.asArray()) return clearArray(list);
    // Engine objects (VorBasic) are destroyable too.
    if (auto* destroyable = dynamic_cast<util::IVorDestroyable*>(thing.asObject().get())) destroyable->destroy();
}

Ref<runtime::Array> U::copy_shallow_arr(const Ref<runtime::Array>& src) {
    return src ? runtime::Array::make(src->items) : nullptr;
}

std::optional<std::vector<int32_t>> U::copy_shallow_arr_i(const std::optional<std::vector<int32_t>>& src) { return src; }

std::optional<std::vector<std::string>> U::copy_shallow_arr_str(const std::optional<std::vector<std::string>>& src) {
    return src;
}

std::optional<std::vector<std::vector<int32_t>>> U::copy_arr_arr_i(
    const std::optional<std::vector<std::vector<int32_t>>>& src) {
    return src;
}

Value U::field(const Value& object, const std::string& fieldName, const Value& defaultValue) {
    if (object.isNull()) return {};
    if (runtime::Reflect::hasField(object, fieldName)) {
        Value v = runtime::Reflect::field(object, fieldName);
        if (!v.isNull()) return v;
    }
    return defaultValue;
}

// Sprites ----------------------------------------------------------------------------------------

Ref<VorSprite> U::fs(const Value& src) { return runtime::make<VorSprite>(0, 0, src); }

Ref<VorUISprite> U::fsx(const Value& src) { return runtime::make<VorUISprite>(0, 0, src); }

void U::setButtonLabel(const Ref<runtime::Object>& button, const std::string& labelText) {
    if (auto textButton = runtime::cast<VorUIButton>(button)) {
        if (textButton->label) textButton->label->set_text(labelText);
        return;
    }
    auto spriteButton = runtime::cast<VorUISpriteButton>(button);
    auto group = spriteButton ? runtime::cast<group::VorTypedSpriteGroup>(spriteButton->label) : nullptr;
    auto members = group ? group->get_members() : nullptr;
    if (!members) return;
    for (const auto& member : *members) {
        if (auto* caption = dynamic_cast<text::VorText*>(member.get())) {
            caption->set_text(labelText);
            return;
        }
    }
}

// Geometry ---------------------------------------------------------------------------------------

namespace {

std::unique_ptr<platform::geom::Matrix>& uMatrix() {
    static std::unique_ptr<platform::geom::Matrix> matrix;
    return matrix;
}

// The sign of a difference; 0 for none (or NaN).
double uDirectionOf(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

double uBoundField(const Value& bounds, const char* name) {
    Value v = U::field(bounds, name, Value(0));
    return v.isNumber() ? v.asFloat() : 0;
}

}  // namespace

void U::center(const Ref<VorObject>& reference, const Ref<VorObject>& object, bool centerX, bool centerY) {
    if (!reference || !object) return;
    if (centerX) object->set_x(reference->x + (reference->get_width() - object->get_width()) * 0.5);
    if (centerY) object->set_y(reference->y + (reference->get_height() - object->get_height()) * 0.5);
}

Ref<math::VorPoint> U::applyResize(double resize_ratio, int32_t resize_ratio_axis, double w, double h,
                                   Ref<math::VorPoint> pt) {
    if (!pt) pt = runtime::make<math::VorPoint>(0, 0);
    if (resize_ratio > 0 && std::fabs(w / h - resize_ratio) > 0.0001) {
        if (resize_ratio_axis == 1)
            h = w * (1 / resize_ratio);
        else
            w = h * (1 / resize_ratio);
    }
    // Whole parts below 1 (and NaN) give 1; a huge size stays as it is.
    if (!(std::trunc(w) >= 1)) w = 1;
    if (!(std::trunc(h) >= 1)) h = 1;
    pt->set(w, h);
    return pt;
}

platform::geom::Point U::conformToBounds(platform::geom::Point pt, const Value& bounds) {
    if (bounds.isNull()) return pt;
    double minW = uBoundField(bounds, "min_width");
    double minH = uBoundField(bounds, "min_height");
    double maxW = uBoundField(bounds, "max_width");
    double maxH = uBoundField(bounds, "max_height");
    if (minW > pt.x) pt.x = minW;
    if (minH > pt.y) pt.y = minH;
    if (maxW < pt.x) pt.x = maxW;
    if (maxH < pt.y) pt.y = maxH;
    return pt;
}

Ref<math::VorPoint> U::obj_direction(const Ref<VorObject>& a, const Ref<VorObject>& b) {
    if (!a || !b) return math::VorPoint::get(0, 0);
    return math::VorPoint::get(uDirectionOf(a->x - b->x), uDirectionOf(a->y - b->y));
}

bool U::aabb_test(const Ref<VorObject>& a, const Ref<VorObject>& b) { return aabb_test_mult(a, b, 1, 1); }

bool U::aabb_test_mult(const Ref<VorObject>& a, const Ref<VorObject>& b, double multA, double multB) {
    if (!a || !b) return false;
    double aw = a->get_width(), ah = a->get_height(), bw = b->get_width(), bh = b->get_height();
    double aGrowX = (aw * multA - aw) / 2, aGrowY = (ah * multA - ah) / 2;
    double bGrowX = (bw * multB - bw) / 2, bGrowY = (bh * multB - bh) / 2;
    double aL = a->x - aGrowX, aR = a->x + aw + aGrowX, aT = a->y - aGrowY, aB = a->y + ah + aGrowY;
    double bL = b->x - bGrowX, bR = b->x + bw + bGrowX, bT = b->y - bGrowY, bB = b->y + bh + bGrowY;
    return (aR - aL) + (bR - bL) >= std::fabs((bL + bR) - (aL + aR)) &&
           (aB - aT) + (bB - bT) >= std::fabs((bT + bB) - (aT + aB));
}

bool U::point_circle_test(double px, double py, double cx, double cy, double r) {
    return r * r >= (px - cx) * (px - cx) + (py - cy) * (py - cy);
}

bool U::circle_test(double x1, double y1, double r1, double x2, double y2, double r2) {
    return (r1 + r2) * (r1 + r2) >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

std::vector<Ref<math::VorPoint>> U::getLocList(int32_t xStart, int32_t yStart, int32_t xEnd, int32_t yEnd) {
    std::vector<Ref<math::VorPoint>> list;
    for (int64_t yi = yStart; yi <= yEnd; ++yi)
        for (int64_t xi = xStart; xi <= xEnd; ++xi) list.push_back(math::VorPoint::get(double(xi), double(yi)));
    return list;
}

platform::geom::Matrix& U::getMatrix() {
    auto& matrix = uMatrix();
    if (!matrix) matrix = std::make_unique<platform::geom::Matrix>();
    return *matrix;
}

namespace {

std::size_t& uPictureBudget() {
    static std::size_t budget = U::kDefaultPictureBudget;
    return budget;
}

}  // namespace

std::size_t U::pictureBudget() { return uPictureBudget(); }

void U::setPictureBudget(std::size_t bytes) { uPictureBudget() = bytes; }

void U::reset() {
    uMatrix().reset();
    uPictureBudget() = kDefaultPictureBudget;
}

// Bitmaps, scaled images and tile sheets ------------------------------------------------------------

namespace {

using platform::display::BitmapData;
using UBitmapRef = Ref<BitmapData>;

UBitmapRef uCachedBitmap(const std::string& key) {
    if (!VorG::bitmap) return nullptr;
    auto graphic = VorG::bitmap->get(key);
    return graphic ? graphic->bitmap : nullptr;
}

void uCacheBitmap(const UBitmapRef& bmp, bool unique, const std::string& key) {
    if (VorG::bitmap) VorG::bitmap->add(Value(bmp), unique, key);
}

bool uIsCached(const std::string& key) { return VorG::bitmap && VorG::bitmap->checkCache(key); }

// A side of a bitmap to make: huge and NaN values become a size the platform refuses.
int32_t uSideOf(double v) {
    if (!(v < double(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
    return Num::toInt(v);
}

int32_t uSideOf(int64_t v) { return v > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(v); }

}  // namespace

UBitmapRef U::getBmp(const Value& image) {
    std::optional<std::string> key;
    if (image.isString()) {
        key = image.asString();
    } else if (auto graphic = image.as<graphics::VorGraphic>()) {
        key = graphic->key;
    } else if (auto bmp = image.as<BitmapData>()) {
        return bmp;
    }
    if (!key) return nullptr;
    if (auto cached = uCachedBitmap(*key)) return cached;
    return LoadImageCache::get(*key);
}

std::optional<std::string> U::loadScaledImage(const std::string& id, double w, double h, bool smooth) {
    return loadScaledPath(gfx(id), w, h, smooth);
}

std::optional<std::string> U::loadScaledPath(const std::string& path, double w, double h, bool smooth) {
    auto img = platform::assets::Assets::getBitmapData(path, false);
    if (!img) return std::nullopt;
    double iw = img->get_width(), ih = img->get_height();
    if (w < 0) w = iw;
    if (h < 0) h = ih;
    if (std::fabs(w - iw) + std::fabs(h - ih) <= 0.01) return path;
    std::string key = path + "_" + Num::format(Num::toInt(w)) + "x" + Num::format(Num::toInt(h));
    if (!uIsCached(key)) {
        auto scaled = runtime::make<BitmapData>(uSideOf(w), uSideOf(h), true, 0u);
        auto& matrix = getMatrix();
        matrix.identity();
        matrix.scale(w / iw, h / ih);
        scaled->draw(*img, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
        uCacheBitmap(scaled, true, key);
    }
    return key;
}

std::optional<std::string> U::loadMonoScaledImage(const std::string& id, double scale, bool smooth, bool cache,
                                                  bool solid) {
    std::string path = gfx(id);
    UBitmapRef img;
    if (cache) {
        img = uCachedBitmap(path);
    } else {
        img = platform::assets::Assets::getBitmapData(path, false);
        if (!img) img = platform::assets::Assets::getBitmapData(path, true);
    }
    if (!img) return std::nullopt;
    if (!(scale > 0))
        throw runtime::ThrownValue("Error! Scale must be positive & > 0! (Scale was = " + Num::format(scale) + ")");
    if (std::fabs(scale - 1) <= 0.001) {
        uCacheBitmap(img, false, path);
        return path;
    }
    std::string key = path + "_ScaleX" + Num::format(scale);
    if (!uIsCached(key)) {
        auto scaled = runtime::make<BitmapData>(uSideOf(img->get_width() * scale), uSideOf(img->get_height() * scale),
                                                true, 0u);
        auto& matrix = getMatrix();
        matrix.identity();
        matrix.scale(scale, scale);
        scaled->draw(*img, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
        if (solid) {
            auto over = runtime::make<BitmapData>(scaled->get_width(), scaled->get_height(), true, 0xFF000000u);
            platform::geom::Point origin(0, 0);
            over->copyPixels(*scaled, scaled->get_rect(), origin, nullptr, nullptr, true);
            over->copyChannel(*scaled, scaled->get_rect(), origin, BitmapData::ALPHA, BitmapData::ALPHA);
            scaled->dispose();
            scaled = over;
        }
        uCacheBitmap(scaled, true, key);
    }
    return key;
}

std::optional<std::string> U::loadImageScaleToHeight(const std::string& id, double h, bool smooth, bool cache) {
    std::string path = gfx(id);
    UBitmapRef img = cache ? uCachedBitmap(path) : platform::assets::Assets::getBitmapData(path, false);
    double scale = img ? h / img->get_height() : 1;
    // The id itself goes on, so a "raw:" id is resolved once.
    return loadMonoScaledImage(id, scale, smooth, cache, false);
}

UBitmapRef U::scaleTileBmp(const std::string& id, double scale, int32_t tileWidth, int32_t tileHeight,
                          int32_t scaledTileWidth, int32_t scaledTileHeight, bool smooth) {
    UBitmapRef sheet = platform::assets::Assets::getBitmapData(id, false);
    if (!sheet) sheet = uCachedBitmap(id);
    if (!sheet || tileWidth <= 0 || tileHeight <= 0) return nullptr;
    int32_t columns = sheet->get_width() / tileWidth;
    int32_t rows = sheet->get_height() / tileHeight;
    if (scaledTileWidth == -1) scaledTileWidth = uSideOf(tileWidth * scale);
    if (scaledTileHeight == -1) {
        scaledTileHeight = uSideOf(tileHeight * scale);
        scale = double(scaledTileHeight) / tileHeight;
    }
    if (std::fabs(scale - 1) <= 0.001) return sheet->clone();
    if (scaledTileWidth <= 0 || scaledTileHeight <= 0) return nullptr;

    auto result = runtime::make<BitmapData>(uSideOf(int64_t{scaledTileWidth} * columns),
                                            uSideOf(int64_t{rows} * scaledTileHeight), true, 0u);
    platform::geom::Matrix matrix;
    matrix.scale(scale, scale);
    platform::geom::Point origin(0, 0);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            auto tile = runtime::make<BitmapData>(tileWidth, tileHeight, true, 0u);
            tile->copyPixels(*sheet,
                             platform::geom::Rectangle(double(column) * tileWidth, double(row) * tileHeight,
                                                       tileWidth, tileHeight),
                             origin);
            auto scaledTile = runtime::make<BitmapData>(scaledTileWidth, scaledTileHeight, true, 0u);
            scaledTile->draw(*tile, matrix, nullptr, BlendMode::NORMAL, nullptr, smooth);
            result->copyPixels(*scaledTile, scaledTile->get_rect(),
                               platform::geom::Point(double(column) * scaledTileWidth, double(row) * scaledTileHeight));
        }
    }
    return result;
}

std::optional<std::string> U::scaleAndStoreTileset(const std::string& id, double scale, int32_t tileWidth,
                                                   int32_t tileHeight, int32_t scaledTileWidth,
                                                   int32_t scaledTileHeight, bool smooth) {
    std::string key = id + "_x" + Num::format(scale);
    if (uIsCached(key)) return key;
    auto bmp = scaleTileBmp(id, scale, tileWidth, tileHeight, scaledTileWidth, scaledTileHeight, smooth);
    if (!bmp) return std::nullopt;
    uCacheBitmap(bmp, false, key);
    return key;
}

std::vector<int32_t> U::bmpToArrayIntLayer(int32_t color, const UBitmapRef& bmp) {
    std::vector<int32_t> layer;
    if (!bmp) return layer;
    for (int32_t yi = 0; yi < bmp->get_height(); ++yi)
        for (int32_t xi = 0; xi < bmp->get_width(); ++xi)
            layer.push_back(bmp->getPixel(xi, yi) == static_cast<uint32_t>(color) ? 1 : 0);
    return layer;
}

std::string U::bmpToCSVLayer(int32_t color, const UBitmapRef& bmp) {
    std::string csv;
    if (!bmp) return csv;
    auto layer = bmpToArrayIntLayer(color, bmp);
    int32_t w = bmp->get_width();
    for (std::size_t i = 0; i < layer.size(); ++i) {
        if (i > 0) csv += (i % std::size_t(w) == 0) ? "\n" : ", ";
        csv += layer[i] ? "1" : "0";
    }
    return csv;
}

// By name ----------------------------------------------------------------------------------------
// Routines over XML handles (the attribute readers, `xml`, `readXml`, `writeXml`, `copyXml`,
// `formatXml`) and `bitStringDimensions` (a plain platform point) have no dynamic form and are
// not listed; the accessor routines are.

namespace {

using runtime::Values;

Value arg(const Values& a, std::size_t i) { return runtime::detail::argAt(a, i); }
std::string textOr(const Values& a, std::size_t i, const std::string& fallback) {
    return arg(a, i).isNull() ? fallback : runtime::fromValue<std::string>(arg(a, i));
}
bool boolOr(const Values& a, std::size_t i, bool fallback) { return arg(a, i).isNull() ? fallback : arg(a, i).asBool(); }
double floatOr(const Values& a, std::size_t i, double fallback) {
    return arg(a, i).isNull() ? fallback : arg(a, i).asFloat();
}
int32_t intOr(const Values& a, std::size_t i, int32_t fallback) { return arg(a, i).isNull() ? fallback : arg(a, i).asInt(); }

}  // namespace

runtime::ClassInfo& U::staticClassInfo() {
    static runtime::ClassInfo info = [] {
        runtime::ClassInfo i("voruda.addons.ui.U", &runtime::Object::staticClassInfo());
        runtime::ClassBuilder<runtime::Object>(i)
            .staticMethod("blendModeFromString", &U::blendModeFromString)
            .staticMethod("boolify", &U::boolify)
            .staticMethod("pointify", &U::pointify)
            .staticMethod("gfx", &U::gfx)
            .staticMethod("get_gfx", &U::get_gfx)
            .staticMethod("sfx", &U::sfx)
            .staticMethod("fontStr", &U::fontStr)
            .staticMethod("_font", &U::_font)
            .staticMethod("getXML", &U::getXML)
            .staticMethod("readFast", &U::readFast)
            .staticMethod("copyFast", &U::copyFast)
            .staticMethod("unparentXML", &U::unparentXML)
            .staticMethod("disposeXML", &U::disposeXML)
            .staticMethod("fixSlash", &U::fixSlash)
            .staticMethod("slash", &U::slash)
            .staticMethod("endline", &U::endline)
            .staticMethod("isStrNum", &U::isStrNum)
            .staticMethod("isStrInt", &U::isStrInt)
            .staticMethod("isStrFloat", &U::isStrFloat)
            .staticMethod("test_int", &U::test_int)
            .staticMethod("test_float", &U::test_float)
            .staticMethod("compareStringVars", &U::compareStringVars)
            .staticMethod("hexChar2dec", &U::hexChar2dec)
            .staticMethod("hex2dec", &U::hex2dec)
            .staticMethod("perc_to_float", &U::perc_to_float)
            .staticMethod("FU", &U::FU)
            .staticMethod("FUL", &U::FUL)
            .staticMethod("FU_", &U::FU_)
            .staticMethod("strCase", &U::strCase)
            .staticMethod("checkVemodef", &U::checkVemodef)
            .staticMethod("dirStr", &U::dirStr)
            .staticMethod("getShortTextFromVorKeyText", &U::getShortTextFromVorKeyText)
            .staticMethod("getVorKeyTextFromShortText", &U::getVorKeyTextFromShortText)
            .staticMethod("intStr_to_arr", &U::intStr_to_arr)
            .staticMethod("intStr_to_arrStr", &U::intStr_to_arrStr)
            .staticMethod("splitBitString", &U::splitBitString)
            .staticMethod("parseHex", &U::parseHex)
            .staticMethod("hex2rgb", &U::hex2rgb)
            .staticMethod("rgb2hex", &U::rgb2hex)
            .staticMethod("interpolate", &U::interpolate)
            .staticMethod("clearArray", &U::clearArray)
            .staticMethod("clearArraySoft", &U::clearArraySoft)
            .staticMethod("destroyThing", &U::destroyThing)
            .staticMethod("copy_shallow_arr", &U::copy_shallow_arr)
            .staticMethod("copy_shallow_arr_i", &U::copy_shallow_arr_i)
            .staticMethod("copy_shallow_arr_str", &U::copy_shallow_arr_str)
            .staticMethod("copy_arr_arr_i", &U::copy_arr_arr_i)
            .staticMethod("field", &U::field)
            .staticMethod("fs", &U::fs)
            .staticMethod("fsx", &U::fsx)
            .staticMethod("setButtonLabel", &U::setButtonLabel)
            .staticMethod("applyResize", &U::applyResize)
            .staticMethod("obj_direction", &U::obj_direction)
            .staticMethod("aabb_test", &U::aabb_test)
            .staticMethod("point_circle_test", &U::point_circle_test)
            .staticMethod("circle_test", &U::circle_test)
            .staticMethod("getLocList", &U::getLocList)
            .staticMethod("getBmp", &U::getBmp)
            .staticMethod("bmpToArrayIntLayer", &U::bmpToArrayIntLayer)
            .staticMethod("bmpToCSVLayer", &U::bmpToCSVLayer);
        // Arguments whose defaults are not the empty value.
        i.addStaticMethod("font", [](const Values& a) {
            return Value(font(textOr(a, 0, ""), textOr(a, 1, ""), textOr(a, 2, ".ttf")));
        });
        i.addStaticMethod("json", [](const Values& a) {
            return json(textOr(a, 0, ""), textOr(a, 1, "json"), textOr(a, 2, "assets/json/"));
        });
        i.addStaticMethod("padDigits", [](const Values& a) {
            return Value(padDigits(arg(a, 0).asInt(), arg(a, 1).asInt(), textOr(a, 2, "0")));
        });
        i.addStaticMethod("center", [](const Values& a) {
            center(arg(a, 0).as<VorObject>(), arg(a, 1).as<VorObject>(), boolOr(a, 2, true), boolOr(a, 3, true));
            return Value();
        });
        i.addStaticMethod("aabb_test_mult", [](const Values& a) {
            return Value(aabb_test_mult(arg(a, 0).as<VorObject>(), arg(a, 1).as<VorObject>(), floatOr(a, 2, 1),
                                        floatOr(a, 3, 1)));
        });
        i.addStaticMethod("loadScaledImage", [](const Values& a) {
            return runtime::toValue(
                loadScaledImage(textOr(a, 0, ""), arg(a, 1).asFloat(), arg(a, 2).asFloat(), boolOr(a, 3, true)));
        });
        i.addStaticMethod("loadMonoScaledImage", [](const Values& a) {
            return runtime::toValue(loadMonoScaledImage(textOr(a, 0, ""), arg(a, 1).asFloat(), boolOr(a, 2, true),
                                                        boolOr(a, 3, false), boolOr(a, 4, false)));
        });
        i.addStaticMethod("loadImageScaleToHeight", [](const Values& a) {
            return runtime::toValue(
                loadImageScaleToHeight(textOr(a, 0, ""), arg(a, 1).asFloat(), boolOr(a, 2, true), boolOr(a, 3, false)));
        });
        i.addStaticMethod("scaleTileBmp", [](const Values& a) {
            return runtime::toValue(scaleTileBmp(textOr(a, 0, ""), arg(a, 1).asFloat(), arg(a, 2).asInt(),
                                                 arg(a, 3).asInt(), intOr(a, 4, -1), intOr(a, 5, -1),
                                                 boolOr(a, 6, true)));
        });
        i.addStaticMethod("scaleAndStoreTileset", [](const Values& a) {
            return runtime::toValue(scaleAndStoreTileset(textOr(a, 0, ""), arg(a, 1).asFloat(), arg(a, 2).asInt(),
                                                         arg(a, 3).asInt(), intOr(a, 4, -1), intOr(a, 5, -1),
                                                         boolOr(a, 6, true)));
        });
        return i;
    }();
    return info;
}

}  // namespace voruda::addons::ui
