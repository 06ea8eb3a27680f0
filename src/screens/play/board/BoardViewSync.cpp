/*
 * Brings a renderer in line with the sprite or label state that play keeps. Visibility is settled
 * first, and a hidden item gets no further updates; the next call that finds it shown refreshes
 * the rest.
 */
#include "screens/play/board/BoardViewSync.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace Trelix6 {

namespace {

void place(engine::Transform& t, engine::Vector3 position, float rotation, engine::Vector3 scale) {
    // Each part of the transform is written only when it differs, so an object at rest causes no
    // transform writes.
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localRotation() != rotation) t.setLocalRotation(rotation);
    if (t.localScale() != scale) t.setLocalScale(scale);
}

}  // namespace

void BoardViewSync::Apply(const SpriteView& view, engine::SpriteRenderer& renderer, engine::Vector2 baseSize,
                          float slicedInset) {
    const bool shown = view.Present && view.Enabled;
    if (renderer.enabled() != shown) renderer.setEnabled(shown);
    if (!shown) return;
    renderer.setColor(view.TheColor);
    // The inset comes off each axis once: a sliced view of 1.28 by 0.64 with an inset of 0.04 is
    // drawn 1.24 by 0.60.
    renderer.setSize(view.DrawSliced ? view.Size - engine::Vector2{slicedInset, slicedInset} : baseSize);
    place(renderer.transform(), view.LocalPosition, view.LocalRotation, view.LocalScale);
}

void BoardViewSync::Apply(const BrickLabel& label, engine::WorldText& text) {
    const bool shown = label.Present && label.Enabled;
    if (text.enabled() != shown) text.setEnabled(shown);
    if (!shown) return;
    if (text.text() != label.Text) text.setText(label.Text);
    text.setColor(label.TheColor);
    // Labels are kept upright: the rotation passed is fixed at 0.
    place(text.transform(), label.LocalPosition, 0.0f, label.LocalScale);
}

}  // namespace Trelix6
