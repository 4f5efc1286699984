#pragma once

namespace engine {
class Transform;
}

namespace game {

// Templates of the pooled effects and the coin, and the nine pools that hand them out.
struct EffectTemplates {
    static constexpr const char* Blood = "Effects/Blood";
    static constexpr const char* Bomb = "Effects/Bomb";
    static constexpr const char* HitObject = "Effects/HitObject";
    static constexpr const char* Hit = "Effects/Hit";
    static constexpr const char* MoneySparkle = "Effects/MoneySparkle";
    static constexpr const char* ShieldHit = "Effects/ShieldHit";
    static constexpr const char* SpiderWeb = "Effects/SpiderWeb";
    static constexpr const char* VenomHit = "Effects/VenomHit";
    static constexpr const char* Coin = "Effects/Coin";

    static void Register();
    // One pool of each kind under `parent`.
    static void AddPools(engine::Transform* parent);
};

}  // namespace game
