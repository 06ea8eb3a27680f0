#pragma once

#include "app/ports/ICloudSaveService.h"

namespace Trelix6 {

// The application flow's view of the cloud copy: the sign-in at start-up.
class CloudSavePort : public ICloudSaveService {
public:
    void Init() override;
};

}  // namespace Trelix6
