#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace owie {

// Numbers read from our JSON files. A value the target type cannot hold is refused rather than
// narrowed: 1e39 would become infinity in a float and 18446744073709551615 -1 in an integer.

// Halfway past the largest float is where narrowing starts giving infinity; the shortest
// decimal for the largest float itself ("3.4028235e+38") lies just above it.
inline bool FitsFloat(double d) {
    return std::fabs(d) < 0x1.ffffffp+127;
}

inline bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
}

inline bool JsonToInt32(const nlohmann::json& j, int32_t& out) {
    if (!j.is_number_integer()) return false;
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(hi)
                                       : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
    if (!fits) return false;
    out = static_cast<int32_t>(j.get<int64_t>());
    return true;
}

}  // namespace owie
