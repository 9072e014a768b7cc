#pragma once

#include <optional>
#include <string>

#include "platform/store/PreferenceFile.h"

namespace owie {

// Where the family left the window and how big, kept in window.json beside the preferences
// (the same file format), in screen coordinates.
struct WindowMemory {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullScreen = false;

    // No X11 screen reaches past these; a value beyond them is read as the nearest, so that the
    // window's placement can add and halve them without overflowing.
    static constexpr int kLargestPosition = 32767;
    static constexpr int kLargestSize = 32767;

    // What the stored values say, every one clamped to what a screen can show; nullopt when
    // there is no size.
    static std::optional<WindowMemory> FromValues(const PreferenceValues& values);
    // Reads `path`; a damaged file is set aside as the preferences' would be.
    static std::optional<WindowMemory> Load(const std::string& path);
    // Warns when the place cannot be kept.
    void Save(const std::string& path) const;
};

}  // namespace owie
