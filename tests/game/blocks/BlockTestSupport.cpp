/*
 * Fills the global block table from the built content package and guards it between tests. Loading
 * keeps one order: the package is registered, the blocks are created, the property text is applied
 * to them, and only then are they initialized. A text fingerprint taken right after a shared load
 * is compared when a test ends; a difference fails the test and loads the table again. The terrain
 * helper emits single cells through the blocks of that same table, so a load must come before it.
 */
#include "tests/game/blocks/BlockTestSupport.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackages.h"
#include "engine/serialization/TypeCache.h"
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
        // Concurrent callers wait here until the first has finished; if the registration throws,
        // the flag stays unset and the next call tries again.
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
        // Declared after the context and so destroyed before it; both last until every block has
        // been initialized.
        GameTests::ShippedTemplatesForBlocks templates;
        // Unused indexes repeat block 0, so its Initialize runs once for each of them and must
        // bear being repeated.
        for (Game::BlockType* block : Game::BlockRegistry::GetBlocks())
                block->Initialize();
    }

    namespace
    {
        struct SharedLoad
        {
            bool Initialized = false;
            std::string Fingerprint;
        };

        SharedLoad& Shared()
        {
            static SharedLoad shared;
            return shared;
        }
    } // namespace

    void SharedShippedBlocks::Load(bool initialize)
    {
        LoadShippedBlocks(initialize);
        Shared().Initialized = initialize;
        // Taken after the load, so that whatever Initialize writes into the fields belongs to the
        // baseline.
        Shared().Fingerprint = Fingerprint();
    }

    void SharedShippedBlocks::ExpectUnchanged()
    {
        if (Fingerprint() == Shared().Fingerprint)
            return;
        ADD_FAILURE() << "The test changed the shared block table; it must keep its own load or put the table back.";
        // Repeats the mode of the last load and stores a new baseline, since the table's version
        // is part of the text.
        Load(Shared().Initialized);
    }

    std::string SharedShippedBlocks::Fingerprint()
    {
        std::string text = std::to_string(Game::BlockRegistry::TableVersion());
        // Raw bytes show a float change that printed digits could round away. The text may hold
        // zero bytes, as it is only compared as a std::string.
        auto appendBytes = [&text](const auto& value)
        { text.append(reinterpret_cast<const char*>(&value), sizeof value); };
        const Engine::Type intType = Engine::RequireType<int>();
        const Engine::Type floatType = Engine::RequireType<float>();
        const Engine::Type boolType = Engine::RequireType<bool>();
        const Engine::Type stringType = Engine::RequireType<std::string>();
        std::span<Game::BlockType* const> blocks = Game::BlockRegistry::GetBlocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            Game::BlockType* block = blocks[i];
            // One line break per index, written before the skip below, so that a block moved to
            // another index changes the text even with the same fields.
            text += '\n';
            // Unused indexes repeat block 0.
            if (i > 0 && block == blocks[0])
                continue;
            // The dynamic class, so that the walk up the base types starts with the fields of the
            // most derived one.
            Engine::Type type = Engine::TypeCache::FindType(std::type_index(typeid(*block)));
            for (Engine::Type t = type; t; t = t->BaseType)
                for (const Engine::PropertyInfo& property : t->Properties)
                {
                    const Engine::Type kind = property.PropertyType;
                    if (!property.Get || !kind)
                        continue;
                    // The cast to void pointer gives the start of the complete object, which is
                    // what type describes; CastTo then moves it to the part that is a t, where the
                    // getters of t read.
                    const void* object = type->CastTo(dynamic_cast<void*>(block), t);
                    // The common field types by their bytes, the others by their text.
                    if (kind == intType)
                    {
                        int value = 0;
                        property.Get(object, &value);
                        appendBytes(value);
                    }
                    else if (kind == floatType)
                    {
                        float value = 0.0f;
                        property.Get(object, &value);
                        appendBytes(value);
                    }
                    else if (kind == boolType)
                    {
                        bool value = false;
                        property.Get(object, &value);
                        appendBytes(value);
                    }
                    else if (kind == stringType)
                    {
                        std::string value;
                        property.Get(object, &value);
                        text += value;
                    }
                    else if (kind->Factory && kind->ToText)
                    {
                        // The getter writes into an existing object, so one is made first. A type
                        // without a factory or a text form adds only the separator.
                        std::shared_ptr<void> value = kind->Factory();
                        property.Get(object, value.get());
                        text += kind->ToText(value.get());
                    }
                    // Keeps neighbouring values apart: "ab" and "c" give ab;c; while "a" and "bc"
                    // give a;bc;.
                    text += ';';
                }
        }
        return text;
    }

    MeshedCells::MeshedCells()
    {
        // Settings and lighting tables are global, so they are set anew rather than taken as an
        // earlier test left them.
        Game::SettingsManager::ResetToDefaults();
        Game::LightingTables::Initialize();
        // Chunks -1 to 1 on both axes, so that cells at the edges and corners of the origin chunk
        // have loaded neighbours too.
        for (int cx = -1; cx <= 1; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
            {
                Game::TerrainChunk* chunk = Terrain.AllocateChunk(cx, cz);
                std::fill(chunk->Cells.begin(), chunk->Cells.end(), Game::CellValue::Make(0, 15, 0));
            }
    }

    // The value is a whole cell value; a bare content index would write the cell with light 0.
    void MeshedCells::Set(int x, int y, int z, int value)
    {
        Terrain.WriteCellUnchecked(x, y, z, value);
    }

    std::unique_ptr<Game::TerrainGeometry> MeshedCells::Emit(int x, int y, int z)
    {
        auto geometry = std::make_unique<Game::TerrainGeometry>();
        const int value = Terrain.ReadCell(x, y, z);
        // Set does not tell the mesher about changed cells, so corner light kept from an earlier
        // call could be out of date.
        Mesher.ResetCornerLightCache();
        Game::BlockRegistry::Block(value)->EmitTerrainGeometry(Mesher, *geometry, value, x, y, z);
        return geometry;
    }
} // namespace BlockTests
