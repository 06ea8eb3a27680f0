/*
 * Stores a line's points, widths, colours and sorting values, and answers the geometric questions
 * a drawer asks of them. Values arrive through configure() from JSON or through the setters;
 * widthAt() and worldPosition() derive results from them on demand and cache nothing. Widths come
 * from the curve when it has keys, otherwise from the start and end widths.
 */
#include "engine/anim/LineRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/scene/JsonFields.h"

namespace engine {

void LineRenderer::configure(const nlohmann::json& p) {
    JsonFields::checkKeys(p, {"positions", "width", "startWidth", "endWidth", "widthCurve", "color",
                              "startColor", "endColor", "sortingOrder", "sortingLayer",
                              "useWorldSpace", "loop", "enabled"});
    if (p.contains("positions")) {
        const auto& pts = p["positions"];
        if (!pts.is_array()) JsonFields::fail("\"positions\"", "must be an array of points");
        // A given list replaces the earlier points; without the key they stay as they are.
        positions_.clear();
        for (const auto& pt : pts) positions_.push_back(JsonFields::toVector3(pt, "\"positions\" entry", {}));
    }
    // "width" is the shared fallback for both ends: {"width": 0.2, "endWidth": 0} gives 0.2 at the
    // start and 0 at the end. "color" works the same way below.
    float w = JsonFields::number(p, "width", startWidth_);
    startWidth_ = JsonFields::number(p, "startWidth", w);
    endWidth_ = JsonFields::number(p, "endWidth", w);
    if (p.contains("widthCurve")) {
        const auto& keys = p["widthCurve"];
        if (!keys.is_array()) JsonFields::fail("\"widthCurve\"", "must be [[t, width], ...]");
        widthCurve_.clear();
        for (const auto& k : keys) {
            // The array and size tests must come first, as indexing past the end of a const JSON
            // array is undefined.
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                JsonFields::fail("\"widthCurve\"", "must be [[t, width], ...]");
            widthCurve_.push_back({k[0].get<float>(), k[1].get<float>()});
        }
    }
    Color c = JsonFields::color(p, "color", startColor_);
    startColor_ = JsonFields::color(p, "startColor", c);
    endColor_ = JsonFields::color(p, "endColor", c);
    sortingOrder_ = JsonFields::integer(p, "sortingOrder", sortingOrder_);
    sortingLayer_ = JsonFields::string(p, "sortingLayer", sortingLayer_);
    useWorldSpace_ = JsonFields::boolean(p, "useWorldSpace", useWorldSpace_);
    loop_ = JsonFields::boolean(p, "loop", loop_);
    enabled_ = JsonFields::boolean(p, "enabled", enabled_);
}

void LineRenderer::setPositionCount(int count) {
    // A negative count becomes 0; cast directly, it would turn into a huge size.
    positions_.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::setPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = p;
}

Vector3 LineRenderer::position(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPositions(std::span<const Vector3> points) {
    // assign() reuses the vector's capacity; `points` must not view positions_ itself.
    positions_.assign(points.begin(), points.end());
}

float LineRenderer::widthAt(float t) const {
    if (widthCurve_.empty()) return startWidth_ + (endWidth_ - startWidth_) * std::clamp(t, 0.0f, 1.0f);
    if (t <= widthCurve_.front().time) return widthCurve_.front().width;
    // Finds the first key at or after t, so keys must be in rising time order. With keys (0, 0.1)
    // and (0.5, 0.3), t = 0.25 gives 0.2. Two keys at one time make a step: the first holds at
    // that time, the second just after it.
    for (std::size_t i = 1; i < widthCurve_.size(); ++i) {
        const WidthKey& b = widthCurve_[i];
        if (t > b.time) continue;
        const WidthKey& a = widthCurve_[i - 1];
        float span = b.time - a.time;
        return span > 0.0f ? a.width + (b.width - a.width) * (t - a.time) / span : b.width;
    }
    return widthCurve_.back().width;
}

Vector3 LineRenderer::worldPosition(int index) const {
    Vector3 p = position(index);
    return useWorldSpace_ ? p : transform().transformPoint(p);
}

}  // namespace engine
