// The system clock as a date-time, and the time-of-day decomposition.
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace morcel {

namespace {
// Whole days from the header's day zero to 1970-01-01, so adding days since 1970 gives a
// date-time.
constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 as a date-time
}

double SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const double ms = double(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // The seconds count UTC; adding the zone's offset, daylight saving included, makes the result
    // local time.
    const double utcSeconds = double(seconds) + double(local.tm_gmtoff);
    return kUnixEpochDays + (utcSeconds * 1000.0 + ms) / kMillisecondsPerDay;
}

TimeOfDay DecodeTime(double dateTime) {
    TimeOfDay t;
    // The early return hands back the struct's defaults, all zero.
    if (!std::isfinite(dateTime) || dateTime <= 0) return t;
    const double fraction = dateTime - std::floor(dateTime);
    auto ms = static_cast<long long>(std::llround(fraction * kMillisecondsPerDay));
    // Rounding can reach a full day: a fraction of 0.999999999 gives 86400000 ms, which wraps to
    // 0:00:00 instead of hour 24.
    ms %= 86400000LL;
    t.milliseconds = int(ms % 1000);
    ms /= 1000;
    t.seconds = int(ms % 60);
    ms /= 60;
    t.minutes = int(ms % 60);
    t.hours = int(ms / 60);
    return t;
}

double EncodeTime(int hours, int minutes, int seconds, int milliseconds) {
    // Working in double from the first product avoids integer overflow; 0:05:12 gives 312000 ms.
    const double ms = ((double(hours) * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + milliseconds;
    return ms / kMillisecondsPerDay;
}

}  // namespace morcel
