#pragma once

#include <bit>
#include <cstdint>

namespace Engine
{
    // The hash rule every math value type shares: an int hashes as itself, a nested value by its own
    // GetHashCode, a float by its bit pattern read as int32, except that both zeros give 0 and every
    // NaN gives 0x7F800000 (so values that compare equal hash alike). Hashes combine by a wrapping
    // 32-bit sum.
    struct ValueHash
    {
        static constexpr int32_t Of(int32_t value) { return value; }

        static constexpr int32_t Of(uint32_t value) { return static_cast<int32_t>(value); }

        static constexpr int32_t Of(float value)
        {
            uint32_t bits = std::bit_cast<uint32_t>(value);
            // (bits - 1) & 0x7FFFFFFF reaches 0x7F800000 only for +0, -0 and the NaNs.
            if (((bits - 1u) & 0x7FFFFFFFu) >= 0x7F800000u)
                bits &= 0x7F800000u;
            return static_cast<int32_t>(bits);
        }

        template <class T>
            requires requires(const T& v) { v.GetHashCode(); }
        static constexpr int32_t Of(const T& value)
        {
            return value.GetHashCode();
        }

        template <class... T>
        static constexpr int32_t Combine(const T&... values)
        {
            uint32_t sum = 0;
            ((sum += static_cast<uint32_t>(Of(values))), ...);
            return static_cast<int32_t>(sum);
        }
    };
}
