#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "play/ball/ObjectBall.h"

namespace Trelix6 {

// Makes a ball visible: the selected ball's sprite at the ball's size, shown while it
// flies, with its fade and spin, brought up to date late in every frame.
class BallView : public engine::Behaviour {
public:
    explicit BallView(ObjectBall& ball) : ball_(&ball) {}

    engine::SpriteRenderer* Sprite() const { return sprite_.get(); }

    void onCreate() override;
    void lateUpdate() override;

private:
    engine::WeakRef<ObjectBall> ball_;
    engine::WeakRef<engine::SpriteRenderer> sprite_;
    std::string style_;
};

}  // namespace Trelix6
