/*
 * Turns file and JSON failures into a false return plus one message, so callers need no try block
 * for I/O or parse errors. Reading pulls the whole file into memory and then parses it; writing
 * serializes first and hands the text to an atomic replace of the target. The failure paths of
 * both directions end in one helper that logs and fills the optional error string. The only state
 * shared between calls is a counter for temporary names.
 */
#include "engine/platform/JsonFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Always returns false, so a caller can report and leave in one statement. Logging comes before
// the move, which empties the message.
bool Fail(std::string message, std::string* error, bool log = true) {
    if (log) Log::Error(message);
    if (error) *error = std::move(message);
    return false;
}

// A write may take only part of the text, so the view shrinks by what was accepted until none is
// left; an interrupted call is repeated.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Returns 0 or the errno of the failure.
int ReadInto(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return errno;
    // Cleared only once the file is open, so a failed open leaves the caller's text untouched.
    out.clear();
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // Picked up before fclose, which may change errno; EIO stands in when the stream failed
    // without setting one, since 0 would mean success.
    int err = std::ferror(f) ? (errno ? errno : EIO) : 0;
    std::fclose(f);
    return err;
}

}  // namespace

bool JsonFile::ReadText(const std::string& path, std::string& out, std::string* error) {
    if (int err = ReadInto(path, out))
        return Fail(fmt::format("cannot read {}: {}", path, std::strerror(err)), error);
    return true;
}

bool JsonFile::Parse(std::string_view text, const std::string& source, nlohmann::json& out,
                     std::string* error) {
    try {
        // A throwing parse never reaches the assignment, so `out` keeps its earlier value on
        // failure.
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's message starts with its own "[json.exception.parse_error.101] parse error at…".
        std::string what = e.what();
        size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        return Fail(fmt::format("{}: invalid JSON at byte {}: {}", source, e.byte, what), error);
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range ("1e400") is refused as out of range, without a byte.
        std::string what = e.what();
        size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        return Fail(fmt::format("{}: invalid JSON: {}", source, what), error);
    }
}

std::string JsonFile::Why(std::string_view text, const char* expected) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text);
        (void)parsed;
        return std::string("not ") + expected;
    } catch (const nlohmann::json::exception& e) {
        std::string what = e.what();
        const size_t cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        return "not valid JSON: " + what;
    }
}

bool JsonFile::Read(const std::string& path, nlohmann::json& out, std::string* error, bool quietIfMissing) {
    std::string text;
    if (int err = ReadInto(path, text))
        return Fail(fmt::format("cannot read {}: {}", path, std::strerror(err)), error,
                    !(quietIfMissing && err == ENOENT));
    return Parse(text, path, out, error);
}

bool JsonFile::Write(const std::string& path, const nlohmann::json& value, int indent, std::string* error) {
    std::string text;
    try {
        // Invalid UTF-8 in a string is replaced rather than failing the whole write.
        text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const nlohmann::json::exception& e) {
        return Fail(fmt::format("cannot write {}: {}", path, e.what()), error);
    }
    if (indent >= 0) text += '\n';
    return WriteText(path, text, error);
}

bool JsonFile::WriteText(const std::string& path, std::string_view text, std::string* error) {
    static std::atomic<unsigned> counter{0};
    // Process id and counter keep simultaneous writers apart: the first write of a.json in process
    // 41 uses a.json.tmp-41-0.
    std::string tmp = fmt::format("{}.tmp-{}-{}", path, ::getpid(), counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(fmt::format("cannot write {}: {}", path, std::strerror(errno)), error);
    // Synced before the rename, so the final name never points at data still unwritten.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved because close and remove can overwrite errno; it is used only when a step failed.
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        return Fail(fmt::format("cannot write {}: {}", path, std::strerror(err)), error);
    }
    return true;
}

}  // namespace engine
