#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/ObjectRef.h"

namespace engine {


// Drawing order of a canvas: overlay canvases above camera canvases, then sorting layer,
// then sorting order.
struct CanvasSortKey {
    int overlay = 1;
    int layer = 0;
    int order = 0;
    auto operator<=>(const CanvasSortKey&) const = default;
};

// The root of a tree of widgets. A root canvas's rectangle is the 720 x 1280 reference
// layout. Overlay canvases place their widgets at reference pixels in world space (world
// x, y = reference pixels); camera canvases follow a camera, so their widgets' world
// positions are where the camera shows them (at plane distance in front of it).
// A canvas below another one is nested: it draws with its parent's order unless it
// overrides the sorting, and its widgets take touches through its own raycaster.
// Disabling a canvas hides and mutes everything below it.
class Canvas : public Behaviour {
public:
    enum class RenderSpace { Overlay, Camera };

    RenderSpace renderSpace() const { return space_; }
    void setRenderSpace(RenderSpace s);
    Camera* worldCamera() const { return camera_.get(gameObject()); }
    void setWorldCamera(Camera* c);
    void setWorldCameraPath(std::string path) { camera_.setPath(std::move(path)); }
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float d) { planeDistance_ = d; }

    const std::string& sortingLayer() const { return layer_; }
    void setSortingLayer(std::string name);
    int sortingOrder() const { return order_; }
    void setSortingOrder(int o) { order_ = o; }
    bool overrideSorting() const { return override_; }
    void setOverrideSorting(bool on) { override_ = on; }

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The sort key this canvas draws with (a nested canvas without override: its parent's).
    CanvasSortKey sortKey() const;
    CanvasSortKey ownSortKey() const;

    // The nearest enabled canvas at or above `go`, or null.
    static Canvas* nearestEnabled(const GameObject& go);

    // Places a root canvas's rectangle and transform (done at creation and every frame).
    void syncRoot();

    void onCreate() override;
    void onEnable() override { syncRoot(); }
    void lateUpdate() override { syncRoot(); }

private:
    RenderSpace space_ = RenderSpace::Overlay;
    ObjectRef<Camera> camera_;
    float planeDistance_ = 10.0f;
    std::string layer_ = "UI";
    int order_ = 0;
    bool override_ = false;
};

}  // namespace engine
