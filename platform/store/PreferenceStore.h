#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace owie {

// The player's saved progress: typed values under exact, case-sensitive string keys, kept in one
// JSON file that is replaced atomically on save so a crash or power loss never leaves half a file.
// Not thread-safe: the game touches it from its main thread only.
class PreferenceStore {
public:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Drops whatever the store held and loads `path` if it exists. An empty path keeps the store
    // in memory only. Returns false with a message in *error (may be null) when the folder is
    // missing, not a folder or not writable, or when `path` names a folder; the store is then
    // empty and memory only. An unreadable file is not an error: it is renamed aside, one warning
    // names both paths, and the store starts empty. Only a regular file (through symlinks) of at
    // most kMaxFileBytes is read; anything else counts as unreadable. In a readable file, an
    // entry that cannot be read is dropped with one warning naming it, a copy of the file is
    // kept aside, and every other key loads. DefaultPath()'s folder is created if missing.
    bool Open(const std::string& path, std::string* error);

    void SetInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const;
    // JSON has no NaN or infinity, so those are refused with a warning and the key is unchanged.
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    // Bytes that are not valid UTF-8 are replaced by U+FFFD (with a warning): the file is UTF-8.
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file now, even if nothing changed. On failure logs an error, keeps the old file
    // and stays dirty so a later save retries. A memory-only store has nothing to write: true.
    bool Save();
    // What quitting calls: saves only if something changed since the last save or open.
    bool SaveIfDirty();
    bool Dirty() const { return dirty_; }
    // How many times the file has been written since the program started, so that a backend
    // whose files need copying to lasting storage (the page's) can do it after each save.
    uint64_t Writes() const { return writes_; }
    // Called every frame with a steady clock in seconds: changes reach the file about
    // kSaveDelay after the first of them, so a killed game loses at most that much, and a
    // burst of changes costs one write.
    void SaveIfDue(double now);
    static constexpr double kSaveDelay = 0.5;
    // Larger files are not preferences of ours (the real file is well under a kilobyte).
    static constexpr long kMaxFileBytes = 1 << 20;

    // The file in use, as given; empty when memory only. Through a symlink, the link's target
    // is the file replaced on save.
    const std::string& Path() const { return path_; }

    // $XDG_DATA_HOME/owie-clinic/preferences.json, else $HOME/.local/share/owie-clinic/...;
    // empty (memory only) when neither is known.
    static std::string DefaultPath();

private:
    using Value = std::variant<int32_t, float, std::string>;

    void Set(const std::string& key, Value value);
    bool Load(std::string* error);

    std::map<std::string, Value> values_;
    std::string path_;
    // path_ with its symlinks followed: the file actually read and replaced.
    std::string file_;
    bool dirty_ = false;
    uint64_t writes_ = 0;
    double dirtySince_ = -1;
};

// The one store the game uses. Memory only until the app opens it.
PreferenceStore& Prefs();

}  // namespace owie
