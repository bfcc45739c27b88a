/*
 * Keeps a growable list of 4-bit entries in which a missing entry counts as 0, and turns it into
 * text and back. The methods share that rule: Set adds no zero past the end, SaveString leaves
 * trailing zeros out, and LoadString drops them, so sequences differing only in zeros at the end
 * have the same text.
 */
#include "game/subsystems/blocks/circuits/NibbleSequence.h"

#include <algorithm>

#include "game/subsystems/blocks/circuits/NibbleTable.h"

namespace Game
{
    int NibbleSequence::Get(int index) const
    {
        return index >= 0 && index < static_cast<int>(Data.size()) ? Data[static_cast<size_t>(index)] : 0;
    }

    void NibbleSequence::Set(int index, int value)
    {
        if (index >= 0 && index < static_cast<int>(Data.size()))
        {
            // Writing 0 here doesn't shorten the list; SaveString trims the zeros this can leave
            // at the end.
            Data[static_cast<size_t>(index)] = static_cast<std::uint8_t>(value);
            return;
        }
        if (index < 0 || index >= MaxCount || value == 0)
            return;
        Data.resize(static_cast<size_t>(index) + 1, 0);
        Data[static_cast<size_t>(index)] = static_cast<std::uint8_t>(value);
    }

    void NibbleSequence::LoadString(std::string_view text)
    {
        Data.clear();
        Extra = 0;
        // The entries are what stands before the first ';', even when that is nothing: an all-zero
        // sequence with an extra value writes as ";" and the extra digit.
        const size_t separator = text.find(';');
        // Without a ';' the separator is npos and the whole text is taken as entries.
        std::string_view entries = text.substr(0, separator);
        const size_t end = entries.find_last_not_of('0');
        // Example: "0A00;3" is cut to "0A", giving the entries 0 and 10, and Extra becomes 3.
        entries = entries.substr(0, end == std::string_view::npos ? 0 : end + 1);
        for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(MaxCount); ++i)
            Data.push_back(static_cast<std::uint8_t>(NibbleTable::HexValue(entries[i])));
        if (separator != std::string_view::npos)
        {
            std::string_view rest = text.substr(separator + 1);
            // Empty parts between separators are passed over.
            const size_t first = rest.find_first_not_of(';');
            if (first != std::string_view::npos)
                Extra = NibbleTable::HexValue(rest[first]);
        }
    }

    std::string NibbleSequence::SaveString(bool withExtra) const
    {
        size_t count = Data.size();
        while (count > 0 && Data[count - 1] == 0)
            --count;
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += NibbleTable::HexDigits[std::min<int>(Data[i], 15)];
        if (withExtra)
        {
            // Written even when no entries precede it, so LoadString can't mistake the extra digit
            // for an entry.
            text += ';';
            text += NibbleTable::HexDigits[static_cast<size_t>(std::clamp(Extra, 0, 15))];
        }
        return text;
    }
} // namespace Game
