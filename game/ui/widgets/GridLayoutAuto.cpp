/*
 * Works out how much width whole cells leave over and shares it out as spacing and left padding.
 */
#include "game/ui/widgets/GridLayoutAuto.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace game {

void GridLayoutAuto::Compute(float width, float cellWidth, int& spacing, int& paddingLeft) {
    spacing = 0;
    paddingLeft = 0;
    if (cellWidth <= 0) return;
    const int n = static_cast<int>(width / cellWidth);
    // There are n - 1 gaps plus two spacings on each side, so n + 3 parts. Width 1000 with cells
    // of 300 gives n = 3, rest 100, spacing 16 and padding 32.
    spacing = static_cast<int>((width - cellWidth * static_cast<float>(n)) / static_cast<float>(n + 3));
    paddingLeft = 2 * spacing;
}

void GridLayoutAuto::Start() {
    engine::GridLayoutGroup* g = grid.Get();
    engine::RectTransform* r = referent.Get();
    if (!g || !r) return;
    int s = 0, left = 0;
    Compute(r->rect().width, cellSize.x, s, left);
    g->spacing = {static_cast<float>(s), static_cast<float>(s)};
    g->padding.left = left;
}

}  // namespace game
