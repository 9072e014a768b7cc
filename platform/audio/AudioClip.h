#pragma once

#include <memory>
#include <string>

#include "platform/scene/FieldCodec.h"

namespace owie {

// A sound clip by asset name ("ButtonClick" is sounds/ButtonClick.wav). Its length is read
// when it is first played.
class AudioClip {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    double Duration() const;
    bool Loaded() const;

    // Clips live for the whole run; null when the name has no file.
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();

private:
    std::string name_, path_;
    mutable double duration_ = -1;
};

struct AudioClipRef {
    std::shared_ptr<AudioClip> clip;
    std::string name;
};

template <>
struct FieldCodec<AudioClipRef> {
    static constexpr const char* kName = "sound clip";
    static void Read(const Json& j, AudioClipRef& v, LoadContext& ctx);
    static Json Write(const AudioClipRef& v) { return v.name.empty() ? Json() : Json(v.name); }
    static void Copy(const AudioClipRef& s, AudioClipRef& d, const CloneMap&) { d = s; }
};

}  // namespace owie
