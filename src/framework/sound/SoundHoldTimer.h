#pragma once

#include <unordered_set>

namespace Net::Orvane::Halcyx {

// Keeps one effect id held (not restartable) until `period` seconds of real time have been
// counted. Its first step counts nothing; each later step adds that frame's real time; the
// first step that reaches the period releases the id and ends the timer.
class SoundHoldTimer {
public:
    SoundHoldTimer(int id, float period) : id_(id), period_(period) {}

    // False once the timer has ended.
    bool Step(float unscaledDeltaTime, std::unordered_set<int>& holding);
    bool Ended() const { return ended_; }
    int Id() const { return id_; }
    float Elapsed() const { return elapsed_; }

private:
    int id_;
    float period_;
    float elapsed_ = 0.0f;  // single precision, like the frame times it adds up
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace Net::Orvane::Halcyx
