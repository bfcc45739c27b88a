// Feeds arbitrary bytes to the texture pack import: a pack is hostile input. It must end in one of
// the engine's exceptions (an unreadable image, one too large or not of power-of-two sides), never
// a crash, a hang or an unbounded allocation, and the installed packs stay as they were.
#include <cstddef>
#include <cstdint>

#include "game/shell/content/TexturePackManager.h"
#include "tests/fuzz/ContentPackFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string good = ContentPackFuzz::GoodImage();
    ContentPackFuzz::Run<Game::TexturePackManager>(data, size, good, [](const std::string&) {});
    return 0;
}
