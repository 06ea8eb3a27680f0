#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Net::Orvane::Halcyx {

// Places its object on a target's x and y each time it is shown (keeping the world z of
// its own parent), unless the user-interface placement fields are all set.
class PositionEnableSetter : public engine::Behaviour {
public:
    engine::WeakRef<engine::GameObject> TargetTransform;  // the target object, whose transform is read
    engine::WeakRef<engine::RectTransform> TargetRTTransform;
    engine::WeakRef<engine::Canvas> TargetCanvas;
    engine::WeakRef<engine::RectTransform> ThisRTTransform;

    void onEnable() override;
};

}  // namespace Net::Orvane::Halcyx
