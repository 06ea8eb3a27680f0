#pragma once

#include "app/ports/ICloudSaveService.h"

namespace Trelix6 {

// No game service: sign-in never happens.
class NoCloudSave : public ICloudSaveService {
public:
    void Init() override;
};

}  // namespace Trelix6
