#pragma once
#include <sys/types.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Draw2D.h"
#include "EditorInput.h"
#include "LevelCanvas.h"
#include "game/editor/LevelDocument.h"
#include "game/editor/LiveChecks.h"
#include "game/editor/SolutionView.h"
#include "game/editor/TemplateCatalog.h"
#include "game/levels/LevelFile.h"

namespace game {
class GameSession;
}
namespace engine {
class RenderSystem;
class OffscreenRenderBackend;
}  // namespace engine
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

    // The solver, or the replay of its win that draws the line, is running.
    bool Solving() const { return solvePid_ > 0 || replayPid_ > 0; }
    bool Playing() const { return session_ != nullptr; }
    const std::string& Status() const { return status_; }
    // What the checks panel lists: the live checks of the level as it stands.
    const std::vector<game::editor::LiveCheck>& Checks() const { return checks_; }
    LevelCanvas* Canvas() { return canvas_.get(); }
    engine::Vec2 WorldToScreen(engine::Vec2 w) const;
    // The middle of a template's picture in the palette; false when the palette has no such template.
    bool PalettePoint(const std::string& name, engine::Vec2& px) const;
    // The middle of a field of the properties panel, by its key, as last drawn.
    bool FieldPoint(const std::string& key, engine::Vec2& px) const;

  private:
    using PieceId = game::editor::PieceId;
    using Selection = game::editor::Selection;
    enum class Tool { Select, Box, Polygon, Link };
    struct Field {
        std::string path;  // "objects[2].position", or an override key when `override` is set
        std::string key;   // the key shown
        bool isOverride = false;
        game::editor::PropertyType type = game::editor::PropertyType::Number;
        std::vector<std::string> choices;
        std::string value;  // JSON text of the value set, empty when the default applies
        std::string shownDefault;
        std::string error;  // the reader's message for this field
        float y = 0;
    };
    struct PaletteEntry {
        std::string name;
        engine::TextureId texture = 0;
        float x = 0, y = 0;
    };

    // Document.
    void Refresh();
    void FrameLevel();
    bool Save();
    void Report(bool ok, const std::string& error, const std::string& done);

    // Editing.
    engine::Vec2 Snap(engine::Vec2 w) const;
    float Tolerance() const;
    void PlaceTemplate(const std::string& name, engine::Vec2 world);
    void LinkTo(engine::Vec2 world);
    void CommitField(const Field& f, const std::string& text);
    void FinishPolygon();
    void AddPointAt(engine::Vec2 world);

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
    void StartReplay();
    void PollReplay();
    void LoadSolution(const std::string& scriptText);
    int LevelNumber() const;
    std::string PlayTitle() const;

    void DrawOverlay(engine::RenderBackend& backend);
    void DrawPlaying();
    void SetStatus(const std::string& text, bool error = false);

    engine::RenderBackend& backend_;
    Options options_;
    Draw2D draw_;
    std::unique_ptr<LevelCanvas> canvas_;

    game::editor::LevelDocument doc_;
    uint64_t drawnRevision_ = 0;
    std::string drawError_;  // what the builder said when the level was last drawn
    std::vector<game::editor::LiveCheck> checks_;

    Selection selection_;
    Tool tool_ = Tool::Select;
    bool snap_ = true;
    float grid_ = 0.5f;

    // Pointer state.
    engine::Vec2 pointer_;
    bool leftDown_ = false, panning_ = false, spaceHeld_ = false, boxSelecting_ = false, moving_ = false;
    engine::Vec2 pressAt_, panFrom_;
    engine::Vec2 moveAnchor_;  // where the grabbed piece was when the drag began
    PieceId grabbed_;
    uint64_t dragKey_ = 0;      // one per drag, so the drag is one undo step
    std::string dragTemplate_;  // dragged from the palette
    std::vector<engine::Vec2> polygon_;

    std::vector<PaletteEntry> palette_;
    std::vector<Field> fields_;
    int editing_ = -1;  // the field being typed into
    std::string editText_;
    std::string fieldErrorPath_, fieldError_, fieldErrorText_;  // a refused value and the reader's message

    std::string status_;
    bool statusError_ = false;

    // Solving, then replaying the win to draw it.
    pid_t solvePid_ = -1, replayPid_ = -1;
    int solveFd_ = -1, replayFd_ = -1;
    std::string solveOut_, solveLevel_, solveBuffer_, replayBuffer_;
    float solveProgress_ = 0;
    long solveTried_ = 0, solveWon_ = 0;
    std::string solveDetail_;
    std::string solution_;           // the winning script of the level as it is now
    uint64_t solutionRevision_ = 0;  // the document revision it was found for
    game::editor::SolutionView view_;
    std::string difficulty_;

    // Play in place.
    std::unique_ptr<game::GameSession> session_;
    std::unique_ptr<engine::RenderSystem> playRender_;
    // The game plays at a phone's proportions on a surface of its own, shown scaled in the window.
    std::unique_ptr<engine::OffscreenRenderBackend> playBackend_;
    engine::TextureId playTexture_ = 0;
    std::vector<uint8_t> playPixels_;
    double nextStartTry_ = 0;
    bool playStarted_ = false;
    engine::Vec2 PlayPoint(engine::Vec2 windowPx) const;
    void PlayArea(float& x, float& y, float& w, float& h) const;
    engine::Vec2 savedCentre_;  // the view to come back to
    float savedHeight_ = 20;

    std::vector<std::string> pendingShots_;
    int shotsFailed_ = 0;
};

}  // namespace app::editor
