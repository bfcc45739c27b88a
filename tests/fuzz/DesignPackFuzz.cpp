// Feeds arbitrary bytes to the design pack import: a design pack is hostile input (a ZIP archive
// holding an XML tree of design sets). It must end in one of the engine's exceptions, never a crash,
// a hang or an unbounded allocation, and the installed pack stays as it was. A pack that imports is
// read back into a world's design slots.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "game/common/ZipArchive.h"
#include "game/shell/content/DesignPackManager.h"
#include "tests/fuzz/BlockFuzzSupport.h"
#include "tests/fuzz/ContentPackFuzzSupport.h"

namespace
{
    // A pack of one set of one design of 2 x 2 x 2 cells.
    std::string GoodPack()
    {
        std::stringstream document(
            "<DesignSets><Values Name=\"Designs\"><Values Name=\"0\">"
            "<Value Name=\"UseCount\" Type=\"int\" Value=\"0\" />"
            "<Value Name=\"Resolution\" Type=\"int\" Value=\"2\" />"
            "<Value Name=\"InteractionMode\" Type=\"int\" Value=\"0\" />"
            "<Value Name=\"Data\" Type=\"string\" Value=\"8*3,\" /></Values></Values>"
            "<Values Name=\"DesignSets\"><Values Name=\"0\"><Value Name=\"Name\" Type=\"string\" Value=\"Set\" />"
            "<Value Name=\"Ids\" Type=\"string\" Value=\"0\" /></Values></Values></DesignSets>");
        std::stringstream pack;
        auto archive = Game::ZipArchive::Create(pack, true);
        archive->AddEntry(Game::DesignPackManager::EntryName, document);
        archive->Close();
        return pack.str();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BlockFuzz::InitializeBlocks(true);
    static const std::string good = GoodPack();
    ContentPackFuzz::Run<Game::DesignPackManager>(data, size, good,
                                                  [](const std::string& name)
                                                  {
                                                      if (Game::DesignPackManager::LoadPackByName(nullptr, name) < 0)
                                                          abort();
                                                  });
    return 0;
}
