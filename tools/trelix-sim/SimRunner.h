#pragma once

#include <ostream>
#include <string>

#include "SimOptions.h"

namespace trelix_sim {

class SimGame;

// Plays one game as the options say and writes its JSON lines.
class SimRunner {
public:
    enum Status { Ok = 0, BadInput = 1, Stuck = 2 };

    SimRunner(const SimOptions& options, std::ostream& out) : options_(options), out_(out) {}
    // The exit status; error holds the one-line reason of a failure.
    Status Run(std::string& error);

private:
    void writeTurn(SimGame& game);
    float aimOf(int turn) const;

    const SimOptions& options_;
    std::ostream& out_;
    int turnsFired_ = 0;
};

}  // namespace trelix_sim
