/*
 * Breaks a time point into local calendar fields and prints them without the seconds.
 */
#include "game/common/LocalTimeFormat.h"

#include <ctime>

namespace Game
{
    std::string FormatLocalTime(std::chrono::system_clock::time_point time)
    {
        std::time_t t = std::chrono::system_clock::to_time_t(time);
        std::tm local{};
        // Fills the caller's own struct, so simultaneous calls share no result buffer.
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
        return text;
    }
} // namespace Game
