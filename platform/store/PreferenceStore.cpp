#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"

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
#include <nlohmann/json.hpp>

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

enum class ReadResult { Missing, Read, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string* bytes, int* err) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *err = errno;
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    bytes->clear();
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *err = errno;
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        bytes->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Read;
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

// Any flaw makes the whole file unreadable: half-trusting a damaged save hides the damage.
bool ParseDocument(const std::string& bytes, Values* values, std::string* reason) {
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
            *reason = "key \"" + k + "\": " + why;
            return false;
        };
        if (!entry.is_object()) return bad("entry is not an object");
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || !type->is_string()) return bad("no type");
        if (value == entry.end()) return bad("no value");
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "int") {
            if (!value->is_number_integer()) return bad("int value is not an integer");
            bool fits = value->is_number_unsigned() ? value->get<uint64_t>() <= INT32_MAX
                                                    : value->get<int64_t>() >= INT32_MIN &&
                                                          value->get<int64_t>() <= INT32_MAX;
            if (!fits) return bad("int value does not fit in 32 bits");
            (*values)[key] = static_cast<int32_t>(value->get<int64_t>());
        } else if (kind == "float") {
            if (!value->is_number()) return bad("float value is not a number");
            double d = value->get<double>();
            // Halfway past FLT_MAX is where narrowing starts giving infinity; the shortest
            // decimal for FLT_MAX itself ("3.4028235e+38") lies just above FLT_MAX.
            if (!(std::fabs(d) < 0x1.ffffffp+127)) return bad("float value out of range");
            (*values)[key] = static_cast<float>(d);
        } else if (kind == "string") {
            if (!value->is_string()) return bad("string value is not a string");
            (*values)[key] = value->get<std::string>();
        } else {
            return bad("unknown type \"" + kind + "\"");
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

// Renames a damaged file out of the way without ever replacing an earlier one.
bool SetAside(const std::string& path, std::string* aside, int* err) {
    const std::string base = path + ".unreadable-" + TimeStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, candidate) == 0) {
            *aside = candidate;
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) {
            *err = errno;
            return false;
        }
        // This filesystem cannot refuse to replace; check first (one process per store).
        struct stat st {};
        if (::lstat(candidate.c_str(), &st) == 0) continue;
        if (::rename(path.c_str(), candidate.c_str()) == 0) {
            *aside = candidate;
            return true;
        }
        *err = errno;
        return false;
    }
    *err = EEXIST;
    return false;
}

// Writers that were killed mid-save leave "<file>.tmp-<pid>" behind. Only our own pid (we are
// not saving while opening) or pids that no longer exist are safe to clear.
void RemoveStaleTemps(const std::string& path) {
    const std::string prefix = std::filesystem::path(path).filename().string() + ".tmp-";
    std::error_code ec;
    std::filesystem::directory_iterator it(FolderOf(path), ec);
    if (ec) return;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* digits = name.c_str() + prefix.size();
        pid_t pid = 0;
        auto parsed = std::from_chars(digits, name.c_str() + name.size(), pid);
        if (parsed.ec != std::errc() || parsed.ptr != name.c_str() + name.size() || pid <= 0) {
            continue;
        }
        bool dead = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (dead) ::unlink(entry.path().c_str());
    }
}

}  // namespace

bool PreferenceStore::Open(const std::string& path, std::string* error) {
    values_.clear();
    dirty_ = false;
    path_.clear();
    if (path.empty()) return true;

    const std::string dir = FolderOf(path);
    if (path == DefaultPath() && !MakeFolders(dir, error)) return false;
    if (!CheckFolder(path, dir, error)) return false;
    path_ = path;
    RemoveStaleTemps(path_);
    if (!Load(error)) {
        values_.clear();
        path_.clear();
        return false;
    }
    return true;
}

bool PreferenceStore::Load(std::string* error) {
    std::string bytes;
    int err = 0;
    ReadResult read = ReadWholeFile(path_, &bytes, &err);
    if (read == ReadResult::Missing) return true;

    std::string reason;
    if (read == ReadResult::Failed) {
        reason = "cannot read it: " + ErrnoText(err);
    } else if (ParseDocument(bytes, &values_, &reason)) {
        return true;
    }
    values_.clear();

    std::string aside;
    if (!SetAside(path_, &aside, &err)) {
        // Saving over it would destroy the only copy; refuse the file instead.
        if (error) {
            *error = "preferences file " + path_ + " is unreadable (" + reason +
                     ") and cannot be set aside: " + ErrnoText(err);
        }
        return false;
    }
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
        return true;
    }
    const std::string text = Serialize(values_);
    const std::string temp = TempPathFor(path_, ::getpid());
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
    if (::rename(temp.c_str(), path_.c_str()) != 0) {
        return fail("replacing it with " + temp, errno, true);
    }

    // The rename itself lives in the folder; without this a power cut may bring back the old file.
    const std::string dir = FolderOf(path_);
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return fail("opening its folder " + dir, errno, false);
    int rc = SyncFd(dirFd);
    int err = errno;
    ::close(dirFd);
    // Some filesystems cannot sync a folder at all; nothing more can be done there.
    if (rc != 0 && err != EINVAL) return fail("flushing its folder " + dir, err, false);

    dirty_ = false;
    ++writes_;
    return true;
}

bool PreferenceStore::SaveIfDirty() {
    return dirty_ ? Save() : true;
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
