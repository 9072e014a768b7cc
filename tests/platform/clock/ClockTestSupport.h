#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "platform/clock/DateFormat.h"
#include "platform/clock/DateTime.h"
#include "platform/clock/TimeSpan.h"

namespace owie {

// Readable failure messages instead of raw bytes.
inline void PrintTo(const DateTime& dateTime, std::ostream* out) {
    *out << Format(dateTime, "yyyy-MM-ddTHH:mm:ss.fffffff", Culture::Invariant()) << " ("
         << dateTime.Ticks() << " ticks)";
}

inline void PrintTo(const TimeSpan& span, std::ostream* out) {
    *out << span.ToString();
}

namespace test {

// For instants a test knows to be valid.
inline DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                   int millisecond = 0) {
    return DateTime::FromFields(year, month, day, hour, minute, second, millisecond).value();
}

inline const Culture& CultureNamed(std::string_view name) {
    return *Culture::Find(name);
}

// The process in another time zone for one scope, as a device set to it would be.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace test
}  // namespace owie
