/*
 * Holds the sound group names as compile-time text, so a misspelt constant fails to compile where
 * a misspelt literal would go unnoticed. Each constant stands on its own, and the table at the end
 * repeats them all, so code can walk the complete set without naming single sounds. A new sound
 * therefore needs two edits here, its constant and its table entry, as well as an audio group of
 * the same name.
 */
#pragma once

namespace game {

// Sound group names; the audio manager's groups (content/sounds/<name>/) carry these names.
struct GameSound {
    static constexpr const char* AttackInShield = "attack_in_shield";
    static constexpr const char* BombExplode = "bomb_explode";
    static constexpr const char* BulletHit = "bullet_hit";
    static constexpr const char* ChainBreak = "chain_break";
    static constexpr const char* ClickButton = "click_button";
    static constexpr const char* ClickOpen = "click_open";
    static constexpr const char* CollectMoney = "collect_money";
    static constexpr const char* DoubleKill = "double_kill";
    static constexpr const char* EnemyGetHit = "enemy_get_hit";
    static constexpr const char* FirstBlood = "first_blood";
    static constexpr const char* Gate = "gate";
    static constexpr const char* Godlike = "godlike";
    static constexpr const char* MonsterKill = "monster_kill";
    static constexpr const char* PlayerGetHit = "player_get_hit";
    static constexpr const char* Rampage = "rampage";
    static constexpr const char* RockBreak = "rock_break";
    static constexpr const char* ShowMoney = "show_money";
    static constexpr const char* SpiderShoot = "spider_shoot";
    static constexpr const char* SwordEnemyHit = "sword_enemy_hit";
    static constexpr const char* SwordEnemyHit2 = "sword_enemy_hit_2";
    static constexpr const char* TripleKill = "triple_kill";
    static constexpr const char* UltraKill = "ultra_kill";
    static constexpr const char* UnlockSkin = "unlock_skin";
    static constexpr const char* Unstoppable = "unstoppable";
    static constexpr const char* WickedSick = "wicked_sick";
    static constexpr const char* Win = "win";
    static constexpr const char* WoodBoxBreak = "wood_box_break";
    static constexpr const char* WoodCylinderBreak = "wood_cylinder_break";
    static constexpr const char* YouLose = "you_lose";
    static constexpr const char* YouWin = "you_win";

    // The 30 entries match the 30 constants above one for one and in the same order. The compiler
    // does not check this: a constant left out still works by name but is skipped by a loop over
    // ALL. The table has to stay below the constants, because a static member's initializer sees
    // only names declared before it.
    static constexpr const char* ALL[] = {AttackInShield, BombExplode,  BulletHit,     ChainBreak,
                                          ClickButton,    ClickOpen,    CollectMoney,  DoubleKill,
                                          EnemyGetHit,    FirstBlood,   Gate,          Godlike,
                                          MonsterKill,    PlayerGetHit, Rampage,       RockBreak,
                                          ShowMoney,      SpiderShoot,  SwordEnemyHit, SwordEnemyHit2,
                                          TripleKill,     UltraKill,    UnlockSkin,    Unstoppable,
                                          WickedSick,     Win,          WoodBoxBreak,  WoodCylinderBreak,
                                          YouLose,        YouWin};
};

}  // namespace game
