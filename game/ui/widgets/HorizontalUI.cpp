/*
 * Keeps a row of markers in step with the enemy count: SetUp prepares the row for a level, then
 * ReduceElement darkens one marker per call. totalEnemyDie is both the number of deaths shown and
 * the index of the next marker to darken.
 */
#include "game/ui/widgets/HorizontalUI.h"

#include "engine/ui/Image.h"
#include "game/common/GamePlayData.h"
#include "kit/debug/HBDebug.h"

namespace game {

void HorizontalUI::SetUp(const GamePlayData& data) {
    maxElement = data.totalEnemies;
    totalEnemyDie = data.countEnemyDied;
    // Markers are reused, so only the shortfall is built; going from 5 enemies to 3 hides the last
    // two below.
    while (static_cast<int>(listElement.size()) < maxElement) {
        if (!markerTemplate) {
            kit::HBDebug::LogError("HorizontalUI on " + gameObject()->name + ": no marker template");
            // Without the break the loop would never end, as the list cannot grow.
            break;
        }
        listElement.push_back(markerTemplate(transform()));
    }
    for (int i = 0; i < static_cast<int>(listElement.size()); ++i) {
        engine::Image* marker = listElement[static_cast<size_t>(i)].Get();
        if (!marker) continue;
        const bool used = i < maxElement;
        marker->gameObject()->SetActive(used);
        if (used) marker->sprite = i < data.countEnemyDied ? darkSprite : lightSprite;
    }
}

void HorizontalUI::ReduceElement() {
    // More deaths than markers counted at SetUp: nothing left to darken.
    if (totalEnemyDie < 0 || totalEnemyDie >= maxElement || totalEnemyDie >= static_cast<int>(listElement.size()))
        return;
    if (engine::Image* marker = listElement[static_cast<size_t>(totalEnemyDie)].Get()) marker->sprite = darkSprite;
    ++totalEnemyDie;
}

}  // namespace game
