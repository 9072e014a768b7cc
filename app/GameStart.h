#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace owie {

// What every player does before its frame loop, with a window, a page or neither: the component
// types, the content's folders and settings, the date culture, the random seed, the local time
// of --now and the preferences. False with a message for the user on failure.
bool PrepareGame(const Options& options, const std::string& contentDirectory,
                 const std::string& soundDirectory, std::string* error);

// The content's scenes, and the first one (or --scene) loaded into the current world, with
// --patient as the chosen patient of "Level". Every scene of the build list is checked before
// the first is built, unless `buildListChecked` says this very content has passed that check
// already; it is asked once the first scene's file is read, so an answer worked out beside the
// start costs no wait. Call once the world's runtime is wired.
bool LoadFirstScene(const Options& options, const std::string& contentDirectory,
                    const std::function<bool()>& buildListChecked, std::string* error);

// "a, b and c"
std::string Listed(const std::vector<std::string>& names);

}  // namespace owie
