/*
 * Turns a collider's local shape and placement into world vertices, outward normals and bounds,
 * and answers circle sweeps from that stored geometry. The shape setters and any real placement
 * change end in rebuildWorld, which transforms the points, refits the bounds and, for boxes and
 * polygons, derives the normals and the flags that choose a sweep routine. sweep only reads those
 * results. setDesc copies the placement without rebuilding, so a shape setter has to follow it
 * before the world geometry is used.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// Exact cosine and sine for whole quarter turns, so an unturned or right-angled box keeps
// exactly axis-aligned faces.
void cosSin(float degrees, float& c, float& s) {
    float quarter = degrees / 90.0f;
    if (std::isfinite(quarter) && quarter == std::floor(quarter)) {
        // fmod runs before the cast so that a huge angle still fits in a long. -90 degrees gives
        // quarter -1, then turns -1 + 4 = 3, hence c = 0 and s = -1.
        long turns = static_cast<long>(std::fmod(quarter, 4.0f));
        if (turns < 0) turns += 4;
        static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
        static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
        c = kCos[turns];
        s = kSin[turns];
        return;
    }
    float r = degrees * 0.017453292f;
    c = std::cos(r);
    s = std::sin(r);
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(Vector2 a, Vector2 b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }

}  // namespace

void Collider2D::setDesc(const ColliderDesc2D& desc) {
    layer_ = desc.layer;
    enabled_ = desc.enabled;
    owner_ = desc.owner;
    offset_ = desc.offset;
    position_ = desc.position;
    rotation_ = desc.rotation;
    scale_ = desc.scale;
}

void Collider2D::setBox(Vector2 size, Vector2 offset) {
    shape_ = ColliderShape2D::Box;
    boxSize_ = size;
    offset_ = offset;
    localChain_.clear();
    worldChain_.clear();
    float hx = size.x * 0.5f;
    float hy = size.y * 0.5f;
    convexCount_ = 4;
    // Counter-clockwise from the lower left: size (2, 4) gives (-1, -2), (1, -2), (1, 2), (-1, 2).
    localConvex_[0] = {-hx, -hy};
    localConvex_[1] = {hx, -hy};
    localConvex_[2] = {hx, hy};
    localConvex_[3] = {-hx, hy};
    rebuildWorld();
}

void Collider2D::setPolygon(std::span<const Vector2> points) {
    shape_ = ColliderShape2D::Polygon;
    boxSize_ = {};
    localChain_.assign(points.begin(), points.end());  // kept for localPoints()
    worldChain_.clear();
    convexCount_ = static_cast<int>(points.size());
    // The copy has no bounds check of its own; more than kMaxPolygonPoints points would write past
    // the array.
    std::copy(points.begin(), points.end(), localConvex_.begin());
    rebuildWorld();
}

void Collider2D::setEdgeChain(std::span<const Vector2> points) {
    shape_ = ColliderShape2D::EdgeChain;
    boxSize_ = {};
    convexCount_ = 0;
    // Chains skip rebuildConvexNormals, so flags left by an earlier shape must be cleared here:
    // sweep tests them before it looks at shape_.
    isQuad_ = false;
    plainBox_ = false;
    localChain_.assign(points.begin(), points.end());
    // Sized now because rebuildWorld writes the world points by index.
    worldChain_.assign(points.size(), Vector2{});
    rebuildWorld();
}

void Collider2D::setOffset(Vector2 offset) {
    offset_ = offset;
    rebuildWorld();
}

bool Collider2D::setPlacement(Vector2 position, float rotation, Vector2 scale) {
    // Most colliders stand still between the per-frame syncs; their world shape stays as
    // built. The comparison is bit for bit, so a rebuild from equal values is all it skips.
    if (sameBits(position, position_) && sameBits(rotation, rotation_) && sameBits(scale, scale_)) return false;
    position_ = position;
    rotation_ = rotation;
    scale_ = scale;
    rebuildWorld();
    return true;
}

std::span<const Vector2> Collider2D::localPoints() const {
    if (shape_ == ColliderShape2D::Box) return {};
    return localChain_;
}

std::span<const Vector2> Collider2D::worldPoints() const {
    if (shape_ == ColliderShape2D::EdgeChain) return worldChain_;
    return {worldConvex_.data(), static_cast<std::size_t>(convexCount_)};
}

Vector2 Collider2D::toWorld(Vector2 local, float c, float s) const {
    // The offset is scaled and turned along with the point. Local (1, 0), offset (1, 0), scale (2,
    // 1), 90 degrees and position (5, 5) give v = (4, 0) and the world point (5, 9).
    Vector2 v{(local.x + offset_.x) * scale_.x, (local.y + offset_.y) * scale_.y};
    return {position_.x + (v.x * c - v.y * s), position_.y + (v.x * s + v.y * c)};
}

void Collider2D::rebuildWorld() {
    float c = 1.0f;
    float s = 0.0f;
    cosSin(rotation_, c, s);
    const bool chain = shape_ == ColliderShape2D::EdgeChain;
    if (chain) {
        for (std::size_t i = 0; i < localChain_.size(); ++i) worldChain_[i] = toWorld(localChain_[i], c, s);
    } else {
        for (int i = 0; i < convexCount_; ++i) worldConvex_[i] = toWorld(localConvex_[i], c, s);
    }
    std::span<const Vector2> world = worldPoints();
    // Starts from a real vertex, so the world origin is not drawn into the bounds; without points
    // they shrink to the position.
    bounds_ = world.empty() ? Bounds2D{position_, position_} : Bounds2D{world[0], world[0]};
    for (Vector2 p : world) bounds_.encapsulate(p);
    // Comes after the bounds, which the flatness and plain-box tests read.
    if (!chain) rebuildConvexNormals();
}

void Collider2D::rebuildConvexNormals() {
    const int n = convexCount_;
    float area2 = 0.0f;
    // Sums to twice the signed area, positive for counter-clockwise winding.
    for (int i = 0; i < n; ++i) area2 += Vector2::cross(worldConvex_[i], worldConvex_[(i + 1) % n]);
    // A mirroring scale turns the winding over; the outward side follows the winding.
    const float side = area2 < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < n; ++i) {
        Vector2 e = worldConvex_[(i + 1) % n] - worldConvex_[i];
        float len = e.magnitude();
        // A bottom edge e = (2, 0) wound counter-clockwise gets (0, -1), pointing down and out.
        // Repeated points make a zero-length edge, which gets a zero normal instead of a division
        // by zero.
        convexNormals_[i] = len > 0.0f ? Vector2{side * e.y / len, -side * e.x / len} : Vector2::zero();
    }
    // A polygon squashed flat has no inside; it is then only its edges.
    float extent = std::max(bounds_.size().x, bounds_.size().y);
    // The second limit grows with the shape: at an extent of 100, area2 must exceed 0.01.
    solid_ = n >= 3 && std::fabs(area2) > 1e-10f && std::fabs(area2) > 1e-6f * extent * extent;
    isQuad_ = CircleSweep::makeQuad({worldConvex_.data(), static_cast<std::size_t>(n)},
                                    {convexNormals_.data(), static_cast<std::size_t>(n)}, solid_, quad_);
    plainBox_ = isQuad_ && quad_.axisAligned && sameBits(bounds_.min, Vector2{quad_.x0, quad_.y0}) &&
                sameBits(bounds_.max, Vector2{quad_.x1, quad_.y1});
}

bool Collider2D::sweep(const SweepInput& in, SweepContact& out) const {
    if (plainBox_) return CircleSweep::sweepBox(bounds_, in, out);
    if (isQuad_) return CircleSweep::sweepQuad(quad_, in, out);
    if (shape_ != ColliderShape2D::EdgeChain) {
        return CircleSweep::sweepConvex({worldConvex_.data(), static_cast<std::size_t>(convexCount_)},
                                        {convexNormals_.data(), static_cast<std::size_t>(convexCount_)},
                                        solid_, in, out);
    }
    bool found = false;
    SweepContact contact;
    // Written as i + 1 < size so that an empty chain does not wrap the unsigned count. The chain
    // stays open: n points make n - 1 segments.
    for (std::size_t i = 0; i + 1 < worldChain_.size(); ++i) {
        const Vector2 a = worldChain_[i], b = worldChain_[i + 1];
        const Bounds2D segmentBounds{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
        if (!CircleSweep::mayReach(segmentBounds, in)) continue;
        if (!CircleSweep::sweepSegment(a, b, in, contact)) continue;
        // found is tested first because out holds no contact of this sweep until then. The strict
        // comparison lets the earlier segment win a tie.
        if (!found || contact.distance < out.distance) {
            out = contact;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
