#include "platform/ui/Sprite.h"

#include <filesystem>
#include <mutex>
#include <unordered_set>

namespace owie {
namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}

// Pictures already found: a treatment names its hundred pictures some 650 times, and each
// look on disk is a path lookup through the whole install folder. Only what was found is
// remembered, so art added later is still seen.
struct Found {
    std::mutex lock;
    std::unordered_set<std::string> names;
};
Found& FoundArt() {
    static Found found;
    return found;
}
}  // namespace

void Sprite::SetDirectory(const std::string& directory) {
    Dir() = directory;
    std::lock_guard hold(FoundArt().lock);
    FoundArt().names.clear();
}
const std::string& Sprite::Directory() {
    return Dir();
}

bool Sprite::Exists(const std::string& name) {
    if (Dir().empty()) return true;
    if (name.empty() || name.find('/') != std::string::npos) return false;
    Found& found = FoundArt();
    {
        std::lock_guard hold(found.lock);
        if (found.names.count(name)) return true;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Dir() + "/" + name + ".svg", ec)) return false;
    std::lock_guard hold(found.lock);
    found.names.insert(name);
    return true;
}

void FieldCodec<Sprite>::Read(const Json& j, Sprite& v, LoadContext& ctx) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) {
        ctx.Problem("expected a sprite name, got " + JsonKind(j));
        return;
    }
    v.name = j.get<std::string>();
    if (!Sprite::Exists(v.name))
        ctx.Problem("no picture '" + v.name + "' in " + Sprite::Directory());
}

}  // namespace owie
