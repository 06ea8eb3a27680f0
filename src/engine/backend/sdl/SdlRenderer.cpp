/*
 * Draws one frame of the engine's object tree through SDL, back to front. draw() merges the items
 * from DrawList with the lines and particle systems found by visitExtras(), sorts them by key and
 * sequence, and paints them in that order. Shapes, lines and particles are collected as triangles
 * in mesh_ in reference coordinates, and flush() converts them to window pixels and submits them
 * in one call. Anything that would alter how waiting triangles look, such as a new clip, a
 * blending switch or a text blit, must flush first, or the painting order breaks.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/backend/sdl/ShapeTessellator.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

// Lines and particles count their sequence from here, so at an equal key they sort after draw list
// items, whose sequences are expected to stay below it.
constexpr int kExtraSequenceBase = INT_MAX / 2;
constexpr float kPi = 3.14159265f;

// Clamps, then rounds to nearest: 0.5 becomes 128, and anything above 1 becomes 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

// A source that is not an Image of the Filled type gets the default ShapeFill.
ShapeFill fillOf(const Component* source) {
    ShapeFill f;
    auto* im = dynamic_cast<const Image*>(source);
    if (!im || im->type() != Image::Type::Filled) return f;
    switch (im->fillMethod()) {
        case Image::FillMethod::Horizontal: f.method = ShapeFill::Method::Horizontal; break;
        case Image::FillMethod::Vertical: f.method = ShapeFill::Method::Vertical; break;
        case Image::FillMethod::Radial360: f.method = ShapeFill::Method::Radial; break;
    }
    f.origin = im->fillOrigin();
    f.clockwise = im->fillClockwise();
    f.amount = im->fillAmount();
    return f;
}

TextRequest::Align horizontalOf(Text::Align a) {
    switch (a) {
        case Text::Align::TopLeft: case Text::Align::Left: case Text::Align::BottomLeft:
            return TextRequest::Align::Left;
        case Text::Align::TopRight: case Text::Align::Right: case Text::Align::BottomRight:
            return TextRequest::Align::Right;
        default:
            return TextRequest::Align::Center;
    }
}

// 0 top, 1 middle, 2 bottom.
int verticalOf(Text::Align a) {
    switch (a) {
        case Text::Align::TopLeft: case Text::Align::Top: case Text::Align::TopRight: return 0;
        case Text::Align::BottomLeft: case Text::Align::Bottom: case Text::Align::BottomRight: return 2;
        default: return 1;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SpriteStyles& styles, const TextMaterials& materials)
    : renderer_(renderer), styles_(styles), materials_(materials), text_(renderer, fonts_) {}

// Reference and screen coordinates have y up while SDL has y down, hence the flip. It needs
// screen_, which draw() sets at the start of each frame.
SDL_FPoint SdlRenderer::toWindow(Vector2 reference) const {
    Vector2 p = screen_->referenceToScreen(reference);
    return {p.x, static_cast<float>(screen_->height()) - p.y};
}

// Draws into the back buffer only; presenting is left to the caller, which lets a screenshot be
// read in between.
void SdlRenderer::draw(Engine& engine) {
    screen_ = &engine.screen();
    triangles_ = calls_ = 0;
    // There may be no main camera: the background is then black, and lines and particles outside a
    // canvas are skipped.
    const Camera* cam = Camera::main(engine);
    poses_.beginFrame(cam);
    shapes_.setWindowScale(screen_->scale());

    items_.clear();
    DrawList::build(engine, items_, &styles_);
    collectExtras(engine, cam);
    // One index covers both lists: items keep theirs and extras are stored as -1 - i, so extra 3
    // becomes -4 and decodes back to 3.
    order_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i)
        order_.push_back({items_[i].key, items_[i].sequence, static_cast<int>(i)});
    for (std::size_t i = 0; i < extras_.size(); ++i)
        order_.push_back({extras_[i].key, extras_[i].sequence, -1 - static_cast<int>(i)});
    std::stable_sort(order_.begin(), order_.end(), [](const Entry& a, const Entry& b) {
        if (a.key != b.key) return a.key < b.key;
        return a.sequence < b.sequence;
    });

    // Bars first, then the layout's background.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The viewport is measured from the bottom and SDL from the top: in a window 2000 high, a
    // viewport at y 100 with height 1600 starts at 2000 - 100 - 1600 = 300.
    Rect v = screen_->viewport();
    viewportPx_ = {static_cast<int>(std::floor(v.x)),
                   static_cast<int>(std::floor(static_cast<float>(screen_->height()) - v.y - v.height)),
                   static_cast<int>(std::ceil(v.width)), static_cast<int>(std::ceil(v.height))};
    SDL_Color bg = sdlColor(cam ? cam->backgroundColor() : Color::black());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &viewportPx_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // These mirror the state SDL is being given, so that setClip() and useBlending() can skip
    // calls that change nothing. An empty clip_ stands for the viewport clip.
    clip_.reset();
    blending_ = true;
    SDL_RenderSetClipRect(renderer_, &viewportPx_);

    for (const Entry& e : order_) {
        if (e.index >= 0)
            drawItem(items_[static_cast<std::size_t>(e.index)]);
        else
            drawExtra(extras_[static_cast<std::size_t>(-1 - e.index)]);
    }
    // Submits the last batch while its own clip is still in force, and before the counters are
    // copied below.
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    text_.endFrame();
    lastTriangles_ = triangles_;
    lastCalls_ = calls_;
    lastItems_ = order_.size();
}

// The sequence runs on across all scenes, so extras with equal keys are drawn in hierarchy order,
// parents before children.
void SdlRenderer::collectExtras(Engine& engine, const Camera* main) {
    extras_.clear();
    extraSequence_ = kExtraSequenceBase;
    for (auto& s : engine.scenes())
        for (auto& r : s->roots()) visitExtras(*r, main);
}

void SdlRenderer::visitExtras(const GameObject& go, const Camera* main) {
    // An inactive object takes its whole subtree out of the walk.
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) {
        auto* line = dynamic_cast<const LineRenderer*>(c.get());
        auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
        // A line needs two points to have a segment, and a system without live particles has
        // nothing to paint.
        if (!(line && line->enabled() && line->positionCount() >= 2) &&
            !(ps && ps->isActiveAndEnabled() && !ps->particles().empty()))
            continue;
        Extra e;
        e.source = c.get();
        e.particles = ps != nullptr;
        // Entries dropped further down leave gaps in the numbering, which do not matter because
        // only the order is compared.
        e.sequence = extraSequence_++;
        e.camera = main;
        // Below a canvas the extra sorts with that canvas and fades with its groups. Elsewhere it
        // sorts by sorting layer and order, where particle systems use 0 for both.
        if (UiSpace::rootCanvasObject(go)) {
            Canvas* canvas = Canvas::nearestEnabled(go);
            if (!canvas) continue;  // a disabled canvas hides its subtree
            e.key = canvas->sortKey();
            Canvas* root = canvas->rootCanvas();
            // In overlay space world positions are already reference coordinates. Otherwise a
            // camera must project them, the root canvas's own if it has one.
            e.overlay = !root || root->renderSpace() == Canvas::RenderSpace::Overlay;
            if (!e.overlay && root->worldCamera()) e.camera = root->worldCamera();
            e.alpha = CanvasGroup::stateFor(go).alpha;
        } else {
            int layer = line ? SortingLayers::index(line->sortingLayer()) : 0;
            e.key = {0, layer, line ? line->sortingOrder() : 0};
        }
        // drawLine() and drawParticles() dereference the camera whenever the extra is not an
        // overlay, so one without a camera must not get through.
        if (!e.overlay && !e.camera) continue;
        extras_.push_back(e);
    }
    for (const auto& ch : go.children()) visitExtras(*ch, main);
}

void SdlRenderer::setClip(const std::optional<Rect>& referenceClip) {
    std::optional<SDL_Rect> want;
    if (referenceClip) {
        // With y flipped, the rectangle's minimum is its lower left in the window and its maximum
        // the upper right, so the top comes from hi and the height is lo.y - hi.y.
        SDL_FPoint lo = toWindow(referenceClip->min());
        SDL_FPoint hi = toWindow(referenceClip->max());
        SDL_Rect r{static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(hi.y)),
                   static_cast<int>(std::ceil(hi.x - lo.x)), static_cast<int>(std::ceil(lo.y - hi.y))};
        SDL_Rect both;
        // A clip wholly outside the viewport becomes a zero-size rectangle; leaving it unset would
        // mean the full viewport instead.
        if (!SDL_IntersectRect(&r, &viewportPx_, &both)) both = {0, 0, 0, 0};
        want = both;
    }
    bool same = want.has_value() == clip_.has_value() &&
                (!want || (want->x == clip_->x && want->y == clip_->y && want->w == clip_->w && want->h == clip_->h));
    if (same) return;
    // The waiting triangles belong to the old clip and must be drawn before it changes.
    flush();
    clip_ = want;
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : &viewportPx_);
}

// Opaque shapes are drawn with blending off. Each switch ends the batch, because the blend mode
// holds for a whole draw call.
void SdlRenderer::useBlending(bool on) {
    if (on == blending_) return;
    flush();
    blending_ = on;
}

void SdlRenderer::flush() {
    if (mesh_.indices.empty()) {
        mesh_.clear();
        return;
    }
    sdlVertices_.resize(mesh_.vertices.size());
    for (std::size_t i = 0; i < mesh_.vertices.size(); ++i) {
        const auto& v = mesh_.vertices[i];
        // There is no texture, so the texture coordinates are unused and the vertex colour alone
        // paints the triangle.
        sdlVertices_[i] = {toWindow(v.position), sdlColor(v.color), {0.0f, 0.0f}};
    }
    SDL_SetRenderDrawBlendMode(renderer_, blending_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(renderer_, nullptr, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                       mesh_.indices.data(), static_cast<int>(mesh_.indices.size()));
    triangles_ += mesh_.triangleCount();
    ++calls_;
    mesh_.clear();
}

void SdlRenderer::drawItem(const DrawItem& item) {
    if (!item.source) return;
    const DrawPoses::Chain chain = poses_.of(item.source->gameObject());
    Color color = item.color;
    // The pose's alpha multiplies the item's own, so 0.5 on 0.5 draws at 0.25. Items faded to
    // nothing leave before they can disturb the clip or the batch.
    color.a *= chain.alpha;
    if (color.a <= 0.0f) return;
    std::array<Vector2, 4> corners = item.corners;
    // The corners are copied because the pose moves them, while the item stays as the draw list
    // built it.
    DrawPoses::apply(chain, corners.data(), 4);
    setClip(item.clip);
    switch (item.kind) {
        case DrawItem::Kind::Sprite:
        case DrawItem::Kind::UiImage:
            drawShape(item, corners, color);
            break;
        case DrawItem::Kind::UiText:
            if (auto* t = dynamic_cast<const Text*>(item.source)) drawUiText(item, *t, corners, color);
            break;
        case DrawItem::Kind::WorldText:
            if (auto* t = dynamic_cast<const WorldText*>(item.source))
                drawWorldText(item, *t, corners[0], chain.scale.y, color);
            break;
    }
}

void SdlRenderer::drawShape(const DrawItem& item, const std::array<Vector2, 4>& corners, Color color) {
    const SpriteStyle* style = item.styleId.empty() ? nullptr : styles_.find(item.styleId);
    // An item without a style id is a plain shape; only an id that has no style gets the
    // placeholder.
    if (!style && !item.styleId.empty()) {
        drawPlaceholder(item, corners, color);
        return;
    }
    static const SpriteStyle kPlain{};
    // One see-through part is enough to need blending: the item's colour times the style's, or any
    // single layer.
    bool translucent = color.a * (style ? style->color.a : 1.0f) < 1.0f;
    if (style)
        for (const SpriteLayer& l : style->layers) translucent = translucent || l.color.a < 1.0f;
    useBlending(translucent);
    shapes_.shape(style ? *style : kPlain, QuadFrame::of(corners), item.pixelsPerUnit, color,
                            fillOf(item.source), mesh_);
}

void SdlRenderer::drawPlaceholder(const DrawItem& item, const std::array<Vector2, 4>& corners, Color color) {
    // An unknown picture still shows where it is and which style it wants.
    QuadFrame q = QuadFrame::of(corners);
    SpriteStyle plain;
    useBlending(true);
    // The fill is a faint wash of the item's colour, while the magenta border and the label keep
    // at least 0.6 alpha so they stay visible on a faded item.
    shapes_.shape(plain, q, 1.0f, {color.r, color.g, color.b, color.a * 0.35f}, {}, mesh_);
    ShapeTessellator::frameBorder(q, 2.0f, {1.0f, 0.0f, 1.0f, std::max(color.a, 0.6f)}, mesh_);
    float s = screen_->scale();
    // The label is half the quad's height, up to 14 reference pixels. At scale 1.25 a quad 20 high
    // gives 12 pixels; one 8 high gives 5 and gets no label.
    int px = static_cast<int>(std::min(14.0f, q.height() * 0.5f) * s);
    if (px < 6) return;
    TextRequest r{item.styleId, {}, px, static_cast<int>(q.width() * s), TextRequest::Align::Center, 0};
    if (const TextImage* img = text_.image(r)) {
        Vector2 c = q.at({q.width() * 0.5f, q.height() * 0.5f});
        blitText(*img, toWindow(c), 0.0, {1.0f, 1.0f, 1.0f, std::max(color.a, 0.6f)}, {}, 1.0f);
    }
}

void SdlRenderer::drawUiText(const DrawItem& item, const Text& t, const std::array<Vector2, 4>& corners,
                             Color color) {
    (void)item;
    if (t.text().empty()) return;
    QuadFrame q = QuadFrame::of(corners);
    const RectTransform* rt = t.rectTransformIfAny();
    float rectH = rt ? rt->rect().height : 0.0f;
    // How much the transforms and the pose enlarge the label: a rect 40 high that is drawn 60 high
    // scales its font by 1.5.
    float sizeScale = rectH > 0.0f ? q.height() / rectH : 1.0f;
    float s = screen_->scale();
    int boxW = static_cast<int>(q.width() * s), boxH = static_cast<int>(q.height() * s);
    if (boxW <= 0 || boxH <= 0) return;

    TextMaterial m = materials_.find(t.materialId());
    TextRequest r;
    r.text = t.text();
    r.fontId = t.fontId();
    r.wrapWidth = boxW;
    r.align = horizontalOf(t.alignment());
    float labelSize = t.fontSize();
    if (t.autoSize()) {
        // The limits are turned into window pixels: sizes 10 to 40 at sizeScale 1.5 and screen
        // scale 1.25 give 18 to 75.
        int lo = std::max(1, static_cast<int>(t.minFontSize() * sizeScale * s));
        int hi = std::max(lo, static_cast<int>(t.maxFontSize() * sizeScale * s));
        r.pixelSize = text_.fitSize(r, lo, hi, boxW, boxH);
        // Converts the chosen size back into label units for the material scale: 60 pixels with
        // the scales 1.5 and 1.25 is 32.
        labelSize = static_cast<float>(r.pixelSize) / (sizeScale * s);
    } else {
        r.pixelSize = std::max(1, static_cast<int>(std::lround(labelSize * sizeScale * s)));
    }
    // Material widths are given at the reference font size and grow with the text. This has to
    // follow the fitting above, which may change labelSize.
    float materialScale = labelSize / TextMaterials::kReferenceFontSize * sizeScale * s;
    // At least one pixel, so a thin outline does not vanish on small text.
    if (m.hasOutline()) r.outline = std::max(1, static_cast<int>(std::lround(m.outlineWidth * materialScale)));
    const TextImage* img = text_.image(r);
    if (!img) return;

    // Text 120 wide in a box of 200 starts at 0, 80 or 40 for left, right and centre. If the text
    // is wider than the box, the centred offset goes negative and it sticks out evenly on both
    // sides.
    float x0 = r.align == TextRequest::Align::Left ? 0.0f
               : r.align == TextRequest::Align::Right ? static_cast<float>(boxW - img->width)
                                                      : static_cast<float>(boxW - img->width) * 0.5f;
    int v = verticalOf(t.alignment());
    float y0 = v == 0 ? 0.0f : v == 2 ? static_cast<float>(boxH - img->height) : static_cast<float>(boxH - img->height) * 0.5f;
    // Centre of the block in the label's own reference pixels (y up).
    Vector2 local{(x0 + static_cast<float>(img->width) * 0.5f) / s,
                  q.height() - (y0 + static_cast<float>(img->height) * 0.5f) / s};
    // SDL turns clockwise for positive angles and the reference space turns counter-clockwise, so
    // a label tilted up by 30 degrees is passed as -30.
    double angle = -std::atan2(q.uAxis.y, q.uAxis.x) * 180.0 / kPi;
    blitText(*img, toWindow(q.at(local)), angle, color, m, materialScale);
}

void SdlRenderer::drawWorldText(const DrawItem& item, const WorldText& t, Vector2 at, float poseScale, Color color) {
    float s = screen_->scale();
    // The absolute value keeps a vertically mirrored object from getting a negative font size.
    float scale = std::fabs(t.transform().lossyScale().y) * poseScale;
    // Font size 4 at scale 0.5 with 20 pixels per unit and screen scale 1.25 gives 50 window
    // pixels. Below one pixel nothing is drawn, so the rounded size is at least 1.
    float px = t.fontSize() * scale * item.pixelsPerUnit * s;
    if (px < 1.0f) return;
    TextMaterial m = materials_.find(t.materialId());
    TextRequest r;
    r.text = t.text();
    r.fontId = t.fontId();
    r.pixelSize = static_cast<int>(std::lround(px));
    r.align = t.alignment() == WorldText::Align::Left ? TextRequest::Align::Left
              : t.alignment() == WorldText::Align::Right ? TextRequest::Align::Right
                                                         : TextRequest::Align::Center;
    float materialScale = px / TextMaterials::kReferenceFontSize;
    if (m.hasOutline()) r.outline = std::max(1, static_cast<int>(std::lround(m.outlineWidth * materialScale)));
    const TextImage* img = text_.image(r);
    if (!img) return;
    SDL_FPoint c = toWindow(at);
    // The anchor is the text's left edge, right edge or middle, but blitText() wants the centre:
    // left-aligned text 100 wide moves right by 50.
    float half = static_cast<float>(img->width) * 0.5f;
    if (r.align == TextRequest::Align::Left) c.x += half;
    if (r.align == TextRequest::Align::Right) c.x -= half;
    blitText(*img, c, 0.0, color, m, materialScale);
}

void SdlRenderer::blitText(const TextImage& img, SDL_FPoint centre, double angle, Color color,
                           const TextMaterial& m, float materialScale) {
    // Text is copied to the target at once, so the triangles collected before it have to go out
    // first or they would cover it.
    flush();
    SDL_FRect dst{centre.x - static_cast<float>(img.width) * 0.5f, centre.y - static_cast<float>(img.height) * 0.5f,
                  static_cast<float>(img.width), static_cast<float>(img.height)};
    auto copy = [&](SDL_Texture* tex, Color c, SDL_FRect at) {
        SDL_Color k = sdlColor(c);
        // The tint is set for every copy because it stays on the texture, and the shadow may use
        // the same texture as the outline or fill that follows with another colour.
        SDL_SetTextureColorMod(tex, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(tex, k.a);
        // A null pivot turns the image about the centre of its rectangle, which is why callers
        // pass a centre.
        SDL_RenderCopyExF(renderer_, tex, nullptr, &at, angle, nullptr, SDL_FLIP_NONE);
    };
    // Painted from back to front: shadow, outline, fill. The label's alpha multiplies that of the
    // shadow and the outline, so all parts fade together.
    if (m.hasShadow()) {
        SDL_FRect at = dst;
        at.x += m.shadowOffset.x * materialScale;
        // The shadow offset has y up and the window has y down, so it is subtracted.
        at.y -= m.shadowOffset.y * materialScale;
        Color c = m.shadowColor;
        c.a *= color.a;
        copy(img.outline ? img.outline : img.fill, c, at);
    }
    if (img.outline) {
        Color c = m.outlineColor;
        c.a *= color.a;
        copy(img.outline, c, dst);
    }
    copy(img.fill, color, dst);
}

void SdlRenderer::drawExtra(const Extra& e) {
    // Extras carry no clip of their own, so one left by an earlier item is lifted back to the
    // viewport.
    setClip(std::nullopt);
    // The flag records which cast succeeded in visitExtras(), and that is what makes these static
    // casts valid.
    if (e.particles)
        drawParticles(e, static_cast<const ParticleSystem&>(*e.source));
    else
        drawLine(e, static_cast<const LineRenderer&>(*e.source));
}

void SdlRenderer::drawLine(const Extra& e, const LineRenderer& l) {
    const DrawPoses::Chain chain = poses_.of(l.gameObject());
    float alpha = e.alpha * chain.alpha;
    // Reference pixels per world unit: at 0.01 units per pixel this is 100, so a width of 0.05 is
    // drawn 5 reference pixels wide.
    float ppu = e.overlay ? 1.0f : 1.0f / e.camera->unitsPerReferencePixel();
    // The colour runs between the two ends, so the line needs blending if either end or the
    // overall alpha is below 1.
    useBlending(alpha < 1.0f || l.startColor().a < 1.0f || l.endColor().a < 1.0f);
    std::vector<Vector2> pts;
    pts.reserve(l.positions().size());
    for (int i = 0; i < l.positionCount(); ++i) {
        Vector3 w = l.worldPosition(i);
        // Points are first projected into reference space and then posed, since the pose works on
        // reference coordinates.
        pts.push_back(DrawPoses::apply(chain, e.overlay ? Vector2{w.x, w.y} : e.camera->worldToReference(w)));
    }
    ShapeTessellator::line(
        pts, [&](float t) { return l.widthAt(t) * ppu; },
        [&](float t) {
            Color c = Color::lerp(l.startColor(), l.endColor(), t);
            c.a *= alpha;
            return c;
        },
        l.loop(), mesh_);
}

void SdlRenderer::drawParticles(const Extra& e, const ParticleSystem& ps) {
    const DrawPoses::Chain chain = poses_.of(ps.gameObject());
    float alpha = e.alpha * chain.alpha;
    float ppu = e.overlay ? 1.0f : 1.0f / e.camera->unitsPerReferencePixel();
    bool faded = alpha < 1.0f;
    // Blending is decided once for the whole system: a single translucent particle turns it on for
    // all of them, which keeps the system in one batch.
    for (const Particle& p : ps.particles()) faded |= p.color.a < 1.0f;
    useBlending(faded);
    for (const Particle& p : ps.particles()) {
        Vector3 w = ps.worldPosition(p);
        Vector2 at = DrawPoses::apply(chain, e.overlay ? Vector2{w.x, w.y} : e.camera->worldToReference(w));
        Color c = p.color;
        c.a *= alpha;
        // The particle's size is a diameter: 0.2 units at 100 pixels per unit gives a radius of
        // 10, before the pose's scale.
        float radius = 0.5f * p.size * ppu * chain.scale.y;
        // Bigger discs get more segments, within limits: a radius of 10 at screen scale 1.25 gives
        // 12, a radius of 2 is raised to 6 and one of 40 is held at 16.
        int segments = std::clamp(static_cast<int>(radius * screen_->scale()), 6, 16);
        ShapeTessellator::disc(at, radius, c, segments, mesh_);
    }
}

}  // namespace engine
