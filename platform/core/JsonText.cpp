/*
 * Checks JSON text for nesting depth, parses it with nlohmann::json and turns the library's
 * failures into one message that begins with the caller's name for the text. The depth scan comes
 * first, so text that is too deep is refused before any value is built. Parse errors carry a byte
 * offset, which becomes a line and column; for other library errors the place is found by
 * searching the text for what the message quotes. No state is kept between calls.
 */
#include "platform/core/JsonText.h"

#include <algorithm>

namespace owie {

// Bracket kinds are not matched here, as the parser does that: {"a":[1]} gives 2, and so does the
// unfinished {"a":[1.
int JsonNestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Skips the escaped character, so \" does not end the text early.
                if (text[i] == '\\') ++i;
            }
        } else if (c == '/' && text.substr(i, 2) == "//") {
            // The length 3 keeps the NUL in the set; a plain literal would end before it.
            i = text.find_first_of(std::string_view("\n\r\0", 3), i + 2);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && text.substr(i, 2) == "/*") {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            // Moves onto the closing slash. Left on the star, the loop would read that slash next
            // and could pair it with a following / or * as a new comment.
            ++i;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// Columns count bytes, not characters. In "a\nbc", byte 3 (the c) gives 2:2; a byte past the end
// gives the end of the text.
std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& name,
                                            std::string* error) {
    // A null `error` is allowed: the reason is dropped and the result is still nullopt.
    auto fail = [&](const std::string& why) {
        if (error) *error = name + why;
        return std::nullopt;
    };
    if (JsonNestingDepth(text) > kMaxJsonDepth)
        return fail(": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    try {
        return nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // The library's message starts with its own prefix; keep the part after it.
        size_t at = what.find("syntax error");
        // The library counts bytes from 1 and LineColumn takes an offset from 0.
        return fail(":" + LineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
                    (at != std::string::npos ? what.substr(at) : what));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range, for one. The library gives no position for these, but
        // it quotes the number, and that finds the place.
        std::string what = e.what();
        size_t at = what.find("] ");
        if (at != std::string::npos) what = what.substr(at + 2);
        std::string where;
        size_t open = what.find('\''), close = what.rfind('\'');
        // Needs two quotes with something between them. From "number overflow parsing '1e999'" the
        // search text is 1e999.
        if (open != std::string::npos && close > open + 1) {
            size_t found = text.find(what.substr(open + 1, close - open - 1));
            if (found != std::string::npos) where = ":" + LineColumn(text, found);
        }
        return fail(where + ": " + what);
    }
}

}  // namespace owie
