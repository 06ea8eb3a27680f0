/*
 * Wraps the queue of pending web requests as a record with one stored member.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/codec/RecordMember.h"
#include "data/save/PackedWebAPIRequestQueueItem.h"

namespace Trelix6 {

// The persisted request queue, written from its head.
struct PackedWebAPIRequestQueue {
    // A deque lets the head be removed and the tail extended without shifting the other requests.
    // A null queue differs from an empty one, and an entry pointer may also be null.
    std::optional<std::deque<std::shared_ptr<PackedWebAPIRequestQueueItem>>> TheQueue;

    static constexpr RecordLayout kLayout = RecordLayout::IntKeyed;
    static constexpr std::string_view kTypeName = "PackedWebAPIRequestQueue";
    static constexpr auto Members() {
        return std::tuple{Member("TheQueue", &PackedWebAPIRequestQueue::TheQueue)};
    }
};

}  // namespace Trelix6
