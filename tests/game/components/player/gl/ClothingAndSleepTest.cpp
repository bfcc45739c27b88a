// What the shipped player wears and how it sleeps, in a whole world: the layers of the four parts,
// putting on and taking off, eating through the clothing, armour against blows and its wear, the
// level rule, the saved stacks, the figure's composed texture and blows struck at an armoured
// player; lying down, the roof test, waking at daylight, by injury and wetness, and the spawn point
// where the player slept.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "entity/EntityIdIndex.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/sky/TimeOfDaySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"

#include <fstream>

namespace ClothingAndSleepTests
{
    using Engine::Vector3;
    using Game::BodyTextureItemBlock;
    using Game::BodyTextureRecord;
    using Game::CellValue;

    namespace
    {
        // Gives the tests item values for clothing and a way to swap the clothing table. The table
        // is reached through static functions of BodyTextureItemBlock, so a change made by one
        // test outlives its fixture unless TearDown puts the old records back.
        class ClothingAndSleepTest : public GameTests::SurvivalWorldTest
        {
        protected:
            static int Clothes(int index, int wear = 0)
            {
                // The record's index takes the low eight bits of the data and the wear starts at
                // bit 8, so Clothes(2, 15) carries 2 | 3840 = 3842. An index of 256 or more would
                // run into the wear.
                return CellValue::Make(BodyTextureItemBlock::Index, 0, index | (wear << 8));
            }

            // A table of the test's own in place of the shipped one while the test runs.
            void UseTable(std::vector<BodyTextureRecord> records)
            {
                // The copy has to be taken before SetRecords replaces the table. Call this once in
                // a test: a second call would save the test's own records as the ones to restore.
                saved = BodyTextureItemBlock::Records();
                BodyTextureItemBlock::SetRecords(std::move(records));
            }
            void TearDown() override
            {
                // Empty unless UseTable ran, so tests on the shipped table leave it alone. The
                // records go back before the base class tears down its part.
                if (saved)
                    BodyTextureItemBlock::SetRecords(*saved);
                SurvivalWorldTest::TearDown();
            }
            // Builds one record of the table. The tests list their pieces so that each index
            // equals its place in the list, which is the number Clothes packs into the item value.
            static BodyTextureRecord Piece(int index, int slot, int layer, float protection, float sturdiness,
                                           int level = 1)
            {
                BodyTextureRecord r;
                r.Index = index;
                r.DisplayName = "Piece " + std::to_string(index);
                r.Slot = slot;
                r.FloatProperties = {protection, sturdiness, 1.0f, 1.0f, 1.0f, 0.0f};
                // The order is level first and layer second, the reverse of the order in which the
                // parameters arrive. Swapped, a layer would be read as the level a player needs.
                r.IntProperties = {level, layer};
                return r;
            }

            // The records that were in force before UseTable; no value means that the table was
            // never replaced.
            std::optional<std::vector<BodyTextureRecord>> saved;
        };
    } // namespace

    TEST_F(ClothingAndSleepTest, AnItemGoesOnlyOverALowerLayerAndComesOffOneAtATime)
    {
        // Pieces on the torso in layers 0, 1 and 2, and another of layer 1.
        UseTable({Piece(0, 1, 0, 0.0f, 10.0f), Piece(1, 1, 1, 0.0f, 10.0f), Piece(2, 1, 2, 0.0f, 10.0f),
                  Piece(3, 1, 1, 0.0f, 10.0f)});
        // Only the emptiness of the part lets all four through here. Once something is worn, the
        // same call compares layers, as the expectations after the first piece show.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(clothing->CanWear(Clothes(i))) << "an empty part takes any layer";
        // Both start at -1 so that the zeros expected below can only have been written by the call
        // itself.
        int out = -1, count = -1;
        // The item is dropped on slot 0 yet lands on part 1: the piece's own record decides where
        // it goes, not the slot it was dropped on. The later call through slot 3 shows the same.
        clothing->ProcessSlotItems(0, Clothes(1), 1, 1, out, count);
        EXPECT_EQ(out, 0);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(clothing->GetSlotValue(1), Clothes(1));
        EXPECT_EQ(clothing->GetSlotCount(1), 1);
        EXPECT_FALSE(clothing->CanWear(Clothes(0)));
        // The layer must be strictly higher than what is worn. With layer 1 on, layer 0 and the
        // other piece of layer 1 are refused and only layer 2 passes.
        EXPECT_FALSE(clothing->CanWear(Clothes(3))) << "the same layer";
        EXPECT_TRUE(clothing->CanWear(Clothes(2)));
        // The capacity gives the same answer as CanWear in the form of a count, 0 for a refused
        // piece and 1 for one that fits.
        EXPECT_EQ(clothing->GetSlotProcessCapacity(0, Clothes(3)), 0);
        EXPECT_EQ(clothing->GetSlotProcessCapacity(0, Clothes(2)), 1);
        clothing->ProcessSlotItems(3, Clothes(2), 1, 1, out, count);
        // The list runs from the innermost piece to the outermost, and GetSlotValue reports its
        // last entry. Code that reorders the list would change which piece shows and which comes
        // off first.
        EXPECT_EQ(clothing->GetWornItems(1), (std::vector<int>{Clothes(1), Clothes(2)}));
        EXPECT_EQ(clothing->GetSlotValue(1), Clothes(2)) << "the outermost shows";

        // A request for two is refused as a whole, not cut down to one, so nothing has left the
        // part when the next line takes the outer piece.
        EXPECT_EQ(clothing->RemoveSlotItems(1, 2), 0) << "only one at a time";
        EXPECT_EQ(clothing->RemoveSlotItems(1, 1), 1);
        EXPECT_EQ(clothing->GetSlotValue(1), Clothes(1));
        EXPECT_EQ(clothing->RemoveSlotItems(0, 1), 0) << "nothing on the head";
        EXPECT_THROW(clothing->GetSlotValue(4), Engine::ArgumentOutOfRangeException);
        EXPECT_THROW(clothing->RemoveSlotItems(-1, 1), Engine::ArgumentOutOfRangeException);
        // Slot 7 does not exist, but the count of 3 is looked at before the slot and gives 0. With
        // a count of 1 a bad slot throws, as the line above shows for -1.
        EXPECT_EQ(clothing->RemoveSlotItems(7, 3), 0) << "another count answers first";

        // Dropping everything throws the outermost piece of each part; the inner ones stay on.
        clothing->SetWornItems(1, {Clothes(0), Clothes(1)});
        // The record of piece 3 names part 1, but SetWornItems takes the list for the part it is
        // told and checks neither part nor layer. The tests rely on this to dress any part with
        // any piece.
        clothing->SetWornItems(3, {Clothes(3)});
        auto* dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        std::size_t before = dropped->DroppedItems().size();
        clothing->DropAllItems(Vector3(0.5f, 6.0f, 0.5f));
        // Two more items: Clothes(1) from over Clothes(0) on part 1, and the single piece of part
        // 3. The other two parts are bare and add nothing.
        EXPECT_EQ(dropped->DroppedItems().size(), before + 2);
        EXPECT_EQ(clothing->GetWornItems(1), std::vector<int>{Clothes(0)});
        EXPECT_TRUE(clothing->GetWornItems(3).empty());

        // Saved and read back as text of the four parts.
        clothing->SetWornItems(0, {Clothes(1), Clothes(2)});
        Entities::ValueTree values;
        Entities::EntityIdIndex ids;
        clothing->Save(values, ids);
        // Each part is written under its own key as item values joined by semicolons, innermost
        // first and with none at the end. A bare part still gets its key, with an empty text.
        const auto& worn = values.GetTree("WornItems");
        EXPECT_EQ(worn.GetValue<std::string>("Slot0Items"),
                  std::to_string(Clothes(1)) + ";" + std::to_string(Clothes(2)));
        EXPECT_EQ(worn.GetValue<std::string>("Slot2Items"), "");
    }

    TEST_F(ClothingAndSleepTest, ArmourTakesItsShareOfABlowAndWearsByIt)
    {
        // The same piece on every part, so that whichever part the blow meets has it.
        UseTable({Piece(0, 1, 0, 0.5f, 100.0f), Piece(1, 1, 1, 0.0f, 0.0f), Piece(2, 1, 0, 1.0f, 100.0f)});
        for (int slot = 0; slot < 4; ++slot)
            clothing->SetWornItems(slot, {Clothes(0)});
        // Protection 0.5 takes half of the blow of 10, and the 5 it takes lies far below the
        // sturdiness of 100, so the share alone decides the result.
        EXPECT_FLOAT_EQ(clothing->ApplyArmorProtection(10.0f), 5.0f);
        // It took 5 of its 100: 5 / 100 * 16 + 0.001 wear, 0 or 1.
        auto totalWear = [&]()
        {
            // Summed over all four parts, because the test does not know which of them the blow
            // met.
            int wear = 0;
            for (int slot = 0; slot < 4; ++slot)
                for (int value : clothing->GetWornItems(slot))
                    wear += Game::BlockRegistry::Block(BodyTextureItemBlock::Index)->GetDataCounter(value);
            return wear;
        };
        // The wear comes to 0.801, which ends up as either 0 or 1 step, so only an upper bound can
        // be checked.
        EXPECT_LE(totalWear(), 1);
        // Worn nearly out, a piece takes only what is left of it (1/16 of 100) and falls apart.
        for (int slot = 0; slot < 4; ++slot)
            clothing->SetWornItems(slot, {Clothes(2, 15)});
        // With 15 of 16 steps gone the piece can still take 100 / 16 = 6.25. Its protection of 1
        // would stop the whole blow of 10, so what is left of it sets the limit and 3.75 comes
        // through.
        EXPECT_FLOAT_EQ(clothing->ApplyArmorProtection(10.0f), 10.0f - 100.0f / 16.0f);
        int emptyParts = 0;
        for (int slot = 0; slot < 4; ++slot)
            emptyParts += clothing->GetWornItems(slot).empty() ? 1 : 0;
        // One blow meets one part. Exactly one list is empty afterwards, and the other three keep
        // their nearly worn-out piece.
        EXPECT_EQ(emptyParts, 1) << "the part that took the blow lost its worn-out piece";
        // A piece without protection takes nothing; in the creative mode pieces take but never wear.
        for (int slot = 0; slot < 4; ++slot)
            clothing->SetWornItems(slot, {Clothes(1)});
        // Piece 1 has a sturdiness of 0 as well as a protection of 0, so this also covers a piece
        // whose wear could not be worked out by dividing by its sturdiness. The blow must come
        // through whole.
        EXPECT_FLOAT_EQ(clothing->ApplyArmorProtection(3.0f), 3.0f);
        settings->GameMode = Game::GameMode::Creative;
        for (int slot = 0; slot < 4; ++slot)
            clothing->SetWornItems(slot, {Clothes(2, 15)});
        EXPECT_FLOAT_EQ(clothing->ApplyArmorProtection(10.0f), 10.0f - 100.0f / 16.0f);
        // The values are compared whole, wear included. The piece that took 6.25 still stands at
        // 15 on its part, where outside the creative mode it would have been lost.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(clothing->GetSlotValue(slot), Clothes(2, 15));
    }

    TEST_F(ClothingAndSleepTest, FoodDroppedOnTheClothesIsEatenAndLeavesItsPail)
    {
        // The bare block index is used as the item's value here. The soup is found by its block's
        // class name, while the pail it leaves is built from a fixed index with data 0.
        int soup = Game::BlockRegistry::FindByName("FilledShell113TintedBlock", true)->BlockIndex;
        int emptyPail = CellValue::Make(Game::EmptyShellItemBlock::Index, 0, 0);
        vitals->Food(0.2f);
        int out = -1, count = -1;
        // Three soups are held and one is offered. Eating it would leave two in the hand and no
        // room for the pail, so the soup comes back uneaten and Food stays at 0.2.
        clothing->ProcessSlotItems(0, soup, 3, 1, out, count);
        EXPECT_EQ(out, soup) << "a hand of three cannot take the pail back";
        EXPECT_EQ(count, 1);
        EXPECT_FLOAT_EQ(vitals->Food(), 0.2f);
        // The last soup empties the hand, so the pail can take its place. The meal adds 0.6, from
        // 0.2 to 0.8.
        clothing->ProcessSlotItems(0, soup, 1, 1, out, count);
        EXPECT_EQ(out, emptyPail);
        EXPECT_EQ(count, 1);
        EXPECT_FLOAT_EQ(vitals->Food(), 0.8f);
        // A gourd is eaten whole; a full player refuses it and keeps it.
        int gourd = Game::BlockRegistry::FindByName("GourdBlock", true)->BlockIndex;
        clothing->ProcessSlotItems(0, gourd, 5, 1, out, count);
        // Nothing comes back from a gourd, so a hand of five does not stand in its way as a hand
        // of three did for the soup.
        EXPECT_EQ(out, 0);
        EXPECT_EQ(count, 0);
        // Food is filled by hand so that fullness is the only reason left to refuse. A refusal
        // hands back the item and the count that were offered.
        vitals->Food(1.0f);
        clothing->ProcessSlotItems(0, gourd, 5, 1, out, count);
        EXPECT_EQ(out, gourd);
        EXPECT_EQ(count, 1);
    }

    TEST_F(ClothingAndSleepTest, ClothesOfAHigherLevelComeOffAndDrop)
    {
        UseTable({Piece(0, 0, 0, 0.0f, 10.0f, 1), Piece(1, 0, 1, 0.0f, 10.0f, 3)});
        // Level 2 lies between what the two pieces ask for, 1 and 3, so the inner one may stay and
        // the outer one must go.
        record->Level(2.0f);
        clothing->SetWornItems(0, {Clothes(0), Clothes(1)});
        auto* dropped = world->FindSubsystem<Game::DroppedItemSubsystem>(true);
        std::size_t before = dropped->DroppedItems().size();
        // SetWornItems has let the piece of level 3 on without a word; the level rule acts when
        // the clothing is updated. Forty frames make two thirds of a second, which is time enough
        // for it.
        for (int i = 0; i < 40; ++i)
            Frame(1.0f / 60.0f, clothing);
        EXPECT_EQ(clothing->GetWornItems(0), std::vector<int>{Clothes(0)});
        ASSERT_EQ(dropped->DroppedItems().size(), before + 1);
        // The piece that was taken off is not lost: it is the newest of the dropped items, with
        // its value unchanged.
        EXPECT_EQ(dropped->DroppedItems().back()->Value, Clothes(1));
    }

    TEST_F(ClothingAndSleepTest, TheFigureShowsTheSkinWithTheClothesDrawnOverIt)
    {
        record->AppearanceName(Game::SkinPackManager::DefaultSkinName);
        // The texture is composed by calling the update directly, without running a frame. The
        // first call draws the bare skin that the dressed figure is compared with.
        clothing->UpdateTextures();
        ASSERT_NE(clothing->InnerTexture(), nullptr);
        // Read this before any clothes go on, since it is the baseline for the count of changed
        // pixels.
        auto bare = clothing->InnerTexture()->GetImage();
        // Shirt, trousers and boots of the shipped table.
        const auto& records = BodyTextureItemBlock::Records();
        // SetWornItems replaces the whole list of a part, so if several inner records share a
        // part, the last of them in the table is the one drawn. The position i serves as the
        // item's index.
        for (int i = 0; i < static_cast<int>(records.size()); ++i)
            if (!records[static_cast<std::size_t>(i)].IsOuterLayer)
                clothing->SetWornItems(records[static_cast<std::size_t>(i)].Slot, {Clothes(i)});
        // Changing what is worn only marks the texture as out of date. It is drawn again by the
        // next UpdateTextures, after which it counts as valid.
        EXPECT_FALSE(clothing->TexturesValid());
        clothing->UpdateTextures();
        EXPECT_TRUE(clothing->TexturesValid());
        auto dressed = clothing->InnerTexture()->GetImage();
        ASSERT_EQ(dressed->Width, bare->Width);
        int changed = 0;
        for (int y = 0; y < bare->Height; ++y)
            for (int x = 0; x < bare->Width; ++x)
                changed += bare->GetPixel(x, y) != dressed->GetPixel(x, y) ? 1 : 0;
        // More than an eighth of the pixels must differ; on a skin of 128 by 128 that would be
        // more than 2048 of 16384.
        EXPECT_GT(changed, bare->Width * bare->Height / 8) << "the clothes cover a good part of the skin";
        // The two pointers must be the same: the model draws with the very texture that the
        // clothing composes, not with a picture of its own.
        EXPECT_EQ(player->CreatureModel()->ReplacementTexture(), clothing->InnerTexture());
        for (auto [image, name] : {std::pair{bare, "clothing_skin_bare.png"}, {dressed, "clothing_skin_dressed.png"}})
        {
            // The two pictures go to the working directory to be looked at and replace those of an
            // earlier run. No expectation reads them.
            std::ofstream file(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, file, Engine::ImageFileFormat::Png, false);
        }
    }

    TEST_F(ClothingAndSleepTest, APlayerSleepsOnlyOnDryGroundUnderARoofWhenTired)
    {
        Game::BodyComponent* body = player->Body();
        // The player starts tired and dry, which leaves the ground and the roof as the only
        // obstacles. From here on the test spoils one condition at a time, so each reason can have
        // only one cause.
        vitals->Sleep(0.5f);
        vitals->Wetness(0.0f);
        std::string reason;
        // No value means that the body stands on nothing.
        body->StandingOnValue(std::nullopt);
        EXPECT_FALSE(sleep->CanSleep(reason));
        EXPECT_EQ(reason, Game::SleepComponent::GroundReason);
        body->StandingOnValue(GameTests::Granite);
        EXPECT_FALSE(sleep->CanSleep(reason));
        EXPECT_EQ(reason, Game::SleepComponent::RoofReason) << "the open sky";
        // A roof of nine cells, then one of them taken away.
        Fill(-1, 9, -1, 1, 9, 1, GameTests::Granite);
        EXPECT_TRUE(sleep->CanSleep(reason)) << reason;
        // The string still held the roof's reason from the call before, so a success has to clear
        // it.
        EXPECT_TRUE(reason.empty());
        // A corner cell is removed, not the one overhead: all nine cells must be covered for the
        // roof to count.
        terrain->WriteCellUnchecked(1, 9, -1, 0);
        EXPECT_FALSE(sleep->CanSleep(reason));
        EXPECT_EQ(reason, Game::SleepComponent::RoofReason);
        terrain->WriteCellUnchecked(1, 9, -1, GameTests::Granite);
        vitals->Sleep(1.0f);
        EXPECT_FALSE(sleep->CanSleep(reason));
        EXPECT_EQ(reason, Game::SleepComponent::NotTiredReason);
        // The tiredness is put back first. Otherwise the answer for a rested player could come up
        // instead of the one for a wet player.
        vitals->Sleep(0.5f);
        vitals->Wetness(0.97f);
        EXPECT_FALSE(sleep->CanSleep(reason));
        EXPECT_EQ(reason, Game::SleepComponent::WetReason);
    }

    TEST_F(ClothingAndSleepTest, SleepEndsAtDaylightAfterRestOrWhenHurtAndMovesTheSpawnPoint)
    {
        auto* timeOfDay = world->FindSubsystem<Game::TimeOfDaySubsystem>(true);
        auto* worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
        // A point far from the player, so that a spawn point moved by mistake would show.
        Vector3 spawn(100.0f, 70.0f, 100.0f);
        record->SpawnPosition(spawn);
        sleep->WakeUp();
        EXPECT_EQ(record->SpawnPosition(), spawn) << "waking while awake changes nothing";
        vitals->Sleep(0.3f);
        sleep->StartSleep(true);
        double start = *sleep->SleepStartTime();
        // A second start during sleep must neither move the start time nor count as another sleep,
        // which is why the statistics still show 1.
        sleep->StartSleep(true);
        EXPECT_EQ(*sleep->SleepStartTime(), start) << "the first start is kept";
        EXPECT_EQ(Statistics().Sleeps, 1);
        // The screen darkens at a third a second; while the sleep factor is 1 Sleep comes back at 0.05 a
        // second of game time.
        for (int i = 0; i < 240; ++i)
            Frame(1.0f / 60.0f, worldInfo, vitals, sleep);
        // 240 frames are 4 seconds, while a third a second needs only 3. The factor must stop at 1
        // and not run on to 1.33.
        EXPECT_FLOAT_EQ(sleep->SleepFactor(), 1.0f);
        EXPECT_TRUE(sleep->IsSleeping());
        // Through the night to the day: rested and past the day's start, the player wakes.
        float sleepBefore = vitals->Sleep();
        // The loop ends when the player wakes. The limit of 2000 steps of one second keeps the
        // test from hanging if that never happens.
        for (int i = 0; i < 2000 && sleep->IsSleeping(); ++i)
            Frame(1.0f, worldInfo, vitals, sleep);
        EXPECT_FALSE(sleep->IsSleeping());
        EXPECT_GT(vitals->Sleep(), sleepBefore);
        EXPECT_GE(vitals->Sleep(), 1.0f);
        // The time of day runs in a circle, so it is tested with the cyclic helper and not with
        // two plain comparisons.
        EXPECT_TRUE(Game::SleepComponent::IsInCyclicInterval(timeOfDay->TimeOfDay(), timeOfDay->DayStart(),
                                                             timeOfDay->DuskStart()));
        EXPECT_GT(Statistics().TimeSlept, 170.0) << "at least the three minutes before waking";
        // Waking from a real sleep moves the spawn point to the body, raised by 0.1, unlike the
        // call made while awake at the start of the test.
        EXPECT_EQ(record->SpawnPosition(), player->Body()->Position() + Vector3(0.0f, 0.1f, 0.0f));
        // Awake, the screen clears at 1 a second (of real time).
        for (int i = 0; i < 30; ++i)
            Frame(1.0f / 60.0f, sleep);
        EXPECT_NEAR(sleep->SleepFactor(), 0.5f, 0.01f);

        // A blow wakes a rested sleeper; an exhausted one sleeps on unless badly hurt.
        for (auto [sleepValue, healthValue, wakes] :
             {std::tuple{0.6f, 1.0f, true}, {0.3f, 1.0f, false}, {0.3f, 0.6f, true}})
        {
            SCOPED_TRACE(sleepValue);
            vitals->Sleep(sleepValue);
            health->Health(healthValue);
            sleep->StartSleep(false);
            // No health update runs in this frame, so the test sets both the change and the new
            // health itself. The cases end at a health of 0.8, 0.8 and 0.4: the rested sleeper
            // wakes at 0.8, the exhausted one sleeps on at 0.8 and wakes only at 0.4.
            health->HealthChange(-0.2f);
            health->Health(healthValue - 0.2f);
            Frame(1.0f / 60.0f, sleep);
            EXPECT_EQ(sleep->IsSleeping(), !wakes);
            // Ends the sleep in the case where the blow did not. Otherwise the next StartSleep
            // would find a sleep already running and keep its old start.
            sleep->WakeUp();
        }

        // Saved asleep, loaded asleep with the screen dark; a start time of 0 loads awake.
        sleep->StartSleep(false);
        Entities::ValueTree values;
        Entities::EntityIdIndex ids;
        sleep->Save(values, ids);
        EXPECT_GT(values.GetValue<double>("SleepStartTime"), 0.0);
        sleep->WakeUp();
        // Waking and clearing the factor undo both things that Load is to bring back, so the two
        // expectations after it cannot pass on old state.
        sleep->SleepFactor(0.0f);
        Entities::IdEntityIndex none;
        sleep->Load(values, none);
        EXPECT_TRUE(sleep->IsSleeping());
        EXPECT_EQ(sleep->SleepFactor(), 1.0f);
        // 0 is the saved form of being awake, so a sleeper's start time must be above 0, as
        // checked after Save.
        values.SetValue("SleepStartTime", 0.0);
        sleep->WakeUp();
        sleep->SleepFactor(0.0f);
        sleep->Load(values, none);
        EXPECT_FALSE(sleep->IsSleeping());
    }

    TEST_F(ClothingAndSleepTest, GettingWetWakesTheSleeper)
    {
        vitals->Sleep(0.5f);
        vitals->Wetness(0.0f);
        sleep->StartSleep(false);
        // One frame runs while the player is dry, so that the wetting falls between two updates of
        // the sleep.
        Frame(1.0f / 60.0f, sleep);
        vitals->Wetness(0.1f);
        Frame(1.0f / 60.0f, sleep);
        EXPECT_FALSE(sleep->IsSleeping());
    }

    TEST_F(ClothingAndSleepTest, ABlowStruckAtTheArmouredPlayerLosesTheArmoursShareFirst)
    {
        // Half of 6 is 3, well within the sturdiness of 100, so the piece is never short of
        // strength to take its share.
        UseTable({Piece(0, 1, 0, 0.5f, 100.0f)});
        // A resilience of 1 takes the level out of the sum, and the loss is simply the power
        // divided by the toughness.
        level->ResilienceFactor(1.0f);
        auto lossOf = [&](float power)
        {
            // Health is filled before each blow, so the bare and the armoured loss are measured
            // from the same start.
            health->Health(1.0f);
            Game::MinerComponent::StrikeBody(*player->Body(), nullptr, false, player->Body()->Position(),
                                             Vector3(0.0f, 0.0f, -1.0f), power);
            return 1.0f - health->Health();
        };
        float bare = lossOf(6.0f);
        EXPECT_NEAR(bare, 6.0f / health->Toughness(), 1e-5f);
        for (int slot = 0; slot < 4; ++slot)
            clothing->SetWornItems(slot, {Clothes(0)});
        // Every part wears the piece, so the result is the same whichever part is struck: 3 of the
        // 6 reach the body, and half of the bare loss remains.
        EXPECT_NEAR(lossOf(6.0f), bare / 2.0f, 1e-5f) << "half of the blow taken by the armour";
    }
} // namespace ClothingAndSleepTests
