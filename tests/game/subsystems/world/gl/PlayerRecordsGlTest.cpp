// Player records and the player registry of a whole world: names, appearances, numbering, the
// entity binding, and the records saved into a world file on disk and read back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Exceptions.h"
#include "entity/ContainerData.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/WorldGlTest.h"

namespace PlayerRecordsGlTests
{
    using namespace Game;
    using Engine::Vector3;

    namespace
    {
        // A whole player: the registry binds records to the player's hub.
        const std::string PlayerTemplate = GameTests::CreatureTemplate("Walker", 0x400, "Game::PlayerComponent");

        // Tests on the player registry and its records. A test calls Open before it touches
        // registry or NewRecord; the one on names needs no world, as the name check is static.
        class PlayerRecordsGlTest : public GameTests::WorldGlTest
        {
        protected:
            // The default XML is a world without entities. A test may call this again with saved
            // text to get a second world in place of the first, which is how the round trip
            // through a file works.
            void Open(const std::string& worldXml = R"(<World Name="World"><Entities/></World>)")
            {
                // From here until the lookup below, registry still points into the world just
                // closed.
                CloseWorld();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Players", PlayerTemplate,
                                              nullptr, worldXml);
                registry = world->FindSubsystem<PlayerRegistrySubsystem>(true);
            }

            // The record is tied to the world open at this moment and is not yet a player: it has
            // to go through AddPlayer to join the registry.
            std::shared_ptr<PlayerData> NewRecord() { return std::make_shared<PlayerData>(*world); }

            // The world's state written to a world file on disk, and the file's text read back.
            std::string SaveToFile()
            {
                // The root element is named World, like the one in Open's default XML, so the
                // returned text can be handed straight to Open.
                pugi::xml_document document;
                world->Save().Save(document.append_child("World"));
                std::filesystem::path path = userData.Path() / "World.xml";
                // An ASSERT macro would not compile here, because it returns without a value and
                // this method returns a string.
                EXPECT_TRUE(document.save_file(path.c_str()));
                std::ifstream file(path);
                std::stringstream text;
                text << file.rdbuf();
                return text.str();
            }

            // Owned by the world and null until Open; each Open points it at the new world's
            // registry.
            PlayerRegistrySubsystem* registry = nullptr;
        };
    } // namespace

    TEST_F(PlayerRecordsGlTest, Names)
    {
        struct Case
        {
            const char* text;
            bool valid;
        };
        // The cases pin both length limits: "Al" (2 characters) passes and "A" fails, "Ann 2 Lee
        // 99 Z" (14) passes and the same with one more letter (15) fails. Spaces may stand inside
        // a name but not at its ends, and letters outside ASCII count as letters.
        for (const Case& c :
             {Case{"Al", true}, Case{"Ann 2 Lee 99 Zo", false}, Case{"Ann 2 Lee 99 Z", true}, Case{"A", false},
              Case{" Ann", false}, Case{"Ann ", false}, Case{"Ann!", false}, Case{"Zoë Åsa", true}, Case{"a_b", false},
              Case{"", false}, Case{"Ann—Lee", false}, Case{"Ann\u00b7", false}, Case{"张伟", true}})
        {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(PlayerData::IsValidName(c.text), c.valid);
        }
    }

    TEST_F(PlayerRecordsGlTest, NumberingAppearancesAndClass)
    {
        Open();
        std::vector<std::shared_ptr<PlayerData>> records;
        std::vector<int> added;
        // The handler keeps a reference to the local vector and stays attached, so the list has to
        // be compared before the fifth record joins further down.
        registry->PlayerAdded().Add([&](PlayerData& p) { added.push_back(p.PlayerIndex()); });
        for (int i = 0; i < 4; ++i)
        {
            // Each record is made only after the one before it has joined, so the registry already
            // holds the appearances taken so far when the next is picked.
            records.push_back(NewRecord());
            // A fresh record: a built-in appearance of the first class, named after it.
            EXPECT_TRUE(SkinPackManager::IsBuiltIn(records.back()->AppearanceName()));
            EXPECT_EQ(SkinPackManager::IsFirstPlayerClass(records.back()->AppearanceName()), true);
            EXPECT_EQ(records.back()->NameIsDefault(), 1);
            registry->AddPlayer(records.back());
        }
        EXPECT_EQ(added, (std::vector<int>{0, 1, 2, 3}));
        // Four players took the four appearances of their class: all differ.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_NE(records[i]->AppearanceName(), records[j]->AppearanceName());
        // A fifth finds none free and takes one of the taken; it cannot join.
        auto fifth = NewRecord();
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass(fifth->AppearanceName()), true);
        EXPECT_THROW(registry->AddPlayer(fifth), Engine::InvalidOperationException);
        EXPECT_THROW(registry->AddPlayer(records[0]), Engine::InvalidOperationException);
        // The class is fixed once in the world.
        EXPECT_THROW(records[0]->PlayerClass(1), Engine::InvalidOperationException);
        // The fifth record has not joined, so its class may still change. Its appearance was
        // picked for the first class, hence the new pick before the check.
        fifth->PlayerClass(1);
        fifth->PickAppearance();
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass(fifth->AppearanceName()), false);
        // Numbers are never reused.
        registry->RemovePlayer(*records[1]);
        EXPECT_THROW(registry->RemovePlayer(*records[1]), Engine::InvalidOperationException);
        registry->AddPlayer(fifth);
        // The numbers 0 to 3 are spent. The freed 1 is not given out again, and the refused
        // attempt to join used up no number, so the result is 4.
        EXPECT_EQ(fifth->PlayerIndex(), 4);
        // An explicit name is no longer the default one.
        fifth->Name("Rowan");
        fifth->Name("Rowena");
        EXPECT_EQ(fifth->NameIsDefault(), 0);
    }

    TEST_F(PlayerRecordsGlTest, EntityBindingAndNearestPlayer)
    {
        Open();
        auto record = NewRecord();
        registry->AddPlayer(record);
        // The record has joined but has no entity yet, and the search goes by components, so it
        // finds nothing.
        EXPECT_EQ(registry->FindNearestPlayerComponent(Vector3::Zero), nullptr);
        auto entity = GameTests::CreateEntity(*world, "Walker");
        auto* component = entity->FindComponent<PlayerComponent>(true);
        // The body is a local passed by address, so it must outlast the entity's stay in the
        // world, which RemovePlayer ends below.
        BodyComponent body;
        body.Position(Vector3(5.0f, 70.0f, 5.0f));
        component->Body(&body);
        // Setting the record on the component does not bind them yet; that happens when the entity
        // enters the world, so the record must be set before AddEntity.
        component->PlayerData(record.get());
        EXPECT_FALSE(registry->IsPlayerEntity(*entity));
        // The clock is set before the entity is added because binding stamps the first spawn time
        // from it: 42.0 comes back below.
        world->FindSubsystem<WorldInfoSubsystem>(true)->TotalGameTime(42.0);
        world->AddEntity(entity);
        EXPECT_EQ(record->PlayerComponent(), component);
        EXPECT_EQ(record->FirstSpawnTime(), 42.0);
        EXPECT_TRUE(registry->IsPlayerEntity(*entity));
        EXPECT_EQ(registry->FindNearestPlayerComponent(Vector3::Zero), component);
        // A second entity for the same record is refused.
        auto twin = GameTests::CreateEntity(*world, "Walker");
        twin->FindComponent<PlayerComponent>(true)->PlayerData(record.get());
        // The registry's handler is called directly, so the twin is refused without ever entering
        // the world, and the first binding must survive.
        EXPECT_THROW(registry->OnEntityAdded(*twin), Engine::InvalidOperationException);
        EXPECT_EQ(record->PlayerComponent(), component);
        // Removing the record takes its entity out of the world.
        registry->RemovePlayer(*record);
        EXPECT_FALSE(entity->IsAddedToContainer());
        EXPECT_EQ(record->PlayerComponent(), nullptr);
        EXPECT_TRUE(registry->PlayerComponents().empty());
    }

    TEST_F(PlayerRecordsGlTest, RecordsSavedToAFileAndLoaded)
    {
        Open();
        auto first = NewRecord();
        auto second = NewRecord();
        auto third = NewRecord();
        registry->AddPlayer(first);
        registry->AddPlayer(second);
        registry->AddPlayer(third);
        // Removing the middle record leaves the indices 0 and 2, a gap that the loaded world has
        // to keep.
        registry->RemovePlayer(*second);
        first->Name("Ann Lee");
        // The fractions used here, such as 7.5 and 99.25, are exact in binary, so the loaded
        // values can be compared for equality.
        first->Level(7.5f);
        first->SpawnPosition(Vector3(10.5f, 64.0f, -3.5f));
        first->SpawnsCount(3);
        first->LastSpawnTime(99.25);
        third->InputOption(1);
        registry->GlobalSpawnPosition(Vector3(1.0f, 2.0f, 3.0f));
        std::string text = SaveToFile();
        // The world list reads the appearance of each record.
        EXPECT_NE(text.find("CharacterSkinName"), std::string::npos);

        // This closes the world that was saved; from here on registry is the one filled from the
        // file.
        Open(text);
        ASSERT_EQ(registry->Players().size(), 2u);
        const PlayerData& ann = *registry->Players()[0];
        EXPECT_EQ(ann.PlayerIndex(), 0);
        EXPECT_EQ(ann.Name(), "Ann Lee");
        EXPECT_EQ(ann.NameIsDefault(), 0);
        EXPECT_EQ(ann.Level(), 7.5f);
        EXPECT_EQ(ann.SpawnPosition(), Vector3(10.5f, 64.0f, -3.5f));
        EXPECT_EQ(ann.SpawnsCount(), 3);
        EXPECT_EQ(ann.LastSpawnTime(), 99.25);
        // The shared pointer keeps the old record alive after its world has closed, so its
        // appearance can still be compared.
        EXPECT_EQ(ann.AppearanceName(), first->AppearanceName());
        // Second in the list but numbered 2: the index comes from the file, not from the position.
        EXPECT_EQ(registry->Players()[1]->PlayerIndex(), 2);
        EXPECT_EQ(registry->Players()[1]->InputOption(), 1);
        EXPECT_EQ(registry->GlobalSpawnPosition(), Vector3(1.0f, 2.0f, 3.0f));
        // The next record continues the numbering.
        auto next = NewRecord();
        registry->AddPlayer(next);
        // With 0 and 2 loaded, the next number is 3, neither the gap at 1 nor the player count of
        // 2.
        EXPECT_EQ(next->PlayerIndex(), 3);
    }

    TEST_F(PlayerRecordsGlTest, BadSavedRecordsFailClearly)
    {
        Open();
        Entities::ValueTree values;
        auto players = std::make_shared<Entities::ValueTree>();
        // The key is a proper index but the value is an integer where a record's tree belongs, so
        // the cast fails.
        players->SetValue("0", 5);
        values.SetValue("Players", players);
        EXPECT_THROW(registry->Load(values), Engine::InvalidCastException);
        // The outer tree shares this one, so changing it here changes what the next Load reads,
        // with no second SetValue.
        players->Clear();
        // Now the value is of the right kind and only the key is wrong: "first" cannot be read as
        // an index, which gives a format error instead of a cast error.
        players->SetValue("first", std::make_shared<Entities::ValueTree>());
        EXPECT_THROW(registry->Load(values), Engine::FormatException);
    }
} // namespace PlayerRecordsGlTests
