#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Key-value preference store on SQLite in the data folder. Every write is committed as it is made;
// Save() checkpoints the WAL. Keys are arbitrary UTF-8 text ("关卡", "hbt_…").
// Only a file SQLite reports as corrupt is moved aside. A store that is busy (locked by another
// process), read-only, full or out of file handles is kept as it is: what can be read is read, and
// writes that fail wait in memory and are retried (at most every RETRY_MS, never blocking a frame
// for longer than BUSY_MS) until they are stored or the store is closed.
// Used before Open (or after one that could read nothing) it keeps values in memory for the run.
class PlayerPrefs {
  public:
    static constexpr int BUSY_MS = 5;          // waiting for another process's lock, per attempt
    static constexpr int OPEN_BUSY_MS = 1000;  // the same while opening, before the first frame
    static constexpr int RETRY_MS = 250;       // between attempts to store waiting writes

    static bool Open(const std::string& dataDir);  // <dataDir>/prefs.sqlite; false + log on failure
    // For inspection: reads the store without creating, changing or moving anything. False with the
    // cause in `error` when there is no readable store.
    static bool OpenReadOnly(const std::string& dataDir, std::string& error);
    static void Close();
    static bool IsOpen();  // a file-backed store is open
    // Writes not yet stored (the store refused them for now); Flush() tries them again at once.
    static size_t PendingWrites();
    static bool Flush();
    static int GetInt(std::string_view key, int def = 0);
    static int64_t GetInt64(std::string_view key, int64_t def = 0);
    static void SetInt64(std::string_view key, int64_t value);
    static float GetFloat(std::string_view key, float def = 0.0f);
    static std::string GetString(std::string_view key, std::string_view def = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
    enum class Type { Int, Float, String };
    // Every stored key in key order (for `webline prefs`); a value whose stored form does not match
    // its type comes as String with its text.
    static void ForEach(const std::function<void(const std::string& key, Type, const std::string& text)>& fn);

    // The path of the open store file, empty for the in-memory store.
    static const std::string& StorePath();
};

}  // namespace engine
