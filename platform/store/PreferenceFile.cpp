/*
 * Turns the bytes of a preferences file into typed values and back. Reader walks the text with one
 * cursor, and its methods report trouble in two ways: returning false with a fault ends the
 * reading, while marking a Value bad lets the cursor move on and costs just the top-level key it
 * belongs to. Take then checks each finished entry and stores it as an int, float or string.
 * Writing builds a JSON document with the same type and value pairs, so that a later read restores
 * the same types. The UTF-8 helpers serve both the reader and outside callers.
 */
#include "platform/store/PreferenceFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/JsonNumbers.h"

namespace owie {
namespace {

using Json = nlohmann::json;

// The length of the UTF-8 character at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8Length(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return 1;
    size_t n = 0;
    uint32_t cp = 0;
    // Lead bytes C0 and C1 could only begin overlong forms of ASCII, and F5 and above only code
    // points past U+10FFFF, so the ranges leave them out.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07u;
    } else {
        return 0;
    }
    // A character cut off by the end of the text counts as invalid; this also keeps the loop below
    // inside the text.
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    // The lead byte alone doesn't rule out every bad form. E0 80 AF decodes to 0x2F, below 0x800
    // and so overlong; ED A0 80 decodes to 0xD800, a surrogate.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

// Expects a code point that is not a surrogate and not past U+10FFFF; Escape makes sure of that
// before calling. U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The real file is two levels deep; anything far deeper is skipped without recursion.
constexpr int kMaxDepth = 32;

// A JSON reader that can step over what it cannot keep. A value it cannot hold is read to its
// end and marked bad, so the keys after it still load; only text whose shape is lost (an
// unclosed quote, a stray byte) stops the reading, keeping what came before.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Good for one call per Reader, since every return moves result_ out. Faults in the text don't
    // discard what was stored before them: they add a problem line beside the values.
    PreferenceText Read() {
        SkipSpace();
        if (AtEnd()) {
            result_.problems.emplace_back("the file is empty");
            return std::move(result_);
        }
        if (text_[pos_] != '{') {
            result_.problems.emplace_back("the top level is not an object");
            return std::move(result_);
        }
        ++pos_;
        std::string fault;
        if (!Members(&fault)) {
            result_.problems.push_back("dropping the rest of the file, which cannot be read (" +
                                       fault + ")");
        } else {
            SkipSpace();
            if (!AtEnd()) {
                result_.problems.push_back("dropping what follows the end of the file at " +
                                           Where(pos_));
            }
        }
        return std::move(result_);
    }

private:
    struct Value {
        Json json;
        std::string bad;  // why it cannot be kept; empty when it can
        // The first reason is kept, so the message names the earliest trouble in the value.
        void MarkBad(const std::string& why) {
            if (bad.empty()) bad = why;
        }
    };

    bool AtEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end of the text matches none of the characters the callers test for, so text
    // cut short falls into their fault branches without a separate check.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void SkipSpace() {
        while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                            text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    // Line and column start at 1, and the column counts bytes, not characters. It rescans from the
    // start of the text, which is acceptable because it runs just when a message is built.
    std::string Where(size_t at) const {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
    // Returns false so that a caller can record the fault and stop in one return statement.
    bool Fault(const std::string& what, std::string* fault) const {
        *fault = Where(pos_) + ": " + what;
        return false;
    }

    // The top level's members, after its '{'.
    bool Members(std::string* fault) {
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') return Fault("expected a key in double quotes", fault);
            // The key has its own Value so that a bad name is reported as such, and its entry is
            // still read through to reach the next key.
            Value key;
            std::string name;
            if (!String(name, key, fault)) return false;
            SkipSpace();
            if (Peek() != ':') return Fault("expected ':' after the key", fault);
            ++pos_;
            SkipSpace();
            Value entry;
            if (!ReadValue(entry, 1, fault)) return false;
            // Each entry is stored as soon as it is complete, which is why a fault further on
            // can't take it away. A comma before the closing brace is such a fault: the loop then
            // expects another key.
            Take(name, key.bad, entry);
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fault("expected ',' or '}'", fault);
        }
    }

    void Take(const std::string& key, const std::string& keyBad, const Value& entry) {
        if (!keyBad.empty()) {
            result_.problems.push_back("dropping a key that is " + keyBad + " (\"" +
                                       ReplaceInvalidUtf8(key) + "\")");
            return;
        }
        auto bad = [&](const std::string& why) {
            result_.problems.push_back("dropping key \"" + key + "\": " + why);
        };
        // Names are tracked apart from the stored values because an earlier entry may have been
        // dropped. A later bad entry returns before it stores anything, so an int 1 followed by a
        // broken entry for the same key stays 1.
        if (!seen_.insert(key).second) {
            result_.problems.push_back("key \"" + key +
                                       "\" is given more than once; the last readable one counts");
        }
        if (!entry.bad.empty()) return bad(entry.bad);
        const Json& j = entry.json;
        if (!j.is_object()) return bad("entry is not an object");
        auto type = j.find("type");
        auto value = j.find("value");
        if (type == j.end() || !type->is_string()) return bad("no type");
        if (value == j.end()) return bad("no value");
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "int") {
            int32_t i = 0;
            // Number stores anything with a point or exponent as a double, so 3.0 is refused here
            // even though its value is whole.
            if (!value->is_number_integer()) return bad("int value is not an integer");
            if (!JsonToInt32(*value, i)) return bad("int value does not fit in 32 bits");
            result_.values[key] = i;
        } else if (kind == "float") {
            float f = 0;
            // Integers pass too, so a float entry may be written as 1 rather than 1.0.
            if (!value->is_number()) return bad("float value is not a number");
            if (!JsonToFloat(*value, f)) return bad("float value out of range");
            result_.values[key] = f;
        } else if (kind == "string") {
            if (!value->is_string()) return bad("string value is not a string");
            result_.values[key] = value->get<std::string>();
        } else {
            bad("unknown type \"" + kind + "\"");
        }
    }

    bool ReadValue(Value& out, int depth, std::string* fault) {
        const char c = Peek();
        if (c == '{' || c == '[') {
            // Checked before recursing, so thousands of opening brackets can't exhaust the stack.
            // The cursor still stands on the bracket, which SkipNested needs to count.
            if (depth > kMaxDepth) {
                out.MarkBad("nested deeper than " + std::to_string(kMaxDepth) + " levels");
                return SkipNested(fault);
            }
            return c == '{' ? Object(out, depth, fault) : Array(out, depth, fault);
        }
        if (c == '"') {
            std::string text;
            // The value itself is the owner here, so bad text marks the value bad while reading
            // goes on.
            if (!String(text, out, fault)) return false;
            out.json = std::move(text);
            return true;
        }
        return Word(out, fault);
    }

    bool Object(Value& out, int depth, std::string* fault) {
        ++pos_;
        out.json = Json::object();
        SkipSpace();
        if (Peek() == '}') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') return Fault("expected a name in double quotes", fault);
            std::string name;
            if (!String(name, out, fault)) return false;
            SkipSpace();
            if (Peek() != ':') return Fault("expected ':' after the name", fault);
            ++pos_;
            SkipSpace();
            Value member;
            if (!ReadValue(member, depth + 1, fault)) return false;
            // Badness climbs to the top-level entry, the one place where Take looks. A bad member
            // therefore drops the whole key, even when it is neither the type nor the value.
            if (!member.bad.empty()) out.MarkBad(member.bad);
            out.json[name] = std::move(member.json);
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == '}') {
                ++pos_;
                return true;
            }
            return Fault("expected ',' or '}'", fault);
        }
    }

    bool Array(Value& out, int depth, std::string* fault) {
        ++pos_;
        out.json = Json::array();
        SkipSpace();
        if (Peek() == ']') {
            ++pos_;
            return true;
        }
        for (;;) {
            SkipSpace();
            Value item;
            if (!ReadValue(item, depth + 1, fault)) return false;
            if (!item.bad.empty()) out.MarkBad(item.bad);
            out.json.push_back(std::move(item.json));
            SkipSpace();
            if (Peek() == ',') {
                ++pos_;
                continue;
            }
            if (Peek() == ']') {
                ++pos_;
                return true;
            }
            return Fault("expected ',' or ']'", fault);
        }
    }

    // Over a nest too deep to keep, to its closing bracket, without recursion.
    bool SkipNested(std::string* fault) {
        // Starts on an opening bracket, so the count is at least 1 before a closing one lowers it:
        // [[1],2] goes 1, 2, 1, 0 and ends there. The kinds of bracket are not matched against
        // each other, as the value is already lost.
        size_t depth = 0;
        while (!AtEnd()) {
            const char c = text_[pos_];
            // Quoted text is read as text so that brackets inside it are not counted.
            if (c == '"') {
                Value ignored;
                std::string text;
                if (!String(text, ignored, fault)) return false;
                continue;
            }
            ++pos_;
            if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && --depth == 0) {
                return true;
            }
        }
        return Fault("a list or object that never ends", fault);
    }

    // A quoted text, escapes decoded. Text JSON cannot hold marks `owner` bad; only a text
    // that never ends is a fault.
    bool String(std::string& out, Value& owner, std::string* fault) {
        const size_t start = pos_;
        ++pos_;
        out.clear();
        while (!AtEnd()) {
            const char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return true;
            }
            if (c == '\\') {
                Escape(out, owner);
                continue;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                // The bad byte is still appended, which lets the message for a bad key show its
                // text; the mark keeps it out of the stored values.
                owner.MarkBad("a control character inside a text");
                out += c;
                ++pos_;
                continue;
            }
            size_t n = Utf8Length(text_, pos_);
            if (n == 0) {
                owner.MarkBad("not valid UTF-8");
                out += c;
                ++pos_;
                continue;
            }
            out.append(text_.substr(pos_, n));
            pos_ += n;
        }
        // Back to the opening quote, so the message gives the place where the text began instead
        // of the end of the file.
        pos_ = start;
        return Fault("a text that never ends", fault);
    }

    void Escape(std::string& out, Value& owner) {
        ++pos_;
        // A backslash as the last byte needs no report here: String's loop sees the end and
        // faults.
        if (AtEnd()) return;
        const char e = text_[pos_++];
        switch (e) {
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '/': out += '/'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default: owner.MarkBad(std::string("an unknown escape \\") + e); return;
        }
        auto hex4 = [&](uint32_t& v) {
            if (pos_ + 4 > text_.size()) return false;
            v = 0;
            for (int k = 0; k < 4; ++k) {
                const char h = text_[pos_ + static_cast<size_t>(k)];
                uint32_t d = 0;
                if (h >= '0' && h <= '9') {
                    d = static_cast<uint32_t>(h - '0');
                } else if (h >= 'a' && h <= 'f') {
                    d = static_cast<uint32_t>(h - 'a' + 10);
                } else if (h >= 'A' && h <= 'F') {
                    d = static_cast<uint32_t>(h - 'A' + 10);
                } else {
                    return false;
                }
                v = v * 16 + d;
            }
            pos_ += 4;
            return true;
        };
        uint32_t cp = 0;
        if (!hex4(cp)) return owner.MarkBad("a \\u escape without four hex digits");
        // A low half may not come first, and a high half must be followed directly by an escaped
        // low half, because a lone surrogate has no valid UTF-8 form.
        if (cp >= 0xDC00 && cp <= 0xDFFF) return owner.MarkBad("half of a \\u escape pair");
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t low = 0;
            if (text_.substr(pos_, 2) != "\\u") return owner.MarkBad("half of a \\u escape pair");
            pos_ += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                return owner.MarkBad("half of a \\u escape pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
    }

    // A number or a bare word. Words and numbers JSON cannot hold (NaN, Infinity, 1e400) are
    // read whole and marked bad.
    bool Word(Value& out, std::string* fault) {
        const size_t start = pos_;
        while (!AtEnd()) {
            const char c = text_[pos_];
            const bool part = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                              (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.' ||
                              c == '_';
            if (!part) break;
            ++pos_;
        }
        const std::string word(text_.substr(start, pos_ - start));
        // The cursor has not moved, so there is no telling where the next value starts, and
        // reading stops. The end of the text lands here as well.
        if (word.empty()) return Fault("expected a value", fault);
        if (word == "true" || word == "false") {
            out.json = word == "true";
        } else if (word == "null") {
            out.json = nullptr;
        } else if (IsJsonNumber(word)) {
            Number(word, out);
        } else {
            out.MarkBad(word + " is not a value JSON can hold");
        }
        return true;
    }

    // Checks the strict JSON grammar before Number converts, because the library conversions are
    // laxer: they would take 01 or "1." as numbers. For 01 the index stops after the zero, short
    // of the end, and the word is refused.
    static bool IsJsonNumber(const std::string& w) {
        size_t i = 0;
        auto digits = [&] {
            size_t from = i;
            while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
            return i > from;
        };
        if (i < w.size() && w[i] == '-') ++i;
        if (i < w.size() && w[i] == '0') {
            ++i;
        } else if (!digits()) {
            return false;
        }
        if (i < w.size() && w[i] == '.') {
            ++i;
            if (!digits()) return false;
        }
        if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
            ++i;
            if (i < w.size() && (w[i] == '+' || w[i] == '-')) ++i;
            if (!digits()) return false;
        }
        return i == w.size();
    }

    static void Number(const std::string& w, Value& out) {
        const char* first = w.data();
        const char* last = w.data() + w.size();
        // Whole numbers stay exact where they can: 9223372036854775808 is one too many for int64_t
        // and goes to uint64_t, and only what overflows both becomes a double.
        if (w.find_first_of(".eE") == std::string::npos) {
            int64_t i = 0;
            if (auto [p, ec] = std::from_chars(first, last, i); ec == std::errc() && p == last) {
                out.json = i;
                return;
            }
            uint64_t u = 0;
            if (auto [p, ec] = std::from_chars(first, last, u); ec == std::errc() && p == last) {
                out.json = u;
                return;
            }
        }
        // strtod reports through errno but doesn't clear it, so an old ERANGE would linger. It may
        // also set ERANGE for tiny numbers, hence the infinity test: 1e400 is bad, while 1e-400 is
        // kept as a value at or near zero.
        errno = 0;
        const double d = std::strtod(first, nullptr);
        if (errno == ERANGE && std::isinf(d)) {
            out.MarkBad(w + " is beyond the range of any number");
            return;
        }
        out.json = d;
    }

    // A view, so the caller's bytes must outlive the Reader.
    std::string_view text_;
    size_t pos_ = 0;
    std::set<std::string> seen_;
    PreferenceText result_;
};

// Comparing bits instead of values tells -0.0 from 0.0, so FloatForFile keeps the sign of zero.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The file holds floats as the shortest decimal that reads back to the same float ("0.1", not
// "0.10000000149011612"); if reading that decimal as a double then narrowing ever missed, fall
// back to the float's exact value, which always comes back bit for bit.
double FloatForFile(float value) {
    // Nine significant digits always bring a float back; fewer often do.
    for (int digits = 1; digits <= 9; ++digits) {
        char text[32];
        // Tries ever more digits until one reads back the same. 16777216 at seven digits gives
        // 16777220, a different float; at eight it matches and is returned.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        double shortest = std::strtod(text, nullptr);
        if (FloatBits(static_cast<float>(shortest)) == FloatBits(value)) return shortest;
    }
    return static_cast<double>(value);
}

}  // namespace

// The result owns copies of its texts, so the bytes need to live only for the call.
PreferenceText ReadPreferenceText(std::string_view bytes) {
    return Reader(bytes).Read();
}

std::string WritePreferenceText(const PreferenceValues& values) {
    Json doc = Json::object();  // std::map underneath: keys come out sorted
    for (const auto& [key, value] : values) {
        Json entry;
        if (const auto* i = std::get_if<int32_t>(&value)) {
            // nlohmann turns a list of pairs that each begin with a string into an object. The
            // type is written out because a bare number would not say whether it was saved as an
            // int or a float.
            entry = {{"type", "int"}, {"value", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            entry = {{"type", "float"}, {"value", FloatForFile(*f)}};
        } else {
            // Relies on the variant holding just three types; a fourth would need its own branch
            // here and in Take, or std::get would throw.
            entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        }
        doc[key] = std::move(entry);
    }
    // Keys and strings were made valid UTF-8 on the way in; replace only guards against a throw.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ReplaceInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = Utf8Length(text, i);
        // Moves on by one byte, not one sequence: E2 82 followed by A gives two replacement
        // characters and then A. Each replacement is three bytes long, so the result can outgrow
        // the space reserved.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace owie
