#pragma once

#include <string>

#include "platform/scene/FieldCodec.h"

namespace owie {

// A picture by asset name ("SplashLogo" is art/SplashLogo.svg).
struct Sprite {
    std::string name;
    bool Empty() const { return name.empty(); }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name; }

    // Where art lives; when set, scene data naming a missing picture is a problem.
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();
    static bool Exists(const std::string& name);
};

template <>
struct FieldCodec<Sprite> {
    static constexpr const char* kName = "sprite";
    static void Read(const Json& j, Sprite& v, LoadContext& ctx);
    static Json Write(const Sprite& v) { return v.Empty() ? Json() : Json(v.name); }
    static void Copy(const Sprite& s, Sprite& d, const CloneMap&) { d = s; }
};

}  // namespace owie
