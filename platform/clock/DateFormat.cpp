/*
 * Turns a DateTime into text and back, following a pattern and the names and separators of a
 * Culture. Tokenize() splits the pattern; Format() appends the text of each token, while
 * ParseExact() walks the same tokens with a Reader over the input. Values read on the way collect
 * in Fields, and Resolve() makes the date from them once the whole text is used up, rejecting
 * fields that contradict each other. Parse() runs ParseExact() with one culture pattern after
 * another and returns the first success. Nothing is kept between calls.
 */
#include "platform/clock/DateFormat.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace owie {
namespace {

enum class TokenKind { Field, Literal, DateSeparator, TimeSeparator };

struct Token {
    TokenKind kind;
    char letter = 0;   // Field: which pattern letter.
    int count = 0;     // Field: how many letters in the run.
    std::string text;  // Literal.
};

// Other letters are copied as literals, which is why the "T" in kIsoPattern needs no quotes.
constexpr std::string_view kFieldLetters = "dMyhHmsft";

bool IsFieldLetter(char c) {
    return kFieldLetters.find(c) != std::string_view::npos;
}

// Widest meaningful run of each letter; a year pads to as many digits as asked, within reason.
int WidestRun(char letter) {
    // The limit of 7 for 'f' matches the 7 decimal digits of a tick and keeps the exponent in
    // PowerOfTen(7 - n) from going negative.
    switch (letter) {
        case 'd':
        case 'M':
            return 4;
        case 'y':
            return 9;
        case 'f':
            return 7;
        default:
            return 2;
    }
}

// Shared by Format and ParseExact so both read a pattern the same way.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    // Joins neighbouring literal pieces, so plain text copied one character at a time still ends
    // up as a single token.
    auto addLiteral = [&tokens](std::string_view text) {
        if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
            tokens.back().text += text;
        } else {
            tokens.push_back({TokenKind::Literal, 0, 0, std::string(text)});
        }
    };
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (IsFieldLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c) ++end;
            // The run is capped before narrowing to int. The whole run is consumed even when its
            // count is cut down, so "ddddd" makes one "dddd" field and not a second "d".
            const int run = static_cast<int>(std::min<std::size_t>(end - i, 64));
            tokens.push_back({TokenKind::Field, c, std::min(run, WidestRun(c)), {}});
            i = end;
        } else if (c == '%') {
            // Only the one character after '%' is taken: "%dd" becomes two separate "d" fields. A
            // '%' that ends the pattern adds nothing.
            if (i + 1 < pattern.size()) {
                const char next = pattern[i + 1];
                if (IsFieldLetter(next)) {
                    tokens.push_back({TokenKind::Field, next, 1, {}});
                } else {
                    addLiteral(pattern.substr(i + 1, 1));
                }
            }
            i += 2;
        } else if (c == '\'' || c == '"') {
            std::string text;
            std::size_t end = i + 1;
            while (end < pattern.size() && pattern[end] != c) {
                // A backslash inside quotes lets the quote character itself appear: 'o\'clock'
                // gives o'clock. As the last character of the pattern it is kept as a plain
                // backslash.
                if (pattern[end] == '\\' && end + 1 < pattern.size()) ++end;
                text += pattern[end];
                ++end;
            }
            addLiteral(text);
            i = end + 1;  // Past the closing quote; an unclosed one runs to the end.
        } else if (c == '\\') {
            // A backslash with nothing after it stands for itself.
            addLiteral(pattern.substr(i + 1 < pattern.size() ? i + 1 : i, 1));
            i += 2;
        } else if (c == '/') {
            tokens.push_back({TokenKind::DateSeparator, 0, 0, {}});
            ++i;
        } else if (c == ':') {
            tokens.push_back({TokenKind::TimeSeparator, 0, 0, {}});
            ++i;
        } else {
            addLiteral(pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

// minDigits is a minimum, not a limit: 7 with 2 gives "07", while 2024 with 3 stays "2024". Values
// must not be negative, since the sign would be counted as a digit and the zeros put in front of
// it.
void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

// The first UTF-8 character, for the one-letter AM/PM form.
std::string_view FirstCharacter(std::string_view text) {
    if (text.empty()) return text;
    std::size_t length = 1;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the loop stops at the next lead
    // byte and a multi-byte character is not cut in half.
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return text.substr(0, length);
}

// Exponents of zero or less give 1. There is no overflow check; the callers pass 7 - n, which lies
// between 0 and 6.
std::int64_t PowerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

void FormatField(std::string& out, const Token& token, const DateTime& dt, const Culture& culture) {
    const int n = token.count;
    switch (token.letter) {
        case 'd':
            if (n <= 2) {
                AppendNumber(out, dt.Day(), n);
            } else {
                // Weekday counts from Sunday as 0, the same order as the name arrays, so its value
                // is the index.
                const auto weekday = static_cast<std::size_t>(dt.DayOfWeek());
                out += n == 3 ? culture.abbreviatedDayNames[weekday] : culture.dayNames[weekday];
            }
            break;
        case 'M':
            if (n <= 2) {
                AppendNumber(out, dt.Month(), n);
            } else {
                const auto month = static_cast<std::size_t>(dt.Month() - 1);
                out += n == 3 ? culture.abbreviatedMonthNames[month] : culture.monthNames[month];
            }
            break;
        case 'y':
            // For 2005, "y" gives "5", "yy" gives "05" and "yyyyy" gives "02005".
            AppendNumber(out, n <= 2 ? dt.Year() % 100 : dt.Year(), n);
            break;
        case 'h': {
            // Hours 0 and 12 both leave 0 and are shown as 12; 13 is shown as 1.
            const int hour = dt.Hour() % 12;
            AppendNumber(out, hour == 0 ? 12 : hour, n);
            break;
        }
        case 'H':
            AppendNumber(out, dt.Hour(), n);
            break;
        case 'm':
            AppendNumber(out, dt.Minute(), n);
            break;
        case 's':
            AppendNumber(out, dt.Second(), n);
            break;
        // Dividing keeps the leading n of the 7 fraction digits. With n = 3, 1234567 ticks past
        // the second give "123", and 50000 ticks give 5, padded to "005".
        case 'f':
            // Truncated, never rounded: rounding could show a second that has not begun.
            AppendNumber(out, dt.Ticks() % TimeSpan::TicksPerSecond / PowerOfTen(7 - n), n);
            break;
        case 't': {
            const std::string& designator =
                dt.Hour() < 12 ? culture.amDesignator : culture.pmDesignator;
            out += n == 1 ? FirstCharacter(designator) : std::string_view(designator);
            break;
        }
        default:
            break;
    }
}

// Lower-cases ASCII and the Latin-1 capitals (UTF-8 C3 80..C3 9E), which covers the names of
// the built-in cultures. Keeps the byte length, so positions in the folded text match the
// original.
std::string FoldCase(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if (byte >= 'A' && byte <= 'Z') {
            out[i] = static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3 && i + 1 < out.size()) {
            const auto next = static_cast<unsigned char>(out[i + 1]);
            // C3 97 is the multiplication sign, which has no lower case. For the letters the
            // second byte moves up by 0x20, so C3 84 becomes C3 A4.
            if (next >= 0x80 && next <= 0x9E && next != 0x97) {
                out[i + 1] = static_cast<char>(next + 0x20);
            }
            ++i;
        }
    }
    return out;
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A cursor over the input. Since folding keeps byte lengths, one position serves both the original
// and the folded text. A failed Digits() may leave the position moved, so a parse has to be given
// up after a failure and not retried on the same Reader. The original text is held as a view and
// must outlive the Reader.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text), folded_(FoldCase(text)) {}

    bool AtEnd() const { return pos_ == text_.size(); }

    // Takes as many digits as it can up to maxCount, which is what separates fields with nothing
    // between them: "20240315" under "yyyyMMdd" reads as 2024, 3 and 15. The widest field is 9
    // digits, so the value cannot overflow.
    std::optional<std::int64_t> Digits(int minCount, int maxCount) {
        std::int64_t value = 0;
        int count = 0;
        while (count < maxCount && pos_ < text_.size() && text_[pos_] >= '0' &&
               text_[pos_] <= '9') {
            value = value * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        if (count < minCount) return std::nullopt;
        return value;
    }

    bool Literal(std::string_view literal) {
        // Case matters here, unlike in Name(). When too little text is left the comparison just
        // fails, and an empty separator matches without moving.
        if (text_.substr(pos_, literal.size()) != literal) return false;
        pos_ += literal.size();
        return true;
    }

    // Index of the longest name found here, ignoring case; empty names never match.
    std::optional<std::size_t> Name(std::span<const std::string> names) {
        // The longest match wins so that a name which begins another one does not leave the rest
        // of the longer name unread. Among equally long matches the first index is kept. Without a
        // match the position stays put.
        std::optional<std::size_t> best;
        std::size_t bestLength = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string name = FoldCase(names[i]);
            if (name.size() > bestLength &&
                std::string_view(folded_).substr(pos_, name.size()) == name) {
                best = i;
                bestLength = name.size();
            }
        }
        pos_ += bestLength;
        return best;
    }

private:
    std::string_view text_;
    std::string folded_;
    std::size_t pos_ = 0;
};

// What the text said so far. A field may appear twice in a pattern, but must agree with itself.
struct Fields {
    // The month is 1-based, weekday is 0 for Sunday, pm is 0 for AM and 1 for PM, and fraction is
    // in ticks.
    std::optional<std::int64_t> year, month, day, hour12, hour24, minute, second, fraction;
    std::optional<std::int64_t> weekday, pm;

    // An empty value counts as failure, so the result of Digits() or Name() can be passed straight
    // in. A repeated field with a different value also fails and leaves the first one in place.
    static bool Set(std::optional<std::int64_t>& field, std::optional<std::int64_t> value) {
        if (!value || (field && *field != *value)) return false;
        field = value;
        return true;
    }
};

// Expanding to the full year here lets a "yy" field be compared with a "yyyy" field elsewhere in
// the same pattern.
std::optional<std::int64_t> TwoDigitYear(std::optional<std::int64_t> value) {
    if (!value) return value;
    return *value + (*value < 50 ? 2000 : 1900);
}

// Returns false when the text does not fit the field or disagrees with an earlier one. Most
// numbers are only checked for digit count here; their ranges are left to DateTime::FromFields().
bool ParseField(Reader& reader, const Token& token, const Culture& culture, Fields& fields) {
    const int n = token.count;
    switch (token.letter) {
        case 'd':
            if (n <= 2) return Fields::Set(fields.day, reader.Digits(n, 2));
            return Fields::Set(fields.weekday, reader.Name(n == 3 ? culture.abbreviatedDayNames
                                                                  : culture.dayNames));
        case 'M':
            if (n <= 2) return Fields::Set(fields.month, reader.Digits(n, 2));
            if (auto index =
                    reader.Name(n == 3 ? culture.abbreviatedMonthNames : culture.monthNames)) {
                // Names are indexed from 0, so January becomes 1 and agrees with a numeric month
                // field.
                return Fields::Set(fields.month, static_cast<std::int64_t>(*index) + 1);
            }
            return false;
        case 'y':
            if (n <= 2) return Fields::Set(fields.year, TwoDigitYear(reader.Digits(n, 2)));
            // "yyy" accepts 3 or 4 digits, "yyyy" exactly 4 and longer runs exactly their own
            // length, matching the padding Format() writes.
            return Fields::Set(fields.year, reader.Digits(n, std::max(n, 4)));
        case 'h': {
            const auto hour = reader.Digits(n, 2);
            // The range must be checked now: the % 12 in Resolve() would otherwise turn an hour
            // such as 15 into a believable 3.
            if (!hour || *hour < 1 || *hour > 12) return false;
            return Fields::Set(fields.hour12, hour);
        }
        case 'H':
            return Fields::Set(fields.hour24, reader.Digits(n, 2));
        case 'm':
            return Fields::Set(fields.minute, reader.Digits(n, 2));
        case 's':
            return Fields::Set(fields.second, reader.Digits(n, 2));
        case 'f': {
            const auto digits = reader.Digits(n, n);
            if (!digits) return false;
            // Scales the digits to ticks: "25" under "ff" becomes 25 * 100000 = 2500000 ticks, a
            // quarter of a second.
            return Fields::Set(fields.fraction, *digits * PowerOfTen(7 - n));
        }
        case 't': {
            // Format() writes nothing for such a culture, so there is nothing to read and pm stays
            // unset.
            if (culture.amDesignator.empty() && culture.pmDesignator.empty()) return true;
            // AM comes first, so the index from Name() is directly the value of pm.
            const std::string designators[] = {
                std::string(n == 1 ? FirstCharacter(culture.amDesignator) : culture.amDesignator),
                std::string(n == 1 ? FirstCharacter(culture.pmDesignator) : culture.pmDesignator)};
            return Fields::Set(fields.pm, reader.Name(designators));
        }
        default:
            return false;
    }
}

std::optional<DateTime> Resolve(const Fields& fields) {
    std::int64_t hour = 0;
    // With a designator, 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
    if (fields.hour12) {
        // Without a designator the hour is taken as read.
        hour = fields.pm ? *fields.hour12 % 12 + (*fields.pm == 1 ? 12 : 0) : *fields.hour12;
    }
    if (fields.hour24) {
        if (fields.hour12 && hour != *fields.hour24) return std::nullopt;
        // Catches a pattern with a 24-hour field and a designator but no 12-hour field, for
        // example 14 together with AM.
        if (fields.pm && (*fields.hour24 >= 12) != (*fields.pm == 1)) return std::nullopt;
        hour = *fields.hour24;
    }
    const std::int64_t values[] = {fields.year.value_or(1),   fields.month.value_or(1),
                                   fields.day.value_or(1),    hour,
                                   fields.minute.value_or(0), fields.second.value_or(0)};
    // Keeps the narrowing below safe; FromFields does the real range checks.
    for (std::int64_t value : values) {
        if (value > 9999) return std::nullopt;
    }
    auto result = DateTime::FromFields(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                       static_cast<int>(values[2]), static_cast<int>(values[3]),
                                       static_cast<int>(values[4]), static_cast<int>(values[5]));
    // FromFields() goes no finer than milliseconds, so the fraction is added afterwards as ticks.
    // It is always below one second and so changes no other field.
    if (!result) return std::nullopt;
    *result += TimeSpan::FromTicks(fields.fraction.value_or(0));
    // Checked last because the weekday follows from the complete date.
    if (fields.weekday && *fields.weekday != static_cast<std::int64_t>(result->DayOfWeek())) {
        return std::nullopt;
    }
    return result;
}

constexpr std::string_view kIsoPattern = "yyyy-MM-ddTHH:mm:ss";

}  // namespace

std::string Format(const DateTime& dateTime, std::string_view pattern, const Culture& culture) {
    std::string out;
    for (const Token& token : Tokenize(pattern)) {
        switch (token.kind) {
            case TokenKind::Field:
                FormatField(out, token, dateTime, culture);
                break;
            case TokenKind::Literal:
                out += token.text;
                break;
            case TokenKind::DateSeparator:
                out += culture.dateSeparator;
                break;
            case TokenKind::TimeSeparator:
                out += culture.timeSeparator;
                break;
        }
    }
    return out;
}

std::string ToFullString(const DateTime& dateTime, const Culture& culture) {
    // The pattern is a temporary string that lives until Format() returns, so the view of it stays
    // valid.
    return Format(dateTime, culture.FullDateTimePattern(), culture);
}

std::string ToGeneralString(const DateTime& dateTime, const Culture& culture) {
    return Format(dateTime, culture.GeneralPattern(), culture);
}

std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                   const Culture& culture) {
    // Only the outer whitespace is dropped; spaces inside the text must match the pattern exactly.
    Reader reader(Trim(text));
    Fields fields;
    for (const Token& token : Tokenize(pattern)) {
        bool matched = false;
        switch (token.kind) {
            case TokenKind::Field:
                matched = ParseField(reader, token, culture, fields);
                break;
            case TokenKind::Literal:
                matched = reader.Literal(token.text);
                break;
            case TokenKind::DateSeparator:
                matched = reader.Literal(culture.dateSeparator);
                break;
            case TokenKind::TimeSeparator:
                matched = reader.Literal(culture.timeSeparator);
                break;
        }
        if (!matched) return std::nullopt;
    }
    // Text left over after the last token is a failure, so a longer string is not accepted for its
    // beginning.
    if (!reader.AtEnd()) return std::nullopt;
    return Resolve(fields);
}

std::optional<DateTime> Parse(std::string_view text, const Culture& culture) {
    auto tryCulture = [text](const Culture& c) -> std::optional<DateTime> {
        if (auto full = ParseExact(text, c.FullDateTimePattern(), c)) return full;
        return ParseExact(text, c.GeneralPattern(), c);
    };
    if (auto result = tryCulture(culture)) return result;
    // Cultures are told apart by address, not by name. A copy of a built-in one is therefore tried
    // again, which costs time but cannot change the result.
    if (&culture != &Culture::Invariant()) {
        if (auto result = tryCulture(Culture::Invariant())) return result;
    }
    for (const Culture& other : Culture::All()) {
        if (&other == &culture || &other == &Culture::Invariant()) continue;
        if (auto result = tryCulture(other)) return result;
    }
    return ParseExact(text, kIsoPattern, Culture::Invariant());
}

}  // namespace owie
