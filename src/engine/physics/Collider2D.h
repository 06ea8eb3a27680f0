#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/CircleSweep.h"
#include "engine/physics/ColliderDesc2D.h"

namespace engine {

// One collider's shape, placement and world-space geometry. The world geometry (vertices,
// outward normals, bounds) is rebuilt whenever the shape or the placement changes, so a
// cast only reads it.
class Collider2D {
public:
    static constexpr int kMaxPolygonPoints = 8;

    void setDesc(const ColliderDesc2D& desc);
    // Shape set-up; the caller has checked the points (finite, right count, convex order).
    void setBox(Vector2 size, Vector2 offset);
    void setPolygon(std::span<const Vector2> points);
    void setEdgeChain(std::span<const Vector2> points);
    void setOffset(Vector2 offset);
    // False when the placement was already this one (nothing is rebuilt).
    bool setPlacement(Vector2 position, float rotation, Vector2 scale);

    ColliderShape2D shape() const { return shape_; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    std::uintptr_t owner() const { return owner_; }
    void setOwner(std::uintptr_t owner) { owner_ = owner; }

    Vector2 position() const { return position_; }
    float rotation() const { return rotation_; }
    Vector2 scale() const { return scale_; }
    Vector2 offset() const { return offset_; }
    Vector2 boxSize() const { return boxSize_; }
    const Bounds2D& bounds() const { return bounds_; }
    // Polygon or edge points as given (local, without the offset); empty for a box.
    std::span<const Vector2> localPoints() const;
    // World points: the box's corners counter-clockwise from its lower-left local corner,
    // the polygon's vertices, or the edge chain's points.
    std::span<const Vector2> worldPoints() const;

    // An unturned, unmirrored box: CircleSweep::sweepBox on its bounds is its sweep.
    bool isPlainBox() const { return plainBox_; }
    // Earliest contact of the sweep with this collider.
    bool sweep(const SweepInput& in, SweepContact& out) const;

private:
    void rebuildWorld();
    Vector2 toWorld(Vector2 local, float c, float s) const;
    void rebuildConvexNormals();

    ColliderShape2D shape_ = ColliderShape2D::Box;
    int layer_ = 0;
    bool enabled_ = true;
    std::uintptr_t owner_ = 0;
    Vector2 offset_;
    Vector2 position_;
    float rotation_ = 0.0f;
    Vector2 scale_ = Vector2::one();
    Vector2 boxSize_;

    // Box and polygon: up to eight vertices kept in place; edge chains use the vectors.
    int convexCount_ = 0;
    std::array<Vector2, kMaxPolygonPoints> localConvex_{};
    std::array<Vector2, kMaxPolygonPoints> worldConvex_{};
    std::array<Vector2, kMaxPolygonPoints> convexNormals_{};
    bool solid_ = false;
    // Boxes (and other solid quads) sweep through a form set up once per placement.
    bool isQuad_ = false;
    // An unturned, unmirrored box whose bounds are its corners sweeps from those.
    bool plainBox_ = false;
    CircleSweep::SolidQuad quad_{};
    std::vector<Vector2> localChain_;
    std::vector<Vector2> worldChain_;

    Bounds2D bounds_;
};

}  // namespace engine
