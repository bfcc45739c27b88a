/*
 * Keeps display texts in one map shared by the whole program. Load reads them from an XML content
 * item and turns written line break marks into real line feeds, and Get looks them up by name.
 * Load must run before the first Get that needs a real text.
 */
#include "game/shell/TextTable.h"

#include <map>

#include "engine/media/ContentCache.h"
#include "entity/XmlHelpers.h"

namespace Game
{
    namespace
    {
        constexpr const char* TextNameAttribute = "Name";
        // Two characters, a backslash and the letter n, not a line feed.
        constexpr std::string_view LineBreakMark = "\\n";

        std::map<std::string, std::string, std::less<>>& Table()
        {
            static std::map<std::string, std::string, std::less<>> table;
            return table;
        }

        // Every line break mark becomes a line feed.
        std::string ReplaceLineBreaks(std::string_view text)
        {
            // Copies the stretches between marks and puts one line feed for each two-character
            // mark, so the result never outgrows the reserved size. A text without marks is copied
            // whole by the last append.
            std::string result;
            result.reserve(text.size());
            std::size_t from = 0;
            for (std::size_t at = text.find(LineBreakMark); at != std::string_view::npos;
                 at = text.find(LineBreakMark, from))
            {
                result.append(text.substr(from, at - from));
                result.push_back('\n');
                from = at + LineBreakMark.size();
            }
            result.append(text.substr(from));
            return result;
        }
    } // namespace

    void TextTable::Load()
    {
        pugi::xml_node root = Engine::ContentCache::GetXml(ContentName);
        auto& table = Table();
        for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling())
        {
            // Comments and other non-element nodes are passed over. The element's own name is not
            // checked.
            if (element.type() != pugi::node_element)
                continue;
            std::string name = Entities::XmlHelpers::GetAttributeValue<std::string>(element, TextNameAttribute);
            // The table is not emptied first, so loading again overwrites equal names and keeps
            // the others.
            table[name] = ReplaceLineBreaks(element.text().as_string());
        }
    }

    const std::string& TextTable::Get(std::string_view name)
    {
        // Static because Get returns a reference, which must outlive the call. A reference to a
        // found text stays valid while other names are added, but not past Clear.
        static const std::string fallback(FallbackText);
        const auto& table = Table();
        auto it = table.find(name);
        return it == table.end() ? fallback : it->second;
    }

    void TextTable::Clear()
    {
        Table().clear();
    }
} // namespace Game
