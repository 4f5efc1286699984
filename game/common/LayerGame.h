#pragma once

namespace game {

// Collision-layer masks of the game's named layers, each with only its layer's bit set.
struct LayerGame {
    static int Piece();
    static int Enemy();
    static int Player();
    static int Default();

    // The game's layers in the engine's layer table; called once at start-up.
    static void RegisterLayers();
    static constexpr int PLAYER_LAYER = 8;
    static constexpr int ENEMY_LAYER = 9;
    static constexpr int PIECE_LAYER = 10;
    // A dead body's bones: they fall and land, but the flying hero passes through them (its
    // kinematic body would otherwise drag single bones away and tear the figure apart).
    static constexpr int RAGDOLL_LAYER = 11;
};

}  // namespace game
