// Frame time of the desktop window while many sprites move: 500 balls over the 11 x 13
// board of bricks with their hit-point labels. Prints the median and 95th percentile of
// the whole frame (update, drawing and present) in milliseconds.
//   window_frame_time [frames] [styles.json]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

using namespace engine;

namespace {

// Bounces inside the board like a ball in flight.
class Mover : public Behaviour {
public:
    Mover(Vector2 v) : v_(v) {}
    void update() override {
        Vector3 p = transform().localPosition();
        float dt = Time::deltaTime();
        p.x += v_.x * dt;
        p.y += v_.y * dt;
        if (std::fabs(p.x) > 3.4f) v_.x = -v_.x;
        // The vertical limits are symmetric here and reach past the bricks, so the balls also
        // cross empty space. A ball turns only after it has passed a limit, by at most one step of
        // about 0.086 at speed 6.
        if (std::fabs(p.y) > 6.2f) v_.y = -v_.y;
        transform().setLocalPosition(p);
    }

private:
    Vector2 v_;
};

void buildBoard(Engine& engine) {
    GameObject& cam = engine.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    cam.addComponent<Camera>().setBackgroundColor({0.08f, 0.08f, 0.16f, 1});
    const float cell = 0.62f;
    for (int col = 0; col < 11; ++col)
        for (int row = 0; row < 13; ++row) {
            GameObject& b = engine.createObject("Brick");
            // Offsets from column 5 and row 6 centre the grid on (0, 0.5): x runs from -3.1 to 3.1
            // and y from -3.22 to 4.22.
            b.transform().setPosition({(col - 5) * cell, (row - 6) * cell + 0.5f, 0});
            auto& s = b.addComponent<SpriteRenderer>();
            s.setStyleId("brick");
            // Filling 92% of the cell, about 0.57 of 0.62, leaves a thin gap between neighbours.
            s.setSize({cell * 0.92f, cell * 0.92f});
            // The tint shifts across the board and stays within 0 to 1: red climbs from 0.3 to 0.8
            // over the columns, blue falls from 0.9 to 0.3 over the rows.
            s.setColor({0.3f + 0.05f * col, 0.4f, 0.9f - 0.05f * row, 1});
            GameObject& label = b.createChild("Hp");
            auto& t = label.addComponent<WorldText>();
            // Gives values from 1 to 97, starting over at brick number 97, so most labels differ
            // in text.
            t.setText(std::to_string(1 + (col * 13 + row) % 97));
            t.setFontId("Fonts & Materials/NotoSans-Medium");
            t.setMaterialId("Fonts & Materials/NotoSans-Medium Shadow2");
            t.setFontSize(0.3f);
            // Labels are at order 1 and balls at 2, so the balls are drawn over the hit points.
            t.setSortingOrder(1);
        }
    for (int i = 0; i < 500; ++i) {
        GameObject& ball = engine.createObject("Ball");
        // A fixed angle step scatters the balls evenly and identically in every run. The largest
        // offsets are 2.57 in x and 5 in y, so each ball starts inside its limits.
        float a = static_cast<float>(i) * 2.39996f;
        ball.transform().setPosition({std::cos(a) * 3.0f * (i % 7) / 7.0f, std::sin(a) * 5.5f * (i % 11) / 11.0f, 0});
        auto& s = ball.addComponent<SpriteRenderer>();
        s.setStyleId("ball");
        s.setSize({0.18f, 0.18f});
        s.setSortingOrder(2);
        // The heading is three times the position angle, so neighbouring balls fly apart, all at
        // speed 6.
        ball.addComponent<Mover>(Vector2{std::cos(a * 3.0f) * 6.0f, std::sin(a * 3.0f) * 6.0f});
    }
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 700;
    Engine engine;
    engine.makeCurrent();
    engine.createScene("Main", 1);
    SdlBackend backend(SdlBackend::Options{"Trelix frame time", 450, 800, false, false});
    if (!backend.open(engine)) return 1;
    // Styles are loaded only when a path is given; a path that fails to load ends the run.
    if (argc > 2 && !backend.loadStyles(argv[2])) return 1;
    engine.setBackend(&backend);
    buildBoard(engine);

    std::vector<double> ms;
    // The board holds 143 bricks, 143 labels and 500 moving balls throughout, so each measured
    // frame has the same amount of content to update.
    for (int i = 0; i < frames + 30; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.step(1.0f / 70.0f);
        double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (i >= 30) ms.push_back(took);  // after the text cache has warmed up
    }
    std::sort(ms.begin(), ms.end());
    double median = ms[ms.size() / 2];
    // For the default 700 samples this reads index 664, leaving 35 slower frames above it.
    double p95 = ms[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(ms.size()))) - 1];
    std::printf("frames %zu  items %zu  triangles %zu  geometry calls %zu\n", ms.size(),
                backend.renderer()->lastItems(), backend.renderer()->lastTriangles(),
                backend.renderer()->lastGeometryCalls());
    std::printf("frame time median %.2f ms  p95 %.2f ms  (target p95 <= 14.3 ms)\n", median, p95);
    return 0;
}
