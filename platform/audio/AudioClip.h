#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/wav/WavFile.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// A sound clip by asset name ("ButtonClick" is sounds/ButtonClick.wav, or what the clip maker
// makes under that name). Its length is read when it is first played.
class AudioClip {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    double Duration() const;
    // The sound itself: made clips keep theirs once made; a file is read each time (the desktop
    // mixer holds its own copy). Null when it cannot be had.
    std::shared_ptr<const WavFile> Samples() const;

    // Clips live for the whole run; null when the name has no file (or the maker does not know
    // it).
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();

    // Clips made on first use instead of read from files (the page renders them from their
    // recipes, which are far smaller to send). Only `names` are known; the maker returns nullopt
    // when it fails. An empty maker goes back to files.
    using Maker = std::function<std::optional<WavFile>(const std::string& name)>;
    static void SetMaker(std::vector<std::string> names, Maker maker);

private:
    std::string name_, path_;
    mutable double duration_ = -1;
    mutable std::shared_ptr<const WavFile> made_;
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
