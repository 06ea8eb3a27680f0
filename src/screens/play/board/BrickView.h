#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "play/brick/ObjectBrick.h"
#include "screens/play/board/BrickLook.h"

namespace Trelix6 {

// Makes a brick visible: its body (health colour, size of a big brick), the rotator's arm,
// the item flash overlay, the shield while it is closed, the kind's mark, the hit-point
// label and an item's caption, each drawn by a renderer on a child object and brought up
// to date late in every frame from what the brick's play code set.
class BrickView : public engine::Behaviour {
public:
    static constexpr const char* kFont = "Fonts & Materials/NotoSans-Medium";
    static constexpr const char* kLabelMaterial = "Fonts & Materials/NotoSans-Medium Shadow2";
    // The gap a big brick leaves to its neighbours, like the one of a one-cell brick.
    static constexpr float kSlicedInset = 0.04f;

    BrickView(ObjectBrick& brick, BrickLook look);

    const BrickLook& Look() const { return look_; }
    engine::SpriteRenderer* Body() const { return body_.get(); }
    engine::WorldText* HitPointLabel() const { return hp_.get(); }
    engine::WorldText* Caption() const { return caption_.get(); }
    engine::SpriteRenderer* Shield() const { return shield_.get(); }

    void onCreate() override;
    void lateUpdate() override;

private:
    engine::SpriteRenderer& sprite(const char* name, const std::string& style, int order);
    engine::WorldText& label(const char* name, int order);

    engine::WeakRef<ObjectBrick> brick_;
    BrickLook look_;
    engine::WeakRef<engine::SpriteRenderer> body_, arm_, overlay_, shield_, mark_;
    engine::WeakRef<engine::WorldText> hp_, caption_;
};

}  // namespace Trelix6
