// Feeds arbitrary bytes as a message on the running game's socket to the parser of handed-over
// links. Whatever is taken must be the game's own links, one per line of the message, the whole
// message and nothing else; the rest is refused whole, never a crash, a hang or an unbounded
// allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/platform/SingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view message(reinterpret_cast<const char*>(data), size);
    auto urls = App::SingleInstance::ParseMessage(message);
    if (!urls)
        return 0;
    std::string joined;
    for (const std::string& url : *urls)
    {
        if (!App::SingleInstance::IsGameUrl(url))
            std::abort();
        joined += url + "\n";
    }
    if (joined != message || message.size() > App::SingleInstance::MaxMessageSize)
        std::abort();
    return 0;
}
