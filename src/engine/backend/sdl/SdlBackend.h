#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/backend/sdl/SdlEventTranslator.h"
#include "engine/backend/sdl/TextMaterials.h"
#include "engine/input/InputEvent.h"
#include "engine/render/SpriteStyles.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer;
class SdlTextMeasurer;

// The desktop window: a resizable, high-DPI aware window showing the 720 x 1280 reference
// layout scaled to fit with bars on the long sides. Each input phase it hands the
// window's events to the engine (mouse and touch as touch 0, Escape / Backspace as the
// back key, focus loss and minimising as app pause); each render phase it draws the
// object tree and presents it.
class SdlBackend : public Backend {
public:
    struct Options {
        std::string title = "Trelix";
        int width = 450;
        int height = 800;
        bool hidden = false;  // tests and benchmarks that only read pixels back
        bool vsync = false;   // the frame pacer keeps the rate
    };

    SdlBackend();
    explicit SdlBackend(Options options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window and its renderer and sizes the engine's screen to it; false (with
    // a logged error) when there is no display.
    bool open(Engine& engine);
    bool isOpen() const { return renderer_ != nullptr; }

    void pollInput(Engine& engine) override;
    void render(Engine& engine) override;
    bool quitRequested() const override { return quit_; }

    // The sprite styles and text materials the drawing uses; loadStyles reads both from
    // one JSON document (see SpriteStyles and TextMaterials). Either may come before open().
    SpriteStyles& styles() { return styles_; }
    TextMaterials& materials() { return materials_; }
    bool loadStyles(const std::filesystem::path& file);
    // The assets folder, where font and material resources ("Fonts & Materials/...") are
    // read from; without it fonts come from the system and materials by their names.
    void setAssetsRoot(const std::filesystem::path& root);

    // Writes the frame last rendered as a PNG (drawn again into the back buffer, so it
    // does not depend on what a present leaves there).
    bool saveScreenshot(const std::filesystem::path& path);
    // Reads back the window's pixels as RGBA, rows from the top.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    // Window size in drawable pixels.
    int pixelWidth() const { return pixelW_; }
    int pixelHeight() const { return pixelH_; }
    SdlRenderer* renderer() { return drawer_.get(); }
    SDL_Window* window() { return window_; }

private:
    void syncSize(Engine& engine);

    Options options_;
    SpriteStyles styles_;
    TextMaterials materials_;
    std::filesystem::path assets_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
    std::unique_ptr<SdlTextMeasurer> measurer_;  // installed for labels while the window is open
    SdlEventTranslator translator_;
    std::vector<InputEvent> events_;
    int pixelW_ = 0, pixelH_ = 0;
    bool quit_ = false;
    bool startedVideo_ = false;
    Engine* lastEngine_ = nullptr;
};

}  // namespace engine
