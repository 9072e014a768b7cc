#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace owie {

// Far above any file of ours (the deepest scene nests a few dozen levels): deeper text would
// take the stack of everything that walks the values, the copies and the dumps.
constexpr int kMaxJsonDepth = 512;

// The deepest nesting of lists and objects in JSON text as the parser reads it: brackets inside
// texts and comments do not count (a // comment ends at a line feed, a carriage return or a NUL
// byte). Looked at before parsing, so a hostile file costs no memory.
int JsonNestingDepth(std::string_view text);

// JSON with comments. On failure, nullopt and *error is "<name>:<line>:<column>: <reason>", the
// place given whenever it can be found.
std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string* error);

// "line:column" (from 1) of a byte of `text`.
std::string LineColumn(std::string_view text, size_t byte);

}  // namespace owie
