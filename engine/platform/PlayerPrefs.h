#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Key-value preference store on SQLite in the data folder. Every write is its own committed
// transaction; Save() checkpoints the WAL. Keys are arbitrary UTF-8 text ("关卡", "hbt_…").
// Used before Open (or after a failed one) it keeps values in memory for the run and warns once.
class PlayerPrefs {
  public:
    static bool Open(const std::string& dataDir);  // <dataDir>/prefs.sqlite; false + log on failure
    static void Close();
    static bool IsOpen();  // a file-backed store is open
    static int GetInt(std::string_view key, int def = 0);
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
    // Every stored key in key order (for `webline prefs`).
    static void ForEach(const std::function<void(const std::string& key, Type, const std::string& text)>& fn);

    // The path of the open store file, empty for the in-memory store.
    static const std::string& StorePath();
};

}  // namespace engine
