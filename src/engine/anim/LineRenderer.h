#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace engine {

// A line through a list of points, drawn by the window backend. Effects rebuild the point
// list every frame, so it is kept in one reused vector.
class LineRenderer : public Component {
public:
    struct WidthKey {
        float time = 0.0f;  // 0..1 along the line
        float width = 0.0f;
    };

    // Reads the JSON properties (see src/engine/scene/README.md); throws std::runtime_error.
    void configure(const nlohmann::json& props);

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with zero points or drops points from the end.
    void setPositionCount(int count);
    void setPosition(int index, Vector3 p);
    Vector3 position(int index) const;
    void setPositions(std::span<const Vector3> points);
    void addPosition(Vector3 p) { positions_.push_back(p); }
    const std::vector<Vector3>& positions() const { return positions_; }

    // Width along the line: the curve when it has keys, else startWidth to endWidth.
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
    const std::vector<WidthKey>& widthCurve() const { return widthCurve_; }
    void setWidthCurve(std::vector<WidthKey> keys) { widthCurve_ = std::move(keys); }
    float widthAt(float t) const;

    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setColor(Color start, Color end) { startColor_ = start; endColor_ = end; }

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    const std::string& sortingLayer() const { return sortingLayer_; }
    void setSortingLayer(std::string layer) { sortingLayer_ = std::move(layer); }

    // Points are world positions, or local to this object when false.
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    Vector3 worldPosition(int index) const;

    bool enabled() const final { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

private:
    std::vector<Vector3> positions_;
    std::vector<WidthKey> widthCurve_;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    int sortingOrder_ = 0;
    std::string sortingLayer_ = "Default";
    bool useWorldSpace_ = true;
    bool loop_ = false;
    bool enabled_ = true;
};

}  // namespace engine
