#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/store/PreferenceFile.h"

namespace owie {

// The player's saved progress: typed values under exact, case-sensitive string keys, kept in one
// JSON file that is replaced atomically on save so a crash or power loss never leaves half a file.
// Two windows may share the file: a save takes the folder's lock, reads the file again and writes
// it with only this store's own changes put over what the other window saved, so neither undoes
// the other. Not thread-safe: the game touches it from its main thread only.
class PreferenceStore {
public:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Drops whatever the store held and loads `path` if it exists. An empty path keeps the store
    // in memory only. Returns false with a message in *error (may be null) when the folder is
    // missing or not a folder, or when `path` names a folder; the store is then empty and memory
    // only. A folder that cannot be written or created (DefaultPath()'s is created if missing)
    // and a file without write permission are read, and then kept in memory only, with one
    // warning: the game plays on and the file keeps its mode. An unreadable file is not an
    // error: it is renamed aside, one warning names both paths, and the store starts empty.
    // Only a regular file (through symlinks) of at most kMaxFileBytes is read; anything else
    // counts as unreadable. In a readable file, an entry that cannot be read is dropped with one
    // warning naming it, a copy of the file is kept aside, and every other key loads.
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

    // Writes the file now, even if nothing changed: what another window saved since this store
    // last read the file, with this store's changes over it. On failure logs an error, keeps the
    // old file and stays dirty so a later save retries. A store that keeps nothing on disk
    // (memory only, or a read-only file or folder) has nothing to write: true.
    bool Save();
    // What quitting calls: saves only if something changed since the last save or open.
    bool SaveIfDirty();
    bool Dirty() const { return dirty_; }
    // Takes in what another window saved since this store last read the file; this store's own
    // changes not yet saved stay as they are.
    void Refresh();
    // For a decision two windows must not both take (a reward given once a day): holds the
    // folder's lock while it takes in the other window's saves, runs `change` and saves what it
    // changed.
    bool Update(const std::function<void()>& change);
    // False when nothing reaches a file: memory only, or a read-only file or folder.
    bool Saves() const { return !file_.empty() && !readOnly_; }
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

    // Where the file is not itself what other windows read (the page keeps a copy of it in the
    // browser's storage), changes stay this store's own until the copy has taken them:
    // ChangeCount() before copying, then CopiedUpTo() with it once the copy is made.
    uint64_t ChangeCount() const { return changes_; }
    bool HasChangesToCopy() const { return !unsaved_.empty() || clearedAt_ != 0; }
    void CopiedUpTo(uint64_t change);

    // The file in use, as given; empty when memory only. Through a symlink, the link's target
    // is the file replaced on save.
    const std::string& Path() const { return path_; }

    // $XDG_DATA_HOME/owie-clinic/preferences.json, else $HOME/.local/share/owie-clinic/...;
    // empty (memory only) when neither is known.
    static std::string DefaultPath();

private:
    enum class Reading { Missing, Read, Kept, Failed };

    void Set(const std::string& key, PreferenceValue value);
    void Changed(const std::string& key);
    // The file's values into *values; Kept when there are none to take (the file could not be
    // read, or was unreadable and is now set aside), Missing when there is no file.
    Reading ReadFile(PreferenceValues* values, bool opening, std::string* error);
    // `base` with this store's unsaved changes put over it becomes the store's values.
    void MergeOnto(PreferenceValues base);
    bool WriteFile();
    bool SaveHoldingLock();

    PreferenceValues values_;
    // Keys set or deleted since the file last took them, each with the number of its change.
    std::map<std::string, uint64_t> unsaved_;
    uint64_t changes_ = 0;
    // DeleteAll() since the file last took the changes: the file's other keys go too.
    uint64_t clearedAt_ = 0;
    std::string path_;
    // path_ with its symlinks followed: the file actually read and replaced.
    std::string file_;
    bool readOnly_ = false;
    // The bytes last warned about, so a file with a bad key is reported and copied once.
    std::optional<std::string> reportedBytes_;
    bool dirty_ = false;
    uint64_t writes_ = 0;
    double dirtySince_ = -1;
};

// The one store the game uses. Memory only until the app opens it.
PreferenceStore& Prefs();

}  // namespace owie
