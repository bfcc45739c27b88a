/*
 * Makes tick counts from the system clock and from additions to an existing value. Results here go
 * through the constructor, whose check keeps ticks within 0 to MaxTicks. AddSeconds rounds to
 * whole ticks and hands over to AddTicks, which also carries the kind along.
 */
#include "engine/serialization/DateTime.h"

#include "engine/core/Exceptions.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace Engine
{
    DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind)
    {
        if (ticks < 0 || ticks > MaxTicks)
            throw ArgumentOutOfRangeException("ticks");
    }

    DateTime DateTime::UtcNow()
    {
        auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
        // A tick is 100 ns, so 1,500 ns since 1970 adds 15 ticks to the epoch.
        return DateTime(UnixEpochTicks + since.count() / 100, DateTimeKind::Utc);
    }

    DateTime DateTime::Now()
    {
        DateTime utc = UtcNow();
        std::time_t seconds = static_cast<std::time_t>((utc.ticks - UnixEpochTicks) / TicksPerSecond);
        std::tm local{};
        localtime_r(&seconds, &local);
        // tm_gmtoff counts seconds east of UTC: an offset of 3600 adds 36,000,000,000 ticks.
        return DateTime(utc.ticks + static_cast<std::int64_t>(local.tm_gmtoff) * TicksPerSecond, DateTimeKind::Local);
    }

    DateTime DateTime::AddTicks(std::int64_t value) const
    {
        // Tests the room left by subtraction, because ticks + value could overflow for a large
        // value.
        if ((value > 0 && ticks > MaxTicks - value) || (value < 0 && ticks < -value))
            throw ArgumentOutOfRangeException("value");
        return DateTime(ticks + value, kind);
    }

    DateTime DateTime::AddSeconds(double value) const
    {
        double added = std::round(value * static_cast<double>(TicksPerSecond));
        // Written as a negation so that NaN, which fails every comparison, is also rejected before
        // the cast to an integer.
        if (!(std::fabs(added) <= static_cast<double>(MaxTicks)))
            throw ArgumentOutOfRangeException("value");
        return AddTicks(static_cast<std::int64_t>(added));
    }
}
