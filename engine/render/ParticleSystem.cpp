/*
 * Simulates a fixed pool of particles and draws them as billboards or hand-built shapes. Play
 * starts the clock; Update feeds frame time to Simulate, which fires bursts and steady emission
 * through Spawn, then ages and moves the live particles for Draw to read. The first alive_ entries
 * of pool_ are the live ones, and their order changes as particles die. playing_ outlasts
 * emitting_: after a plain Stop it stays true until Simulate finds no particle left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/ColorUtil.h"
#include "engine/render/PoseProvider.h"
#include "engine/render/RenderQueue.h"

namespace engine {

namespace {
constexpr float GRAVITY = -9.81f;

// Crossing with an axis nearly parallel to a would give a near-zero vector, so y takes over from x
// once |a.x| reaches 0.9. Expects a unit vector.
Vec3 AnyPerpendicular(Vec3 a) {
    Vec3 p = std::fabs(a.x) < 0.9f ? Vec3::Cross(a, {1, 0, 0}) : Vec3::Cross(a, {0, 1, 0});
    return p.Normalized();
}
}  // namespace

ParticleSystem::ParticleSystem(int maxParticles) {
    SetMaxParticles(maxParticles);
    burstDone_.reserve(8);
}

// Shrinking the pool drops the live particles past the new end; at least one slot remains.
void ParticleSystem::SetMaxParticles(int n) {
    pool_.resize(static_cast<size_t>(std::max(1, n)));
    alive_ = std::min(alive_, static_cast<int>(pool_.size()));
}

float ParticleSystem::Rand() {
    // xorshift64*: each system has its own stream, so effects never disturb the game's random draws.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
    // The state must not be zero, as xorshift would then yield nothing but zeros.
    rng_ = randomSeed ? randomSeed : GetInstanceID() * 0x9E3779B97F4A7C15ull + 1;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Covers a Play that comes before Awake.
    if (rng_ == 0) rng_ = randomSeed ? randomSeed : GetInstanceID() * 0x9E3779B97F4A7C15ull + 1;
    // Resuming keeps the clock, the record of bursts already fired and the live particles.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A call during emission changes nothing; after Stop it starts a new cycle, and particles
    // still alive carry on.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    emitAccumulator_ = 0;
    burstDone_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    paused_ = false;
    if (clear) {
        alive_ = 0;
        playing_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSystem::RadiusShare() {
    const float t = std::clamp(shapeRadiusThickness, 0.0f, 1.0f);
    // A thickness of 0.25 gives shares from 0.75 up to 1, the outer quarter.
    return 1.0f - t + t * Rand();  // exactly Rand() for the whole radius
}

void ParticleSystem::Spawn() {
    if (alive_ >= static_cast<int>(pool_.size())) return;  // pool full: the burst is cut, not grown
    Particle& p = pool_[static_cast<size_t>(alive_++)];
    Vec3 axis = shapeAxis.Normalized();
    if (axis.SqrMagnitude() == 0.0f) axis = {0, 1, 0};
    Vec3 dir = axis, offset;
    switch (shape) {
        case Shape::Point:
            break;
        case Shape::Sphere: {
            // An even z with an even angle spreads directions uniformly over the sphere.
            float z = Rand() * 2.0f - 1.0f, a = Rand() * 2.0f * Mathf::PI, r = std::sqrt(1.0f - z * z);
            dir = {r * std::cos(a), r * std::sin(a), z};
            offset = dir * (shapeRadius * RadiusShare());
            break;
        }
        case Shape::Circle: {  // in the local x-y plane, the play plane
            float a = Rand() * 2.0f * Mathf::PI;
            dir = {std::cos(a), std::sin(a), 0};
            offset = dir * (shapeRadius * RadiusShare());
            break;
        }
        case Shape::Cone: {
            Vec3 u = AnyPerpendicular(axis), v = Vec3::Cross(axis, u);
            // The square root spreads directions evenly over the cone's cross-section; without it
            // they would crowd the axis.
            float spread = std::tan(coneAngle * Mathf::Deg2Rad) * std::sqrt(Rand());
            float a = Rand() * 2.0f * Mathf::PI;
            Vec3 side = u * std::cos(a) + v * std::sin(a);
            dir = (axis + side * spread).Normalized();
            offset = side * (shapeRadius * Rand());
            break;
        }
    }
    float speed = Pick(startSpeed);
    if (worldSpace) {
        const Transform* t = transform();
        // Born where the emitter is drawn (a body between physics steps), not where the step left it.
        p.position = t->TransformPoint(offset) + (PoseProvider::DrawnPosition(*t) - t->position());
        p.velocity = t->TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.age = 0;
    // The floor keeps age / lifetime in Draw from dividing by zero. Pick draws a number even when
    // min equals max, and reordering the draws here changes what a given seed produces.
    p.lifetime = std::max(0.001f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.rotation = Pick(startRotation);
    p.color = Color::Lerp(startColorMin, startColorMax, Rand());
    int rows = std::max<int>(1, static_cast<int>(rowGlyphs.size()));
    p.row = randomRow ? std::min(rows - 1, static_cast<int>(Rand() * static_cast<float>(rows)))
                      : std::clamp(row, 0, rows - 1);
}

void ParticleSystem::Update() {
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    if (playing_ && emitting_) {
        auto fireDue = [this] {
            // burstDone_ is sized by Play, so a burst added while emitting waits for the next Play
            // that starts a cycle.
            for (size_t i = 0; i < bursts.size() && i < burstDone_.size(); ++i)
                if (!burstDone_[i] && time_ >= bursts[i].time) {
                    burstDone_[i] = true;
                    Emit(bursts[i].count);
                }
        };
        time_ += dt;
        // Runs before the wrap below, so bursts due near the end of a cycle are not lost.
        fireDue();
        emitAccumulator_ += rateOverTime * dt;
        // The fraction carries over: at 10 per second and steps of 0.016 s the sum reaches 1.12 on
        // the seventh step, which emits one particle and keeps 0.12.
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        if (time_ >= duration) {
            // With a duration of 1, a time of 1.02 wraps to 0.02, so a burst at 0 fires again in
            // this step.
            if (looping) {
                // A new cycle: its bursts that fall inside this step fire now.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                std::fill(burstDone_.begin(), burstDone_.end(), false);
                fireDue();
            } else {
                emitting_ = false;
            }
        }
    }
    float g = GRAVITY * gravityModifier * dt;
    // New particles are aged in the step that emits them, and slots freed here serve the next
    // emission.
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<size_t>(--alive_)];  // swap-remove keeps the pool dense
            // i stays put so that the particle just moved into this slot is aged too.
            continue;
        }
        p.velocity.y += g;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting_ && alive_ == 0) playing_ = false;
}

void ParticleSystem::Draw(RenderQueue& q) {
    if (alive_ == 0) return;
    const Transform* t = transform();
    Vec3 drawn, scale;
    Quat rot;
    DrawPose(drawn, rot, scale);
    const Vec3 shift = drawn - t->position();  // local-space particles follow the drawn emitter
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        float f = p.age / p.lifetime;
        Color c = ColorUtil::Multiply(
            ColorUtil::Multiply(p.color, Color::Lerp(colorOverLifeStart, colorOverLifeEnd, f)), color);
        if (c.a <= 0.0f) continue;
        float size = p.size * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * f);
        Vec3 world = worldSpace ? p.position : t->TransformPoint(p.position) + shift;
        Glyph glyph =
            rowGlyphs.empty() ? Glyph::Circle : rowGlyphs[static_cast<size_t>(p.row) % rowGlyphs.size()];
        float r = size * 0.5f;
        switch (glyph) {
            case Glyph::Circle:
                q.AddBillboard(world, r, 12, p.rotation, c, sortingOrder);
                break;
            case Glyph::Square:
                // The corners of a square with half side r lie r times the root of 2 from its
                // centre: size 0.2 gives a corner radius of about 0.141.
                q.AddBillboard(world, r * 1.4142f, 4, p.rotation + 45.0f, c, sortingOrder);
                break;
            case Glyph::Diamond:
                q.AddBillboard(world, r, 4, p.rotation, c, sortingOrder);
                break;
            case Glyph::Triangle:
                q.AddBillboard(world, r, 3, p.rotation + 90.0f, c, sortingOrder);
                break;
            case Glyph::Star:
            case Glyph::Streak: {
                Vec2 px;
                float depth;
                if (!q.Project(world, px, depth)) break;
                // From here sizes are in pixels; a radius under a quarter pixel is skipped.
                float rp = r * q.view().PixelsPerUnit(depth);
                if (rp < 0.25f) break;
                Rgba8 col = ToRgba8(c);
                q.BeginPrimitive(depth, sortingOrder);
                if (glyph == Glyph::Star) {
                    // Vertex 0 is the centre, followed by ten rim points 36 degrees apart that
                    // alternate between the outer and inner radius.
                    q.AddVertex(px, col);
                    for (int k = 0; k < 10; ++k) {
                        float a = (p.rotation + 90.0f + 36.0f * static_cast<float>(k)) * Mathf::Deg2Rad;
                        float rr = (k % 2 == 0) ? rp : rp * 0.45f;
                        // Sine is subtracted because screen y runs downwards.
                        q.AddVertex({px.x + std::cos(a) * rr, px.y - std::sin(a) * rr}, col);
                    }
                    // The modulo closes the star: k = 9 joins rim points 10 and 1.
                    for (int k = 0; k < 10; ++k) q.AddTriangle(0, 1 + k, 1 + (k + 1) % 10);
                } else {
                    // Stretched along the screen-space motion, like a spark.
                    Vec3 vel = worldSpace ? p.velocity : t->TransformDirection(p.velocity);
                    Vec2 ahead;
                    float dd;
                    Vec2 dir{1, 0};
                    // Compares the screen position 0.05 s ahead; when the move is 0.01 px or less,
                    // dir stays horizontal, as so short a vector gives no reliable direction.
                    if (q.Project(world + vel * 0.05f, ahead, dd) && (ahead - px).SqrMagnitude() > 1e-4f)
                        dir = (ahead - px).Normalized();
                    Vec2 n{-dir.y, dir.x};
                    // For rp = 4 the spark is 16 px long and 2 px wide.
                    Vec2 a = dir * (rp * 2.0f), b = n * (rp * 0.25f);
                    q.AddVertex(px + a, col);
                    q.AddVertex(px + b, col);
                    q.AddVertex(px - a, col);
                    q.AddVertex(px - b, col);
                    q.AddTriangle(0, 1, 2);
                    q.AddTriangle(0, 2, 3);
                }
                q.EndPrimitive();
                break;
            }
        }
    }
}

}  // namespace engine
