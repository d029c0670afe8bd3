#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace cardroom::ui {

class ArrayExtensions {
public:
    // A new array with every element but the one at `index`, in order. The index must lie inside the array.
    template <class T>
    static std::vector<T> RemoveElementAtIndex(const std::vector<T>& array, std::size_t index) {
        if (index >= array.size()) {
            throw std::out_of_range("RemoveElementAtIndex: index " + std::to_string(index) +
                                    " is outside an array of " + std::to_string(array.size()));
        }
        std::vector<T> result;
        result.reserve(array.size() - 1);
        result.insert(result.end(), array.begin(), array.begin() + static_cast<std::ptrdiff_t>(index));
        result.insert(result.end(), array.begin() + static_cast<std::ptrdiff_t>(index) + 1, array.end());
        return result;
    }
};

} // namespace cardroom::ui
