#pragma once

#include <string>

namespace owie {

// The whole file into `bytes`, in one read sized from the file: scene and template files are
// read at every start, and a growing stream buffer copies them several times over. False when
// the file cannot be opened or read whole.
bool ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace owie
