#pragma once

#include <cstdint>
#include <string>

namespace Game
{
    // A byte count as a short text in the largest unit that keeps it at 1 or more (B, KB, MB, GB,
    // TB; 1 KB = 1024 B), with that many significant digits (at least 1) and trailing zeros dropped:
    // 1536 with precision 3 is "1.5 KB", 123456789 is "118 MB". Bytes are whole: "512 B".
    std::string FormatDataSize(std::int64_t bytes, std::int32_t precision);
}
