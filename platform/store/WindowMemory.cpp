/*
 * Keeps a window's position, size and full-screen flag as five integer keys in a preference file,
 * opening a short-lived store for each load or save and clamping what is read back.
 */
#include "platform/store/WindowMemory.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace owie {
namespace {

// A missing key or a value of another type gives 0; other numbers are pulled into range, so a
// fullScreen of 7 becomes 1 and -3 becomes 0.
int Clamped(const PreferenceValues& values, const std::string& key, int lowest, int highest) {
    auto it = values.find(key);
    const auto* value = it == values.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return value ? std::clamp(*value, lowest, highest) : 0;
}

}  // namespace

std::optional<WindowMemory> WindowMemory::FromValues(const PreferenceValues& values) {
    if (!values.count("width")) return std::nullopt;
    WindowMemory m;
    m.x = Clamped(values, "x", -kLargestPosition, kLargestPosition);
    m.y = Clamped(values, "y", -kLargestPosition, kLargestPosition);
    m.width = Clamped(values, "width", 0, kLargestSize);
    m.height = Clamped(values, "height", 0, kLargestSize);
    m.fullScreen = Clamped(values, "fullScreen", 0, 1) != 0;
    return m;
}

std::optional<WindowMemory> WindowMemory::Load(const std::string& path) {
    PreferenceStore remembered;
    if (!remembered.Open(path, nullptr)) return std::nullopt;
    PreferenceValues values;
    for (const char* key : {"x", "y", "width", "height", "fullScreen"}) {
        // Absent keys must stay absent: GetInt would give 0 for a missing width, and FromValues
        // would then return a window instead of nothing.
        if (remembered.HasKey(key)) values[key] = remembered.GetInt(key);
    }
    return FromValues(values);
}

void WindowMemory::Save(const std::string& path) const {
    PreferenceStore remembered;
    std::string error;
    if (!remembered.Open(path, &error)) {
        Log::Warning("The window's place is not remembered: " + error);
        return;
    }
    remembered.SetInt("x", x);
    remembered.SetInt("y", y);
    remembered.SetInt("width", width);
    remembered.SetInt("height", height);
    remembered.SetInt("fullScreen", fullScreen ? 1 : 0);
    // Save() is also true for a memory-only store, so a read-only folder gets no warning here.
    if (!remembered.Save()) Log::Warning("The window's place could not be saved to " + path);
}

}  // namespace owie
