#include "tests/game/blocks/BlockTestSupport.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>

#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/LightingTables.h"
#include "game/shell/SettingsManager.h"
#include "game/terrain/CellValue.h"
#include "tests/game/support/ShippedTemplates.h"
#include "tests/support/BuildPaths.h"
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
                               [] { return std::make_unique<std::ifstream>(Tests::AppDir() + "/Content.pak", std::ios::binary); },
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
        GameTests::ShippedTemplatesForBlocks templates;
        for (Game::BlockType* block : Game::BlockRegistry::GetBlocks())
                block->Initialize();
    }

    MeshedCells::MeshedCells()
    {
        Game::SettingsManager::ResetToDefaults();
        Game::LightingTables::Initialize();
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
            {
                Game::TerrainChunk* chunk = Terrain.AllocateChunk(cx, cz);
                std::fill(chunk->Cells.begin(), chunk->Cells.end(), Game::CellValue::Make(0, 15, 0));
            }
    }

    void MeshedCells::Set(int x, int y, int z, int value)
    {
        Terrain.WriteCellUnchecked(x, y, z, value);
    }

    std::unique_ptr<Game::TerrainGeometry> MeshedCells::Emit(int x, int y, int z)
    {
        auto geometry = std::make_unique<Game::TerrainGeometry>();
        const int value = Terrain.ReadCell(x, y, z);
        Mesher.ResetCornerLightCache();
        Game::BlockRegistry::Block(value)->EmitTerrainGeometry(Mesher, *geometry, value, x, y, z);
        return geometry;
    }
} // namespace BlockTests
