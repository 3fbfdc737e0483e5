#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace runtime {

// A stable merge sort driven by the system's comparators (negative: the first goes before the
// second). It tolerates an inconsistent comparator: the result is then some permutation of the
// input, never a crash or a lost element.
class StableSort {
public:
    template <class T, class Cmp>
    static void sort(std::vector<T>& items, Cmp cmp) {
        std::size_t n = items.size();
        if (n < 2) return;
        std::vector<T> buffer(items.begin(), items.end());
        sortRange(items, buffer, 0, n, cmp);
    }

private:
    template <class T, class Cmp>
    static void sortRange(std::vector<T>& a, std::vector<T>& tmp, std::size_t lo, std::size_t hi,
                          Cmp& cmp) {
        if (hi - lo <= 12) {
            for (std::size_t i = lo + 1; i < hi; ++i) {
                for (std::size_t j = i; j > lo && cmp(a[j], a[j - 1]) < 0; --j) std::swap(a[j], a[j - 1]);
            }
            return;
        }
        std::size_t mid = lo + (hi - lo) / 2;
        sortRange(a, tmp, lo, mid, cmp);
        sortRange(a, tmp, mid, hi, cmp);
        std::size_t i = lo, j = mid, k = lo;
        while (i < mid && j < hi) {
            // Take from the right only when it is strictly before: keeps equal items in order.
            if (cmp(a[j], a[i]) < 0) tmp[k++] = a[j++];
            else tmp[k++] = a[i++];
        }
        while (i < mid) tmp[k++] = a[i++];
        while (j < hi) tmp[k++] = a[j++];
        for (std::size_t m = lo; m < hi; ++m) a[m] = tmp[m];
    }
};

}  // namespace runtime
