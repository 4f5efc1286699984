#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Debug is developer chatter, off on the console unless asked for (SetConsoleLevel, WEBLINE_LOG=debug).
enum class LogLevel { Debug, Info, Warning, Error };

// The engine log. The console colours a message by its level (errors red, warnings yellow), so
// callers write no colour of their own; markup a message does carry ("<color=green>…</color>")
// becomes terminal colours there, and other sinks (the sim trace, tests) see the text as written.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsoleEnabled(bool on);
    static void SetConsoleLevel(LogLevel minimum);
    static LogLevel ConsoleLevel();
    // "debug", "info", "warning", "error" (any case); false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    // "<color=red>x</color>" -> "x" (for plain sinks) or ANSI-coloured text.
    static std::string StripMarkup(std::string_view msg);
    static std::string MarkupToAnsi(std::string_view msg);
    // What the console prints for `msg` at `level`: coloured by level unless it carries markup.
    static std::string ConsoleText(LogLevel level, std::string_view msg, bool ansi);
};

}  // namespace engine
