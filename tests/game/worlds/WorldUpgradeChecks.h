#pragma once

// What a world written by OldWorldBuilder must look like once it is in the current format.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/math/Vector3.h"
#include "engine/media/ContentCache.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/ContentNumbering.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldSettings.h"
#include "game/worlds/WorldStore.h"
#include "game/worlds/WorldVersionManager.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/game/worlds/OldWorldBuilder.h"
#include "tests/support/ShippedContent.h"

namespace UpgradeChecks
{
    inline std::string At(const pugi::xml_document& document, const char* query)
    {
        pugi::xpath_node found = document.select_node(query);
        return found ? std::string(found.attribute() ? found.attribute().value() : found.node().name())
                     : std::string("<missing>");
    }

    // The world file: settings, players, items, entities as the steps leave them.
    inline void ExpectWorldFile(const std::filesystem::path& folder, const std::string& directory, int format)
    {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((folder / "World.xml").c_str()));
        EXPECT_EQ(At(document, "/World/@Version"), Game::WorldVersionManager::CurrentWorldFormatVersion());

        auto info = Game::WorldStore::GetWorldInfo(directory);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->FormatVersion, Game::WorldVersionManager::CurrentWorldFormatVersion());
        const Game::WorldSettings& settings = info->WorldSettings;
        EXPECT_EQ(settings.Name, "Old world");
        EXPECT_EQ(settings.GameMode, Game::GameMode::Creative);
        EXPECT_EQ(settings.TerrainGenerationMode,
                  format == 29 ? Game::TerrainGenerationMode::Continent : Game::TerrainGenerationMode::FlatContinent);
        // Added by the last step (the settings' own default would be true).
        EXPECT_FALSE(settings.AdjustableFlag);
        EXPECT_EQ(settings.TimeOfYear, 0.125f);
        EXPECT_EQ(At(document, "/World/Subsystems/Values[@Name='GameInfo']/Value[@Name='AdjustableFlag']/@Type"),
                  "bool");
        ASSERT_EQ(info->PlayerInfos.size(), 1u);
        EXPECT_EQ(info->PlayerInfos[0].CharacterSkinName, "Walter");

        const char* record = "/World/Subsystems/Values[@Name='Players']/Values[@Name='Players']/Values[@Name='1']";
        EXPECT_EQ(At(document, (std::string(record) + "/Value[@Name='PlayerClass']/@Value").c_str()), "1");
        EXPECT_EQ(At(document, (std::string(record) + "/Values[@Name='Home']/Value[@Name='Position']/@Type").c_str()),
                  "Vector3");
        EXPECT_EQ(At(document, "/World/Subsystems/Values[@Name='Players']/Value[@Name='NextPlayerIndex']/@Value"), "2");
        EXPECT_EQ(At(document, "/World/Subsystems/Values[@Name='Statistics']/Values[@Name='PlayerStatistics']/"
                               "Values[@Name='1']/Value[@Name='BlocksDug']/@Type"),
                  "int");
        EXPECT_EQ(At(document, "/World/Subsystems/Values[@Name='Spawn']/Values[@Name='Chunks']/Value[2]/@Name"),
                  "LastVisitedTime");
        EXPECT_EQ(At(document, "/World/Subsystems/Values[@Name='DroppedItems']/Values[@Name='DroppedItems']/"
                               "Values[@Name='0']/Value[@Name='Value']/@Value"),
                  std::to_string(OldWorlds::Cases[4].Final));

        EXPECT_EQ(At(document, "/World/Entities/Entity/@Name"), "Player");
        if (format <= 28)
        {
            EXPECT_EQ(At(document, "/World/Entities/Entity/@Guid"), Game::WorldFormatNames::PlayerTemplateId);
        }
        const std::string frame = "/World/Entities/Entity/Values[@Name='Frame']";
        EXPECT_EQ(At(document, (frame + "/Value[@Name='Position']/@Type").c_str()), "Vector3");
        EXPECT_EQ(At(document, (frame + "/Value[@Name='Position']/@Value").c_str()),
                  Engine::ValueTextConverter::ToText(Engine::Vector3(1.0f, 2.0f, 3.0f)));
        EXPECT_EQ(At(document, (frame + "/Value[@Name='Rotation']/@Type").c_str()), "Quaternion");
        EXPECT_EQ(At(document, (frame + "/Value[@Name='Rotation']/@Value").c_str()), "0,0,0,1");
        EXPECT_EQ(At(document, "//Value[@Name='Transform']"), "<missing>");
        EXPECT_EQ(At(document, "//Value[@Name='LookOrder']"), "<missing>");
        EXPECT_EQ(At(document, "/World/Entities/Entity/Values[@Name='Inventory']/Values[@Name='Slots']/"
                               "Values[@Name='Slot0']/Value[@Name='Value']/@Value"),
                  std::to_string(OldWorlds::Cases[1].Final));
        EXPECT_EQ(At(document, "/World/Entities/Entity/Values[@Name='ItemLists']/Values[@Name='Lists']/"
                               "Value[@Name='Hotbar']/@Value"),
                  std::to_string(OldWorlds::Cases[3].Final) + ";" + std::to_string(OldWorlds::Cases[7].Final) + ";0");
    }

    // The chunks, from the current store: every cell and the columns' climate. The store keeps no
    // light.
    inline void ExpectChunks(const std::string& directory, int format)
    {
        Game::CompressedChunkStore store(directory, "");
        for (OldWorlds::ChunkPoint c : OldWorlds::Chunks)
        {
            Game::TerrainChunk chunk(nullptr, c.X, c.Z);
            ASSERT_TRUE(store.LoadChunkData(chunk)) << c.X << "," << c.Z;
            int wrong = 0;
            for (int x = 0; x < 16; ++x)
                for (int z = 0; z < 16; ++z)
                {
                    for (int y = 0; y < 256; ++y)
                    {
                        int expected = y < 128        ? OldWorlds::Cell(c, x, y, z, OldWorlds::Encoding::Final)
                                       : format >= 30 ? OldWorlds::HighCell(c, x, y, z)
                                                      : 0;
                        // Every old world was saved in the first content numbering.
                        expected = Game::ContentNumbering::RenumberValue(expected & ~0x3C00);
                        if (chunk.ReadCellLocal(x, y, z) != expected && ++wrong <= 5)
                            ADD_FAILURE() << "cell " << x << "," << y << "," << z << " of chunk " << c.X << "," << c.Z
                                          << ": " << chunk.ReadCellLocal(x, y, z) << " instead of " << expected;
                    }
                    int column = OldWorlds::ColumnWord(c, x, z);
                    EXPECT_EQ(chunk.TemperatureLocal(x, z), (column >> 8) & 15);
                    EXPECT_EQ(chunk.HumidityLocal(x, z), (column >> 12) & 15);
                }
            EXPECT_EQ(wrong, 0);
        }
        store.Dispose();
    }

    // Only the current format's files are left.
    inline void ExpectOnlyCurrentFiles(const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "World.xml" || name == "Regions") << name;
        }
    }

    // The player registry of a world without views, terrain or sky, which its player records need:
    // it loads no records but keeps the saved records' keys and classes.
    class PlayerRecords : public Game::PlayerRegistrySubsystem
    {
    public:
        void Load(Entities::ValueTree& values) override
        {
            Entities::Subsystem::Load(values);
            Classes.clear();
            if (Entities::ValueTree* list = values.FindTree(Game::WorldFile::PlayersListKey))
                for (const Entities::ValueTree::Entry& entry : *list)
                    if (Entities::ValueTree* record = entry.Value.Tree())
                        Classes.emplace_back(entry.Key, record->GetValue<int32_t>(Game::PlayerData::PlayerClassKey));
        }
        std::vector<std::pair<std::string, int32_t>> Classes;
    };

    // The test's template database: the light one with the player records above and an entity
    // template named like the shipped player template and of its identifier, without components
    // (which would need a whole game world): what the upgraded player entities must name to be
    // loaded.
    inline std::string ShippedPlayerTemplate();
    inline GameTests::LightTemplates SessionTemplates()
    {
        static const bool registered = []
        {
            Entities::EntityTypes::RegisterSubsystem<PlayerRecords>("UpgradeChecks::PlayerRecords");
            return true;
        }();
        (void)registered;
        return GameTests::LightTemplates({{Game::WorldFile::PlayersName, "UpgradeChecks::PlayerRecords"}},
                                         ShippedPlayerTemplate());
    }

    // An entity template named like the shipped player template and of its identifier, without
    // components (which would need a whole game world), for the test's template database: what the
    // upgraded player entities must name to be loaded.
    inline std::string ShippedPlayerTemplate()
    {
        Tests::AddShippedContent();
        pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
        pugi::xml_node found = root.find_node(
            [](pugi::xml_node node)
            {
                return std::string_view(node.name()) == "EntityTemplate" &&
                       std::string_view(node.attribute("Name").value()) == "Player";
            });
        if (!found)
            throw Engine::InvalidOperationException("The shipped templates hold no player template.");
        return R"(<EntityTemplate Name="Player" Guid=")" + std::string(found.attribute("Guid").value()) + R"("/>)";
    }

    // The world opened by the game session as the game opens it: its settings, its player record
    // and its entities, the player among them, none skipped. The test's template database must be
    // SessionTemplates().
    inline void ExpectOpensInTheSession(const std::string& directory)
    {
        GameTests::LogCapture log;
        auto info = Game::WorldStore::GetWorldInfo(directory);
        ASSERT_TRUE(info);
        Game::GameSession::LoadWorld(*info, nullptr);
        Entities::EntityContainer* container = Game::GameSession::Container();
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->FindSubsystem<Game::WorldInfoSubsystem>(true)->WorldSettings->Name, "Old world");
        EXPECT_EQ(container->FindSubsystem<PlayerRecords>(true)->Classes,
                  (std::vector<std::pair<std::string, int32_t>>{{"1", 1}}));

        std::vector<Entities::Entity*> found;
        for (const auto& entity : container->Entities())
            if (entity->Values().Template() && entity->Values().Template()->Name() == "Player")
                found.push_back(entity.get());
        EXPECT_EQ(container->Entities().Count(), 1);
        ASSERT_EQ(found.size(), 1u) << "the upgraded world's player was not loaded";
        Entities::ValueTree* frame = found[0]->Values().FindTree("Frame");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetValue<Engine::Vector3>("Position"), Engine::Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(log.Contains("Skipping a saved entity"));
        Game::GameSession::CloseWorld();
    }

    inline void ExpectUpgraded(const std::filesystem::path& folder, const std::string& directory, int format)
    {
        ExpectWorldFile(folder, directory, format);
        ExpectOpensInTheSession(directory);
        ExpectChunks(directory, format);
        ExpectOnlyCurrentFiles(folder);
    }
} // namespace UpgradeChecks
