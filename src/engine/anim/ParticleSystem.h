#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Behaviour.h"
#include "engine/anim/Particle.h"
#include "engine/base/Color.h"
#include "engine/base/Vector3.h"

namespace engine {

// Simple particles simulated each frame for the window to draw. A cycle lasts `duration`
// seconds (repeated when looping); while playing and emitting it spawns `rate` particles a
// second plus its bursts (those at time 0 as the cycle starts, so play() shows them at once). Alive means playing a cycle that can still emit, or holding live
// particles. With playOnAwake the system restarts each time its object is shown; hiding the
// object stops and clears it.
class ParticleSystem : public Behaviour {
public:
    enum class Space { Local, World };

    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    struct Settings {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        bool unscaledTime = false;
        Range lifetime{1.0f, 1.0f};
        Range speed{1.0f, 1.0f};
        Range size{0.1f, 0.1f};
        float endSizeFactor = 1.0f;  // size multiplier at the end of a particle's life
        Color color = Color::white();
        bool fadeOut = false;        // alpha falls to 0 over a particle's life
        float rate = 10.0f;          // particles per second
        std::vector<Burst> bursts;   // at times into each cycle
        int maxParticles = 1000;
        Vector3 gravity{};
        float direction = 90.0f;     // degrees, 90 is up
        float spread = 360.0f;       // degrees around the direction
        float radius = 0.0f;         // spawn within this circle
        Space space = Space::Local;
    };

    ParticleSystem() = default;
    explicit ParticleSystem(Settings s, std::uint32_t seed = 0) : settings_(std::move(s)), rng_(seed) {}

    // Reads the JSON properties (see src/engine/scene/README.md); throws std::runtime_error.
    static Settings settingsFromJson(const nlohmann::json& props);

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    void setStartColor(Color c) { settings_.color = c; }
    void setSeed(std::uint32_t seed) { rng_ = seed; }

    void play(bool withChildren = true);
    // Stops emitting; live particles play out unless `clear`.
    void stop(bool withChildren = true, bool clear = false);
    void clear(bool withChildren = true);
    bool isAlive(bool withChildren = true) const;
    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    void setEmissionEnabled(bool on) { emissionEnabled_ = on; }
    bool emissionEnabled() const { return emissionEnabled_; }

    void emit(int count);
    // Advances emission and particles by dt seconds; update() calls it with the frame time.
    void simulate(float dt);
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world units, whatever the simulation space.
    Vector3 worldPosition(const Particle& p) const;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void collect(std::vector<ParticleSystem*>& out, bool withChildren);
    void collect(std::vector<const ParticleSystem*>& out, bool withChildren) const;
    float random01();
    float randomIn(Range r) { return r.min + (r.max - r.min) * random01(); }
    void spawnOne();
    // A new cycle: its clock back to 0 and its bursts at time 0 made at once.
    void startCycle();
    void emitFor(float from, float to);

    Settings settings_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emissionEnabled_ = true;
    float cycleTime_ = 0.0f;
    float rateCarry_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace engine
