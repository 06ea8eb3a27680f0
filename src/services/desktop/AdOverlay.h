#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"

namespace engine {
class Engine;
class GameObject;
class Button;
class Text;
}  // namespace engine

namespace Net::Orvane::Service {

// The desktop's stand-in for a full-screen ad: a modal "Ad" panel over the whole game with
// a countdown, Close (after the countdown) and Skip. Built once from engine widgets on a
// canvas above every other.
class AdOverlay {
public:
    static constexpr const char* kObjectName = "AdOverlay";
    static constexpr int kSortingOrder = 30000;

    AdOverlay(engine::Engine& engine, std::function<void()> onClose, std::function<void()> onSkip);

    void Open(const std::string& kindLabel, float seconds);
    void Close();
    bool IsOpen() const;
    // Counts the countdown down; true once it has reached zero.
    bool Tick(float realDt);
    float Remaining() const { return remaining_; }

    engine::Button* CloseButton() const;
    engine::Button* SkipButton() const;

private:
    void Build();
    void ShowRemaining();

    engine::Engine& engine_;
    std::function<void()> onClose_;
    std::function<void()> onSkip_;
    engine::WeakRef<engine::GameObject> root_;
    engine::WeakRef<engine::Text> kind_;
    engine::WeakRef<engine::Text> countdown_;
    engine::WeakRef<engine::Button> close_;
    engine::WeakRef<engine::Button> skip_;
    float remaining_ = 0.0f;
};

}  // namespace Net::Orvane::Service
