#pragma once

#include "engine/base/ResourceRequest.h"
#include "framework/loader/AssetAsyncLoaderBase.h"

namespace Net::Orvane::Halcyx {

// Watches asynchronous resource loads; labels wait on AsyncCount before taking their fonts.
class ResourceAsyncLoader : public AssetAsyncLoaderBase<ResourceAsyncLoader, engine::ResourceRequest> {
public:
    static constexpr const char* kObjectName = "ResourceAsyncLoader";
};

}  // namespace Net::Orvane::Halcyx
