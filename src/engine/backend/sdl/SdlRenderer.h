#pragma once

#include <optional>
#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/DrawPoses.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/SdlTextRenderer.h"
#include "engine/backend/sdl/ShapeMesh.h"
#include "engine/backend/sdl/ShapeTessellator.h"
#include "engine/backend/sdl/TextMaterials.h"
#include "engine/render/DrawItem.h"
#include "engine/render/SpriteStyles.h"

namespace engine {

class Engine;
class LineRenderer;
class ParticleSystem;
class Screen;
class Text;
class WorldText;

// Draws one frame of the object tree into an SDL renderer: the letterbox bars, the
// camera's background over the reference layout, then everything of the draw list back to
// front, with the line renderers and particles of each sorting slot drawn after its
// sprites and widgets. Shapes are batched into as few geometry calls as the texts and
// masks between them allow.
class SdlRenderer {
public:
    // Draws with the given styles and materials, which must outlive the renderer.
    SdlRenderer(SDL_Renderer* renderer, const SpriteStyles& styles, const TextMaterials& materials);

    FontLibrary& fonts() { return fonts_; }
    SdlTextRenderer& text() { return text_; }

    void draw(Engine& engine);

    // Shapes drawn in the last frame (tests, the frame-time report).
    std::size_t lastTriangles() const { return lastTriangles_; }
    std::size_t lastGeometryCalls() const { return lastCalls_; }
    std::size_t lastItems() const { return lastItems_; }

private:
    // Line renderers and particle systems, which the draw list leaves to the backend.
    struct Extra {
        const Component* source = nullptr;
        bool particles = false;
        CanvasSortKey key;
        int sequence = 0;
        bool overlay = false;  // under an overlay canvas: world x, y are reference pixels
        const Camera* camera = nullptr;
        float alpha = 1.0f;
    };
    struct Entry {
        CanvasSortKey key;
        int sequence;
        int index;  // into items_, or -1 - index into extras_
    };

    void collectExtras(Engine& engine, const Camera* main);
    void visitExtras(const GameObject& go, const Camera* main);
    void drawItem(const DrawItem& item);
    void drawShape(const DrawItem& item, const std::array<Vector2, 4>& corners, Color color);
    void drawPlaceholder(const DrawItem& item, const std::array<Vector2, 4>& corners, Color color);
    void drawUiText(const DrawItem& item, const Text& t, const std::array<Vector2, 4>& corners, Color color);
    void drawWorldText(const DrawItem& item, const WorldText& t, Vector2 at, float poseScale, Color color);
    void drawExtra(const Extra& e);
    void drawLine(const Extra& e, const LineRenderer& l);
    void drawParticles(const Extra& e, const ParticleSystem& ps);

    // Draws a text image with its material at a centre (window pixels), `angle` degrees
    // clockwise on screen.
    void blitText(const TextImage& img, SDL_FPoint centre, double angle, Color color,
                  const TextMaterial& m, float materialScale);
    void setClip(const std::optional<Rect>& referenceClip);
    // Opaque shapes draw without blending (much cheaper for the software renderer, which
    // blends each triangle through a scratch surface); switching flushes the batch.
    void useBlending(bool on);
    void flush();
    SDL_FPoint toWindow(Vector2 reference) const;

    SDL_Renderer* renderer_;
    const SpriteStyles& styles_;
    const TextMaterials& materials_;
    FontLibrary fonts_;
    SdlTextRenderer text_;
    DrawPoses poses_;
    ShapeTessellator shapes_;
    const Screen* screen_ = nullptr;

    std::vector<DrawItem> items_;
    std::vector<Extra> extras_;
    std::vector<Entry> order_;
    ShapeMesh mesh_;
    std::vector<SDL_Vertex> sdlVertices_;
    std::optional<SDL_Rect> clip_;
    bool blending_ = true;
    SDL_Rect viewportPx_{};
    int extraSequence_ = 0;

    std::size_t triangles_ = 0, calls_ = 0;
    std::size_t lastTriangles_ = 0, lastCalls_ = 0, lastItems_ = 0;
};

}  // namespace engine
