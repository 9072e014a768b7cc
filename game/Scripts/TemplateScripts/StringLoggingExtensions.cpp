/*
 * Builds tagged log strings by plain concatenation; the enum form of Colored looks the name up in
 * ColorName and hands over to the string form.
 */
#include "game/Scripts/TemplateScripts/StringLoggingExtensions.h"

#include <array>

namespace game {

const char* ColorName(Colors color) {
    static constexpr std::array<const char*, 21> names = {
        "aqua",  "black",  "blue",      "brown",  "cyan",    "darkblue", "fuchsia",
        "green", "grey",   "lightblue", "lime",   "magenta", "maroon",   "navy",
        "olive", "purple", "red",       "silver", "teal",    "white",    "yellow"};
    // A negative value turns into a huge size_t, so the one comparison below catches both ends of
    // the range. Out of range gives an empty name, and Colored then writes a color tag with no
    // value.
    auto i = static_cast<size_t>(color);
    return i < names.size() ? names[i] : "";
}

std::string StringLoggingExtensions::Colored(const std::string& message, Colors color) {
    return Colored(message, std::string(ColorName(color)));
}

std::string StringLoggingExtensions::Colored(const std::string& message,
                                             const std::string& colorCode) {
    return "<color=" + colorCode + ">" + message + "</color>";
}

std::string StringLoggingExtensions::Sized(const std::string& message, int32_t size) {
    return "<size=" + std::to_string(size) + ">" + message + "</size>";
}

std::string StringLoggingExtensions::Bold(const std::string& message) {
    return "<b>" + message + "</b>";
}

std::string StringLoggingExtensions::Italics(const std::string& message) {
    return "<i>" + message + "</i>";
}

}  // namespace game
