#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The words of the grown-ups' corner, the only place of the game with text to read: short and
// plain, in English, German or French after the system's language.
class CornerTexts {
public:
    enum class Language { English, German, French };

    // The system's language ("de_DE.UTF-8", "fr", ...) when it is one of ours, else English.
    static Language FromLocale(std::string_view locale);
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG, the first one set; the page sets LANG from the
    // browser's language.
    static Language FromEnvironment();
    // The language in use: the environment's unless a test has set one.
    static Language Current();
    static void SetLanguage(std::optional<Language> language);

    // The words for `key` in the language in use; the key itself when there are none.
    static const std::string& Get(std::string_view key);

    struct Paragraph {
        std::string text;
        bool heading = false;
    };
    // The page that scrolls: privacy, the version, credits and the licences.
    static std::vector<Paragraph> Page();
    // Paragraphs as lines about `width` average letters wide (capitals count wider), broken at
    // spaces; a word longer than a line gets a line of its own.
    static std::vector<Paragraph> Lines(const std::vector<Paragraph>& paragraphs, size_t width);

    // The font's licence as it ships with the font (its copyright line and the OFL's text).
    static std::vector<std::string> FontLicence();
};

}  // namespace game
