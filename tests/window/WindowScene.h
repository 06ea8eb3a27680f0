/*
 * Google Test support for checking what the engine really draws. SetUp opens a window on an engine
 * holding one scene, a camera and a canvas; a test then adds widgets to that canvas, steps frames
 * and takes a screenshot. The picture goes through a PNG file into the shared shot texture, which
 * the colour lookups read, so they show the last screenshot and not the current frame. The order
 * is therefore widgets, frame(), screenshot(), at().
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/image/Texture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"

namespace trelix::window_test {

struct Rgb {
    int r, g, b;
};

// An engine showing its frames in a real SDL window, with helpers that place widgets by
// their lower-left corner in reference pixels and read back the pixel under a reference
// point.
class WindowScene : public ::testing::Test {
protected:
    engine::Engine engine;
    // 450 x 800 has the 9:16 shape of a 720 x 1280 layout, at 1.6 layout units to one window unit.
    engine::SdlBackend backend{engine::SdlBackend::Options{"Trelix window test", 450, 800, false, false}};
    engine::GameObject* canvas = nullptr;
    engine::Texture shot;

    // A failed ASSERT here makes Google Test skip the test body, so tests may use canvas without a
    // null check; TearDown still runs.
    void SetUp() override {
        engine.makeCurrent();
        engine.createScene("Main", 1);
        ASSERT_TRUE(backend.open(engine));
        engine.setBackend(&backend);
        if (const char* styles = std::getenv("TRELIX_STYLES")) {
            ASSERT_TRUE(backend.loadStyles(styles));
        }
        engine::GameObject& cam = engine.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().setBackgroundColor({0.1f, 0.1f, 0.2f, 1});
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::GraphicRaycaster>();
    }
    // Members are destroyed in reverse order, backend before engine, so the engine must let go of
    // its pointer first.
    void TearDown() override { engine.setBackend(nullptr); }

    // With both anchors and the pivot at zero, the anchored position is the lower-left corner and
    // the size delta is the full size.
    engine::GameObject& box(const std::string& name, float x, float y, float w, float h) {
        engine::GameObject& go = canvas->createChild(name);
        engine::RectTransform& rt = engine::RectTransform::of(go);
        rt.setAnchors({0, 0}, {0, 0});
        rt.setPivot({0, 0});
        rt.setSizeDelta({w, h});
        rt.setAnchoredPosition({x, y});
        return go;
    }
    engine::Image& image(const std::string& name, const std::string& style, float x, float y, float w, float h,
                         engine::Color c) {
        engine::Image& im = box(name, x, y, w, h).addComponent<engine::Image>();
        im.setStyleId(style);
        im.setColor(c);
        return im;
    }
    engine::Text& text(const std::string& name, const std::string& s, float x, float y, float w, float h) {
        engine::Text& t = box(name, x, y, w, h).addComponent<engine::Text>();
        t.setText(s);
        t.setFontId("Fonts & Materials/NotoSans-Medium");
        t.setFontSize(80);
        t.setRaycastTarget(false);
        return t;
    }

    // Steps a fixed 1/70 s whatever the real clock says, so 35 frames make half a second.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0f / 70.0f);
    }

    // Renders the current frame to a PNG and reads it back.
    void screenshot() {
        // The folder goes when this function returns, so the picture must be decoded and any copy
        // kept before then.
        const trelix::test::TempFolder folder("trelix-window");
        const std::filesystem::path file = folder / "shot.png";
        ASSERT_TRUE(backend.saveScreenshot(file));
        std::ifstream in(file, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string why;
        ASSERT_TRUE(shot.loadImage(bytes, &why)) << why;
        // at() applies screen coordinates to the shot, so a picture of another size would yield
        // the wrong pixels.
        ASSERT_EQ(shot.width(), backend.pixelWidth());
        ASSERT_EQ(shot.height(), backend.pixelHeight());
        // TRELIX_WINDOW_SHOTS=<dir> keeps the pictures for a look.
        if (const char* keep = std::getenv("TRELIX_WINDOW_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (std::string(info->name()) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    Rgb pixelAt(int x, int y) const {  // window pixels from the top left
        // Four bytes a pixel; x and y must lie inside the shot.
        std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width()) + static_cast<std::size_t>(x)) * 4;
        return {shot.pixels()[i], shot.pixels()[i + 1], shot.pixels()[i + 2]};
    }
    Rgb at(engine::Vector2 reference) {
        engine::Vector2 p = engine.screen().referenceToScreen(reference);
        // Screen y runs up and picture rows run down: on a screen 800 high, y 37.5 is row 762.
        return pixelAt(static_cast<int>(p.x), engine.screen().height() - 1 - static_cast<int>(p.y));
    }
};

inline bool near(Rgb a, Rgb b) {
    // Applies to each channel separately: 100 and 112 match, 100 and 113 do not.
    const int tolerance = 12;
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace trelix::window_test
