#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Orvane {

// A gift entry of the server records; nothing reads or writes it.
struct GIFTITEM {
    std::int32_t seq = 0;
    std::optional<std::string> name;
    std::int32_t count = 0;

    static constexpr Trelix6::RecordLayout kLayout = Trelix6::RecordLayout::NameKeyed;
    static constexpr std::string_view kTypeName = "GIFTITEM";
    static constexpr auto Members() {
        return std::tuple{
            Trelix6::Member("seq", &GIFTITEM::seq),
            Trelix6::Member("name", &GIFTITEM::name),
            Trelix6::Member("count", &GIFTITEM::count)};
    }
};

}  // namespace Orvane
