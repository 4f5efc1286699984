#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Pooled billboard particles: bursts and emission over time, random start values, gravity, colour
// and size over life. The shape of each particle comes from a procedurally drawn sheet of rows
// (rowGlyphs), one row per particle. Every particle lives in a pool sized once by maxParticles.
class ParticleSystem : public Renderer {
  public:
    enum class Shape { Point, Sphere, Circle, Cone };
    enum class Glyph { Circle, Square, Diamond, Triangle, Star, Streak };
    struct Range {
        float min = 0, max = 0;
    };
    struct Burst {
        float time = 0;
        int count = 10;
    };

    // Main.
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1, 1};
    Range startSpeed{5, 5};
    Range startSize{0.2f, 0.2f};
    Range startRotation{0, 0};                                             // degrees
    Color startColorMin = Color::White(), startColorMax = Color::White();  // picked between
    float gravityModifier = 0.0f;
    bool worldSpace = true;  // otherwise particles move with the object
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;  // 0: seeded from the object, so runs repeat

    // Emission.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // Shape: where particles start and which way they go (the axis is local).
    Shape shape = Shape::Cone;
    float shapeRadius = 0.1f;
    // Sphere and circle: the outer share of the radius particles start in (1 = all of it, 0 = the rim),
    // e.g. lines that stream out from a ring rather than from the middle.
    float shapeRadiusThickness = 1.0f;
    float coneAngle = 25.0f;
    Vec3 shapeAxis{0, 1, 0};

    // Over lifetime: multipliers from birth (start) to death (end).
    Color colorOverLifeStart = Color::White(), colorOverLifeEnd = Color::White();
    float sizeOverLifeStart = 1.0f, sizeOverLifeEnd = 1.0f;

    // Texture sheet: which procedurally drawn row each particle uses.
    std::vector<Glyph> rowGlyphs{Glyph::Circle};
    int row = 0;
    bool randomRow = false;

    explicit ParticleSystem(int maxParticles = 256);

    void Play();
    // Stops emitting; live particles fade out on their own unless `clear`.
    void Stop(bool clear = false);
    void Clear() { alive_ = 0; }
    void Pause() { paused_ = true; }
    void Emit(int count);
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    int particleCount() const { return alive_; }
    int maxParticles() const { return static_cast<int>(pool_.size()); }
    void SetMaxParticles(int n);
    float time() const { return time_; }

    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f, rotation = 0;
        Color color;
        int row = 0;
    };
    const Particle& GetParticle(int i) const { return pool_[static_cast<size_t>(i)]; }

    void Awake() override;
    void Update() override;
    void Draw(RenderQueue& queue) override;

  private:
    float Rand();  // [0, 1)
    float Pick(Range r) { return r.min + (r.max - r.min) * Rand(); }
    void Spawn();
    float RadiusShare();  // where in the shape radius a particle starts, from shapeRadiusThickness

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool playing_ = false, emitting_ = false, paused_ = false;
    float time_ = 0, emitAccumulator_ = 0;
    std::vector<bool> burstDone_;
    uint64_t rng_ = 0;
};

}  // namespace engine
