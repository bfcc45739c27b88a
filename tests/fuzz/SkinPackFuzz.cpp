// Feeds arbitrary bytes to the skin import: a skin is hostile input. It must end in one of the
// engine's exceptions (an unreadable image, one over 256 x 256 or not of power-of-two sides), never
// a crash, a hang or an unbounded allocation, and the installed skins stay as they were.
#include <cstddef>
#include <cstdint>

#include "game/shell/content/SkinPackManager.h"
#include "tests/fuzz/ContentPackFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string good = ContentPackFuzz::GoodImage();
    ContentPackFuzz::Run<Game::SkinPackManager>(data, size, good, [](const std::string&) {});
    return 0;
}
