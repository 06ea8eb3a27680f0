#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "engine/backend/sdl/ShapeMesh.h"
#include "engine/render/SpriteStyle.h"

namespace engine {

// A drawn quad in reference pixels, from its corners (lower-left, upper-left, upper-right,
// lower-right). Local points run from (0, 0) at the lower left to (width, height).
struct QuadFrame {
    Vector2 origin;
    Vector2 uAxis;  // lower-left to lower-right
    Vector2 vAxis;  // lower-left to upper-left

    static QuadFrame of(const std::array<Vector2, 4>& corners) {
        return {corners[0], corners[3] - corners[0], corners[1] - corners[0]};
    }
    float width() const { return uAxis.magnitude(); }
    float height() const { return vAxis.magnitude(); }
    // A local point (in the quad's own pixels) in reference pixels.
    Vector2 at(Vector2 local) const;
};

// How much of a picture is shown: all of it, a bar filled from one side, or a pie
// sweeping from the top.
struct ShapeFill {
    enum class Method { None, Horizontal, Vertical, Radial };
    Method method = Method::None;
    int origin = 0;         // bars: 0 from the left / bottom, 1 from the right / top
    bool clockwise = true;  // pies
    float amount = 1.0f;
};

// Turns sprite styles, lines and dots into triangles. Shapes are convex outlines filled
// as fans; a 9-slice frame is its outline in full colour with the inner panel, inset by
// the border, a shade darker. Curves get as many segments as their size on screen needs
// (`windowScale` is window pixels per reference pixel). Keeps its scratch outline between
// calls, so a frame of shapes allocates nothing once warm.
class ShapeTessellator {
public:
    explicit ShapeTessellator(float windowScale = 1.0f) : scale_(windowScale) {}
    void setWindowScale(float s) { scale_ = s > 0.0f ? s : 1.0f; }

    // `pixelsPerUnit` turns the style's radius and border into reference pixels.
    void shape(const SpriteStyle& style, const QuadFrame& quad, float pixelsPerUnit,
               Color color, const ShapeFill& fill, ShapeMesh& out);

    // The layers of a layered style inside `quad`, bottom first, each tinted by `color`.
    void layers(const SpriteStyle& style, const QuadFrame& quad, float pixelsPerUnit, Color color, ShapeMesh& out);

    // A filled circle (particles, dots).
    static void disc(Vector2 centre, float radius, Color color, int segments, ShapeMesh& out);

    // An outline of the quad `thickness` reference pixels wide (placeholders).
    static void frameBorder(const QuadFrame& quad, float thickness, Color color, ShapeMesh& out);

    // A strip through `points` (reference pixels) whose width and colour follow the
    // position along the line (0 at the first point, 1 at the last).
    static void line(std::span<const Vector2> points, const std::function<float(float)>& widthAt,
                     const std::function<Color(float)>& colorAt, bool loop, ShapeMesh& out);

    // The convex outline of a shape in the quad's local pixels, counter-clockwise;
    // `windowScale` sets how finely curves are cut.
    static void outline(SpriteStyle::Shape shape, float w, float h, float radius, float windowScale,
                        std::vector<Vector2>& out);

    // Clips a convex polygon to the half plane where dot(p, normal) <= limit.
    static void clipHalfPlane(std::vector<Vector2>& poly, Vector2 normal, float limit);

private:
    void layer(const SpriteLayer& l, const QuadFrame& quad, float pixelsPerUnit, Color color, ShapeMesh& out);
    void ring(const SpriteLayer& l, const QuadFrame& q, Color c, ShapeMesh& out) const;
    static void polygon(const SpriteLayer& l, const QuadFrame& q, Color c, ShapeMesh& out);

    float scale_;
    std::vector<Vector2> poly_;
    std::vector<Vector2> clipped_;
};

}  // namespace engine
