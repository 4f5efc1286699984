#pragma once
#include <string>

namespace testing_support {

struct WeblineRun {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Runs the real executable with `args`, talking to 127.0.0.1 only (no world-time service unless
// `env` names one); `env` is a list of NAME=value words put in front of the command.
WeblineRun RunWebline(const std::string& args, const std::string& env = "");

}  // namespace testing_support
