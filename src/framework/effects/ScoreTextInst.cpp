/*
 * Hides the text on enabling, then fills it in and shows it again through a delayed call.
 */
#include "framework/effects/ScoreTextInst.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace Net::Orvane::Halcyx {

void ScoreTextInst::onEnable() {
    if (engine::Text* t = TheText.get()) t->setEnabled(false);
}

void ScoreTextInst::Init(int value, bool needPlus) {
    engine::Text* t = TheText.get();
    if (!t) return;
    t->setText((needPlus ? "+" : "") + std::to_string(value));
    // Captured weakly, since the text may be destroyed before the call runs.
    engine::WeakRef<engine::Text> text = t;
    engine::Engine::get().delayCall(
        0.0f, [text] { if (engine::Text* shown = text.get()) shown->setEnabled(true); }, life());
}

}  // namespace Net::Orvane::Halcyx
