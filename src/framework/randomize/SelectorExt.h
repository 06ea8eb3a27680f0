#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "framework/randomize/Selector.h"

namespace Net::Orvane::Randomize {

// List helpers on top of Selector.
class SelectorExt {
public:
    // Fisher-Yates from the end: n - 1 draws for n >= 2 elements, none otherwise.
    template <typename T>
    static void ShuffleList(std::vector<T>& list) {
        std::int32_t n = static_cast<std::int32_t>(list.size());
        while (n > 1) {
            const std::int32_t j = Selector::RandomRange(0, n);
            T picked = std::move(list[j]);
            --n;
            list[j] = std::move(list[n]);
            list[n] = std::move(picked);
        }
    }
};

}  // namespace Net::Orvane::Randomize
