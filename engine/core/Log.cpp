/*
 * Delivers each message to stderr, filtered by a minimum level, and to the registered sinks,
 * unfiltered and with markup intact. Settings and sinks share one LogState behind a mutex. Write
 * takes a snapshot under the lock and does its output after releasing it. Colour tags are stripped
 * or converted by one scanner, Rewrite, which gets the replacement text from a callback.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;  // Debug stays off the console by default
};

LogState& State() {
    // Built on first use, so static initialisers elsewhere can log before main starts.
    static LogState s;
    return s;
}

const char* AnsiFor(std::string_view colour) {
    if (colour == "red") return "\x1b[31m";
    if (colour == "yellow") return "\x1b[33m";
    if (colour == "green") return "\x1b[32m";
    if (colour == "blue") return "\x1b[34m";
    if (colour == "cyan") return "\x1b[36m";
    if (colour == "magenta") return "\x1b[35m";
    // An unknown colour name yields the reset code, so its text appears in the terminal's default
    // colour.
    return "\x1b[0m";
}

// Copies msg while replacing complete colour tags with onTag's result. The callback gets the
// colour name and false for an opening tag, or an empty view and true for a closing one. An
// opening tag with no '>' is copied as plain text.
template <typename OnTag>
std::string Rewrite(std::string_view msg, OnTag onTag) {
    std::string out;
    out.reserve(msg.size());
    size_t i = 0;
    while (i < msg.size()) {
        if (msg[i] == '<') {
            if (msg.substr(i, 7) == "<color=") {
                size_t end = msg.find('>', i);
                if (end != std::string_view::npos) {
                    // For "<color=red>" at i = 0, end is 10, so the name is the 3 characters from
                    // 7, "red", and scanning resumes at 11.
                    out += onTag(msg.substr(i + 7, end - i - 7), false);
                    i = end + 1;
                    continue;
                }
            } else if (msg.substr(i, 8) == "</color>") {
                out += onTag({}, true);
                i += 8;
                continue;
            }
        }
        out += msg[i++];
    }
    return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    LogState& s = State();
    std::vector<SinkEntry> sinks;
    bool console;
    LogLevel consoleLevel;
    {
        std::lock_guard lock(s.mutex);
        // Working on a copy lets a sink log, add or remove sinks without deadlocking on the mutex.
        // A sink removed meanwhile can still receive the message in progress.
        sinks = s.sinks;
        console = s.console;
        consoleLevel = s.consoleLevel;
    }
    if (console && level >= consoleLevel) {
        static const bool tty = isatty(fileno(stderr)) != 0;
        std::string text = ConsoleText(level, msg, tty);
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    for (auto& e : sinks) e.sink(level, msg);
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing a stale id does nothing.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().console = on;
}

void Log::SetConsoleLevel(LogLevel minimum) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = minimum;
}

LogLevel Log::ConsoleLevel() {
    std::lock_guard lock(State().mutex);
    return State().consoleLevel;
}

// Leaves out untouched when the name is unknown.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    std::string n(name);
    // The unsigned char cast matters because tolower is undefined for negative values other than
    // EOF.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (n == "debug")
        out = LogLevel::Debug;
    else if (n == "info")
        out = LogLevel::Info;
    else if (n == "warning" || n == "warn")
        out = LogLevel::Warning;
    else if (n == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

std::string Log::StripMarkup(std::string_view msg) {
    return Rewrite(msg, [](std::string_view, bool) { return std::string(); });
}

std::string Log::ConsoleText(LogLevel level, std::string_view msg, bool ansi) {
    if (!ansi) return StripMarkup(msg);
    // Messages with their own colours keep them at any level. An unmarked error is wrapped whole:
    // red code, text, reset code.
    const bool marked = msg.find("<color=") != std::string_view::npos;
    if (marked || level < LogLevel::Warning) return MarkupToAnsi(msg);
    return std::string(level == LogLevel::Error ? AnsiFor("red") : AnsiFor("yellow")) + std::string(msg) +
           "\x1b[0m";
}

std::string Log::MarkupToAnsi(std::string_view msg) {
    return Rewrite(msg, [](std::string_view colour, bool close) {
        return std::string(close ? "\x1b[0m" : AnsiFor(colour));
    });
}

}  // namespace engine
