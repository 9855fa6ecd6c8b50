// The clock as a date-time: days since 1899-12-30 in a double, the fraction being the time of day.
#pragma once

namespace morcel {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// The system's local date and time.
class SystemClock final : public Clock {
  public:
    double Now() const override;
};

struct TimeOfDay {
    int hours = 0;    // 0..23
    int minutes = 0;  // 0..59
    int seconds = 0;  // 0..59
    int milliseconds = 0;
};

// The time-of-day part of a date-time, whole days dropped. The value is first rounded to whole
// milliseconds, so 5 min 12 s stored as a fraction of a day reads 5 min 12 s, never 5 min 11 s.
// Negative or non-finite values give 0:00:00.
TimeOfDay DecodeTime(double dateTime);

// A time of day as a date-time (a fraction of one day); values out of range are not checked.
double EncodeTime(int hours, int minutes, int seconds, int milliseconds);

inline constexpr double kMillisecondsPerDay = 86400000.0;

}  // namespace morcel
