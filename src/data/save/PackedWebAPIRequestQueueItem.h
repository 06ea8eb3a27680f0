#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"

namespace Trelix6 {

// One persisted web request.
struct PackedWebAPIRequestQueueItem {
    std::optional<std::string> URL;  // path below the API root
    std::optional<std::string> Method;  // HTTP method
    std::optional<std::string> BodyJsonString;  // JSON body

    // In memory only: run with the reply text; null after a load.
    std::function<void(const std::string&)> OnCompleteAction;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedWebAPIRequestQueueItem";
    static constexpr auto Members() {
        return std::tuple{
            Member("URL", &PackedWebAPIRequestQueueItem::URL),
            Member("Method", &PackedWebAPIRequestQueueItem::Method),
            Member("BodyJsonString", &PackedWebAPIRequestQueueItem::BodyJsonString)};
    }
};

}  // namespace Trelix6
