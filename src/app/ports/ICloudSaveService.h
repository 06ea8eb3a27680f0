#pragma once

namespace Trelix6 {

// The platform game service; the title sequence only starts its sign-in.
class ICloudSaveService {
public:
    virtual ~ICloudSaveService() = default;
    virtual void Init() = 0;
};

}  // namespace Trelix6
