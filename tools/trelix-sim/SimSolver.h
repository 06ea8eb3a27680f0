#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "SimGame.h"
#include "SimOptions.h"

namespace trelix_sim {

// A simulated player. Each turn it tries a spread of angles from the same board, refined
// around the best, and keeps the shot that leaves the board best: the stage won (with the
// highest score), else the fewest hit points left, the lowest brick furthest from the bottom,
// extra balls picked up and, a little, the volley's score. A shot is tried on the live board and taken back with the
// game's own undo; the board of each turn is then rebuilt by replaying the kept shots from
// the start, so the printed shot list plays the same game again with --aim.
class SimSolver {
public:
    enum Status { Ok = 0, BadInput = 1, Stuck = 2 };

    SimSolver(const SimOptions& options, std::ostream& out) : options_(options), out_(out) {}
    Status Run(std::string& error);

    // One tried shot and the board it left when its balls were back.
    struct Trial {
        std::string Aim;  // the angle as printed, so that it reads back to the same float
        float Degrees = 0.0f;
        bool Won = false;
        bool Lost = false;
        bool Stuck = false;  // a ball was still flying after five minutes of play
        std::int64_t HitPointsLeft = 0;
        int LowestRow = 0;
        int ExtraBalls = 0;
        std::int32_t Points = 0;  // score of this volley
        double Cost = 0.0;        // lower is better
    };

private:
    // Starts the game and plays the kept shots; Ready when it waits for the next shot.
    SimGame::Event replay(SimGame& game, std::string& error);
    void tryShot(SimGame& game, Trial& trial);
    bool undoShot(SimGame& game, std::string& error);
    // Tries the turn's shots; game is replaced when a try cannot be taken back, and reset
    // when the last one could not.
    std::vector<Trial> searchTurn(std::unique_ptr<SimGame>& game, std::string& error, bool& failed);
    void noteSpread(const std::vector<Trial>& trials, const Trial& best);

    const SimOptions& options_;
    std::ostream& out_;
    std::vector<std::string> shots_;
    std::int64_t spreadLow_ = 0, spreadHigh_ = 0;
    long long trials_ = 0;
};

}  // namespace trelix_sim
