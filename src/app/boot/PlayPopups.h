#pragma once

#include "screens/play/StandInPlayPopups.h"

namespace Trelix6 {

// The pop-ups play opens over the board, found in the main scene's registry and opened
// there; pop-ups not built yet fall back to their stand-ins.
class PlayPopups : public StandInPlayPopups {
public:
    void OpenParadeReward() override;
    void OpenStarPass() override;
};

}  // namespace Trelix6
