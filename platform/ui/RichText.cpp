/*
 * Parses tagged text into runs of one style each, and colour names or hex codes into colours.
 * ParseRichText scans from left to right and gathers characters in a buffer; a recognised tag
 * first flushes the buffer as a run in the style so far, and only then changes the style. Closing
 * a tag brings back the style around it, because colours and sizes are stacks and bold and italic
 * are depth counts.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace owie {
namespace {

// Each kind is tracked on its own, so bold may close before a colour that was opened inside it.
struct Style {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
};

struct Named {
    std::string_view name;
    Color color;
};

constexpr float B(int v) {
    return static_cast<float>(v) / 255.0f;
}

const std::array<Named, 21> kNamed = {{
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {B(165), B(42), B(42), 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, B(160), 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, B(128), 0, 1}},
    {"grey", {B(128), B(128), B(128), 1}},
    {"lightblue", {B(173), B(216), B(230), 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {B(128), 0, 0, 1}},
    {"navy", {0, 0, B(128), 1}},
    {"olive", {B(128), B(128), 0, 1}},
    {"purple", {B(128), 0, B(128), 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {B(192), B(192), B(192), 1}},
    {"teal", {0, B(128), B(128), 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, B(235), B(4), 1}},
}};

}  // namespace

// Names must match exactly, in lower case, while hex digits may be in either case.
std::optional<Color> ParseColorName(std::string_view name) {
    for (const auto& n : kNamed) {
        if (n.name == name) return n.color;
    }
    // Length and digits are checked before any conversion, so strtol gets two valid hex digits
    // each time. #ff8000 gives 1, about 0.5, 0 and an alpha of 1.
    if ((name.size() == 7 || name.size() == 9) && name[0] == '#' &&
        name.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos) {
        auto byte = [&](size_t at) {
            return B(static_cast<int>(
                std::strtol(std::string(name.substr(at, 2)).c_str(), nullptr, 16)));
        };
        return Color{byte(1), byte(3), byte(5), name.size() == 9 ? byte(7) : 1.0f};
    }
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    Style style;
    std::string current;
    auto flush = [&] {
        // Tags that follow each other directly leave no empty runs.
        if (current.empty()) return;
        TextRun run;
        run.text = std::move(current);
        // A moved-from string has no guaranteed content, so it is emptied before more text is
        // added.
        current.clear();
        if (!style.colors.empty()) run.color = style.colors.back();
        if (!style.sizes.empty()) run.size = style.sizes.back();
        run.bold = style.bold > 0;
        run.italic = style.italic > 0;
        runs.push_back(std::move(run));
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag == "b" || tag == "i") {
                    flush();
                    ++(tag == "b" ? style.bold : style.italic);
                } else if ((tag == "/b" && style.bold > 0) || (tag == "/i" && style.italic > 0)) {
                    flush();
                    --(tag == "/b" ? style.bold : style.italic);
                } else if (tag.substr(0, 6) == "color=" && ParseColorName(tag.substr(6))) {
                    flush();
                    style.colors.push_back(*ParseColorName(tag.substr(6)));
                } else if (tag == "/color" && !style.colors.empty()) {
                    flush();
                    style.colors.pop_back();
                } else if (tag.substr(0, 5) == "size=") {
                    int n = 0;
                    auto v = tag.substr(5);
                    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                    // The whole value must be a positive number that fits an int: 40 passes, but
                    // 40px, 0 and -3 do not. The flush waits for this check, so a rejected tag
                    // does not split the run.
                    handled = ec == std::errc() && ptr == v.data() + v.size() && n > 0;
                    if (handled) {
                        flush();
                        style.sizes.push_back(n);
                    }
                } else if (tag == "/size" && !style.sizes.empty()) {
                    flush();
                    style.sizes.pop_back();
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // A rejected tag adds only its opening bracket, and the scan goes on with the next
        // character, so a real tag that begins inside the rejected stretch is still found.
        current += text[i++];
    }
    // Text after the last tag is still in the buffer; tags left open simply last to the end.
    flush();
    return runs;
}

}  // namespace owie
