#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace owie {

using PreferenceValue = std::variant<int32_t, float, std::string>;
using PreferenceValues = std::map<std::string, PreferenceValue>;

// What the bytes of a preferences file hold. Every key stands alone: a value JSON cannot hold
// (NaN, Infinity, 1e400, a byte that is not UTF-8) or of the wrong type costs that key only,
// and a file cut short keeps the keys before the cut.
struct PreferenceText {
    PreferenceValues values;
    // One line per key dropped or given twice, and for a part of the file that cannot be read,
    // each naming the key or the place and why ("dropping key \"SoundOn\": ...").
    std::vector<std::string> problems;

    // Nothing in it can be read: it is set aside whole. An empty object is a file, not a fault.
    bool Unreadable() const { return values.empty() && !problems.empty(); }
};

PreferenceText ReadPreferenceText(std::string_view bytes);
// Sorted keys, two-space indents, floats as the shortest decimal that reads back exactly.
std::string WritePreferenceText(const PreferenceValues& values);

bool IsValidUtf8(std::string_view text);
// Each byte that does not belong to a UTF-8 character becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view text);

}  // namespace owie
