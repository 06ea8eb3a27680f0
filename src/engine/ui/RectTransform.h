#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

class GameObject;

// The rectangle of a user-interface object, in reference pixels, relative to its parent's
// rectangle. The anchors (fractions of the parent's rectangle) give the area the rectangle
// is placed against; the size is that area's size plus `sizeDelta`; the pivot (fraction of
// the own rectangle) is the point the object's transform sits on.
//
// The object's transform stays the truth for position: its local x, y is the pivot point
// in the parent's rectangle space (origin at the parent's pivot). `anchoredPosition` is
// the pivot's offset from the anchor reference point, derived from it. When a rectangle's
// size or pivot changes, its children keep their anchored positions (they are moved and,
// when stretched, resized with it).
class RectTransform : public Component {
public:
    // The rectangle of `go`; when missing, one is added. It sits on its anchors (anchored
    // position 0) unless the object's transform was already moved, which it keeps.
    static RectTransform& of(GameObject& go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vector2 v);
    void setAnchorMax(Vector2 v);
    void setAnchors(Vector2 min, Vector2 max);
    void setPivot(Vector2 v);
    void setSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void setAnchoredPosition(Vector2 p);

    // Edges relative to the anchors: lower-left and upper-right.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // The rectangle in the object's own space (origin at the pivot).
    Rect rect() const;
    Vector2 size() const;
    // Sets the size, keeping anchors and pivot (sizeDelta absorbs the difference).
    void setSize(Vector2 size);
    void setWidth(float w) { setSize({w, size().y}); }
    void setHeight(float h) { setSize({size().x, h}); }

    RectTransform* parentRect() const;

    // Corners lower-left, upper-left, upper-right, lower-right.
    std::array<Vector3, 4> worldCorners() const;
    Rect worldRect() const;
    // Bounding rectangle in reference pixels of the root canvas.
    Rect referenceRect() const;
    Vector2 referenceToLocal(Vector2 referencePx) const;
    Vector2 localToReference(Vector2 local) const;
    bool containsReferencePoint(Vector2 referencePx) const;

private:
    // Applies a change to this rectangle and keeps the anchored positions of this object and
    // every rectangle below it.
    void relayout(const std::function<void()>& change);
    Rect parentLocalRect() const;
    void writeAnchored(Vector2 p);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
