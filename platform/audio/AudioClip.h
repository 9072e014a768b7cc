#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/wav/WavFile.h"
#include "platform/scene/FieldCodec.h"

namespace owie {

// A sound clip by asset name ("ButtonClick" is sounds/ButtonClick.wav, or a clip made elsewhere
// under that name). Its length is read when it is first played.
class AudioClip {
public:
    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    // Seconds; 0 while a clip made elsewhere is not ready.
    double Duration() const;
    // A clip made elsewhere exists once it is made; a file's, always.
    bool Ready() const;
    // The sound of a file, read each time (the desktop mixer holds its own copy). Null when it
    // cannot be had, and for clips made elsewhere, whose sound stays where it was made.
    std::shared_ptr<const WavFile> Samples() const;

    // Clips live for the whole run; null when the name has no file (or the maker does not know
    // it).
    static std::shared_ptr<AudioClip> Find(const std::string& name);
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();

    // Clips made elsewhere instead of read from files, handed over as each is made (the page
    // renders them from their recipes, which are far smaller to send, beside its frames). Only
    // `names` are known; none is ready until Made. No names: files again.
    static void ExpectMade(std::vector<std::string> names);
    // The clip is made and this long; a negative length: it could not be made, and is silent.
    static void Made(const std::string& name, double seconds);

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
