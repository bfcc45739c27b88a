#pragma once

#include <compare>
#include <cstdint>

namespace Engine
{
    enum class DateTimeKind : std::int32_t
    {
        Unspecified = 0,
        Utc = 1,
        Local = 2,
    };

    // A point in time: ticks of 100 nanoseconds since midnight of 1 January of year 1, with a kind.
    // Comparisons look at the ticks only.
    struct DateTime
    {
        static constexpr std::int64_t MaxTicks = 3155378975999999999;
        static constexpr std::int64_t TicksPerSecond = 10000000;
        // Ticks at 1 January 1970.
        static constexpr std::int64_t UnixEpochTicks = 621355968000000000;

        constexpr DateTime() = default;
        // Ticks outside 0 .. MaxTicks are an argument-out-of-range error.
        explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);

        std::int64_t Ticks() const { return ticks; }
        DateTimeKind Kind() const { return kind; }

        static DateTime MinValue() { return DateTime(); }
        static DateTime MaxValue() { return DateTime(MaxTicks); }
        static DateTime UtcNow();
        static DateTime Now();

        // Out-of-range results are argument-out-of-range errors.
        DateTime AddTicks(std::int64_t value) const;
        DateTime AddSeconds(double value) const;
        DateTime AddHours(double value) const { return AddSeconds(value * 3600.0); }

        friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
        friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }

    private:
        std::int64_t ticks = 0;
        DateTimeKind kind = DateTimeKind::Unspecified;
    };
}
