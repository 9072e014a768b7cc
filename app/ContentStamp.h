#pragma once

#include <string>

namespace owie {

// The scene check's pass, remembered. Checking every scene of the build list costs more than
// the rest of a start together, and the content a family plays is the content the build
// checked; so the build notes what `--check` passed, and a start whose program and content
// are still exactly those skips the check. Anything else (a newer program, an edited or
// broken scene, another --content folder) checks the build list as before.
namespace ContentStamp {

// Of this program and of everything loading the scenes reads: the bytes of the scenes,
// templates, animations and settings, and the names and sizes of the art and the sound clips.
// "" when it cannot be told (no build id, a folder that cannot be read): nothing matches that.
std::string Fingerprint(const std::string& contentDirectory, const std::string& soundDirectory);

// The stamp at `path` holds `fingerprint`.
bool Matches(const std::string& path, const std::string& fingerprint);

bool Write(const std::string& path, const std::string& fingerprint, std::string* error);

}  // namespace ContentStamp
}  // namespace owie
