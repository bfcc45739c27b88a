// Feeds arbitrary text to the JSON reader: it must succeed or fail with its flag (the throwing form
// with JsonSerializationException), never crash or hang, and what it reads must write back to a
// text that reads to the same value.
#include "game/online/JsonLibrary.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Game::JsonValue value;
    std::string error;
    if (!Game::JsonLibrary::TryDeserializeObject(text, value, &error))
    {
        if (error.empty() || !value.IsNull())
            std::abort();
        try
        {
            Game::JsonLibrary::DeserializeObject(text);
            std::abort();
        }
        catch (const Game::JsonSerializationException&)
        {
        }
        return 0;
    }
    // Writing may normalise once (a whole float such as -0.0 writes as an integer); after that the
    // text must stay the same through reading and writing.
    std::string text1;
    std::string text2;
    for (std::string* out : {&text1, &text2})
    {
        auto written = Game::JsonLibrary::SerializeObject(value);
        if (!written)
            std::abort();
        *out = *written;
        if (!Game::JsonLibrary::TryDeserializeObject(*out, value))
            std::abort();
    }
    auto text3 = Game::JsonLibrary::SerializeObject(value);
    if (!text3 || *text3 != text2)
        std::abort();
    return 0;
}
