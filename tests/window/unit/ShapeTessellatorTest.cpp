/*
 * Checks the triangle meshes made for sprite shapes, partial fills, nine-slice frames, lines and
 * discs, mostly by comparing the mesh's area with one worked out by hand. A shape goes from four
 * corners through a frame and a style into a mesh; lines and discs are built straight from points.
 * Area alone cannot tell where the triangles lie, so several tests look at vertex positions or
 * colours too. A mesh is cleared before it is used for another measurement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/ShapeTessellator.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Corners run lower left, upper left, upper right, lower right with y up. The rotated quad below
// is listed in the same order.
std::array<Vector2, 4> box(float x, float y, float w, float h) {
    return {Vector2{x, y}, Vector2{x, y + h}, Vector2{x + w, y + h}, Vector2{x + w, y}};
}

SpriteStyle styleOf(SpriteStyle::Shape s, float radius = 0.0f) {
    SpriteStyle st;
    st.shape = s;
    st.radius = radius;
    return st;
}

// Builds one white-tinted shape and returns the area of its triangles. The default fill leaves the
// shape whole, and a ppu of 1 makes units equal to pixels.
float areaOf(const SpriteStyle& st, const std::array<Vector2, 4>& corners, ShapeFill fill = {}, float ppu = 1.0f) {
    ShapeMesh m;
    ShapeTessellator().shape(st, QuadFrame::of(corners), ppu, Color::white(), fill, m);
    return m.area();
}

TEST(ShapeTessellatorTest, ShapesCoverTheirArea) {
    struct Case {
        const char* name;
        SpriteStyle style;
        float expected;
        float tolerance;
    };
    const float w = 200, h = 100, r = 20;
    // Rounding the corners removes (4 - pi) * r * r: for r = 20 that is about 343 of 20000. A
    // radius of 500 is cut to 50, half the shorter side, which leaves about 17854. The curved
    // shapes get a tolerance of 40 because straight edges stand in for their arcs.
    const Case cases[] = {
        {"rect", styleOf(SpriteStyle::Shape::Rect), w * h, 0.01f},
        {"rounded rect", styleOf(SpriteStyle::Shape::RoundedRect, r), w * h - (4 - kPi) * r * r, 40.0f},
        {"radius larger than the box is clamped", styleOf(SpriteStyle::Shape::RoundedRect, 500),
         w * h - (4 - kPi) * 50 * 50, 40.0f},
        {"circle is the inscribed ellipse", styleOf(SpriteStyle::Shape::Circle), kPi * 100 * 50, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(areaOf(c.style, box(10, 20, w, h)), c.expected, c.tolerance);
    }
}

TEST(ShapeTessellatorTest, RotatedQuadKeepsItsAreaAndCorners) {
    // A 100 x 50 box turned by 30 degrees about its lower-left corner.
    Vector2 o{300, 300};
    Vector2 u = Vector2::rotate({100, 0}, 30), v = Vector2::rotate({0, 50}, 30);
    std::array<Vector2, 4> c{o, o + v, o + u + v, o + u};
    ShapeMesh m;
    ShapeTessellator().shape(styleOf(SpriteStyle::Shape::Rect), QuadFrame::of(c), 1.0f, Color::white(), {}, m);
    EXPECT_NEAR(m.area(), 5000.0f, 0.1f);
    bool hasFar = false;
    // The corner opposite the pivot must be among the vertices; a quad of the right area turned
    // the wrong way would fail here.
    for (auto& vx : m.vertices) hasFar |= Vector2::distance(vx.position, o + u + v) < 1e-3f;
    EXPECT_TRUE(hasFar);
}

TEST(ShapeTessellatorTest, FilledImagesShowTheirShare) {
    auto rect = styleOf(SpriteStyle::Shape::Rect);
    auto b = box(0, 0, 200, 100);
    using M = ShapeFill::Method;
    struct Case {
        const char* name;
        ShapeFill fill;
        float expected;
    };
    // Expected areas are the fill amount times 200 * 100, such as 0.6 * 20000 = 12000 for the
    // vertical bar. After the method come the origin, the clockwise flag and the amount.
    const Case cases[] = {
        {"bar from the left", {M::Horizontal, 0, true, 0.25f}, 5000},
        {"bar from the right", {M::Horizontal, 1, true, 0.25f}, 5000},
        {"bar from the bottom", {M::Vertical, 0, true, 0.6f}, 12000},
        {"empty bar", {M::Horizontal, 0, true, 0.0f}, 0},
        {"half pie", {M::Radial, 0, true, 0.5f}, 10000},
        {"quarter pie", {M::Radial, 0, false, 0.25f}, 5000},
        {"full pie", {M::Radial, 0, true, 1.0f}, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constant part keeps the tolerance above zero for the empty bar, whose expected area
        // is 0.
        EXPECT_NEAR(areaOf(rect, b, c.fill), c.expected, c.expected * 0.01f + 0.01f);
    }
    // Which side is kept: a left bar has no vertex right of its amount.
    ShapeMesh m;
    // Origin 1 fills from the right: a quarter of 200 is 50, so the kept part runs from x = 150 to
    // 200.
    ShapeTessellator().shape(rect, QuadFrame::of(b), 1.0f, Color::white(), {M::Horizontal, 1, true, 0.25f}, m);
    for (auto& v : m.vertices) EXPECT_GE(v.position.x, 150.0f - 1e-3f);
    // A clockwise quarter from the top covers the upper-right quarter.
    m.clear();
    ShapeTessellator().shape(rect, QuadFrame::of(b), 1.0f, Color::white(), {M::Radial, 0, true, 0.25f}, m);
    for (auto& v : m.vertices) {
        // The pie turns about the box's centre, (100, 50), which is therefore the lowest and
        // leftmost point of this quarter.
        EXPECT_GE(v.position.x, 100.0f - 1e-3f);
        EXPECT_GE(v.position.y, 50.0f - 1e-3f);
    }
}

TEST(ShapeTessellatorTest, NineSliceBorderKeepsItsSizeAcrossScales) {
    SpriteStyle frame = styleOf(SpriteStyle::Shape::NineSlice);
    for (float& e : frame.border) e = 10.0f;
    // With a white frame and a white tint, a red value below 1 marks a vertex of the inner panel.
    frame.color = {1, 1, 1, 1};
    // The box grows from 100 x 60 to 300 x 180 while the border stays at 10, so the panel's top
    // lies at 50 and then at 170.
    for (float scale : {1.0f, 3.0f}) {
        SCOPED_TRACE(scale);
        ShapeMesh m;
        float w = 100 * scale, h = 60 * scale;
        ShapeTessellator().shape(frame, QuadFrame::of(box(0, 0, w, h)), 1.0f, Color::white(), {}, m);
        // The inner panel is a shade darker and inset by the border on every side.
        float innerMinX = 1e9f, innerMaxY = -1e9f;
        // The extremes start far out of range, so a mesh without any darker vertex fails the
        // checks below instead of passing unnoticed.
        for (auto& v : m.vertices)
            if (v.color.r < 1.0f) {
                innerMinX = std::min(innerMinX, v.position.x);
                innerMaxY = std::max(innerMaxY, v.position.y);
            }
        EXPECT_NEAR(innerMinX, 10.0f, 1e-3f);
        EXPECT_NEAR(innerMaxY, h - 10.0f, 1e-3f);
    }
    // World sprites give their border in units: 0.1 unit at 100 px per unit is 10 px.
    SpriteStyle world = frame;
    for (float& e : world.border) e = 0.1f;
    ShapeMesh m;
    ShapeTessellator().shape(world, QuadFrame::of(box(0, 0, 100, 60)), 100.0f, Color::white(), {}, m);
    float innerMinX = 1e9f;
    for (auto& v : m.vertices)
        if (v.color.r < 1.0f) innerMinX = std::min(innerMinX, v.position.x);
    EXPECT_NEAR(innerMinX, 10.0f, 1e-3f);
}

TEST(ShapeTessellatorTest, TransparentOrEmptyShapesDrawNothing) {
    ShapeMesh m;
    auto rect = styleOf(SpriteStyle::Shape::Rect);
    // Three ways to be invisible: a box without width, a fully clear tint, and a style colour
    // whose alpha is 0.
    ShapeTessellator().shape(rect, QuadFrame::of(box(0, 0, 0, 50)), 1.0f, Color::white(), {}, m);
    ShapeTessellator().shape(rect, QuadFrame::of(box(0, 0, 50, 50)), 1.0f, Color::clear(), {}, m);
    rect.color = {1, 1, 1, 0};
    ShapeTessellator().shape(rect, QuadFrame::of(box(0, 0, 50, 50)), 1.0f, Color::white(), {}, m);
    EXPECT_EQ(m.triangleCount(), 0u);
}

TEST(ShapeTessellatorTest, LinesAreAStripOfTheirWidth) {
    std::vector<Vector2> straight{{0, 0}, {50, 0}, {100, 0}};
    ShapeMesh m;
    // Width and colour are functions of the position along the line, 0 at its start and 1 at its
    // end. Red equal to that position shows that vertices are stored from start to end; the area
    // is 100 * 4.
    ShapeTessellator::line(straight, [](float) { return 4.0f; }, [](float t) { return Color{t, 0, 0, 1}; }, false, m);
    EXPECT_NEAR(m.area(), 400.0f, 1e-2f);
    EXPECT_FLOAT_EQ(m.vertices.front().color.r, 0.0f);
    EXPECT_FLOAT_EQ(m.vertices.back().color.r, 1.0f);

    // A tapering line: 10 wide at the start, 0 at the end is a triangle of area 500.
    m.clear();
    ShapeTessellator::line(straight, [](float t) { return 10.0f * (1 - t); }, [](float) { return Color::white(); }, false, m);
    EXPECT_NEAR(m.area(), 500.0f, 1e-2f);

    // A right-angle corner keeps the strip's width on both legs (mitred corner).
    m.clear();
    std::vector<Vector2> corner{{0, 0}, {100, 0}, {100, 100}};
    // The centre line is 200 long and the width 2, giving 400. With a mitre, what the outer side
    // gains at the corner equals what the inner side loses.
    ShapeTessellator::line(corner, [](float) { return 2.0f; }, [](float) { return Color::white(); }, false, m);
    EXPECT_NEAR(m.area(), 400.0f, 1.0f);

    m.clear();
    // A single point has no direction to be widened across, so it must give no triangles.
    std::vector<Vector2> one{{0, 0}};
    ShapeTessellator::line(one, [](float) { return 2.0f; }, [](float) { return Color::white(); }, false, m);
    EXPECT_EQ(m.triangleCount(), 0u);
}

TEST(ShapeTessellatorTest, DiscsAreRoundEnough) {
    ShapeMesh m;
    ShapeTessellator::disc({10, 10}, 5.0f, Color::white(), 16, m);
    // Sixteen triangles about the centre form a polygon inside the circle: 8 * 25 * sin(22.5
    // degrees) is about 76.5 against 78.5, some 2.6 percent short and within the 3 allowed.
    EXPECT_NEAR(m.area(), kPi * 25.0f, kPi * 25.0f * 0.03f);
    EXPECT_EQ(m.triangleCount(), 16u);
}

}  // namespace
