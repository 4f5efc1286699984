#pragma once
#include <string>
#include <vector>

#include "EditorInput.h"

namespace app::editor {

// A scripted session of the editor: JSON lines applied in file order on the first frame whose clock
// reaches their time (real seconds since start), as the sim's scripts are.
//   {"t":0.5,"pointer":"down","x":640,"y":400}             window pixels from the top-left
//   {"t":0.6,"pointer":"move","nx":0.5,"ny":0.5}           or normalised (0–1 of the window)
//   {"t":0.7,"pointer":"up","wx":2.5,"wy":0,"button":"right"}  or a world point under the current view
//   {"t":0.75,"pointer":"down","palette":"Enemies/SwordNormalEnemy"}  a template's picture in the palette
//   {"t":0.76,"pointer":"down","field":"maxHealth"}         a field of the properties panel, by its key
//   {"t":0.8,"wheel":1,"x":640,"y":400}                    wheel steps (positive zooms in)
//   {"t":1.0,"key":"ctrl+z"}                              a key press (and release), modifiers with +
//   {"t":1.1,"text":"3.5"}                                typed text
//   {"t":2.0,"wait":"solve"}                              holds the clock until the running solve ends
// Errors name the file and line.
struct ScriptStep {
    double t = 0;
    int line = 0;
    enum class Space { Pixels, Normalised, World, Palette, Field } space = Space::Pixels;
    std::string target;  // Space::Palette: the template named; Space::Field: the field's key
    bool wait = false;  // {"wait":"solve"}
    EditorInput input;
};

class EditorScript {
  public:
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text, const std::string& source, std::string& error);
    const std::vector<ScriptStep>& Steps() const { return steps_; }
    double EndTime() const { return steps_.empty() ? 0 : steps_.back().t; }

  private:
    std::vector<ScriptStep> steps_;
};

}  // namespace app::editor
