/*
 * Copies a preview brick's state onto its scene objects once a frame. onCreate finds the brick and
 * its two child objects, and lateUpdate reads the brick's first renderer and first text entry to
 * set visibility, colour and label. A missing child just goes undrawn.
 */
#include "screens/menu/showcase/PreviewBrickView.h"

#include "data/manager/DataManager.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "play/brick/ObjectPreviewBrick.h"

namespace Trelix6 {

void PreviewBrickView::onCreate() {
    brick_ = engine::WeakRef<ObjectPreviewBrick>(gameObject().getComponent<ObjectPreviewBrick>());
    if (engine::GameObject* body = gameObject().find("Body"))
        body_ = engine::WeakRef<engine::SpriteRenderer>(body->getComponent<engine::SpriteRenderer>());
    if (engine::GameObject* hp = gameObject().find("HP"))
        hp_ = engine::WeakRef<engine::WorldText>(hp->getComponent<engine::WorldText>());
}

void PreviewBrickView::lateUpdate() {
    ObjectPreviewBrick* brick = brick_.get();
    if (!brick) return;
    // A brick with no renderer entries counts as hidden.
    const bool bodyShown = !brick->TheRenderers.empty() && brick->TheRenderers[0].Enabled;
    if (engine::SpriteRenderer* body = body_.get()) {
        if (body->enabled() != bodyShown) body->setEnabled(bodyShown);
        if (bodyShown && DataManager::HasInstance()) {
            engine::Color colour = body->color();
            // The colour follows the current hit points measured against kFullHP, so 5 is judged
            // as 5 out of 10.
            DataManager::GetNormalizedColor(brick->HP(), kFullHP, colour);
            body->setColor(colour);
        }
    }
    if (engine::WorldText* hp = hp_.get(); hp && !brick->TheTexts.empty()) {
        const bool shown = brick->TheTexts[0].Enabled;
        if (hp->enabled() != shown) hp->setEnabled(shown);
        // The text is set only when it differs, so an unchanged label is not rewritten each frame.
        if (shown && hp->text() != brick->TheTexts[0].Text) hp->setText(brick->TheTexts[0].Text);
    }
}

}  // namespace Trelix6
