#pragma once

#include <string>

namespace owie {

// The build's settings (content/settings.json): identifiers and addresses that are data, not
// code. A missing key reads as the fallback.
class Settings {
public:
    static bool Load(const std::string& path, std::string* error);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static double GetNumber(const std::string& key, double fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
};

}  // namespace owie
