#pragma once

#include <cstdint>

namespace Game
{
    // A cell of the world as one 32-bit word: content (block index) in bits 0-9, light 0..15 in
    // bits 10-13, per-block data in bits 14-31 (read with an unsigned shift). The writers do not
    // mask their argument: contents are 0..1023 and light 0..15 by contract.
    struct CellValue
    {
        static constexpr int ContentMask = 0x3FF;
        static constexpr int LightMask = 0x3C00;
        static constexpr int LightShift = 10;
        static constexpr int DataShift = 14;

        static constexpr int Content(int value) { return value & ContentMask; }
        static constexpr int Light(int value) { return (value >> LightShift) & 0xF; }
        static constexpr int Data(int value) { return static_cast<int>(static_cast<std::uint32_t>(value) >> DataShift); }
        // The value without its light, unsigned: what a cell shows and casts goes by this part alone.
        static constexpr std::uint32_t WithoutLight(int value)
        {
            return static_cast<std::uint32_t>(value) & ~static_cast<std::uint32_t>(LightMask);
        }

        static constexpr int Make(int content, int light, int data)
        {
            return static_cast<int>((static_cast<std::uint32_t>(content) & ContentMask) |
                                    ((static_cast<std::uint32_t>(light) << LightShift) & LightMask) |
                                    (static_cast<std::uint32_t>(data) << DataShift));
        }
        static constexpr int WithContent(int value, int content) { return (value & ~ContentMask) | content; }
        static constexpr int WithLight(int value, int light) { return (value & ~LightMask) | (light << LightShift); }
        static constexpr int WithData(int value, int data)
        {
            return static_cast<int>((static_cast<std::uint32_t>(value) & 0x3FFFu) |
                                    (static_cast<std::uint32_t>(data) << DataShift));
        }
    };

    // A column of a chunk as one 32-bit word: top height bits 0-7, temperature 8-11, humidity 12-15,
    // bottom height 16-23, sunlight height 24-31. The writers do not mask the new field.
    struct ColumnValue
    {
        static constexpr int TopHeight(int v) { return v & 0xFF; }
        static constexpr int Temperature(int v) { return (v >> 8) & 0xF; }
        static constexpr int Humidity(int v) { return (v >> 12) & 0xF; }
        static constexpr int BottomHeight(int v) { return (v >> 16) & 0xFF; }
        static constexpr int SunlightHeight(int v) { return static_cast<int>(static_cast<std::uint32_t>(v) >> 24); }

        static constexpr int WithTopHeight(int v, int h) { return (v & ~0xFF) | h; }
        static constexpr int WithTemperature(int v, int t) { return (v & ~0xF00) | (t << 8); }
        static constexpr int WithHumidity(int v, int h) { return (v & ~0xF000) | (h << 12); }
        static constexpr int WithBottomHeight(int v, int h)
        {
            return static_cast<int>((static_cast<std::uint32_t>(v) & 0xFF00FFFFu) | (static_cast<std::uint32_t>(h) << 16));
        }
        static constexpr int WithSunlightHeight(int v, int h)
        {
            return static_cast<int>((static_cast<std::uint32_t>(v) & 0xFFFFFFu) | (static_cast<std::uint32_t>(h) << 24));
        }
    };
}
