/*
 * Declares the helpers that wrap log text in color, size, bold and italic tags, with an enum for
 * the color names.
 */
#pragma once

#include <cstdint>
#include <string>

namespace game {

// The values index the name table in ColorName, so a new entry must take the same place in both
// lists.
enum class Colors {
    aqua,
    black,
    blue,
    brown,
    cyan,
    darkblue,
    fuchsia,
    green,
    grey,
    lightblue,
    lime,
    magenta,
    maroon,
    navy,
    olive,
    purple,
    red,
    silver,
    teal,
    white,
    yellow
};
const char* ColorName(Colors color);

// Wraps log text in rich-text tags. Nothing is escaped, so the wrappers nest.
struct StringLoggingExtensions {
    static std::string Colored(const std::string& message, Colors color);
    static std::string Colored(const std::string& message, const std::string& colorCode);
    static std::string Sized(const std::string& message, int32_t size);
    static std::string Bold(const std::string& message);
    static std::string Italics(const std::string& message);
};

}  // namespace game
