/*
 * Draws one brick through child objects, one for each part its look and state call for. onCreate
 * builds the parts and writes the starting tint and caption into the brick itself, because
 * lateUpdate copies the brick's state onto the renderers every frame. Parts that were not built
 * stay as empty weak references, which lateUpdate skips.
 */
#include "screens/play/board/BrickView.h"

#include "engine/GameObject.h"
#include "play/core/Constant.h"
#include "screens/play/board/BoardSorting.h"
#include "screens/play/board/BoardViewSync.h"

namespace Trelix6 {

BrickView::BrickView(ObjectBrick& brick, BrickLook look) : brick_(&brick), look_(std::move(look)) {}

engine::SpriteRenderer& BrickView::sprite(const char* name, const std::string& style, int order) {
    auto& r = gameObject().createChild(name).addComponent<engine::SpriteRenderer>();
    r.setStyleId(style);
    r.setSortingOrder(order);
    return r;
}

engine::WorldText& BrickView::label(const char* name, int order) {
    auto& t = gameObject().createChild(name).addComponent<engine::WorldText>();
    t.setFontId(kFont);
    t.setMaterialId(kLabelMaterial);
    t.setFontSize(look_.LabelSize);
    t.setSortingOrder(order);
    return t;
}

void BrickView::onCreate() {
    ObjectBrick* brick = brick_.get();
    if (!brick) return;
    // The tint goes into the brick's state, not onto the renderer, where the next sync would
    // overwrite it. Play can then replace it with another colour.
    if (!brick->TheRenderers.empty()) brick->TheRenderers[0].TheColor = look_.BodyTint;
    body_ = &sprite("Body", look_.BodyStyle, BoardSorting::kBrick);
    if (look_.HasSpinArm) arm_ = &sprite("Arm", "rect", BoardSorting::kBrickDecor);
    if (look_.HasMark) {
        mark_ = &sprite("Mark", look_.MarkStyle, BoardSorting::kBrickDecor);
        mark_.get()->setSize(look_.MarkSize);
        mark_.get()->setColor(look_.MarkTint);
        mark_.get()->transform().setLocalPosition(look_.MarkPosition);
    }
    if (brick->HasAnimator) {
        // A closed shield shows as a bright rim around the body.
        shield_ = &sprite("Shield", look_.BodyStyle, BoardSorting::kShield);
        shield_.get()->setColor({1.0f, 1.0f, 1.0f, 0.95f});
    }
    if (brick->OverlayEffRenderer.Present) {
        overlay_ = &sprite("Overlay", look_.BodyStyle, BoardSorting::kBrickOverlay);
        // The overlay starts hidden and appears once the brick's own state enables it.
        brick->OverlayEffRenderer.Enabled = false;
    }
    if (brick->HPText.Present) hp_ = &label("HP", BoardSorting::kBrickLabel);
    if (!brick->TheTexts.empty()) {
        brick->TheTexts[0].Text = look_.Caption;
        caption_ = &label("Caption", BoardSorting::kBrickLabel);
    }
    // One sync right away gives the new renderers the brick's current state without waiting for
    // the next late update.
    lateUpdate();
}

void BrickView::lateUpdate() {
    ObjectBrick* brick = brick_.get();
    if (!brick) return;
    const bool shown = !brick->TheRenderers.empty() && brick->TheRenderers[0].Enabled;
    if (engine::SpriteRenderer* r = body_.get(); r && !brick->TheRenderers.empty())
        BoardViewSync::Apply(brick->TheRenderers[0], *r, look_.BodySize, kSlicedInset);
    // The arm follows the brick's second renderer and spans nine tenths of the body's width: 0.396
    // for an item body of 0.44.
    if (engine::SpriteRenderer* r = arm_.get(); r && brick->TheRenderers.size() > 1)
        BoardViewSync::Apply(brick->TheRenderers[1], *r, {look_.BodySize.x * 0.9f, 0.07f});
    if (engine::SpriteRenderer* r = overlay_.get()) BoardViewSync::Apply(brick->OverlayEffRenderer, *r, look_.BodySize, kSlicedInset);
    // The mark has no state of its own in the brick, so it is shown and hidden with the body.
    if (engine::SpriteRenderer* r = mark_.get()) r->setEnabled(shown);
    if (engine::SpriteRenderer* r = shield_.get()) {
        r->setEnabled(shown && brick->IsShieldClosed());
        // Adding 0.07 to each axis leaves a rim of 0.035 on every side, so a 0.6 body gets a 0.67
        // shield. This has to follow the body's sync above, since size and position are read from
        // the body's renderer.
        r->setSize(body_.get() ? body_.get()->size() + engine::Vector2{0.07f, 0.07f} : look_.BodySize);
        r->transform().setLocalPosition(body_.get() ? body_.get()->transform().localPosition() : engine::Vector3{});
    }
    if (engine::WorldText* t = hp_.get()) BoardViewSync::Apply(brick->HPText, *t);
    if (engine::WorldText* t = caption_.get(); t && !brick->TheTexts.empty()) BoardViewSync::Apply(brick->TheTexts[0], *t);
}

}  // namespace Trelix6
