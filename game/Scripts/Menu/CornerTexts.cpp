/*
 * Holds the texts of the grown-ups' corner in three languages and lays them out as lines for its
 * scrolling page. Get picks the language through Current: the one given to SetLanguage, else what
 * the environment names, asked anew on each call. Page strings together the table's texts, the
 * version, the MIT words and the font's licence, which FontLicence cuts out of the packaged file.
 * Lines then breaks those paragraphs to a width and keeps the heading mark on each piece. The
 * chosen language and the strings Get has made live in function statics that last for the whole
 * run.
 */
#include "game/Scripts/Menu/CornerTexts.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#ifndef OWIE_VERSION
// Used when the build gives no version; Page then shows "Owie Clinic unknown".
#define OWIE_VERSION "unknown"
#endif

namespace game {

// The font's licence file as the font package ships it; made at build time.
extern const char* const kFontLicenceFile;

namespace {

using Language = CornerTexts::Language;

// English, German, French.
using Words = std::array<const char*, 3>;

// Each entry's words must stand in the order of the Language enum, because Get uses the enum's
// number as the index: English 0, German 1, French 2. std::less<> lets find take a string_view
// without making a string first.
const std::map<std::string, Words, std::less<>>& Table() {
    static const std::map<std::string, Words, std::less<>> table = {
        {"title", {"For grown-ups", "Für Erwachsene", "Pour les parents"}},
        {"sound", {"Sound effects", "Geräusche", "Bruitages"}},
        {"music", {"Music", "Musik", "Musique"}},
        {"ads", {"Ad cards", "Werbekarten", "Cartes de pub"}},
        {"easyTouch", {"Easy touch (tap only)", "Einfach tippen", "Toucher facile"}},
        {"reminder", {"Play-time reminder", "Spielzeit-Erinnerung", "Rappel du temps de jeu"}},
        {"off", {"Off", "Aus", "Non"}},
        {"minutes15", {"15 min", "15 Min.", "15 min"}},
        {"minutes30", {"30 min", "30 Min.", "30 min"}},
        {"minutes45", {"45 min", "45 Min.", "45 min"}},
        {"reset", {"Reset progress", "Fortschritt löschen", "Tout recommencer"}},
        {"resetAsk",
         {"Start again from the beginning? Patients, rewards, plasters, coins and stickers go "
          "back to the start. The settings here stay as they are.",
          "Ganz von vorn anfangen? Patienten, Belohnungen, Pflaster, Münzen und Sticker werden "
          "zurückgesetzt. Die Einstellungen hier bleiben, wie sie sind.",
          "Tout recommencer ? Les patients, les cadeaux, les pansements, les pièces et les "
          "autocollants repartent de zéro. Les réglages ici ne changent pas."}},
        {"resetYes", {"Yes, reset", "Ja, löschen", "Oui, effacer"}},
        {"resetNo", {"No", "Nein", "Non"}},
        {"web", {"Privacy on the web", "Datenschutz im Web", "Confidentialité en ligne"}},
        {"privacy", {"Privacy", "Datenschutz", "Confidentialité"}},
        {"privacyKeeps",
         {"Owie Clinic keeps only its settings and your child's progress, and only on this "
          "device.",
          "Owie Clinic speichert nur seine Einstellungen und den Spielstand Ihres Kindes, und "
          "nur auf diesem Gerät.",
          "Owie Clinic ne garde que ses réglages et la progression de votre enfant, et "
          "seulement sur cet appareil."}},
        {"privacySends",
         {"It sends nothing anywhere: no accounts, no statistics, no tracking.",
          "Es sendet nichts: keine Konten, keine Statistik, kein Tracking.",
          "Il n'envoie rien nulle part : pas de compte, pas de statistiques, pas de pistage."}},
        {"privacyAds",
         {"The ads are the game's own picture cards about healthy habits: washing hands, "
          "brushing teeth, a plaster on a knee. They come from no ad network and track "
          "nothing. You can switch them off above.",
          "Die Werbung sind die eigenen Bildkarten des Spiels über gesunde Gewohnheiten: Hände "
          "waschen, Zähne putzen, ein Pflaster auf dem Knie. Sie kommen von keinem "
          "Werbenetzwerk und verfolgen nichts. Sie können sie oben ausschalten.",
          "Les pubs sont les propres cartes illustrées du jeu sur les bonnes habitudes : se "
          "laver les mains, se brosser les dents, un pansement sur le genou. Elles ne viennent "
          "d'aucune régie et ne pistent rien. Vous pouvez les désactiver plus haut."}},
        {"privacyLinks",
         {"Every link out of the game asks a grown-up first.",
          "Jeder Link aus dem Spiel fragt zuerst einen Erwachsenen.",
          "Chaque lien vers l'extérieur demande d'abord un adulte."}},
        {"version", {"Version", "Version", "Version"}},
        {"credits", {"Credits", "Mitwirkende", "Crédits"}},
        {"creditsMade",
         {"Code, pictures and sounds: the Owie Clinic developers. All of it is made for this "
          "game; the game makes its sounds itself.",
          "Code, Bilder und Töne: die Entwickler von Owie Clinic. Alles ist für dieses Spiel "
          "gemacht; die Töne erzeugt das Spiel selbst.",
          "Code, images et sons : les développeurs d'Owie Clinic. Tout est fait pour ce jeu ; "
          "le jeu crée lui-même ses sons."}},
        {"creditsFont",
         {"Font: Quicksand, by the Quicksand Project Authors.",
          "Schrift: Quicksand, von den Quicksand Project Authors.",
          "Police : Quicksand, par les Quicksand Project Authors."}},
        {"licences", {"Licences", "Lizenzen", "Licences"}},
        {"licenceGame",
         {"Owie Clinic's code, pictures and sounds are under the MIT licence:",
          "Code, Bilder und Töne von Owie Clinic stehen unter der MIT-Lizenz (Originaltext auf "
          "Englisch):",
          "Le code, les images et les sons d'Owie Clinic sont sous licence MIT (texte original "
          "en anglais) :"}},
        {"licenceFont",
         {"The Quicksand font is under the SIL Open Font License 1.1:",
          "Die Schrift Quicksand steht unter der SIL Open Font License 1.1 (Originaltext auf "
          "Englisch):",
          "La police Quicksand est sous SIL Open Font License 1.1 (texte original en "
          "anglais) :"}},
    };
    return table;
}

// The MIT licence's own words, which stay in English.
constexpr std::array<const char*, 3> kMitLicence = {
    "Copyright (c) the Owie Clinic developers",
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files (the \"Software\"), to deal in the Software "
    "without restriction, including without limitation the rights to use, copy, modify, merge, "
    "publish, distribute, sublicense, and/or sell copies of the Software, and to permit persons "
    "to whom the Software is furnished to do so, subject to the following conditions: The above "
    "copyright notice and this permission notice shall be included in all copies or substantial "
    "portions of the Software.",
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT HOLDERS BE LIABLE "
    "FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR "
    "OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER "
    "DEALINGS IN THE SOFTWARE."};

// Empty means no language has been forced, and Current falls back to the environment.
std::optional<Language>& Chosen() {
    static std::optional<Language> chosen;
    return chosen;
}

// How wide text runs, in average letters: capitals and the wide small letters take more room,
// so a line of the licence's capitals breaks sooner than a line of plain words.
double Letters(std::string_view s) {
    // Example: "Music" is 1.4 for the capital plus 4 small letters, so 5.4.
    double n = 0;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // The second and later bytes of a UTF-8 character have 10 as their top bits. Skipping them
        // counts "ü", which is two bytes, as one letter.
        if ((u & 0xC0) == 0x80) continue;
        n += (std::isupper(u) || c == 'm' || c == 'w') ? 1.4 : 1.0;
    }
    return n;
}

}  // namespace

// Only the first two letters matter, in either case, and they must be the whole language code:
// "de" and "de_DE.UTF-8" give German, while "deu" has a third letter and gives English. An empty
// string or "C" gives English too.
Language CornerTexts::FromLocale(std::string_view locale) {
    std::string language;
    for (char c : locale.substr(0, 2)) language += static_cast<char>(std::tolower(c));
    bool whole = locale.size() == 2 || (locale.size() > 2 && !std::isalpha(locale[2]));
    if (whole && language == "de") return Language::German;
    if (whole && language == "fr") return Language::French;
    return Language::English;
}

Language CornerTexts::FromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first variable that isn't empty decides, even when its language is not one of the
        // three: LANGUAGE "es" with LANG "de_DE" gives English. Of a list such as "fr:de" only the
        // first entry counts.
        if (value != nullptr && *value != '\0') return FromLocale(value);
    }
    return Language::English;
}

Language CornerTexts::Current() {
    return Chosen() ? *Chosen() : FromEnvironment();
}

void CornerTexts::SetLanguage(std::optional<Language> language) {
    Chosen() = language;
}

// The reference stays good for the rest of the run: a std::map doesn't move its entries when
// others are added, and nothing is taken out. The language is part of the map's key, so a change
// of language makes a new entry and leaves strings already handed out as they were.
const std::string& CornerTexts::Get(std::string_view key) {
    // Made once per language and key, so a reference can be handed out.
    static std::map<std::pair<int, std::string>, std::string> made;
    auto language = static_cast<int>(Current());
    std::pair<int, std::string> at{language, std::string(key)};
    auto found = made.find(at);
    if (found != made.end()) return found->second;
    auto entry = Table().find(key);
    std::string words = entry == Table().end() ? std::string(key)
                                               : entry->second[static_cast<size_t>(language)];
    return made.emplace(std::move(at), std::move(words)).first->second;
}

// Works in two passes: the first picks the font's lines out of the file, the second joins them
// into paragraphs. Nothing is kept between calls, so each call reads the text again and the caller
// may move the strings out.
std::vector<std::string> CornerTexts::FontLicence() {
    // The font's own stanza of the package's copyright file: its "Copyright:" line, then the
    // licence text, one space in and " ." for an empty line, until the next stanza.
    std::vector<std::string> lines;
    std::istringstream file{std::string(kFontLicenceFile)};
    std::string line;
    bool inFont = false, inText = false;
    while (std::getline(file, line)) {
        // A "Files:" line starts a new stanza. Only the one that is exactly "Files: *" is the
        // font's; a stanza for other paths turns the collecting off until that line comes.
        if (line.rfind("Files:", 0) == 0) {
            inFont = line == "Files: *";
            inText = false;
            continue;
        }
        if (!inFont) continue;
        if (line.rfind("Copyright:", 0) == 0) {
            lines.push_back("Copyright " + line.substr(line.find_first_not_of(' ', 10)));
        } else if (line.rfind("License:", 0) == 0) {
            inText = true;
        } else if (inText && line.rfind(' ', 0) == 0) {
            // The empty string made from " ." is what ends a paragraph in the second pass.
            lines.push_back(line == " ." ? "" : line.substr(1));
        }
    }
    // Lines of one paragraph run on (the page breaks them again to its own width); the
    // copyright line and the section titles ("PREAMBLE") stand alone.
    auto alone = [](const std::string& l) {
        bool lower = false;
        for (char c : l) lower = lower || std::islower(static_cast<unsigned char>(c));
        // The length limit tells a title from a licence clause written all in capitals: "PREAMBLE"
        // stands alone, but a capital line of more than 24 bytes begins an ordinary paragraph that
        // the next lines join.
        return l.rfind("Copyright", 0) == 0 || (!lower && l.size() <= 24);
    };
    std::vector<std::string> paragraphs;
    bool open = false;
    for (const auto& l : lines) {
        if (l.empty()) {
            open = false;
        } else if (open) {
            paragraphs.back() += " " + l;
        } else {
            paragraphs.push_back(l);
            // Only a paragraph's first line is tested; a short line of capitals in the middle of a
            // running paragraph is joined to it.
            open = !alone(l);
        }
    }
    return paragraphs;
}

// The order here is the order on screen. The privacy heading has to stay first, since
// GrownUpsCorner::FillPage counts on its web link sitting under the first heading. heading takes a
// key of the table, text takes finished words.
std::vector<CornerTexts::Paragraph> CornerTexts::Page() {
    std::vector<Paragraph> page;
    auto heading = [&page](const char* key) { page.push_back({Get(key), true}); };
    auto text = [&page](std::string words) { page.push_back({std::move(words), false}); };
    heading("privacy");
    for (const char* key : {"privacyKeeps", "privacySends", "privacyAds", "privacyLinks"})
        text(Get(key));
    heading("version");
    text(std::string("Owie Clinic ") + OWIE_VERSION);
    heading("credits");
    text(Get("creditsMade"));
    text(Get("creditsFont"));
    heading("licences");
    text(Get("licenceGame"));
    for (const char* words : kMitLicence) text(words);
    text(Get("licenceFont"));
    for (auto& words : FontLicence()) text(std::move(words));
    return page;
}

// Fills each line with as many words as fit. A heading gets an empty line before it unless it
// opens the page; body paragraphs follow one another without one.
std::vector<CornerTexts::Paragraph> CornerTexts::Lines(const std::vector<Paragraph>& paragraphs,
                                                       size_t width) {
    std::vector<Paragraph> lines;
    for (const Paragraph& p : paragraphs) {
        // A gap before each heading and after each paragraph reads as the page's breath.
        if (p.heading && !lines.empty()) lines.push_back({"", false});
        std::istringstream words(p.text);
        std::string word, line;
        while (words >> word) {
            // The 1 is the space between. At width 10, "Music" and "and" make 5.4 + 1 + 3 = 9.4
            // and share a line; "sound" would bring it to 15.4 and starts the next. The test for
            // an empty line keeps an overlong word from pushing out a blank line first.
            if (!line.empty() && Letters(line) + 1 + Letters(word) > static_cast<double>(width)) {
                lines.push_back({line, p.heading});
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        // The last line is still unwritten when the words run out. A paragraph without words comes
        // out as one empty line.
        lines.push_back({line, p.heading});
    }
    return lines;
}

}  // namespace game
