#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PoseProvider.h"

namespace engine {

class Rigidbody;

// Draws interpolating rigid bodies between their last two physics steps, so slow motion (a step
// every 0.2 s at time scale 0.1) still moves smoothly on screen. Depth and yaw stay the transform's.
class RigidbodyPoseProvider : public PoseProvider {
  public:
    bool TryGetPose(const GameObject& object, Vec3& position, Quat& rotation) override;
    bool TryGetPoseNow(const GameObject& object, Vec3& position, Quat& rotation) override;
    // Every drawn part asks for itself and its ancestors; each object's body (or none) is looked up
    // once, in a hashed table, and remembered while the object's components stay as they are,
    // instead of by a type search every time.
    void BeginFrame() override;

    // Within a frame, which object up from each transform answers (and with what) is remembered
    // too: the parts of one figure share their ancestors, so each walk stops where a sibling's did.
    void DrawnPose(const Transform& t, Vec3& position, Quat& rotation, bool now = false) override;
    // Entries in each lookup table now.
    size_t TableSize() const { return slotCount_; }

  private:
    // Slots in each table: at first enough for a level of thousands of parts; doubled (between
    // frames, up to MAX_SLOTS) while one frame's lookups keep pushing each other out, so a room of
    // tens of thousands does not fall back to a type search for most of them.
    static constexpr size_t SLOTS = 8192;  // 1 << 13
    static constexpr size_t MAX_SLOTS = size_t{1} << 20;
    // Parts lie at regular distances in memory: a multiplying hash spreads them over every slot.
    size_t Index(const void* p) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - slotBits_));
    }
    struct Answer {
        const Transform* by = nullptr;  // the nearest object up from the transform that answers
        Vec3 position, byPosition;
        Quat rotation, delta;  // delta: the drawn rotation against the answering transform's own
    };
    Answer AnswerFor(const Transform& t);
    struct Walk {
        const Transform* t = nullptr;
        uint32_t frame = 0;
        Answer answer;
    };
    std::vector<Walk> walks_ = std::vector<Walk>(SLOTS);

    const Rigidbody* BodyOf(const GameObject& object);
    static bool PoseOf(const GameObject& object, const Rigidbody* body, Vec3& position, Quat& rotation);

    struct Slot {
        const GameObject* object = nullptr;
        const Rigidbody* body = nullptr;
        uint32_t stamp = 0;
    };
    std::vector<Slot> slots_ = std::vector<Slot>(SLOTS);
    size_t slotCount_ = SLOTS;
    int slotBits_ = 13;     // slotCount_ == 1 << slotBits_
    size_t evictions_ = 0;  // this frame's lookups that pushed out another object's entry
    uint32_t frame_ = 0;    // 0: no frame begun, nothing is remembered (the table is not used)
};

}  // namespace engine
