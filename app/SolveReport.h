#pragma once
#include <string>
#include <vector>

namespace app {

// What the solver found for one level; crosses from a worker process as one JSON line.
struct LevelResult {
    struct Shot {
        double wait = 0;  // seconds from the hero settling to the press
        int angle = 0;    // degrees, 0 up, 90 left, counter-clockwise
    };
    std::string path;
    int number = 0;
    int enemies = 0;
    bool solved = false;
    bool badInput = false;  // the level file is unusable (the error says where)
    std::vector<Shot> shots;
    long tried = 0;
    long won = 0;
    double seconds = 0;
    double cpuSeconds = 0;  // processor time of the branches
    long frames = 0;        // frames the branches simulated
    std::string script;     // the winning sequence as a sim script
    std::string error;
};

std::string ToJson(const LevelResult& r);
bool FromJson(const std::string& line, LevelResult& r);

// The difficulty of a solved level: the shots it needs plus the bits of luck a random try needs,
// shots + log2(tried / won); unsolved levels have none (-1).
double Difficulty(const LevelResult& r);

// One row per level: level, shots, sequences tried, wins, winning share, difficulty, seconds.
std::string ReportTable(const std::vector<LevelResult>& results);

// Difficulty against level number (tutorials left of level 1), drawn offscreen and saved as PNG.
bool WritePlot(const std::vector<LevelResult>& results, const std::string& path, std::string& error);

}  // namespace app
