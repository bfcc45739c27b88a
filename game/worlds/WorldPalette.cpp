/*
 * Turns a palette into two ";"-separated texts and back, storing only what differs from the
 * default tables. The constructor splits each text, fills empty entries from the defaults and then
 * checks the names, so a palette that loads has passed the name rule. Save walks the same indices
 * and leaves an entry empty where it equals its default, which the constructor reverses. Position
 * alone ties an entry to its default, so both directions depend on the order of the tables.
 */
#include "game/worlds/WorldPalette.h"

#include <locale>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/ValueTree.h"
#include "game/common/CollectionHelpers.h"

namespace Game
{
    // The order and the values are part of the stored format: an empty entry at position i means
    // DefaultColors[i]. Changing one here recolours every stored world that kept that default. The
    // same holds for the names below.
    const std::array<Engine::Color, 16> WorldPalette::DefaultColors = {
        Engine::Color(255, 255, 255, 255), Engine::Color(181, 255, 255, 255), Engine::Color(255, 181, 255, 255),
        Engine::Color(160, 181, 255, 255), Engine::Color(255, 240, 160, 255), Engine::Color(181, 255, 181, 255),
        Engine::Color(255, 181, 160, 255), Engine::Color(181, 181, 181, 255), Engine::Color(112, 112, 112, 255),
        Engine::Color(32, 112, 112, 255),  Engine::Color(112, 32, 112, 255),  Engine::Color(26, 52, 128, 255),
        Engine::Color(87, 54, 31, 255),    Engine::Color(24, 116, 24, 255),   Engine::Color(136, 32, 32, 255),
        Engine::Color(24, 24, 24, 255),
    };

    const std::array<std::string, 16> WorldPalette::DefaultNames = {
        "White", "Pale Cyan", "Pink", "Pale Blue", "Yellow", "Pale Green", "Salmon",   "Light Gray",
        "Gray",  "Teal",      "Plum", "Navy",      "Brown",  "Green",      "Dark Red", "Black",
    };

    namespace
    {
        // The empty entries of a palette that keeps every default.
        const std::string defaultText(WorldPalette::Count - 1, ';');

        // The entries of a palette text; one more than a palette has is enough to tell that the count
        // is wrong, so a huge text is not split further.
        std::vector<std::string_view> SplitEntries(const std::string& text)
        {
            return CollectionHelpers::SplitText(text, ';', WorldPalette::Count + 1);
        }

        // Letters and digits of every script, where the system has a Unicode-aware locale; plain
        // ASCII classification otherwise.
        const std::ctype<wchar_t>& Classifier()
        {
            // Built once, on the first call. The facet returned below is a reference into this
            // locale, so the locale has to live as long as the program uses it; a plain local
            // would leave the reference dangling.
            static const std::locale locale = []
            {
                // The constructor of std::locale throws a runtime error for a name the system does
                // not know, so a failure just moves on to the next name.
                for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
                {
                    try
                    {
                        return std::locale(name);
                    }
                    catch (const std::runtime_error&)
                    {
                    }
                }
                return std::locale::classic();
            }();
            return std::use_facet<std::ctype<wchar_t>>(locale);
        }
    } // namespace

    WorldPalette::WorldPalette(const Entities::ValueTree& tree)
    {
        // The parts are views into this text, so it must stay a named local until the loop has
        // read them. The names text below is kept for the same reason.
        const std::string colorsText = tree.GetValue<std::string>(ColorsKey, defaultText);
        std::vector<std::string_view> colors = SplitEntries(colorsText);
        if (colors.size() != static_cast<std::size_t>(Count))
            throw Engine::InvalidOperationException("The palette does not hold 16 colours.");
        for (int i = 0; i < Count; ++i)
        {
            std::string_view part = colors[static_cast<std::size_t>(i)];
            Colors[static_cast<std::size_t>(i)] = part.empty()
                                                      ? DefaultColors[static_cast<std::size_t>(i)]
                                                      : Engine::ValueTextConverter::FromText<Engine::Color>(part);
        }
        const std::string namesText = tree.GetValue<std::string>(NamesKey, defaultText);
        std::vector<std::string_view> names = SplitEntries(namesText);
        if (names.size() != static_cast<std::size_t>(Count))
            throw Engine::InvalidOperationException("The palette does not hold 16 colour names.");
        for (int i = 0; i < Count; ++i)
        {
            std::string_view part = names[static_cast<std::size_t>(i)];
            Names[static_cast<std::size_t>(i)] =
                part.empty() ? DefaultNames[static_cast<std::size_t>(i)] : std::string(part);
        }
        // The check comes after the defaults are filled in: an empty entry is allowed in the text,
        // but an empty name is not.
        for (const std::string& name : Names)
            if (!IsNameValid(name))
                throw Engine::InvalidOperationException("A palette colour name is not valid.");
    }

    // Names are written as they stand. IsNameValid refuses ";", which would split one name into
    // two entries here, so a name must have passed it before it is put into the record.
    std::shared_ptr<Entities::ValueTree> WorldPalette::Save() const
    {
        std::string colors;
        std::string names;
        for (int i = 0; i < Count; ++i)
        {
            auto index = static_cast<std::size_t>(i);
            // A separator goes before each entry but the first, even when the entry is empty, so
            // the count of 16 always holds. With only entry 2 recoloured, the text is two ";", the
            // colour, then thirteen ";".
            if (i > 0)
            {
                colors += ';';
                names += ';';
            }
            if (Colors[index] != DefaultColors[index])
                colors += Engine::ValueTextConverter::ToText(Colors[index]);
            if (Names[index] != DefaultNames[index])
                names += Names[index];
        }
        auto tree = std::make_shared<Entities::ValueTree>();
        tree->SetValue(ColorsKey, colors);
        tree->SetValue(NamesKey, names);
        return tree;
    }

    bool WorldPalette::IsNameValid(std::string_view name)
    {
        std::u16string units = Engine::TextForms::Utf8ToUtf16(name);
        // The length is counted in UTF-16 units before pairs are joined, so a character that needs
        // a surrogate pair costs two of the 16.
        if (units.empty() || units.size() > 16)
            return false;
        const std::ctype<wchar_t>& classifier = Classifier();
        for (std::size_t i = 0; i < units.size(); ++i)
        {
            char32_t c = units[i];
            // Joins a surrogate pair into one code point and steps i over its second half. For
            // D801 DC00 that is 0x10000 + (1 << 10) + 0 = 0x10400. Without the join, the halves
            // would be classified separately and letters outside the basic plane would not be
            // recognised.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
            if (c == U'-' || c == U' ')
                continue;
            if (c > 0x10FFFF || !classifier.is(std::ctype_base::alnum, static_cast<wchar_t>(c)))
                return false;
        }
        return true;
    }
} // namespace Game
