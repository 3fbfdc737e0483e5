/*
 * Turns text into lists of numbers: comma lists with ranges, and rows of digits that describe a
 * grid. Both comma list methods share intList and differ only in how they store a number. For
 * grids, splitBitString gives the flat cells and bitStringDimensions the size needed to find a
 * cell among them.
 */
#include "voruda/addons/ui/U.h"

#include "runtime/Error.h"
#include "runtime/Num.h"
#include "runtime/Str.h"
#include "voruda/addons/ui/UInternal.h"

namespace voruda::addons::ui {

using runtime::Num;
using runtime::Str;

// Integer lists and bit strings -------------------------------------------------------------------

namespace {

// Each item of a comma list: a range "a-b" (0 ≤ a ≤ b) gives every integer from a to b, any
// other item with a "-" nothing, and a plain item its value.
template <class Out, class Add, class AddPlain>
Out intList(const std::string& str, Add add, AddPlain addPlain) {
    Out out;
    int64_t items = 0;
    // Counts over the whole string, and runs before the numbers are added, so a huge range throws
    // before it fills memory.
    auto count = [&](int64_t more) {
        items += more;
        if (items > U::kMaxIntListItems)
            throw runtime::Error("The integer list \"" + str + "\" gives more than " +
                                 std::to_string(U::kMaxIntListItems) + " numbers");
    };
    for (const auto& item : Str::split(str, ",")) {
        if (detail::uContains(item, "-")) {
            auto ends = Str::split(item, "-");
            // Anything but two ends is skipped: "1-2-3" adds nothing, while "1,3-5" gives 1, 3, 4,
            // 5.
            if (ends.size() != 2) continue;
            // 64-bit ends keep the length from overflowing, and let the loop below pass the
            // largest 32-bit integer and stop.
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
    // Rows are joined without a separator: "101" above "010" gives 1, 0, 1, 0, 1, 0. A character
    // that is no digit counts as 0.
    for (const auto& row : Str::split(str, "\n"))
        for (const auto& c : Str::split(row, "")) out.push_back(Num::parseInt(c).value_or(0));
    return out;
}

platform::geom::Point U::bitStringDimensions(const std::string& str) {
    platform::geom::Point size(0, 0);
    auto rows = Str::split(str, "\n");
    // A single row is not taken as a grid and gives 0 by 0.
    if (rows.size() <= 1) return size;
    size.y = static_cast<double>(rows.size());
    // The first row speaks for all, so rows should be equally long. "101" above "010" gives 3 by
    // 2; a first row of one character leaves the width at 0.
    int32_t width = Str::length(rows[0]);
    if (width > 1) size.x = width;
    return size;
}

}  // namespace voruda::addons::ui
