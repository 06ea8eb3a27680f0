/*
 * Owns the SDL window and renderer and connects them to the engine. open() starts video if needed,
 * creates the window, the renderer, the drawer and the text measurer in that order, then sizes the
 * engine's screen. After that pollInput() turns queued SDL events into engine input and render()
 * draws and presents; both do nothing while no renderer exists. syncSize() keeps the event
 * translator and the screen in step with the window, and is called from open(), on resize events
 * and before each frame.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include <SDL.h>

#include "engine/Engine.h"
#include "engine/backend/sdl/PngWriter.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlTextMeasurer.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextMeasure.h"

namespace engine {

SdlBackend::SdlBackend() : SdlBackend(Options{}) {}

SdlBackend::SdlBackend(Options options) : options_(std::move(options)) {}

// Teardown runs against the order of open(): the measurer uses the drawer's text, and the drawer
// uses the SDL renderer, which belongs to the window.
SdlBackend::~SdlBackend() {
    // Uninstalls the measurer only if it is still the current one, so one installed since by other
    // code stays in place.
    if (measurer_ && &TextMeasure::current() == measurer_.get()) TextMeasure::install(nullptr);
    measurer_.reset();
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlBackend::open(Engine& engine) {
    if (renderer_) return true;
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Touches also produce mouse events, which the translator recognises by their device id and
    // drops; the mouse produces no finger events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A software renderer presents straight to the window (shared memory on X11) instead
    // of through a GL texture, which under Xvfb is itself emulated in software.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::error(std::string("window: no display: ") + SDL_GetError());
            return false;
        }
        // Remembered so that video started by someone else before open() is left running.
        startedVideo_ = true;
    }
    // With no display named SDL falls back to a driver that draws nowhere; that is no
    // window, unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable set to an empty string counts as not set.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
        Log::error(std::string("window: no display (SDL offers only its ") + driver + " driver)");
        // Clearing the flag while reading it keeps the destructor from shutting the subsystems
        // down a second time.
        if (std::exchange(startedVideo_, false)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options_.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, flags);
    if (!window_) {
        Log::error(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    Uint32 rflags = options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    // If no renderer fits the requested flags, a software one is tried without the vsync request.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log::error(std::string("window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawer_ = std::make_unique<SdlRenderer>(renderer_, styles_, materials_);
    // A root given before open() could not reach the fonts, as the drawer did not exist yet.
    if (!assets_.empty()) drawer_->fonts().setAssetsRoot(assets_);
    measurer_ = std::make_unique<SdlTextMeasurer>(drawer_->text());
    TextMeasure::install(measurer_.get());
    syncSize(engine);
    return true;
}

void SdlBackend::syncSize(Engine& engine) {
    int pw = 0, ph = 0, w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &w, &h);
    // Done before the early return, because the size in points can change while the pixel size
    // stays the same.
    translator_.setWindowSize(w, h, pw, ph);
    if (pw == pixelW_ && ph == pixelH_) return;
    pixelW_ = pw;
    pixelH_ = ph;
    engine.screen().setSize(pw, ph);
    float ddpi = 0.0f;
    // SDL gives the DPI per point, so it is scaled to drawable pixels: 96 with 900 pixels across
    // 450 points becomes 192. If SDL cannot tell, the screen keeps its DPI.
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f && w > 0)
        engine.screen().setDpi(ddpi * static_cast<float>(pw) / static_cast<float>(w));
}

void SdlBackend::pollInput(Engine& engine) {
    if (!renderer_) return;
    SDL_Event e;
    events_.clear();
    while (SDL_PollEvent(&e)) {
        // The size is updated before later events in the queue are translated, so their positions
        // use the new scale.
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
            syncSize(engine);
        translator_.translate(e, events_);
    }
    for (const InputEvent& ev : events_) {
        // The flag stays set once a quit arrives; the event is still passed on to the engine.
        if (ev.kind == InputEvent::Kind::Quit) quit_ = true;
        engine.input().push(ev);
    }
}

void SdlBackend::render(Engine& engine) {
    if (!renderer_) return;
    syncSize(engine);
    // Kept for saveScreenshot(), so the engine must outlive any later screenshot.
    lastEngine_ = &engine;
    drawer_->draw(engine);
    SDL_RenderPresent(renderer_);
}

bool SdlBackend::loadStyles(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("window: no sprite styles at " + file.string());
        return false;
    }
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        Log::error("window: sprite styles " + file.string() + " are not valid JSON");
        return false;
    }
    // The result is stored first so that the materials are loaded even when the styles report
    // failure.
    bool ok = styles_.load(doc);
    return materials_.load(doc) && ok;
}

void SdlBackend::setAssetsRoot(const std::filesystem::path& root) {
    assets_ = root;
    materials_.setResourceRoot(root);
    if (drawer_) drawer_->fonts().setAssetsRoot(root);
}

bool SdlBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!renderer_) return false;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Rows are packed without padding, as PngWriter expects: 450 x 800 takes 1,440,000 bytes at
    // 1,800 a row.
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::error(std::string("window: cannot read the pixels back: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlBackend::saveScreenshot(const std::filesystem::path& path) {
    if (!renderer_) return false;
    // The pixels must be read between drawing and presenting, since the back buffer's contents are
    // undefined after a present. Before the first render() there is no engine to draw, and
    // whatever the target holds is read.
    if (lastEngine_) drawer_->draw(*lastEngine_);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    bool read = readPixels(rgba, w, h);
    // Presents even when reading failed, so the redrawn frame does not stay pending.
    if (lastEngine_) SDL_RenderPresent(renderer_);
    if (!read) return false;
    std::string why;
    if (!PngWriter::write(path, w, h, rgba, &why)) {
        Log::error("window: screenshot " + path.string() + " not written: " + why);
        return false;
    }
    return true;
}

}  // namespace engine
