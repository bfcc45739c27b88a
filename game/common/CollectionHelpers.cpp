/*
 * Turns byte counts and floats into short texts with a unit, and splits text into views. A size is
 * scaled to its unit, MakeNumberFormat picks the fraction digits from the magnitude of the scaled
 * value, and Format then rounds, trims and appends the unit. The functions keep no state between
 * calls.
 */
#include "game/common/CollectionHelpers.h"

#include "game/common/TextBuilderNumbers.h"

#include <cmath>
#include <cstdio>

namespace Game
{
    std::string NumberFormat::Format(float value) const
    {
        // Rounded on the exact value, halves to even; trailing fraction zeros and a bare point go.
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(Decimals), static_cast<double>(value));
        std::string text = buffer;
        // Without this check a whole number would lose its own zeros, 100 becoming 1. With a
        // point, 2.50 becomes 2.5 and 3.00 becomes 3.
        if (text.find('.') != std::string::npos)
        {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        text.push_back(' ');
        text.append(Unit);
        return text;
    }

    NumberFormat CollectionHelpers::MakeNumberFormat(const std::string& unit, int32_t significantDigits, float value)
    {
        // Digits before the point: truncate(log10(x) + 1); zero, negative and non-finite values
        // count as one digit.
        int32_t n = 1;
        if (value > 0.0f && std::isfinite(value))
        {
            float digits = std::log10(value) + 1.0f;
            n = digits < -30.0f ? -30 : static_cast<int32_t>(digits);
        }
        // With 3 significant digits, 0.05 gives n = 0 and 3 decimals, while 1234.5 gives n = 4 and
        // -1, raised to 0.
        int32_t decimals = significantDigits - n;
        decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
        return NumberFormat{unit, decimals};
    }

    std::string CollectionHelpers::FormatByteSize(int64_t size, int32_t significantDigits)
    {
        if (size < 1024)
        {
            std::string text;
            TextBuilderNumbers::AppendNumber(text, size);
            text.push_back(' ');
            text.append(ByteUnit);
            return text;
        }
        if (size < 0x100000)
        {
            float x = static_cast<float>(size) / 1024.0f;
            // x is at least 1 here, so n is too, and 0 significant digits leave no decimals: 1536
            // bytes give 1.5, shown as 2 kB.
            return MakeNumberFormat(KilobyteUnit, 0, x).Format(x);
        }
        if (size < 0x40000000)
        {
            float x = static_cast<float>(size) / 1024.0f / 1024.0f;
            return MakeNumberFormat(MegabyteUnit, significantDigits, x).Format(x);
        }
        float x = static_cast<float>(size) / 1024.0f / 1024.0f / 1024.0f;
        return MakeNumberFormat(GigabyteUnit, significantDigits, x).Format(x);
    }

    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> CollectionHelpers::SplitText(std::string_view text, char separator, std::size_t limit)
    {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (parts.size() + 1 < limit)
        {
            std::size_t end = text.find(separator, start);
            if (end == std::string_view::npos)
                break;
            parts.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        // With limit 2, a;b;c gives a and b;c; a limit of 0 gives no parts at all.
        if (limit > 0)
            parts.push_back(text.substr(start));
        return parts;
    }
} // namespace Game
