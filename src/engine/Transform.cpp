#include "engine/Transform.h"

#include <algorithm>
#include <bit>

#include "engine/GameObject.h"

namespace engine {
namespace {

bool positiveZero(float v) { return std::bit_cast<std::uint32_t>(v) == 0u; }

// A point carried through a plain chain: each parent adds its +0 offset, and after the first
// of them the rest change nothing (only -0 differs from itself plus 0).
Vector3 throughPlainChain(Vector3 v) { return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}; }

Vector3 rotateZ(Vector3 v, float degrees) {
    // Most objects are not turned; a turn by 0 would give v itself after a sine and a cosine.
    if (degrees == 0.0f) return v;
    Vector2 r = Vector2::rotate(v.xy(), degrees);
    return {r.x, r.y, v.z};
}

}  // namespace

bool Transform::unitScale() const { return localScale_.x == 1.0f && localScale_.y == 1.0f && localScale_.z == 1.0f; }

bool Transform::plainSelf() const {
    return positiveZero(localPosition_.x) && positiveZero(localPosition_.y) && positiveZero(localPosition_.z) &&
           localRotation_ == 0.0f && unitScale();
}

bool Transform::plainWorld() const {
    if (plainWorld_ == PlainWorld::Unknown) {
        const GameObject* p = owner_.parent();
        const bool plain = plainSelf() && (!p || p->transform().plainWorld());
        plainWorld_ = plain ? PlainWorld::Yes : PlainWorld::No;
    }
    return plainWorld_ == PlainWorld::Yes;
}

Transform::Above Transform::above() const {
    if (above_ == Above::Unknown) {
        const GameObject* p = owner_.parent();
        above_ = !p ? Above::Root : p->transform().plainWorld() ? Above::Plain : Above::Other;
    }
    return above_;
}

void Transform::forgetPlainWorldBelow() {
    plainWorld_ = PlainWorld::Unknown;
    // A child knows something only while this transform's chain is known.
    for (const auto& child : owner_.children()) {
        Transform& t = child->transform();
        if (t.above_ != Above::Unknown || t.plainWorld_ != PlainWorld::Unknown) t.forgetAll();
    }
}

Vector3 Transform::transformPoint(Vector3 local) const {
    if (plainWorld()) return throughPlainChain(local);
    // Scaling by 1 would change nothing; most objects are not scaled.
    const Vector3 scaled = unitScale() ? local : Vector3{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    Vector3 inParent = rotateZ(scaled, localRotation_) + localPosition_;
    GameObject* p = owner_.parent();
    return p ? p->transform().transformPoint(inParent) : inParent;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    // Taking away +0 offsets, turning by 0 and dividing by no scale leave the point as it is.
    if (plainWorld()) return world;
    GameObject* p = owner_.parent();
    Vector3 inParent = p ? p->transform().inverseTransformPoint(world) : world;
    Vector3 v = rotateZ(inParent - localPosition_, -localRotation_);
    if (unitScale()) return v;
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::positionThroughParents() const {
    if (above() != Above::Other) return position();
    return owner_.parent()->transform().transformPoint(localPosition_);
}

void Transform::setPositionThroughParents(Vector3 world) {
    if (above() != Above::Other) return setPosition(world);
    localPosition_ = owner_.parent()->transform().inverseTransformPoint(world);
    moved();
}

float Transform::rotation() const {
    GameObject* p = owner_.parent();
    return p ? p->transform().rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float worldDegrees) {
    GameObject* p = owner_.parent();
    localRotation_ = p ? worldDegrees - p->transform().rotation() : worldDegrees;
    moved();
}

void Transform::watch() {
    // A watched transform has every parent watched already.
    for (Transform* t = this; t && !t->watched_;) {
        t->watched_ = true;
        GameObject* p = t->owner_.parent();
        t = p ? &p->transform() : nullptr;
    }
}

std::uint64_t Transform::chainStamp() const {
    std::uint64_t newest = stamp_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) newest = std::max(newest, p->transform().stamp_);
    return newest;
}

Vector3 Transform::lossyScale() const {
    GameObject* p = owner_.parent();
    if (!p) return localScale_;
    Vector3 ps = p->transform().lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

}  // namespace engine
