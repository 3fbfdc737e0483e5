/*
 * Translates key names to short labels and short labels back to key names. Each direction has its
 * own table of pairs, built on the first call and kept for the rest of the run, and both go
 * through the same upper-casing lookup. The two tables are separate lists, so a round trip need
 * not give back the starting text: ESC becomes EC, and EC becomes ESCAPE.
 */
#include "voruda/addons/ui/U.h"

#include <utility>
#include <vector>

#include "runtime/Str.h"

namespace voruda::addons::ui {

using runtime::Str;

// Key text ----------------------------------------------------------------------------------------

namespace {

using UKeyTable = std::vector<std::pair<std::string, std::string>>;

// Pairs run from key name to label. The lambda runs once, when the function is first called, and
// later calls return the same table by reference.
const UKeyTable& shortLabels() {
    static const UKeyTable table = [] {
        UKeyTable t = {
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
        // Adds the number pad digits, so NUM7 gets the label N7 while SEVEN keeps the plain 7.
        for (int d = 0; d <= 9; ++d) t.emplace_back("NUM" + std::to_string(d), "N" + std::to_string(d));
        return t;
    }();
    return table;
}

// Pairs run from label to key name. An empty label is listed too and gives a single space.
const UKeyTable& keyNames() {
    static const UKeyTable table = [] {
        UKeyTable t = {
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
        // Each digit adds two rows: for 7 these are 7 to SEVEN and N7 to NUM7. The word comes from
        // its position in digits, so that list must stay in counting order.
        for (int d = 0; d <= 9; ++d) {
            t.emplace_back(std::to_string(d), digits[d]);
            t.emplace_back("N" + std::to_string(d), "NUM" + std::to_string(d));
        }
        return t;
    }();
    return table;
}

// Scans the table from the top and returns the first match, so of two rows with the same left side
// the later one would have no effect. The left sides must be upper case, because the text is
// upper-cased before it is compared.
std::string uLookUp(const UKeyTable& table, const std::string& str) {
    std::string key = Str::toUpperCase(str);
    for (const auto& [from, to] : table)
        if (from == key) return to;
    // A text without a row comes back upper-cased rather than empty: f1 gives F1.
    return key;
}

}  // namespace

std::string U::getShortTextFromVorKeyText(const std::string& str) { return uLookUp(shortLabels(), str); }

std::string U::getVorKeyTextFromShortText(const std::string& str) { return uLookUp(keyNames(), str); }

}  // namespace voruda::addons::ui
