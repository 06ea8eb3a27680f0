/*
 * Draws a character out of circles, posed afresh in every late update from the animation on track
 * 0. The shapes are made in the first lateUpdate, which fixes whether they are widgets or sprites.
 * Each later pass turns the animation's name into a pose and its progress into lift, squash, lean
 * and eye opening, and hands these to place for each part. Parts are kept in character units, so
 * unit and origin alone tie them to the canvas rectangle or to world size. The skeleton's event
 * callback only starts the blink timer, which lateUpdate runs down.
 */
#include "engine/anim/SkeletonShapeView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBlinkSeconds = 0.12f;

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

Color lighter(Color c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

}  // namespace

// Judges only the part after the last slash, by its prefix and with case respected: "hero/run_01"
// is Run, and "clear_idle_01" is Clear because "idle" does not start it.
SkeletonShapeView::Pose SkeletonShapeView::poseOf(const std::string& a) {
    if (a.empty()) return Pose::None;
    const std::string base = a.substr(a.rfind('/') == std::string::npos ? 0 : a.rfind('/') + 1);
    if (startsWith(base, "idle")) return Pose::Idle;
    if (startsWith(base, "run")) return Pose::Run;
    if (startsWith(base, "shoot")) return Pose::Shoot;
    if (startsWith(base, "clear")) return Pose::Clear;
    return Pose::Other;
}

// One character height in local units. On a canvas it is read from the rectangle at each call, so
// the parts follow a resize.
float SkeletonShapeView::unit() const {
    if (canvas_)
        if (auto* rt = gameObject().getComponent<RectTransform>()) return rt->rect().height;
    return size;
}

// The local point between the feet, where character units start. Off a canvas it lies half the
// size below the object, which centres the character on it: size 1 gives y -0.5.
Vector2 SkeletonShapeView::origin() const {
    if (canvas_)
        if (auto* rt = gameObject().getComponent<RectTransform>()) {
            const Rect r = rt->rect();
            return {r.x + r.width * 0.5f, r.y};
        }
    return {0.0f, -size * 0.5f};
}

// Reads canvas_, so that must be settled before the first part is made. Position, size and colour
// are left to place.
SkeletonShapeView::Part SkeletonShapeView::makePart(const char* name, const char* style, Vector2 at, Vector2 sz) {
    GameObject& go = gameObject().createChild(std::string("Shape") + name);
    if (canvas_) {
        RectTransform& rt = RectTransform::of(go);
        rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        Image& im = go.addComponent<Image>();
        im.setStyleId(style);
        im.setRaycastTarget(false);
    } else {
        SpriteRenderer& s = go.addComponent<SpriteRenderer>();
        s.setStyleId(style);
        s.setSortingOrder(sortingOrder);
    }
    return {&go, at, sz};
}

void SkeletonShapeView::onCreate() {
    skeleton_ = gameObject().getComponent<SkeletonAnimation>();
    if (!skeleton_) skeleton_ = &gameObject().addComponent<SkeletonAnimation>();
    // The callback captures this, so onDestroy has to remove it by the token kept here. Events of
    // other tracks do not blink.
    eventToken_ = skeleton_->onEvent.add([this](const SkeletonTrackEntry& e, const std::string& name) {
        if (e.track == 0 && name == "blink") blink_ = kBlinkSeconds;
    });
}

void SkeletonShapeView::build() {
    built_ = true;
    canvas_ = gameObject().getComponent<RectTransform>() != nullptr;
    // Parts are made from the shadow up to the pupils, and sprites all get the same sortingOrder,
    // so keep this sequence when adding one.
    shadow_ = makePart("Shadow", "circle", {0.0f, 0.02f}, {0.7f, 0.12f});
    footL_ = makePart("FootL", "circle", {-0.17f, 0.06f}, {0.22f, 0.12f});
    footR_ = makePart("FootR", "circle", {0.17f, 0.06f}, {0.22f, 0.12f});
    body_ = makePart("Body", "circle", {0.0f, 0.46f}, {0.84f, 0.8f});
    belly_ = makePart("Belly", "circle", {0.0f, 0.36f}, {0.5f, 0.42f});
    eyeL_ = makePart("EyeL", "circle", {-0.14f, 0.6f}, {0.2f, 0.24f});
    eyeR_ = makePart("EyeR", "circle", {0.14f, 0.6f}, {0.2f, 0.24f});
    // Both pupils sit 0.02 right of their eye's centre, so the character looks to the right, or to
    // the left once mirrored.
    pupilL_ = makePart("PupilL", "circle", {-0.12f, 0.59f}, {0.1f, 0.13f});
    pupilR_ = makePart("PupilR", "circle", {0.16f, 0.59f}, {0.1f, 0.13f});
    if (canvas_ && showAnimationName) {
        GameObject& go = gameObject().createChild("ShapeCaption");
        RectTransform& rt = RectTransform::of(go);
        rt.setAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        rt.setPivot({0.5f, 1.0f});
        // Unlike the parts, the caption takes its size and font size from unit() once, at build
        // time.
        rt.setSizeDelta({unit() * 2.0f, unit() * 0.22f});
        rt.setAnchoredPosition({0.0f, -4.0f});
        caption_ = &go.addComponent<Text>();
        caption_->setFontSize(unit() * 0.15f);
        caption_->setRaycastTarget(false);
        caption_->setFontId("Fonts & Materials/NotoSans-Medium");
    }
}

void SkeletonShapeView::onDestroy() {
    if (skeleton_) skeleton_->onEvent.remove(eventToken_);
}

void SkeletonShapeView::place(Part& p, Vector2 offset, Vector2 scale, Vector2 grow, float rotation, Color color) {
    if (!p.object) return;
    const float u = unit();
    const float mirror = skeleton_->scaleX < 0.0f ? -1.0f : 1.0f;
    // The rest position turned about the feet, then moved; mirrored as the skeleton is.
    const float a = -rotation * kPi / 180.0f;
    // Scaling comes before turning, and both work about the feet at (0, 0). A positive rotation
    // tips the top towards +x: the body's centre (0, 0.46) at -10 degrees moves to about (-0.08,
    // 0.45).
    Vector2 at{p.at.x * scale.x, p.at.y * scale.y};
    at = {at.x * std::cos(a) - at.y * std::sin(a), at.x * std::sin(a) + at.y * std::cos(a)};
    at = at + offset;
    const Vector2 o = origin();
    const Vector2 local{o.x + at.x * u * mirror * std::fabs(skeleton_->scaleX), o.y + at.y * u * skeleton_->scaleY};
    Transform& t = p.object->transform();
    t.setLocalPosition({local.x, local.y, 0.0f});
    // Mirroring reverses the sense of a turn, so the part's own angle changes sign along with its
    // x position.
    t.setLocalRotation(rotation * mirror);
    // Sizes take the absolute skeleton scale, since a flip is carried by the position and must not
    // make a size negative.
    const Vector2 sz{p.size.x * scale.x * grow.x * u * std::fabs(skeleton_->scaleX),
                     p.size.y * scale.y * grow.y * u * std::fabs(skeleton_->scaleY)};
    if (canvas_) {
        RectTransform& rt = RectTransform::of(*p.object);
        if (rt.size() != sz) rt.setSizeDelta(sz);
        p.object->getComponent<Image>()->setColor(color);
    } else if (auto* s = p.object->getComponent<SpriteRenderer>()) {
        s->setSize(sz);
        s->setColor(color);
    }
}

void SkeletonShapeView::lateUpdate() {
    if (!skeleton_) return;
    if (!built_) build();
    const SkeletonTrackEntry* e = skeleton_->current(0);
    const std::string name = e ? e->animation : std::string();
    pose_ = poseOf(name);
    // Share of the animation already played. No entry or a zero duration gives 0, which also
    // avoids dividing by zero.
    const float p = e && e->duration > 0.0f ? e->animationTime() / e->duration : 0.0f;
    // One full swing per run of the animation: 0 at the start, 1 at a quarter, -1 at three
    // quarters.
    const float wave = std::sin(2.0f * kPi * p);
    // Counts down in every pose and in unscaled time, so a blink lasts equally long whatever the
    // game's time scale.
    if (blink_ > 0.0f) blink_ -= Time::unscaledDeltaTime();

    const SkeletonData::Skin* skin = skeleton_->data()->findSkin(skeleton_->skin());
    const Color body = skin ? skin->body : Color::white();
    const Color accent = skin ? skin->accent : Color::black();
    const Color ink{0.12f, 0.14f, 0.15f, 1.0f};

    Vector2 lift{}, squash{1.0f, 1.0f};
    float lean = 0.0f, eyeOpen = 1.0f, stepL = 0.0f, stepR = 0.0f;
    switch (pose_) {
        case Pose::None: break;
        case Pose::Idle:
            squash = {1.0f + 0.02f * wave, 1.0f - 0.03f * wave};
            if (blink_ > 0.0f) eyeOpen = 0.12f;
            break;
        case Pose::Run:
            // The absolute value turns one swing into two hops per run, each 0.08 high, while the
            // feet shift in opposite directions.
            lift.y = std::fabs(wave) * 0.08f;
            lean = -10.0f;
            stepL = 0.06f * wave;
            stepR = -0.06f * wave;
            break;
        case Pose::Shoot: {
            // Half a sine rises from 0 to 1 and returns, so the pose starts and ends at rest.
            // Halfway the body is 1.14 wide and 0.82 high.
            const float k = std::sin(kPi * p);
            squash = {1.0f + 0.14f * k, 1.0f - 0.18f * k};
            eyeOpen = 1.2f;
            break;
        }
        case Pose::Clear:
            lift.y = std::sin(kPi * p) * 0.16f;
            eyeOpen = 0.4f;
            break;
        case Pose::Other: lean = 8.0f * wave; break;
    }
    const Vector2 same{1.0f, 1.0f}, eyes{1.0f, eyeOpen};
    // The shadow stays on the ground and narrows as the body rises: a lift of 0.16 leaves 1 - 0.24
    // = 0.76 of its width.
    place(shadow_, {}, {1.0f - lift.y * 1.5f, 1.0f}, same, 0.0f, {0.0f, 0.0f, 0.0f, 0.28f});
    // Feet take the lift but neither squash nor lean, so they stay level while the body deforms
    // above them.
    place(footL_, {stepL, lift.y}, same, same, 0.0f, accent);
    place(footR_, {stepR, lift.y}, same, same, 0.0f, accent);
    place(body_, lift, squash, same, lean, body);
    place(belly_, lift, squash, same, lean, lighter(body, 0.45f));
    // The eye opening goes in as grow, which changes the height without moving the centre; as
    // scale it would pull the eyes towards the feet.
    place(eyeL_, lift, squash, eyes, lean, Color::white());
    place(eyeR_, lift, squash, eyes, lean, Color::white());
    place(pupilL_, lift, squash, eyes, lean, ink);
    place(pupilR_, lift, squash, eyes, lean, ink);
    if (caption_) caption_->setText(name.empty() ? "-" : name);
}

}  // namespace engine
