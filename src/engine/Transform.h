#pragma once

#include <cstdint>

#include "engine/base/Vector3.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees, counter-clockwise) and scale, relative to the parent.
class Transform {
    // Whether this transform and all its parents sit at the origin, unturned and unscaled
    // (every offset +0). Through such a chain a point only gains "+ 0" per parent, which is
    // one "+ 0" however long the chain, so world and local values are had without walking
    // it. Known only where asked, and then known for every parent too; so a transform not
    // known has no child known, and forgetting stops there.
    enum class PlainWorld : std::uint8_t { Unknown, Yes, No };
    // What lies above this transform, known under the same rule: nothing (a root), a plain
    // chain, or anything else. Its own moves leave it as it is; a change of parent does not.
    enum class Above : std::uint8_t { Unknown, Root, Plain, Other };

public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; moved(); }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) { localRotation_ = degrees; moved(); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; moved(); }

    // Every change of a placement (and every change of parent) takes a stamp from one
    // counter, so a reader that noted lastStamp() can tell later whether an object or any
    // of its parents has moved since.
    static std::uint64_t lastStamp() { return s_lastStamp; }
    // The newest stamp of this transform and its parents.
    std::uint64_t chainStamp() const;
    // Also what a change of parent calls: what lies above is found anew.
    void touch() {
        stamp_ = ++s_lastStamp;
        noteChange();
        forgetAll();
    }

    // A transform with a collider on its object or below is watched, and so is every parent
    // of it: its changes, and its object's changes of layer, activity and destruction, count
    // in watchedChanges(). A collider sync that sees the count where it left it knows that no
    // collider needs a look, however many other objects moved. Once watched, always watched.
    void watch();
    bool watched() const { return watched_; }
    static std::uint64_t watchedChanges() { return s_watchedChanges; }
    // What the object calls when something a collider sync reads has changed.
    void noteChange() const {
        if (watched_) ++s_watchedChanges;
    }

    // Whether position() and setPosition() are known to need no parent: the transform is a
    // root, or every parent is plain (only their "+ 0" to add).
    bool placedDirectly() const { return above_ == Above::Plain || above_ == Above::Root; }

    // World-space values, composed through the parents.
    Vector3 position() const {
        if (above_ == Above::Plain) return {localPosition_.x + 0.0f, localPosition_.y + 0.0f, localPosition_.z + 0.0f};
        if (above_ == Above::Root) return localPosition_;
        return positionThroughParents();
    }
    void setPosition(Vector3 world) {
        // Taking +0 offsets away leaves any value as it is, -0 included.
        if (above_ == Above::Plain || above_ == Above::Root) {
            localPosition_ = world;
            moved();
            return;
        }
        setPositionThroughParents(world);
    }
    // setPosition(world), then what position() reads now, had without reading it back.
    Vector3 setPositionAndRead(Vector3 world) {
        if (above_ == Above::Plain) {
            localPosition_ = world;
            moved();
            return {world.x + 0.0f, world.y + 0.0f, world.z + 0.0f};
        }
        if (above_ == Above::Root) {
            localPosition_ = world;
            moved();
            return world;
        }
        setPositionThroughParents(world);
        return position();
    }
    float rotation() const;
    void setRotation(float worldDegrees);
    Vector3 lossyScale() const;

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;

    GameObject& gameObject() const { return owner_; }

private:
    bool unitScale() const;
    bool plainSelf() const;
    bool plainWorld() const;
    Above above() const;
    Vector3 positionThroughParents() const;
    void setPositionThroughParents(Vector3 world);
    // After a change of this transform's own values: its children's knowledge goes.
    void moved() {
        stamp_ = ++s_lastStamp;
        noteChange();
        if (plainWorld_ != PlainWorld::Unknown) forgetPlainWorldBelow();
    }
    void forgetAll() {
        above_ = Above::Unknown;
        if (plainWorld_ != PlainWorld::Unknown) forgetPlainWorldBelow();
    }
    void forgetPlainWorldBelow();

    GameObject& owner_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    mutable PlainWorld plainWorld_ = PlainWorld::Unknown;
    mutable Above above_ = Above::Unknown;
    bool watched_ = false;
    std::uint64_t stamp_ = ++s_lastStamp;
    static inline std::uint64_t s_lastStamp = 0;
    static inline std::uint64_t s_watchedChanges = 0;
};

}  // namespace engine
