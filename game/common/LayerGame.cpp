/*
 * Registers the game's collision layers with the engine and turns their names into masks. Each
 * mask is worked out on the first call and kept in a function-local static, so later calls only
 * read it.
 */
#include "game/common/LayerGame.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace game {

// Also runs from the first Piece, Enemy and Player call, so each step here must give the same
// result when repeated.
void LayerGame::RegisterLayers() {
    engine::LayerMask::Register("Player", PLAYER_LAYER);
    engine::LayerMask::Register("Enemy", ENEMY_LAYER);
    engine::LayerMask::Register("Piece", PIECE_LAYER);
    engine::LayerMask::Register("Ragdoll", RAGDOLL_LAYER);
    engine::Physics::IgnoreLayerCollision(PLAYER_LAYER, RAGDOLL_LAYER);
}

int LayerGame::Piece() {
    // The comma operator registers the layers first, so the name is known when GetMask looks it
    // up.
    static const int mask = (RegisterLayers(), engine::LayerMask::GetMask({"Piece"}));
    return mask;
}
int LayerGame::Enemy() {
    static const int mask = (RegisterLayers(), engine::LayerMask::GetMask({"Enemy"}));
    return mask;
}
int LayerGame::Player() {
    static const int mask = (RegisterLayers(), engine::LayerMask::GetMask({"Player"}));
    return mask;
}
int LayerGame::Default() {
    static const int mask = engine::LayerMask::GetMask({"Default"});
    return mask;
}

}  // namespace game
