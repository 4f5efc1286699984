#pragma once
#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Draw2D.h"
#include "EditorInput.h"
#include "LevelCanvas.h"
#include "game/levels/LevelFile.h"

namespace game {
class GameSession;
}
namespace engine {
class RenderSystem;
}
namespace app {
class SimScript;
}

namespace app::editor {

// The level editor: the canvas with the level as in play, the palette of templates, the properties of
// the selection, live checks, play in place and the solver in the background. Input arrives as
// EditorInput from the window or a script; Frame advances the clock and draws.
class Editor {
  public:
    struct Options {
        std::string file;     // the level edited; empty: a new level
        std::string dataDir;  // a scratch folder of the editor's own (play in place, solver files)
        std::string selfExe;  // this executable, started as `solve` in the background
    };
    Editor(engine::RenderBackend& backend, const Options& options);
    ~Editor();

    // False (with `error`) when the file given cannot be opened as a level.
    bool Open(std::string& error);
    void Handle(const EditorInput& in);
    void Frame(double dt);
    void RequestScreenshot(const std::string& path) { pendingShots_.push_back(path); }
    int ScreenshotsFailed() const { return shotsFailed_; }

    bool Solving() const { return solvePid_ > 0; }
    bool Playing() const { return session_ != nullptr; }
    const std::string& Status() const { return status_; }
    LevelCanvas* Canvas() { return canvas_.get(); }
    engine::Vec2 WorldToScreen(engine::Vec2 w) const;

    // A piece of the level: the hero's start, a geometry piece or a placed object.
    struct Piece {
        enum class Kind { Hero, Geometry, Object } kind = Kind::Object;
        int index = 0;
        bool operator==(const Piece&) const = default;
    };

  private:
    enum class Tool { Select, Box, Polygon, Link };
    struct Field {
        std::string key;    // "position", "rotation", or an override key
        std::string label;  // shown
        std::string value;  // shown (JSON text)
        std::string error;  // the reader's message for this field
        float y = 0;
    };
    struct PaletteEntry {
        std::string name;
        engine::TextureId texture = 0;
        float y = 0;
    };
    struct Shot {
        engine::Vec2 from, to;              // the aim line
        std::vector<engine::Vec2> flight;   // where the hero flew after it
    };

    // Document and history.
    void NewLevel();
    bool Commit(const nlohmann::ordered_json& next, const std::string& what);
    void Undo();
    void Redo();
    void Refresh();
    std::string DocText() const;
    bool Save();

    // Editing.
    std::vector<Piece> HitAll(engine::Vec2 world) const;
    bool Hit(engine::Vec2 world, Piece& out) const;
    void PickBox(engine::Vec2 a, engine::Vec2 b);
    engine::Vec2 PiecePosition(const nlohmann::ordered_json& doc, const Piece& p) const;
    void SetPiecePosition(nlohmann::ordered_json& doc, const Piece& p, engine::Vec2 v) const;
    engine::Vec2 Snap(engine::Vec2 w) const;
    void MoveSelection(engine::Vec2 delta, bool merge);
    void RotateSelection(float degrees);
    void FlipSelection();
    void DuplicateSelection();
    void DeleteSelection();
    void PlaceTemplate(const std::string& name, engine::Vec2 world);
    void LinkTo(engine::Vec2 world);
    void CommitField(const std::string& key, const std::string& text);

    // Panels.
    void BuildPalette();
    void BuildFields();
    bool InPalette(engine::Vec2 px) const;
    bool InPanel(engine::Vec2 px) const;
    void ClickPanel(engine::Vec2 px);

    // Play in place and solving.
    void StartPlay();
    void StopPlay();
    void StartSolve();
    void CancelSolve();
    void PollSolve();
    void LoadSolution(const std::string& scriptText);

    void DrawOverlay(engine::RenderBackend& backend);
    void DrawPlaying();
    void SetStatus(const std::string& text, bool error = false);

    engine::RenderBackend& backend_;
    Options options_;
    Draw2D draw_;
    std::unique_ptr<LevelCanvas> canvas_;

    nlohmann::ordered_json doc_;
    std::string savedText_;  // the text last opened or saved, to tell unsaved edits
    std::vector<std::string> undo_, redo_;
    std::string mergeKey_;  // consecutive edits of one kind on one selection merge into one step
    game::LevelFile level_;
    std::string levelError_;  // the reader's (or builder's) message when the level does not read
    std::string levelErrorField_;

    std::vector<Piece> selection_;
    Tool tool_ = Tool::Select;
    bool snap_ = true;
    float grid_ = 0.5f;

    // Pointer state.
    engine::Vec2 pointer_;
    bool leftDown_ = false, panning_ = false, spaceHeld_ = false, boxSelecting_ = false, moving_ = false;
    engine::Vec2 pressAt_, lastWorld_, panFrom_;
    engine::Vec2 moveAnchor_;  // the selection's first position when a move began
    nlohmann::ordered_json moveStart_;
    std::string dragTemplate_;  // dragged from the palette
    std::vector<engine::Vec2> polygon_;

    std::vector<PaletteEntry> palette_;
    std::vector<Field> fields_;
    int editing_ = -1;  // the field being typed into
    std::string editText_;

    std::string status_;
    bool statusError_ = false;

    // Solving.
    pid_t solvePid_ = -1;
    int solveFd_ = -1;
    std::string solveOut_, solveLevel_, solveBuffer_;
    float solveProgress_ = 0;
    std::string solveDetail_;
    std::string solution_;  // the winning script of the level as it is now
    std::string solutionFor_;  // the level text it was found for
    std::vector<Shot> shots_;
    std::string difficulty_;

    // Play in place.
    std::unique_ptr<game::GameSession> session_;
    std::unique_ptr<engine::RenderSystem> playRender_;
    std::unique_ptr<app::SimScript> playScript_;

    std::vector<std::string> pendingShots_;
    int shotsFailed_ = 0;
};

}  // namespace app::editor
