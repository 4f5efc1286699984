#include "game/editor/LiveChecks.h"

namespace game::editor {

std::vector<LiveCheck> LiveChecks::Run(const LevelFile&) {
    return {};
}

}  // namespace game::editor
