/*
 * Holds one process-wide JSON object that Load replaces as a whole, the getters read by key and
 * SetString edits in memory only. The getters check the value's type, so a value of the wrong kind
 * reads as the fallback, just as a missing one does.
 */
#include "platform/core/Settings.h"

#include "platform/core/JsonText.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace owie {
namespace {
nlohmann::json& Values() {
    // Built on first use, so settings can be read before any Load and give the fallbacks.
    static nlohmann::json values = nlohmann::json::object();
    return values;
}
}  // namespace

bool Settings::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        if (error) *error = "cannot read settings file " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = ParseJsonText(text.str(), path, error);
    if (!parsed) return false;
    // SetString indexes by key, which the JSON library allows on an object but not on an array or
    // a number.
    if (!parsed->is_object()) {
        if (error) *error = path + ": settings must be one JSON object";
        return false;
    }
    // Reached only after every check has passed, so a failed load keeps the earlier values. A
    // successful one also drops whatever SetString wrote before.
    Values() = std::move(*parsed);
    return true;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    const auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double Settings::GetNumber(const std::string& key, double fallback) {
    const auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number() ? it->get<double>() : fallback;
}

void Settings::SetString(const std::string& key, const std::string& value) {
    // Adds the key or overwrites it whatever its type was; a former number then reads as the
    // fallback in GetNumber.
    Values()[key] = value;
}

}  // namespace owie
