#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Net::Orvane::Halcyx {

// One watched load: the started request and what to call once it is done.
template <class TRequest>
struct LoaderTask {
    std::shared_ptr<TRequest> Request;
    std::function<void(const std::shared_ptr<TRequest>&)> CompletedAction;
    std::uint64_t Serial = 0;  // tells equal-looking tasks apart
};

}  // namespace Net::Orvane::Halcyx
