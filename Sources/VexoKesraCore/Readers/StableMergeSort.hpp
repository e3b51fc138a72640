#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace vexo {

/// Stable merge sort (bottom-up). Unlike std::sort and std::stable_sort it is well defined for any
/// comparator, also one that is not a strict weak ordering (such as "greater when the values
/// differ by more than a tolerance, else by a second key"): the merge takes an element from the
/// right run only when `before(right, left)` holds, so equal-looking elements keep their order and
/// the result depends only on the input order and the comparator's answers.
template <typename T, typename Before>
void stableMergeSort(std::vector<T>& items, Before before) {
    const std::size_t n = items.size();
    if (n < 2) return;
    std::vector<T> scratch(items);
    // Runs of width 1, 2, 4, ... merged alternately from one buffer into the other.
    std::vector<T>* from = &items;
    std::vector<T>* to = &scratch;
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * width) {
            const std::size_t middle = start + width < n ? start + width : n;
            const std::size_t end = start + 2 * width < n ? start + 2 * width : n;
            std::size_t left = start;
            std::size_t right = middle;
            std::size_t out = start;
            while (left < middle && right < end) {
                if (before((*from)[right], (*from)[left])) {
                    (*to)[out++] = (*from)[right++];
                } else {
                    (*to)[out++] = (*from)[left++];
                }
            }
            while (left < middle) (*to)[out++] = (*from)[left++];
            while (right < end) (*to)[out++] = (*from)[right++];
        }
        std::swap(from, to);
    }
    if (from != &items) items = std::move(*from);
}

}  // namespace vexo
