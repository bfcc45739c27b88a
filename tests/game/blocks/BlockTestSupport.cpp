#include "tests/game/blocks/BlockTestSupport.h"

#include <fstream>
#include <memory>
#include <mutex>

#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "tests/support/GlTestContext.h"

namespace BlockTests
{
    void AddShippedContent()
    {
        static std::once_flag added;
        std::call_once(added,
                       []
                       {
                           Engine::ContentCache::AddPackage(
                               [] { return std::make_unique<std::ifstream>(CW_CONTENT_PACKAGE, std::ios::binary); },
                               Engine::ContentPackages::DirectoryKey(), Engine::ContentPackages::DataKey());
                       });
    }

    std::string ShippedProperties()
    {
        AddShippedContent();
        return Engine::ContentCache::Get<std::string>(std::string(Game::BlockRegistry::PropertiesContentName));
    }

    void LoadShippedBlocks(bool initialize)
    {
        Game::BlockRegistry::CreateBlocks(Game::BlockClasses::All());
        Game::BlockRegistry::LoadProperties(ShippedProperties());
        if (!initialize)
            return;
        // Model blocks build their meshes from models, whose buffers need the GL context.
        Tests::GlTestContext context;
        for (Game::BlockType* block : Game::BlockRegistry::GetBlocks())
                block->Initialize();
    }
} // namespace BlockTests
