#pragma once
// Face counts (how many dice show 1, 2, … 6) from a list of face values, as the tests write throws.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace tambrel_test {

inline std::array<int, 6> countsOf(std::initializer_list<int> faceValues) {
    std::array<int, 6> c{};
    for (int v : faceValues) {
        ++c[static_cast<std::size_t>(v - 1)];
    }
    return c;
}

inline std::array<int, 6> countsOf(const std::vector<int>& faceValues) {
    std::array<int, 6> c{};
    for (int v : faceValues) {
        ++c[static_cast<std::size_t>(v - 1)];
    }
    return c;
}

} // namespace tambrel_test
