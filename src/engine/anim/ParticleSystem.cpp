/*
 * Spawns, moves, fades and removes particles, driven by a cycle clock. update() passes the frame
 * time to simulate(), which first ages the live particles and then, while playing, emits for the
 * stretch of cycle time just covered. Rate and burst emission, like direct calls to emit(), end in
 * spawnOne(), which enforces the particle limit. play(), stop(), clear() and isAlive() act on the
 * list that collect() builds, either this system alone or those found among its children.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/scene/JsonFields.h"

namespace engine {

ParticleSystem::Settings ParticleSystem::settingsFromJson(const nlohmann::json& p) {
    JsonFields::checkKeys(p, {"duration", "loop", "playOnAwake", "unscaledTime", "lifetime", "speed",
                              "size", "endSize", "color", "fadeOut", "rate", "bursts", "maxParticles",
                              "gravity", "direction", "spread", "radius", "space", "seed"});
    // Starts from the struct's defaults, which serve as fallbacks for absent keys. "seed" passes
    // the key check but has no field here; the generator takes its seed from the constructor or
    // setSeed().
    Settings s;
    s.duration = JsonFields::number(p, "duration", s.duration);
    s.loop = JsonFields::boolean(p, "loop", s.loop);
    s.playOnAwake = JsonFields::boolean(p, "playOnAwake", s.playOnAwake);
    s.unscaledTime = JsonFields::boolean(p, "unscaledTime", s.unscaledTime);
    JsonFields::range(p, "lifetime", s.lifetime.min, s.lifetime.max);
    JsonFields::range(p, "speed", s.speed.min, s.speed.max);
    JsonFields::range(p, "size", s.size.min, s.size.max);
    s.endSizeFactor = JsonFields::number(p, "endSize", s.endSizeFactor);
    s.color = JsonFields::color(p, "color", s.color);
    s.fadeOut = JsonFields::boolean(p, "fadeOut", s.fadeOut);
    s.rate = JsonFields::number(p, "rate", s.rate);
    s.maxParticles = JsonFields::integer(p, "maxParticles", s.maxParticles);
    s.gravity = JsonFields::vector3(p, "gravity", s.gravity);
    s.direction = JsonFields::number(p, "direction", s.direction);
    s.spread = JsonFields::number(p, "spread", s.spread);
    s.radius = JsonFields::number(p, "radius", s.radius);
    std::string space = JsonFields::string(p, "space", "local");
    if (space != "local" && space != "world") JsonFields::fail("\"space\"", "must be \"local\" or \"world\"");
    s.space = space == "world" ? Space::World : Space::Local;
    if (p.contains("bursts")) {
        const auto& bs = p["bursts"];
        if (!bs.is_array()) JsonFields::fail("\"bursts\"", "must be an array of {time, count}");
        for (const auto& b : bs) {
            JsonFields::checkKeys(b, {"time", "count"});
            s.bursts.push_back({JsonFields::number(b, "time", 0.0f), JsonFields::integer(b, "count", 0)});
        }
    }
    // simulate() subtracts the duration once per finished cycle, so a looping system with duration
    // 0 would never leave that loop. Code that writes through settings() must keep to this too.
    if (s.duration <= 0.0f) JsonFields::fail("\"duration\"", "must be positive");
    if (s.lifetime.min <= 0.0f || s.lifetime.max < s.lifetime.min)
        JsonFields::fail("\"lifetime\"", "must be positive, min <= max");
    if (s.rate < 0.0f || s.maxParticles < 0) JsonFields::fail("\"rate\" and \"maxParticles\"", "must not be negative");
    return s;
}

void ParticleSystem::collect(std::vector<ParticleSystem*>& out, bool withChildren) {
    if (withChildren) gameObject().getComponentsInChildren<ParticleSystem>(out);
    else out.push_back(this);
}

void ParticleSystem::collect(std::vector<const ParticleSystem*>& out, bool withChildren) const {
    if (withChildren) gameObject().getComponentsInChildren<const ParticleSystem>(out);
    else out.push_back(this);
}

void ParticleSystem::play(bool withChildren) {
    std::vector<ParticleSystem*> systems;
    collect(systems, withChildren);
    for (ParticleSystem* ps : systems) {
        // A system already playing keeps its cycle; only a stopped one starts again from 0.
        // Particles still alive from before are kept.
        if (ps->playing_) continue;
        ps->playing_ = true;
        ps->rateCarry_ = 0.0f;
        ps->startCycle();
    }
}

void ParticleSystem::stop(bool withChildren, bool clearToo) {
    std::vector<ParticleSystem*> systems;
    collect(systems, withChildren);
    for (ParticleSystem* ps : systems) {
        ps->playing_ = false;
        if (clearToo) ps->particles_.clear();
    }
}

void ParticleSystem::clear(bool withChildren) {
    std::vector<ParticleSystem*> systems;
    collect(systems, withChildren);
    for (ParticleSystem* ps : systems) ps->particles_.clear();
}

// playing_ drops by itself only when a non-looping cycle ends, so a looping system stays alive
// until it is stopped or disabled.
bool ParticleSystem::isAlive(bool withChildren) const {
    std::vector<const ParticleSystem*> systems;
    collect(systems, withChildren);
    for (const ParticleSystem* ps : systems)
        if (ps->playing_ || !ps->particles_.empty()) return true;
    return false;
}

bool ParticleSystem::isEmitting() const { return playing_ && emissionEnabled_; }

float ParticleSystem::random01() {
    // Zero is a fixed point of the shifts below and would yield 0 forever, so it serves as "no
    // seed yet" and is replaced by a value based on the instance id.
    if (rng_ == 0) rng_ = 0x9E3779B9u ^ static_cast<std::uint32_t>(instanceId());
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result lies in 0..1 and never reaches 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

// The order of the random draws is part of the result: reordering them changes what a given seed
// produces. At the limit nothing is drawn or spawned.
void ParticleSystem::spawnOne() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
    // The spread is centred on the direction: 90 with a spread of 30 gives angles from 75 to 105
    // degrees.
    float angle = (settings_.direction + (random01() - 0.5f) * settings_.spread) * kDeg;
    // The square root spreads spawn points evenly over the circle's area. A draw of 0.25 gives
    // half the radius, and the inner half holds a quarter of the area; without the root they would
    // crowd the centre.
    float r = settings_.radius * std::sqrt(random01());
    float theta = random01() * 2.0f * std::numbers::pi_v<float>;
    Particle p;
    p.position = {r * std::cos(theta), r * std::sin(theta), 0.0f};
    // In world space the transform is applied once, at birth, so later moves of the object leave
    // the particle behind. In local space worldPosition() applies it at each query. The velocity
    // is not transformed here.
    if (settings_.space == Space::World) p.position = transform().transformPoint(p.position);
    float speed = randomIn(settings_.speed);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
    p.lifetime = std::max(1e-4f, randomIn(settings_.lifetime));
    p.startColor = p.color = settings_.color;
    p.startSize = p.size = randomIn(settings_.size);
    particles_.push_back(p);
}

// Works whether or not the system is playing or emission is enabled; a count of 0 or less does
// nothing.
void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawnOne();
}

void ParticleSystem::startCycle() {
    // The clock restarts even with emission off, so a muted system still runs through its cycles.
    cycleTime_ = 0.0f;
    if (!emissionEnabled_) return;
    for (const Burst& b : settings_.bursts)
        if (b.time <= 0.0f) emit(b.count);
}

// Emits for cycle time after `from` up to and including `to`, so adjoining calls neither skip nor
// repeat a burst. Bursts at time 0 belong to startCycle(), and those at or past the duration do
// not fire. With emission off the carry does not grow, so no backlog bursts out later.
void ParticleSystem::emitFor(float from, float to) {
    if (!emissionEnabled_) return;
    for (const Burst& b : settings_.bursts)
        if (b.time > 0.0f && b.time > from && b.time <= to && b.time < settings_.duration) emit(b.count);
    float end = std::min(to, settings_.duration);
    if (end <= from) return;
    // The fraction of a particle is carried to the next call. At rate 10 and steps of 0.016 s each
    // call adds 0.16; the seventh reaches 1.12, emits one and keeps 0.12.
    rateCarry_ += settings_.rate * (end - from);
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
}

void ParticleSystem::simulate(float dt) {
    // Existing particles move before new ones are emitted, so a fresh particle is first seen at
    // age 0 on its spawn point.
    dt = std::max(0.0f, dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += settings_.gravity * dt;
        p.position += p.velocity * dt;
        float life = std::min(1.0f, p.age / p.lifetime);
        p.color = p.startColor;
        if (settings_.fadeOut) p.color.a = p.startColor.a * (1.0f - life);
        // Runs from the start size to that size times the factor: 0.2 with factor 0 is 0.1 at half
        // life.
        p.size = p.startSize * (1.0f + (settings_.endSizeFactor - 1.0f) * life);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Checked only after the particles have moved, so those of a stopped system play out.
    if (!playing_) return;
    float to = cycleTime_ + dt;
    emitFor(cycleTime_, to);
    cycleTime_ = to;
    // Carries the overshoot into the next cycle: with duration 5, going from 4.9 by 0.2 emits up
    // to 5, starts a cycle and emits its first 0.1. A step longer than a whole cycle repeats this.
    // cycleTime_ is set last because startCycle() resets it to 0.
    while (playing_ && cycleTime_ >= settings_.duration) {
        if (!settings_.loop) {
            playing_ = false;
            break;
        }
        float over = cycleTime_ - settings_.duration;
        startCycle();
        emitFor(0.0f, over);
        cycleTime_ = over;
    }
}

Vector3 ParticleSystem::worldPosition(const Particle& p) const {
    return settings_.space == Space::World ? p.position : transform().transformPoint(p.position);
}

void ParticleSystem::onEnable() {
    if (!settings_.playOnAwake) return;
    particles_.clear();
    // play() skips a system marked as playing, so the flag must drop first for a restart.
    playing_ = false;
    play(false);
}

void ParticleSystem::onDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::update() {
    const FrameClock& clock = Engine::get().clock();
    simulate(settings_.unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

}  // namespace engine
