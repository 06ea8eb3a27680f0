#pragma once

#include "screens/play/StandInPlayPopups.h"

namespace Trelix6 {

// The pop-ups play opens, through the main scene's registry; those not built yet stay
// stand-ins.
class AppPlayPopups : public StandInPlayPopups {
public:
    using StandInPlayPopups::StandInPlayPopups;
    void OpenRating() override;
    void OpenParadeReward() override;
    void OpenStarPass() override;
};

}  // namespace Trelix6
