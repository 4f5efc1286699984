/*
 * Starts a shell command through popen and gathers its merged output and exit status into one
 * result.
 */
#include "support/WeblineRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

WeblineRun RunWebline(const std::string& args, const std::string& env) {
    // `env` comes second, so its assignment of the same variable wins.
    std::string cmd = "WEBLINE_WORLD_TIME_URL= " + env + " " + std::string(WEBLINE_BINARY) + " " + args + " 2>&1";
    WeblineRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace testing_support
