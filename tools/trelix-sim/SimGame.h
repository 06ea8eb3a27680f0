#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "SimOptions.h"

namespace Trelix6 {
class HeadlessPlaySession;
}

namespace trelix_sim {

// One game of the real play code as the options name it, on a session of its own with the
// player record in a temporary folder, stepped from one decision to the next: the turn
// start, the last-chance offer and the end. The simulator and the solver both play through
// it, so a shot list the solver found replays frame for frame with --aim.
class SimGame {
public:
    enum class Event { Ready, LastChanceOffer, Win, Loss, Menu, Stuck, BadInput };

    explicit SimGame(const SimOptions& options);
    ~SimGame();
    SimGame(const SimGame&) = delete;
    SimGame& operator=(const SimGame&) = delete;

    // Sets up the player record and starts the game: Ready, BadInput or Stuck, the reason in error.
    Event Start(std::string& error);
    // Steps until the next decision; the reason is in error for Menu and Stuck.
    Event Advance(std::string& error);
    void Fire(float degrees);
    void AnswerLastChance(bool take);

    Trelix6::HeadlessPlaySession& Session() { return *session_; }
    long long FramesThisTurn() const { return frames_; }
    // Mean wall time of one frame's step per ball in flight, in nanoseconds.
    double NanosecondsPerBallStep() const;

    static std::filesystem::path DefaultContent();

private:
    const SimOptions& options_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Trelix6::HeadlessPlaySession> session_;
    bool ready_ = false, offer_ = false;
    Event result_ = Event::Ready;  // Ready while the game runs
    long long frames_ = 0, ballSteps_ = 0;
    std::chrono::steady_clock::duration ballTime_{};
};

}  // namespace trelix_sim
