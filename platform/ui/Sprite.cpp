#include "platform/ui/Sprite.h"

#include <filesystem>

namespace owie {
namespace {
std::string& Dir() {
    static std::string dir;
    return dir;
}
}  // namespace

void Sprite::SetDirectory(const std::string& directory) {
    Dir() = directory;
}
const std::string& Sprite::Directory() {
    return Dir();
}

bool Sprite::Exists(const std::string& name) {
    if (Dir().empty()) return true;
    if (name.empty() || name.find('/') != std::string::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Dir() + "/" + name + ".svg", ec);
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
