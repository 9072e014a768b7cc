// Stored date-and-time text under every culture. What reads back must write and read again:
// the countdowns and daily rewards store text and read it on the next start.
#include <cstdint>
#include <string_view>

#include "platform/clock/Culture.h"
#include "platform/clock/DateFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const owie::Culture& culture : owie::Culture::All()) {
        auto read = owie::Parse(text, culture);
        if (!read) continue;
        for (const std::string& written :
             {owie::ToFullString(*read, culture), owie::ToGeneralString(*read, culture)}) {
            if (!owie::Parse(written, culture)) __builtin_trap();
        }
    }
    return 0;
}
