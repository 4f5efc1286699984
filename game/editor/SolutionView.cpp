#include "game/editor/SolutionView.h"

namespace game::editor {

SolutionView SolutionReplay::Replay(const Options&) {
    return {};
}

std::string SolutionReplay::SolutionPath(const std::string& levelPath) {
    return levelPath;
}

bool SolutionReplay::SaveSolution(const std::string&, const std::string&, std::string&) {
    return false;
}

}  // namespace game::editor
