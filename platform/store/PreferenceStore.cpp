#include "platform/store/PreferenceStore.h"

#include "platform/core/JsonNumbers.h"
#include "platform/core/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace owie {
namespace {

using Json = nlohmann::json;

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string FolderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

std::string TempPathFor(const std::string& path, pid_t pid) {
    return path + ".tmp-" + std::to_string(pid);
}

bool IsValidUtf8(const std::string& text) {
    try {
        (void)Json(text).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string ReplaceInvalidUtf8(const std::string& text) {
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace))
        .get<std::string>();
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

bool CheckFolder(const std::string& path, const std::string& dir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot keep preferences in " + path + ": " + why;
        return false;
    };
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return fail("the folder " + dir + " does not exist");
        return fail("the folder " + dir + " cannot be used (" + ErrnoText(errno) + ")");
    }
    if (!S_ISDIR(st.st_mode)) return fail(dir + " is not a folder");
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return fail("the folder " + dir + " is not writable (" + ErrnoText(errno) + ")");
    }
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        return fail("it is a folder, not a file");
    }
    return true;
}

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
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The file holds floats as the shortest decimal that reads back to the same float ("0.1", not
// "0.10000000149011612"); if reading that decimal as a double then narrowing ever missed, fall
// back to the float's exact value, which always comes back bit for bit.
double FloatForFile(float value) {
    // Nine significant digits always bring a float back; fewer often do.
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        double shortest = std::strtod(text, nullptr);
        if (FloatBits(static_cast<float>(shortest)) == FloatBits(value)) return shortest;
    }
    return static_cast<double>(value);
}

using Values = std::map<std::string, std::variant<int32_t, float, std::string>>;

// A file that is not a JSON object is unreadable as a whole. Inside one, every entry stands
// alone: a bad entry is listed in *badKeys and dropped, and the others are kept, so one odd
// value never costs a child the rest of their progress.
bool ParseDocument(const std::string& bytes, Values* values, std::string* reason,
                   std::vector<std::string>* badKeys) {
    if (bytes.empty()) {
        *reason = "the file is empty";
        return false;
    }
    Json doc;
    try {
        doc = Json::parse(bytes);
    } catch (const Json::exception& e) {
        *reason = e.what();
        return false;
    }
    if (!doc.is_object()) {
        *reason = "the top level is not an object";
        return false;
    }
    for (const auto& [key, entry] : doc.items()) {
        auto bad = [&, k = key](const std::string& why) {
            badKeys->push_back("\"" + k + "\": " + why);
        };
        if (!entry.is_object()) {
            bad("entry is not an object");
            continue;
        }
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || !type->is_string()) {
            bad("no type");
            continue;
        }
        if (value == entry.end()) {
            bad("no value");
            continue;
        }
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "int") {
            int32_t i = 0;
            if (!value->is_number_integer()) {
                bad("int value is not an integer");
            } else if (!JsonToInt32(*value, i)) {
                bad("int value does not fit in 32 bits");
            } else {
                (*values)[key] = i;
            }
        } else if (kind == "float") {
            float f = 0;
            if (!value->is_number()) {
                bad("float value is not a number");
            } else if (!JsonToFloat(*value, f)) {
                bad("float value out of range");
            } else {
                (*values)[key] = f;
            }
        } else if (kind == "string") {
            if (!value->is_string()) {
                bad("string value is not a string");
            } else {
                (*values)[key] = value->get<std::string>();
            }
        } else {
            bad("unknown type \"" + kind + "\"");
        }
    }
    return true;
}

std::string Serialize(const Values& values) {
    Json doc = Json::object();  // std::map underneath: keys come out sorted
    for (const auto& [key, value] : values) {
        Json entry;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            entry = {{"type", "int"}, {"value", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry = {{"type", "float"}, {"value", FloatForFile(*f)}};
        } else {
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        doc[key] = std::move(entry);
    }
    // Keys and strings were made valid UTF-8 on the way in; replace only guards against a throw.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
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
    dirty_ = false;
    dirtySince_ = -1;
    path_.clear();
    file_.clear();
    if (path.empty()) return true;

    if (path == DefaultPath() && !MakeFolders(FolderOf(path), error)) return false;
    const std::string file = FollowLinks(path);
    if (!CheckFolder(file, FolderOf(file), error)) return false;
    path_ = path;
    file_ = file;
    RemoveStaleTemps(file_);
    if (!Load(error)) {
        values_.clear();
        path_.clear();
        file_.clear();
        return false;
    }
    return true;
}

bool PreferenceStore::Load(std::string* error) {
    std::string bytes;
    std::string reason;
    int err = 0;
    ReadResult read = ReadWholeFile(file_, &bytes, &err, &reason);
    if (read == ReadResult::Missing) return true;

    std::vector<std::string> badKeys;
    if (read == ReadResult::Read && ParseDocument(bytes, &values_, &reason, &badKeys)) {
        if (badKeys.empty()) return true;
        std::string aside;
        if (!CopyAside(file_, bytes, &aside, &err)) {
            // The next save would drop those keys for good; refuse the file instead.
            if (error) {
                *error = "preferences file " + path_ + " has unreadable keys and no copy of it " +
                         "can be kept: " + ErrnoText(err);
            }
            return false;
        }
        for (const auto& bad : badKeys) {
            Log::Warning("preferences file " + path_ + ": dropping key " + bad +
                         "; the original is kept as " + aside);
        }
        // The next save writes the file without them, so later starts make no more copies.
        dirty_ = true;
        return true;
    }
    values_.clear();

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
        return false;
    }
    // The link is gone: saves now make a plain file in its place, never write to its old target.
    if (moved == path_) file_ = path_;
    Log::Warning("preferences file " + path_ + " is unreadable (" + reason + "); set aside as " +
                 aside + ", starting with empty preferences");
    return true;
}

void PreferenceStore::Set(const std::string& key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Warning("preferences: ignoring a key that is not valid UTF-8");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second.index() == value.index()) {
        // Bitwise for floats: -0.0 and 0.0 are different saves.
        bool same = std::visit(
            [&](const auto& old) {
                using T = std::decay_t<decltype(old)>;
                if constexpr (std::is_same_v<T, float>) {
                    return FloatBits(old) == FloatBits(std::get<float>(value));
                } else {
                    return old == std::get<T>(value);
                }
            },
            it->second);
        if (same) return;
    }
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
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// Write a temp file beside the target, flush it to disk, then rename it over the target: at every
// instant the file on disk is either the whole old state or the whole new one.
bool PreferenceStore::Save() {
    if (path_.empty()) {
        dirty_ = false;
        dirtySince_ = -1;
        return true;
    }
    const std::string text = Serialize(values_);
    const std::string temp = TempPathFor(file_, ::getpid());
    auto fail = [&](const std::string& step, int err, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        Log::Error("cannot save preferences to " + path_ + ": " + step + ": " + ErrnoText(err));
        return false;
    };

    int fd;
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail("creating " + temp, errno, false);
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

    dirty_ = false;
    ++writes_;
    dirtySince_ = -1;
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
