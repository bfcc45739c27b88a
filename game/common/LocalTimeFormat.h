#pragma once

#include <chrono>
#include <string>

namespace Game
{
    // A point in time as the interface shows it: the local date and time to the minute,
    // "2026-12-18 09:15".
    std::string FormatLocalTime(std::chrono::system_clock::time_point time);
} // namespace Game
