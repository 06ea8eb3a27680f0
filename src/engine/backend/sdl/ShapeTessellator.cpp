/*
 * Turns styles, lines and dots into coloured triangles appended to a shared ShapeMesh. shape()
 * builds an outline in the quad's local pixels, cuts it to the fill, fans it and maps its points
 * through QuadFrame::at. A layered style goes through layers() to layer(), which gives a layer its
 * own quad, then calls shape() again or draws a ring or polygon. Indices are absolute in the mesh,
 * so methods note where their vertices begin. The outline buffer poly_ is shared, but shape()
 * leaves the Layers case before using it, so nested calls do not clash.
 */
#include "engine/backend/sdl/ShapeTessellator.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Alpha multiplies like the other channels: a tint at 0.5 over a layer at 0.5 draws at 0.25.
Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Segments for a quarter circle of `radius` window pixels: chords stay within a fraction
// of a pixel of the arc.
int arcSegments(float radius) { return std::clamp(static_cast<int>(radius / 3.0f), 2, 12); }

// Fans a convex local polygon into `out`.
void fan(const std::vector<Vector2>& poly, const QuadFrame& q, Color c, ShapeMesh& out) {
    if (poly.size() < 3) return;
    // The mesh may already hold other shapes, so the indices count from its present size.
    int first = static_cast<int>(out.vertices.size());
    for (Vector2 p : poly) out.add(q.at(p), c);
    // A convex polygon of n points gives n - 2 triangles, all sharing its first point; only
    // convexity keeps them inside the outline.
    for (int i = 1; i + 1 < static_cast<int>(poly.size()); ++i) out.triangle(first, first + i, first + i + 1);
}

// Where a ray from an inner point leaves a convex polygon.
Vector2 rayExit(const std::vector<Vector2>& poly, Vector2 from, Vector2 dir) {
    float best = 0.0f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vector2 e = b - a;
        // Solves from + dir * t = a + e * s for each edge: t is the distance along the ray, s the
        // place on the edge. A ray parallel to the edge has no single answer and is skipped.
        float den = Vector2::cross(dir, e);
        if (std::fabs(den) < 1e-9f) continue;
        float t = Vector2::cross(a - from, e) / den;
        float s = Vector2::cross(a - from, dir) / den;
        // The slack on s keeps a ray through a corner from slipping between two edges by rounding.
        // The largest t is the way out; with no hit, the result is `from` itself.
        if (t >= 0.0f && s >= -1e-4f && s <= 1.0001f) best = std::max(best, t);
    }
    return from + dir * best;
}

// A pie of the polygon from the top, `amount` of a turn.
void pie(const std::vector<Vector2>& poly, float w, float h, bool clockwise, float amount,
         const QuadFrame& q, Color c, ShapeMesh& out) {
    if (poly.size() < 3 || amount <= 0.0f) return;
    Vector2 centre{w * 0.5f, h * 0.5f};
    // One step per 5 degrees: amount 0.25 gives 18 steps over 90 degrees. Small slices still get
    // two.
    int steps = std::max(2, static_cast<int>(std::ceil(72.0f * amount)));
    int hub = out.add(q.at(centre), c);
    int prev = -1;
    for (int i = 0; i <= steps; ++i) {
        float a = 2.0f * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
        // Sine for x and cosine for y make angle 0 point straight up; flipping x mirrors the
        // sweep.
        Vector2 dir{std::sin(a) * (clockwise ? 1.0f : -1.0f), std::cos(a)};
        int v = out.add(q.at(rayExit(poly, centre, dir)), c);
        // The first ray has no predecessor, so triangles start with the second: `steps` triangles
        // from steps + 1 rim points.
        if (prev >= 0) out.triangle(hub, prev, v);
        prev = v;
    }
}

// Cuts the outline to the filled part and emits it. Bars clip `poly` in place and then fan it; a
// partial pie emits its own triangles and returns. w and h are those of the whole picture, not of
// `poly`, so two outlines of one picture are cut along the same line.
void filled(std::vector<Vector2>& poly, float w, float h, const ShapeFill& fill,
            const QuadFrame& q, Color c, ShapeMesh& out) {
    float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    switch (fill.method) {
        case ShapeFill::Method::None:
            break;
        case ShapeFill::Method::Horizontal:
            // Keeps x <= w * amount when filling from the left. From the right, the negated normal
            // and limit keep x >= w * (1 - amount): w = 100 at 0.3 leaves x from 70 to 100.
            if (fill.origin == 0) ShapeTessellator::clipHalfPlane(poly, {1.0f, 0.0f}, w * amount);
            else ShapeTessellator::clipHalfPlane(poly, {-1.0f, 0.0f}, -w * (1.0f - amount));
            break;
        case ShapeFill::Method::Vertical:
            if (fill.origin == 0) ShapeTessellator::clipHalfPlane(poly, {0.0f, 1.0f}, h * amount);
            else ShapeTessellator::clipHalfPlane(poly, {0.0f, -1.0f}, -h * (1.0f - amount));
            break;
        case ShapeFill::Method::Radial:
            // A full turn needs no pie; the plain fan below covers it with fewer triangles.
            if (amount < 1.0f) {
                pie(poly, w, h, fill.clockwise, amount, q, c, out);
                return;
            }
            break;
    }
    // An empty bar would still leave the edge points lying on the clip line. Method None ignores
    // the amount and draws the whole outline.
    if (amount <= 0.0f && fill.method != ShapeFill::Method::None) return;
    fan(poly, q, c, out);
}

}  // namespace

// Scales the local point to fractions of the two axes, so a turned or slanted quad works the same
// way. A side of zero length gives fraction 0 instead of a division by zero.
Vector2 QuadFrame::at(Vector2 local) const {
    float w = width(), h = height();
    float u = w > 0.0f ? local.x / w : 0.0f;
    float v = h > 0.0f ? local.y / h : 0.0f;
    return origin + uAxis * u + vAxis * v;
}

void ShapeTessellator::outline(SpriteStyle::Shape shape, float w, float h, float radius, float windowScale,
                               std::vector<Vector2>& out) {
    out.clear();
    if (shape == SpriteStyle::Shape::Circle) {
        float perimeter = kPi * (w + h) * windowScale;
        // A circle 20 by 20 at scale 1 gives 125.7 / 6, so 20 points; the clamp keeps tiny ones at
        // 8 and huge ones at 72.
        int n = std::clamp(static_cast<int>(perimeter / 6.0f), 8, 72);
        for (int i = 0; i < n; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            out.push_back({w * 0.5f * (1.0f + std::cos(a)), h * 0.5f * (1.0f + std::sin(a))});
        }
        return;
    }
    // Capping at half of each side keeps the corner centres from crossing over.
    float r = std::min({radius, w * 0.5f, h * 0.5f});
    if (r <= 0.0f) {
        out = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
        return;
    }
    // The segment count follows the radius in window pixels: 12 pixels give 4 segments a corner,
    // 20 points in all.
    int n = arcSegments(r * windowScale);
    // The corners run lower right, upper right, upper left, lower left, each arc starting where
    // the one before stopped turning. Centres and start angles must stay in this order for the
    // outline to be convex and counter-clockwise.
    const Vector2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= n; ++i) {
            float a = starts[c] + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(centres[c] + Vector2{std::cos(a), std::sin(a)} * r);
        }
}

// Walks the edges once, keeping the points on the inner side and adding one where an edge crosses
// the line. The order of points is preserved, so a convex input stays convex and a further clip or
// a fan can follow. A polygon wholly outside comes back empty, which fan() skips.
void ShapeTessellator::clipHalfPlane(std::vector<Vector2>& poly, Vector2 normal, float limit) {
    std::vector<Vector2> kept;
    kept.reserve(poly.size() + 2);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float da = Vector2::dot(a, normal) - limit;
        float db = Vector2::dot(b, normal) - limit;
        if (da <= 0.0f) kept.push_back(a);
        // Signed distances give the crossing: da = -2 and db = 6 put it at -2 / -8 = 0.25 of the
        // edge. The strict tests leave out a point exactly on the line, which the line above has
        // already kept.
        if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) kept.push_back(a + (b - a) * (da / (da - db)));
    }
    poly = std::move(kept);
}

void ShapeTessellator::shape(const SpriteStyle& style, const QuadFrame& quad, float pixelsPerUnit,
                             Color color, const ShapeFill& fill, ShapeMesh& out) {
    float w = quad.width(), h = quad.height();
    if (w <= 0.0f || h <= 0.0f) return;
    if (style.shape == SpriteStyle::Shape::Layers) {
        // The style's own colour is folded into the tint here, since layer() multiplies only by
        // the colour it is given.
        layers(style, quad, pixelsPerUnit, multiply(color, style.color), out);
        return;
    }
    Color c = multiply(color, style.color);
    if (c.a <= 0.0f) return;
    std::vector<Vector2>& poly = poly_;
    bool nine = style.shape == SpriteStyle::Shape::NineSlice;
    // A nine-slice frame is outlined as a rounded rectangle. The radius arrives in reference
    // pixels; scale_ affects only the number of segments.
    outline(nine ? SpriteStyle::Shape::RoundedRect : style.shape, w, h, style.radius * pixelsPerUnit, scale_, poly);
    filled(poly, w, h, fill, quad, c, out);
    if (!nine) return;

    // The inner panel of a frame; its border keeps its size however the frame stretches.
    float l = style.border[0] * pixelsPerUnit, b = style.border[1] * pixelsPerUnit;
    float r = style.border[2] * pixelsPerUnit, t = style.border[3] * pixelsPerUnit;
    float iw = w - l - r, ih = h - b - t;
    // Borders that meet or overlap leave no room for a panel, so the frame stays one colour.
    if (iw <= 0.0f || ih <= 0.0f) return;
    // The inner corner shrinks by the widest border: radius 10 with borders up to 6 gives 4, and
    // thicker borders give square corners.
    float innerRadius = std::max(0.0f, style.radius * pixelsPerUnit - std::max({l, b, r, t}));
    outline(SpriteStyle::Shape::RoundedRect, iw, ih, innerRadius, scale_, poly);
    // outline() starts at (0, 0), so the panel is moved in by the left and bottom borders.
    for (Vector2& p : poly) p += Vector2{l, b};
    Color inner{c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a};
    // Comes after the frame so that it lies on top. The full w and h make the fill cut panel and
    // frame together: at amount 0.4 of a width of 100, both end at x = 40.
    filled(poly, w, h, fill, quad, inner, out);
}

void ShapeTessellator::layers(const SpriteStyle& style, const QuadFrame& quad, float pixelsPerUnit, Color color,
                              ShapeMesh& out) {
    for (const SpriteLayer& l : style.layers) layer(l, quad, pixelsPerUnit, color, out);
}

void ShapeTessellator::layer(const SpriteLayer& l, const QuadFrame& quad, float ppu, Color color, ShapeMesh& out) {
    const float W = quad.width(), H = quad.height();
    const Color c = multiply(color, l.color);
    if (c.a <= 0.0f) return;
    // The layer's box in the picture's local pixels (y up), then as a quad of its own.
    const float x0 = l.box[0] * W + l.inset[0] * ppu;
    // The box is measured from the top edge downwards, while the quad's local y runs upwards; the
    // sub-quad's origin below converts it. With H = 100, a top of 25 and a height of 50, the layer
    // starts 25 above the bottom.
    const float top = l.box[1] * H + l.inset[1] * ppu;
    const float w = l.box[2] * W - (l.inset[0] + l.inset[2]) * ppu;
    const float h = l.box[3] * H - (l.inset[1] + l.inset[3]) * ppu;
    if (w <= 0.0f || h <= 0.0f) return;
    // Dividing by the lengths gives unit directions, so offsets in pixels follow a turned picture.
    const Vector2 uDir = quad.uAxis * (1.0f / W), vDir = quad.vAxis * (1.0f / H);
    QuadFrame sub{quad.origin + uDir * x0 + vDir * (H - top - h), uDir * w, vDir * h};
    if (l.rotation != 0.0f) {
        // Degrees, negated because positive angles turn counter-clockwise with y up: a positive
        // rotation turns the layer clockwise.
        const float a = -l.rotation * kPi / 180.0f;
        const auto turn = [a](Vector2 v) {
            return Vector2{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
        };
        const Vector2 centre = sub.origin + (sub.uAxis + sub.vAxis) * 0.5f;
        sub.uAxis = turn(sub.uAxis);
        sub.vAxis = turn(sub.vAxis);
        // Only the axes are turned; the origin is then worked back from the unchanged centre, so
        // the layer spins in place.
        sub.origin = centre - (sub.uAxis + sub.vAxis) * 0.5f;
    }
    switch (l.kind) {
        case SpriteLayer::Kind::Rect:
        case SpriteLayer::Kind::RoundedRect:
        case SpriteLayer::Kind::Circle: {
            SpriteStyle plain;
            plain.shape = l.kind == SpriteLayer::Kind::Rect          ? SpriteStyle::Shape::Rect
                          : l.kind == SpriteLayer::Kind::Circle      ? SpriteStyle::Shape::Circle
                                                                     : SpriteStyle::Shape::RoundedRect;
            // `round` is a share of the shorter side and wins over the fixed radius: 0.25 on a 40
            // by 20 layer gives 5 pixels.
            plain.radius = l.round > 0.0f ? l.round * std::min(w, h) : l.radius * ppu;
            // The radius is already in reference pixels, hence a scale of 1; passing ppu would
            // apply it twice. The empty fill shows the whole layer.
            shape(plain, sub, 1.0f, c, {}, out);
            break;
        }
        case SpriteLayer::Kind::Ring: ring(l, sub, c, out); break;
        case SpriteLayer::Kind::Polygon: polygon(l, sub, c, out); break;
    }
}

void ShapeTessellator::ring(const SpriteLayer& l, const QuadFrame& q, Color c, ShapeMesh& out) const {
    const float w = q.width(), h = q.height();
    const float rx = w * 0.5f, ry = h * 0.5f;
    const float inner = std::clamp(l.inner, 0.0f, 1.0f);
    // Capped at one full turn either way; a negative sweep runs counter-clockwise from `start`.
    const float sweep = std::clamp(l.end - l.start, -360.0f, 360.0f);
    // About one segment per three window pixels of the rim.
    const float rim = std::fabs(sweep) / 360.0f * 2.0f * kPi * std::max(rx, ry) * scale_;
    // A full ring with a radius of 48 at scale 1 has a rim of about 301.6 pixels, so 101 segments.
    const int segments = std::clamp(static_cast<int>(std::ceil(rim / 3.0f)), 8, 128);
    const auto point = [&](float degrees, float f) {
        const float a = degrees * kPi / 180.0f;
        // Degrees count clockwise from the top, and f scales from the centre (0) to the rim (1).
        // Separate radii make an ellipse in a quad that is not square.
        return q.at({rx + rx * f * std::sin(a), ry + ry * f * std::cos(a)});
    };
    // Without a hole, one hub replaces the inner rim, whose points would all coincide. The last
    // rim point is stored separately from the first, so open and closed sweeps share one loop.
    if (inner <= 0.0f) {
        const int hub = out.add(q.at({rx, ry}), c);
        for (int i = 0; i <= segments; ++i) out.add(point(l.start + sweep * static_cast<float>(i) / segments, 1.0f), c);
        for (int i = 0; i < segments; ++i) out.triangle(hub, hub + 1 + i, hub + 2 + i);
        return;
    }
    const int first = static_cast<int>(out.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float d = l.start + sweep * static_cast<float>(i) / segments;
        out.add(point(d, 1.0f), c);
        out.add(point(d, inner), c);
    }
    for (int i = 0; i < segments; ++i) {
        // Rim and inner points alternate, so step i starts at first + 2 * i and its four corners
        // are a to a + 3, split into two triangles.
        const int a = first + 2 * i;
        out.triangle(a, a + 1, a + 2);
        out.triangle(a + 1, a + 3, a + 2);
    }
}

void ShapeTessellator::polygon(const SpriteLayer& l, const QuadFrame& q, Color c, ShapeMesh& out) {
    const float w = q.width(), h = q.height();
    Vector2 mean{};
    // Points are fractions of the box with y down, so y is flipped into the quad's y-up pixels.
    for (const Vector2& p : l.points) mean += Vector2{p.x * w, (1.0f - p.y) * h};
    mean = mean * (1.0f / static_cast<float>(l.points.size()));
    const int hub = out.add(q.at(mean), c);
    for (const Vector2& p : l.points) out.add(q.at({p.x * w, (1.0f - p.y) * h}), c);
    const int n = static_cast<int>(l.points.size());
    // Fans around the mean, with the modulo closing the last edge. This also fills a concave
    // outline, provided the mean sees every edge from inside.
    for (int i = 0; i < n; ++i) out.triangle(hub, hub + 1 + i, hub + 1 + (i + 1) % n);
}

void ShapeTessellator::disc(Vector2 centre, float radius, Color color, int segments, ShapeMesh& out) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    segments = std::max(segments, 3);
    int hub = out.add(centre, color);
    for (int i = 0; i < segments; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        out.add(centre + Vector2{std::cos(a), std::sin(a)} * radius, color);
    }
    for (int i = 0; i < segments; ++i) out.triangle(hub, hub + 1 + i, hub + 1 + (i + 1) % segments);
}

void ShapeTessellator::frameBorder(const QuadFrame& quad, float thickness, Color color, ShapeMesh& out) {
    float w = quad.width(), h = quad.height();
    if (w <= 0.0f || h <= 0.0f) return;
    // Half the shorter side is the limit, where the inner corners meet and the border fills the
    // quad.
    float t = std::min({thickness, w * 0.5f, h * 0.5f});
    const Vector2 outer[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    const Vector2 inner[4] = {{t, t}, {w - t, t}, {w - t, h - t}, {t, h - t}};
    int first = static_cast<int>(out.vertices.size());
    for (int i = 0; i < 4; ++i) {
        out.add(quad.at(outer[i]), color);
        out.add(quad.at(inner[i]), color);
    }
    for (int i = 0; i < 4; ++i) {
        // Outer corners sit at even offsets and inner ones right after; the modulo joins the
        // fourth side to the first corner.
        int o0 = first + 2 * i, i0 = o0 + 1;
        int o1 = first + 2 * ((i + 1) % 4), i1 = o1 + 1;
        out.triangle(o0, o1, i1);
        out.triangle(o0, i1, i0);
    }
}

void ShapeTessellator::line(std::span<const Vector2> points, const std::function<float(float)>& widthAt,
                            const std::function<Color(float)>& colorAt, bool loop, ShapeMesh& out) {
    std::size_t n = points.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector2::distance(points[i - 1], points[i]);
    float total = along[n - 1];
    // The closing edge counts towards the length, so on a looped square the fourth point has t =
    // 0.75 rather than 1.
    if (loop) total += Vector2::distance(points[n - 1], points[0]);
    // All points in one place: there is no direction to follow, and t would divide by zero.
    if (total <= 0.0f) return;

    auto segNormal = [&](std::size_t a, std::size_t b) {
        Vector2 d = (points[b] - points[a]).normalized();
        return Vector2{-d.y, d.x};
    };
    int first = static_cast<int>(out.vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        bool hasPrev = i > 0 || loop, hasNext = i + 1 < n || loop;
        Vector2 nPrev = hasPrev ? segNormal(i == 0 ? n - 1 : i - 1, i) : Vector2{};
        Vector2 nNext = hasNext ? segNormal(i, (i + 1) % n) : Vector2{};
        // The sum of both neighbours' normals halves the corner. In a full reversal they cancel
        // out, so one side's normal is used.
        Vector2 nrm = (nPrev + nNext).normalized();
        if (nrm == Vector2{}) nrm = hasNext ? nNext : nPrev;
        // Mitre: keep the strip's width across the corner, but not beyond twice.
        float cosHalf = Vector2::dot(nrm, hasNext ? nNext : nPrev);
        // A right-angled corner has cosHalf 0.707 and widens the offset by 1.414; turns of 120
        // degrees or more stop at 2, so sharp corners do not grow long spikes.
        float mitre = cosHalf > 0.5f ? 1.0f / cosHalf : 2.0f;
        float t = along[i] / total;
        float half = 0.5f * widthAt(t) * mitre;
        Color c = colorAt(t);
        out.add(points[i] + nrm * half, c);
        out.add(points[i] - nrm * half, c);
    }
    std::size_t segs = loop ? n : n - 1;
    for (std::size_t s = 0; s < segs; ++s) {
        int a = first + static_cast<int>(2 * s);
        // The modulo matters only for a loop, whose last segment returns to the first pair of
        // vertices.
        int b = first + static_cast<int>(2 * ((s + 1) % n));
        out.triangle(a, b, b + 1);
        out.triangle(a, b + 1, a + 1);
    }
}

}  // namespace engine
