/*
 * Runs the first particle system in the list, the leader, clockwise round a rectangle measured
 * once at creation. The position is held as an edge number, _rectState, and the distance covered
 * along that edge, _totalDist. Enabling resets both to the top-left corner and starts emission
 * after a delay, update() moves the leader on by speed times smoothed frame time, and disabling
 * switches emission off.
 */
#include "framework/effects/UIButtonParticleLead.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

float distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

void UIButtonParticleLead::onCreate() {
    if (engine::RectTransform* r = TargetRTTrans.get()) {
        const auto corners = r->worldCorners();  // lower-left first, upper-right third
        _calcRect = engine::Rect(corners[0].x, corners[0].y, corners[2].x - corners[0].x,
                                 corners[2].y - corners[0].y);
    }
    _orgCalcRect = _calcRect;
    PlaceLeader(EdgeStart(0));
}

void UIButtonParticleLead::onEnable() {
    _totalDist = 0.0f;
    _rectState = 0;
    PlaceLeader(EdgeStart(0));
    startRoutine(etorStart());
}

void UIButtonParticleLead::onDisable() {
    if (!TargetParticles.empty())
        if (engine::ParticleSystem* leader = TargetParticles[0].get())
            if (&leader->gameObject() != &gameObject()) leader->gameObject().setActive(false);
    SetEmitting(false);
}

engine::Routine UIButtonParticleLead::etorStart() {
    co_await engine::WaitSeconds{kStartDelay};
    if (!TargetParticles.empty())
        if (engine::ParticleSystem* leader = TargetParticles[0].get()) leader->gameObject().setActive(true);
    SetEmitting(true);
}

void UIButtonParticleLead::SetEmitting(bool on) {
    for (const auto& ref : TargetParticles) {
        engine::ParticleSystem* ps = ref.get();
        if (!ps) continue;
        // Switching off ends emission without stopping the system. Switching on calls play() just
        // for systems that are not already playing.
        ps->setEmissionEnabled(on);
        if (on && !ps->isPlaying()) ps->play(false);
    }
}

void UIButtonParticleLead::update() {
    Advance(Velocity * engine::Engine::get().clock().smoothDeltaTime);
}

// Edges clockwise: 0 top (left to right), 1 right (down), 2 bottom (right to left), 3 left (up).
engine::Vector2 UIButtonParticleLead::EdgeStart(int state) const {
    const engine::Vector2 lo = _calcRect.min(), hi = _calcRect.max();
    switch (state) {
        case 0: return {lo.x, hi.y};
        case 1: return {hi.x, hi.y};
        case 2: return {hi.x, lo.y};
        default: return {lo.x, lo.y};
    }
}

// Each edge ends where the next begins; the remainder wraps edge 3 back to corner 0.
engine::Vector2 UIButtonParticleLead::EdgeEnd(int state) const { return EdgeStart((state + 1) % 4); }

void UIButtonParticleLead::Advance(float d) {
    // The absolute values keep the lap length positive even if the corners gave a negative width
    // or height.
    const float lap = 2.0f * (std::fabs(_calcRect.width) + std::fabs(_calcRect.height));
    if (!(lap > 0.0f)) {
        // Nothing to run round: park on the corner.
        PlaceLeader(EdgeStart(0));
        return;
    }
    if (d > lap) d = std::fmod(d, lap);  // whole laps change nothing
    // Spends `d` edge by edge. On a 4 x 2 rectangle, 3 along the top with d = 2, the leader uses 1
    // to reach the corner, and the remaining 1 puts it halfway down the right edge.
    while (d > 0.0f) {
        const engine::Vector2 from = EdgeStart(_rectState), to = EdgeEnd(_rectState);
        const float edge = distance(from, to);
        // The strict comparison sends an exact arrival on to the next edge. It also skips edges of
        // zero length, so the division below never has a zero divisor.
        if (edge > _totalDist + d) {
            _totalDist += d;
            const float t = _totalDist / edge;
            PlaceLeader({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            return;
        }
        PlaceLeader(to);
        d -= edge - _totalDist;
        _totalDist = 0.0f;
        _rectState = (_rectState + 1) % 4;
    }
}

void UIButtonParticleLead::PlaceLeader(engine::Vector2 p) {
    if (TargetParticles.empty()) return;
    if (engine::ParticleSystem* leader = TargetParticles[0].get())
        leader->transform().setPosition({p.x, p.y, 0.0f});
}
