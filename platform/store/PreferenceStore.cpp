#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace owie {
namespace {

#ifdef __EMSCRIPTEN__
// A tab's file is its own copy; the browser's storage is what the tabs share (see the end).
constexpr bool kFileIsShared = false;
#else
constexpr bool kFileIsShared = true;
#endif

// strerror may share one buffer between threads; the category's message does not.
std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

std::string TempPathFor(const std::string& path, pid_t pid) {
    return path + ".tmp-" + std::to_string(pid);
}

// mkdir -p with a private mode: the folder holds only this player's data.
bool MakeFolders(const std::string& dir, std::string* error) {
    std::string sofar;
    for (const auto& piece : std::filesystem::path(dir)) {
        sofar = sofar.empty() ? piece.string() : (std::filesystem::path(sofar) / piece).string();
        if (piece == "/" || piece.empty()) continue;
        if (::mkdir(sofar.c_str(), 0700) != 0 && errno != EEXIST) {
            if (error) *error = "cannot create the folder " + sofar + ": " + ErrnoText(errno);
            return false;
        }
    }
    return true;
}

enum class FolderState { Usable, ReadOnly, Unusable };

// Unusable: the store cannot work here at all (an error for the caller). ReadOnly: the file can
// be read but not replaced; a folder without any write permission counts, as its owner meant.
FolderState CheckFolder(const std::string& path, const std::string& dir, std::string* why) {
    auto state = [&](FolderState s, const std::string& what) {
        if (why) *why = "cannot keep preferences in " + path + ": " + what;
        return s;
    };
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return state(FolderState::Unusable, "the folder " + dir + " does not exist");
        return state(FolderState::Unusable,
                     "the folder " + dir + " cannot be used (" + ErrnoText(errno) + ")");
    }
    if (!S_ISDIR(st.st_mode)) return state(FolderState::Unusable, dir + " is not a folder");
    struct stat file {};
    if (::stat(path.c_str(), &file) == 0 && S_ISDIR(file.st_mode)) {
        return state(FolderState::Unusable, "it is a folder, not a file");
    }
    if ((st.st_mode & 0222) == 0 || ::access(dir.c_str(), W_OK | X_OK) != 0) {
        return state(FolderState::ReadOnly, "the folder " + dir + " is not writable");
    }
    return FolderState::Usable;
}

// A file its owner made read-only keeps that mode and its contents.
bool FileIsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// Two windows on one file take turns to save: the lock is the folder's, so it also covers the
// time before the file first exists. Held for a read and a write of a small file; a window that
// holds it longer (stopped in a debugger) is not waited for beyond a second.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir) {
#ifndef __EMSCRIPTEN__
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() > giveUp) {
                if (errno == EWOULDBLOCK) {
                    Log::Warning("preferences: another window kept the lock of " + dir +
                                 " for over a second; saving without it");
                }
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
#else
        (void)dir;
#endif
    }
    ~FolderLock() {
        // Closing lets go of the lock.
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

enum class ReadResult { Missing, Read, NotRegular, Failed };

// Only a regular file of a sane size is read: a FIFO would block the start for ever, a link to
// /dev/zero or a huge file would eat all memory. Anything else is set aside like a damaged file.
ReadResult ReadWholeFile(const std::string& path, std::string* bytes, int* err,
                         std::string* reason) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        *reason = "cannot read it: " + ErrnoText(errno);
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        *reason = "it is not a regular file";
        return ReadResult::NotRegular;
    }
    if (st.st_size > PreferenceStore::kMaxFileBytes) {
        ::close(fd);
        *reason = "it is larger than " + std::to_string(PreferenceStore::kMaxFileBytes) + " bytes";
        return ReadResult::Failed;
    }
    bytes->clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *err = errno;
            *reason = "cannot read it: " + ErrnoText(errno);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes->append(buffer, static_cast<size_t>(n));
        // It may still grow while we read.
        if (bytes->size() > static_cast<size_t>(PreferenceStore::kMaxFileBytes)) {
            ::close(fd);
            *reason =
                "it is larger than " + std::to_string(PreferenceStore::kMaxFileBytes) + " bytes";
            return ReadResult::Failed;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

// The file a symlinked store really lives in: saving renames over that one, so the link stays
// a link and its target stays current. A dangling link names the file to create.
std::string FollowLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
        fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return at.lexically_normal().string();
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

int SyncFd(int fd) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Bitwise for floats: -0.0 and 0.0 are different saves.
bool SameValue(const PreferenceValue& a, const PreferenceValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) return FloatBits(*f) == FloatBits(std::get<float>(b));
    return a == b;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Fails with ENOSYS where the system has no renaming that refuses to replace (the browser's).
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// A name beside `path` that no earlier kept-aside file has: "<file>.<what>-<time>[-n]".
// `take` claims the name (renames or creates); false with EEXIST means try the next one.
bool NewNameAside(const std::string& path, const char* what,
                  const std::function<bool(const std::string&)>& take, std::string* aside,
                  int* err) {
    const std::string base = path + "." + what + "-" + TimeStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (take(candidate)) {
            *aside = candidate;
            return true;
        }
        if (errno == EEXIST) continue;
        *err = errno;
        return false;
    }
    *err = EEXIST;
    return false;
}

// Renames a damaged file out of the way without ever replacing an earlier one.
bool SetAside(const std::string& path, std::string* aside, int* err) {
    auto take = [&path](const std::string& candidate) {
        if (RenameNoReplace(path, candidate) == 0) return true;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // This filesystem cannot refuse to replace; check first (one process per store).
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::rename(path.c_str(), candidate.c_str()) == 0;
    };
    return NewNameAside(path, "unreadable", take, aside, err);
}

// Keeps the bytes of a file whose bad keys are about to be dropped, so nothing is lost for good.
bool CopyAside(const std::string& path, const std::string& bytes, std::string* aside, int* err) {
    auto take = [&bytes](const std::string& candidate) {
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, bytes) && SyncFd(fd) == 0;
        int writeErr = errno;
        ::close(fd);
        if (!ok) {
            ::unlink(candidate.c_str());
            errno = writeErr == EEXIST ? EIO : writeErr;
        }
        return ok;
    };
    return NewNameAside(path, "bad-keys", take, aside, err);
}

// Writers that were killed mid-save leave "<file>.tmp-<pid>" behind. Only our own pid (we are
// not saving while opening) or pids that no longer exist are safe to clear. Read with readdir:
// the folder may be a crowded one such as /tmp, and this runs at every start.
void RemoveStaleTemps(const std::string& path) {
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp-";
    const std::string folder = FolderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        pid_t pid = 0;
        auto parsed = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), pid);
        if (parsed.ec != std::errc() || parsed.ptr != name.data() + name.size() || pid <= 0) {
            continue;
        }
        bool dead = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (dead) ::unlink((std::filesystem::path(folder) / name).c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool PreferenceStore::Open(const std::string& path, std::string* error) {
    values_.clear();
    unsaved_.clear();
    clearedAt_ = 0;
    dirty_ = false;
    dirtySince_ = -1;
    path_.clear();
    file_.clear();
    readOnly_ = false;
    reportedBytes_.reset();
    if (path.empty()) return true;

    std::string why;
    if (path == DefaultPath() && !MakeFolders(FolderOf(path), &why)) {
        // Nowhere to keep anything, and nothing kept there yet: play on from memory.
        path_ = path;
        file_ = path;
        readOnly_ = true;
        Log::Warning("preferences: " + why + "; progress lasts only until the game quits");
        return true;
    }
    const std::string file = FollowLinks(path);
    FolderState folder = CheckFolder(file, FolderOf(file), &why);
    if (folder == FolderState::Unusable) {
        if (error) *error = why;
        return false;
    }
    path_ = path;
    file_ = file;
    if (folder == FolderState::ReadOnly) {
        readOnly_ = true;
        Log::Warning("preferences: " + why + "; progress lasts only until the game quits");
    } else if (FileIsReadOnly(file_)) {
        readOnly_ = true;
        Log::Warning("preferences file " + path_ +
                     " is read-only: it is kept as it is, and progress cannot be saved");
    } else {
        RemoveStaleTemps(file_);
    }
    PreferenceValues loaded;
    switch (ReadFile(&loaded, true, error)) {
        case Reading::Read:
            values_ = std::move(loaded);
            return true;
        case Reading::Missing:
        case Reading::Kept:
            return true;
        case Reading::Failed:
            values_.clear();
            path_.clear();
            file_.clear();
            readOnly_ = false;
            return false;
    }
    return false;
}

PreferenceStore::Reading PreferenceStore::ReadFile(PreferenceValues* values, bool opening,
                                                   std::string* error) {
    std::string bytes;
    std::string reason;
    int err = 0;
    ReadResult read = ReadWholeFile(file_, &bytes, &err, &reason);
    if (read == ReadResult::Missing) return Reading::Missing;
    const bool reported = read == ReadResult::Read && bytes == reportedBytes_;

    if (read == ReadResult::Read) {
        PreferenceText text = ReadPreferenceText(bytes);
        if (!text.Unreadable()) {
            if (!text.problems.empty() && !reported) {
                std::string kept = " (the file stays as it is: nothing is saved there)";
                if (!readOnly_) {
                    std::string aside;
                    if (!CopyAside(file_, bytes, &aside, &err)) {
                        // The next save would drop those keys for good; refuse the file instead.
                        if (error) {
                            *error = "preferences file " + path_ + " has unreadable keys and " +
                                     "no copy of it can be kept: " + ErrnoText(err);
                        }
                        return Reading::Failed;
                    }
                    kept = "; the original is kept as " + aside;
                    // The next save writes the file without them, so later starts make no
                    // more copies.
                    dirty_ = true;
                }
                for (const auto& problem : text.problems) {
                    Log::Warning("preferences file " + path_ + ": " + problem + kept);
                }
                reportedBytes_ = bytes;
            }
            *values = std::move(text.values);
            return Reading::Read;
        }
        reason.clear();
        for (const auto& problem : text.problems) reason += (reason.empty() ? "" : "; ") + problem;
    }
    if (reported) return Reading::Kept;
    // A save finds a folder or a device where the file was: the write itself says so.
    if (!opening && read == ReadResult::NotRegular) return Reading::Kept;
    if (readOnly_) {
        Log::Warning("preferences file " + path_ + " is unreadable (" + reason +
                     "); it is kept as it is, starting with empty preferences");
        reportedBytes_ = bytes;
        return Reading::Kept;
    }

    // What a link points at is moved aside only when it is a file of ours: a link to a device
    // or a pipe is itself set aside, and the device stays where it is.
    const std::string& moved = read == ReadResult::NotRegular ? path_ : file_;
    std::string aside;
    if (!SetAside(moved, &aside, &err)) {
        // Saving over it would destroy the only copy; refuse the file instead.
        if (error) {
            *error = "preferences file " + path_ + " is unreadable (" + reason +
                     ") and cannot be set aside: " + ErrnoText(err);
        }
        return Reading::Failed;
    }
    // The link is gone: saves now make a plain file in its place, never write to its old target.
    if (moved == path_) file_ = path_;
    Log::Warning("preferences file " + path_ + " is unreadable (" + reason + "); set aside as " +
                 aside + (opening ? ", starting with empty preferences" : ""));
    return Reading::Kept;
}

void PreferenceStore::MergeOnto(PreferenceValues base) {
    if (clearedAt_ != 0) base.clear();
    for (const auto& [key, change] : unsaved_) {
        auto mine = values_.find(key);
        if (mine != values_.end()) {
            base[key] = mine->second;
        } else {
            base.erase(key);
        }
    }
    values_ = std::move(base);
}

void PreferenceStore::Changed(const std::string& key) {
    unsaved_[key] = ++changes_;
}

void PreferenceStore::Set(const std::string& key, PreferenceValue value) {
    if (!IsValidUtf8(key)) {
        Log::Warning("preferences: ignoring a key that is not valid UTF-8");
        return;
    }
    // Set again to what it holds, it still counts over another window's value on the next save,
    // but there is nothing new to write for it.
    Changed(key);
    auto it = values_.find(key);
    if (it != values_.end() && SameValue(it->second, value)) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("preferences: ignoring a float that is not finite for key \"" + key + "\"");
        return;
    }
    Set(key, value);
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!IsValidUtf8(value)) {
        Log::Warning("preferences: string for key \"" + key +
                     "\" is not valid UTF-8; bad bytes replaced");
        Set(key, ReplaceInvalidUtf8(value));
        return;
    }
    Set(key, value);
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    Changed(key);
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    unsaved_.clear();
    clearedAt_ = ++changes_;
    dirty_ = true;
}

void PreferenceStore::CopiedUpTo(uint64_t change) {
    std::erase_if(unsaved_, [change](const auto& entry) { return entry.second <= change; });
    if (clearedAt_ <= change) clearedAt_ = 0;
}

void PreferenceStore::Refresh() {
    if (file_.empty()) return;
    PreferenceValues base;
    if (ReadFile(&base, false, nullptr) == Reading::Read) MergeOnto(std::move(base));
}

bool PreferenceStore::Update(const std::function<void()>& change) {
    if (!Saves()) {
        Refresh();
        change();
        return Save();
    }
    FolderLock lock(FolderOf(file_));
    Refresh();
    change();
    if (!dirty_ && !HasChangesToCopy()) return true;
    return SaveHoldingLock();
}

bool PreferenceStore::Save() {
    if (!Saves()) {
        // Nothing reaches a file, and the one warning was given on opening.
        dirty_ = false;
        dirtySince_ = -1;
        return true;
    }
    FolderLock lock(FolderOf(file_));
    return SaveHoldingLock();
}

// What the other window saved since this store last read the file stays; this store's own
// changes go over it.
bool PreferenceStore::SaveHoldingLock() {
    PreferenceValues base;
    std::string error;
    switch (ReadFile(&base, false, &error)) {
        case Reading::Read:
            MergeOnto(std::move(base));
            break;
        case Reading::Missing:
        case Reading::Kept:
            // No other window's keys to take: everything this store holds is written.
            break;
        case Reading::Failed:
            Log::Error("cannot save preferences to " + path_ + ": " + error);
            return false;
    }
    if (!WriteFile()) return false;
    if (kFileIsShared) {
        unsaved_.clear();
        clearedAt_ = 0;
    }
    dirty_ = false;
    dirtySince_ = -1;
    return true;
}

// Write a temp file beside the target, flush it to disk, then rename it over the target: at every
// instant the file on disk is either the whole old state or the whole new one.
bool PreferenceStore::WriteFile() {
    const std::string text = WritePreferenceText(values_);
    const std::string temp = TempPathFor(file_, ::getpid());
    auto fail = [&](const std::string& step, int err, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        Log::Error("cannot save preferences to " + path_ + ": " + step + ": " + ErrnoText(err));
        return false;
    };
    // The new file keeps the mode the family's file had.
    struct stat old {};
    const bool hadFile = ::stat(file_.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    int fd;
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail("creating " + temp, errno, false);
    if (hadFile && ::fchmod(fd, old.st_mode & 07777) != 0) {
        int err = errno;
        ::close(fd);
        return fail("giving " + temp + " the file's mode", err, true);
    }
    if (!WriteAll(fd, text)) {
        int err = errno;
        ::close(fd);
        return fail("writing " + temp, err, true);
    }
    if (SyncFd(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("flushing " + temp, err, true);
    }
    // Not retried on EINTR: on Linux the descriptor is gone either way.
    if (::close(fd) != 0) return fail("closing " + temp, errno, true);
    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        return fail("replacing it with " + temp, errno, true);
    }

    // The rename itself lives in the folder; without this a power cut may bring back the old file.
    const std::string dir = FolderOf(file_);
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return fail("opening its folder " + dir, errno, false);
    int rc = SyncFd(dirFd);
    int err = errno;
    ::close(dirFd);
    // Some filesystems cannot sync a folder at all; nothing more can be done there.
    if (rc != 0 && err != EINVAL) return fail("flushing its folder " + dir, err, false);
    ++writes_;
    return true;
}

bool PreferenceStore::SaveIfDirty() {
    return dirty_ ? Save() : true;
}

void PreferenceStore::SaveIfDue(double now) {
    if (!dirty_) return;
    // The first frame that sees a change starts its clock; later changes ride along.
    if (dirtySince_ < 0) dirtySince_ = now;
    if (now - dirtySince_ < kSaveDelay) return;
    // A failed save logs and waits another delay before it tries again.
    if (!Save()) dirtySince_ = now;
}

std::string PreferenceStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Relative values are invalid there and must be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
        base = std::string(home) + "/.local/share";
    } else {
        return "";
    }
    return base + "/owie-clinic/preferences.json";
}

PreferenceStore& Prefs() {
    static PreferenceStore store;
    return store;
}

}  // namespace owie

#ifdef __EMSCRIPTEN__
// The page's tabs share the browser's storage, not the file: WebLibrary.js copies every tab's
// saves in (under the storage's lock), lets the store merge them, and copies the result out.
namespace {
uint64_t beingCopied = 0;
}  // namespace

extern "C" {

// The file now holds what the tabs saved: take it in, and write it again when this tab has
// changes the storage has not taken yet. 1 when the file was written and needs copying out.
EMSCRIPTEN_KEEPALIVE int owie_web_storage_merge() {
    owie::PreferenceStore& prefs = owie::Prefs();
    beingCopied = prefs.ChangeCount();
    const uint64_t writes = prefs.Writes();
    prefs.Refresh();
    if (prefs.Dirty() || prefs.HasChangesToCopy()) prefs.Save();
    return prefs.Writes() != writes ? 1 : 0;
}

// The storage has taken the file written by the last merge.
EMSCRIPTEN_KEEPALIVE void owie_web_storage_copied() {
    owie::Prefs().CopiedUpTo(beingCopied);
}
}
#endif
