#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace Trelix6 {

class ObjectPreviewBrick;

// Draws a preview brick of its object: its "Body" picture in the colour band of its hit
// points and its "HP" label, both hidden once it breaks.
class PreviewBrickView : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "PreviewBrickView";
    static constexpr int kFullHP = 10;

    void onCreate() override;
    void lateUpdate() override;

private:
    engine::WeakRef<ObjectPreviewBrick> brick_;
    engine::WeakRef<engine::SpriteRenderer> body_;
    engine::WeakRef<engine::WorldText> hp_;
};

}  // namespace Trelix6
