// The query parser and the form encoding: any text parses without a crash, the pairs it gives come
// back unchanged through FormatParameters and ParseQuery, and escaping any text is undone by unescaping.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/UrlHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Game::WebParameters parsed = Game::UrlHelpers::ParseQuery(text);
    if (Game::UrlHelpers::ParseQuery(Game::UrlHelpers::FormatParameters(parsed)) != parsed)
        std::abort();
    if (Game::UrlHelpers::Unescape(Game::UrlHelpers::Escape(text)) != text)
        std::abort();
    try
    {
        Game::UrlHelpers::ParseQuery(std::span<const std::uint8_t>(data, size));
    }
    catch (const Engine::FormatException&)
    {
        // Bytes that are not UTF-8 are refused with a clear error.
    }
    return 0;
}
