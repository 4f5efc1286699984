/*
 * Names the animator states for the player, the enemies and the mini boss, so callers pass a
 * constant and not a literal. The strings go to the animator as they stand, so the right-hand side
 * must match the rig exactly, while the constant's own name is free to differ from the clip it
 * plays. Several do differ, so check the string before reusing or renaming an entry.
 */
#pragma once

namespace game::Animation {

// State names are "<rig>|<clip>"; the bar belongs to the name.
struct Player {
    static constexpr const char* GroundIdle = "Armature_001|Ground_Idle";
    static constexpr const char* GroundAim = "Armature_001|Ground_Aim";
    // The same state as Attack3. BaseAnimController compares the strings, so asking for one while
    // the other is current is ignored as a repeat and does not restart the clip.
    static constexpr const char* GroundSwing = "Armature_001|Attack_3";
    static constexpr const char* GroundBounce = "Armature_001|Ground_Bounce";
    static constexpr const char* Attack1 = "Armature_001|Attack_1";
    static constexpr const char* Attack2 = "Armature_001|Attack_2";
    static constexpr const char* Attack3 = "Armature_001|Attack_3";
    static constexpr const char* Attack4 = "Armature_001|Attack_4";
    // The spelling "Celing" is part of the looked-up name; changing it here alone would ask for
    // another state.
    static constexpr const char* CeilingIdle = "Armature_001|Celing_Idle";
    static constexpr const char* CeilingAim = "Armature_001|Celing_Aim";
    static constexpr const char* CeilingBounce = "Armature_001|Celing_Bounce";
    static constexpr const char* CeilingSwing = "Armature_001|Swing_1";
    static constexpr const char* AirAnim = "Armature_001|Air_Aim";
    static constexpr const char* WallAim = "Armature_001|Wall_Aim";
    static constexpr const char* WallBounce = "Armature_001|Wall_Bounce";
    static constexpr const char* WallSwing = "Armature_001|Swing_2";
    static constexpr const char* TPose = "Armature_001|T_Pose";
    static constexpr const char* WallIdle = "Armature_001|Wall_Idle";
    static constexpr const char* GetHit = "Armature_001|Get_Hit";
};

struct Enemy {
    static constexpr const char* Idle_1 = "Armature|Idle_1";
    static constexpr const char* Idle_2 = "Armature|Idle_2";
    static constexpr const char* Idle_Attack = "Armature|Idle_3";
    static constexpr const char* Idle_Detection = "Armature|Idle_4";
    static constexpr const char* Attack_1 = "Armature|Attack_Sword_1";
    static constexpr const char* Attack_2 = "Armature|Attack_Sword_2";
    // This entry carries the Armature_001 prefix, while the others in this struct use Armature, so
    // the prefix cannot be factored out.
    static constexpr const char* Die = "Armature_001|Die";
    static constexpr const char* Walk = "Armature|Walk";
    static constexpr const char* Walk_Shield = "Armature|Walk_Shield";
    static constexpr const char* Walk_Turn = "Armature|Walk_Turn_180";
    static constexpr const char* Walk_Turn_Shield = "Armature|Walk_Turn_180_Shield";
    static constexpr const char* Throw = "Armature|Throw";
    static constexpr const char* ShootIdle = "Armature|Shoot_Idle";
    static constexpr const char* ShieldIdle = "Armature|Idle_Shield";
    static constexpr const char* Shoot = "Armature|Shoot";
    // Being hit from behind plays the shield-block clip.
    static constexpr const char* BackHit = "Armature|Shield_Block";
    static constexpr const char* SitDown = "Armature|Hide";
    static constexpr const char* StandUp = "Armature|Reach_Up";
    static constexpr const char* Fall = "Armature|Fall";
};

struct MiniBoss {
    static constexpr const char* Attack = "BossGolbin_001|Bomb";
    static constexpr const char* Idle = "BossGolbin_001|Idle";
    static constexpr const char* Look = "BossGolbin_001|Look";
    // Plays the clip named Die; this struct has no separate death entry.
    static constexpr const char* Hit = "BossGolbin_001|Die";
    static constexpr const char* Jump = "BossVenom|Jump";
};

}  // namespace game::Animation
