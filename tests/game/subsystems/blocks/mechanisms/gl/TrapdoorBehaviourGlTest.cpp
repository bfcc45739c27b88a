// The trapdoor handler in a whole world (the terrain needs a GL context): a hand toggles a hatch
// with its sound, the iron hatch refuses the hand while it is wired, a switch opens and closes a
// hatch through wires and the real circuit subsystem, a hatch without support breaks, and a body
// standing on a hatch falls through when it opens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/circuits/HingedHatchBlocks.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/mechanisms/TrapdoorBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/OpenCloseElements.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/game/components/BodyTestWorld.h"

namespace TrapdoorBehaviourGlTests
{
    using Game::CellValue;
    using Game::HingedHatchABlock;
    using Game::HingedHatchBBlock;
    using Game::HingedHatchBlockBase;
    using Game::TrapdoorBehaviourSubsystem;

    namespace
    {
        // The floor of granite ends at y 4: the hatches stand on it at y 5.
        constexpr int Y = 5;

        int Hatch(int content, int data)
        {
            return CellValue::Make(content, 0, data);
        }

        class TrapdoorBehaviourGlTest : public GameTests::BodyWorldTest
        {
        protected:
            std::vector<std::string> Subsystems() const override
            {
                auto names = GameTests::AllWorldSubsystems();
                names.push_back("CircuitBlocksBehaviourSubsystem");
                names.push_back("TrapdoorBehaviourSubsystem");
                return names;
            }

            void SetUp() override
            {
                BodyWorldTest::SetUp();
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
                handler = world->FindSubsystem<TrapdoorBehaviourSubsystem>(true);
                circuits = world->FindSubsystem<Game::CircuitSubsystem>(true);
                audio = world->FindSubsystem<Game::AudioSubsystem>(true);
            }

            // A change through the terrain, its neighbours told, and one circuit step.
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                Settle(1);
            }
            void Settle(int steps)
            {
                for (int i = 0; i < steps; ++i)
                {
                    terrainSubsystem->ProcessModifiedCells();
                    circuits->Update(Game::CircuitSubsystem::StepDuration);
                }
            }

            // The interaction of a player with the cell, through the handlers the miner would ask.
            bool Interact(int x, int y, int z)
            {
                Game::TerrainRaycastHit hit;
                hit.CellFace = Game::CellFace(x, y, z, 4);
                hit.Value = terrain->ReadCell(x, y, z);
                const auto& handlers = world->FindSubsystem<Game::BlockBehaviourRegistry>(true)->GetBlockBehaviors(
                    CellValue::Content(hit.Value));
                for (Game::BlockBehaviourSubsystem* h : handlers)
                    if (h->OnInteract(hit, miner))
                        return true;
                return false;
            }

            int Data(int x, int y, int z) const { return CellValue::Data(terrain->ReadCell(x, y, z)); }
            int Sounds(const std::string& name) const
            {
                return static_cast<int>(std::count_if(audio->QueuedSounds().begin(), audio->QueuedSounds().end(),
                                                      [&](const auto& s) { return s.Name == name; }));
            }

            // A switch at (5, Y, 3) and a wire from it to the hinge side of a hatch at (5, Y, 5) whose
            // hinge lies on -Z: all on the floor, or for an upside-down hatch all under a granite ceiling.
            void Wire(int hatchContent, bool upsideDown = false)
            {
                mountingFace = upsideDown ? 5 : 4;
                if (upsideDown)
                    Fill(5, Y + 1, 3, 5, Y + 1, 5, GameTests::Granite);
                Change(5, Y, 3, CellValue::Make(Game::SwitchBlock::Index, 0, mountingFace << 1));
                Change(5, Y, 4,
                       CellValue::Make(Game::FaceConductorBlock::Index, 0,
                                       Game::FaceConductorBlock::SetColour(1 << mountingFace, std::nullopt)));
                Change(5, Y, 5, Hatch(hatchContent, upsideDown ? 8 : 0));
                Settle(12);
            }
            void Switch(bool on)
            {
                Change(5, Y, 3, CellValue::Make(Game::SwitchBlock::Index, 0, (mountingFace << 1) | (on ? 1 : 0)));
                Settle(15);
            }

            TrapdoorBehaviourSubsystem* handler = nullptr;
            Game::CircuitSubsystem* circuits = nullptr;
            Game::AudioSubsystem* audio = nullptr;
            Game::MinerComponent miner;
            int mountingFace = 4;
        };
    } // namespace

    TEST_F(TrapdoorBehaviourGlTest, AHandTogglesTheOpenBitWithTheOpeningAndClosingSound)
    {
        const auto& handlers =
            world->FindSubsystem<Game::BlockBehaviourRegistry>(true)->GetBlockBehaviors(HingedHatchBBlock::Index);
        EXPECT_NE(std::find(handlers.begin(), handlers.end(), handler), handlers.end());

        for (int content : {HingedHatchABlock::Index, HingedHatchBBlock::Index})
        {
            // Upside down under a granite ceiling, hinge on +X: only the open bit changes.
            terrain->WriteCellUnchecked(5, Y + 1, 5, CellValue::Make(GameTests::Granite, 0, 0));
            Change(5, Y, 5, Hatch(content, 8 | 3));
            ASSERT_EQ(Data(5, Y, 5), 8 | 3);
            const int opened = Sounds(TrapdoorBehaviourSubsystem::OpenSound);
            const int closed = Sounds(TrapdoorBehaviourSubsystem::CloseSound);
            EXPECT_TRUE(Interact(5, Y, 5));
            EXPECT_EQ(Data(5, Y, 5), 8 | 4 | 3);
            EXPECT_EQ(Sounds(TrapdoorBehaviourSubsystem::OpenSound), opened + 1);
            ASSERT_FALSE(audio->QueuedSounds().empty());
            EXPECT_LT(std::abs(audio->QueuedSounds().back().Pitch), 0.1f + 1e-6f);
            EXPECT_TRUE(Interact(5, Y, 5));
            EXPECT_EQ(Data(5, Y, 5), 8 | 3);
            EXPECT_EQ(Sounds(TrapdoorBehaviourSubsystem::CloseSound), closed + 1);
        }
    }

    TEST_F(TrapdoorBehaviourGlTest, SetOpenWritesTheBitPlaysAlsoWhenUnchangedAndRefusesOtherBlocks)
    {
        Change(5, Y, 5, Hatch(HingedHatchABlock::Index, 2));
        EXPECT_TRUE(handler->SetOpen(5, Y, 5, true));
        EXPECT_EQ(Data(5, Y, 5), 6);
        const int opened = Sounds(TrapdoorBehaviourSubsystem::OpenSound);
        EXPECT_TRUE(handler->SetOpen(5, Y, 5, true));
        EXPECT_EQ(Data(5, Y, 5), 6);
        EXPECT_EQ(Sounds(TrapdoorBehaviourSubsystem::OpenSound), opened + 1);

        const std::size_t queued = audio->QueuedSounds().size();
        EXPECT_FALSE(handler->SetOpen(5, Y - 1, 5, true));
        EXPECT_FALSE(handler->SetOpen(6, Y, 5, true));
        EXPECT_EQ(terrain->ReadCell(6, Y, 5), 0);
        EXPECT_EQ(audio->QueuedSounds().size(), queued);
        EXPECT_FALSE(handler->IsCircuitConnected(6, Y, 5));
    }

    TEST_F(TrapdoorBehaviourGlTest, AWiredIronHatchRefusesTheHandWhileTheWoodenOneAndAnUnwiredOneToggle)
    {
        // Unwired, the iron hatch has an element without connections: a hand opens it.
        Change(8, Y, 8, Hatch(HingedHatchBBlock::Index, 0));
        Settle(2);
        auto* lone = dynamic_cast<Game::OpenToggleElementC*>(circuits->GetElement(8, Y, 8, 4));
        ASSERT_NE(lone, nullptr);
        EXPECT_TRUE(lone->Connections().empty());
        EXPECT_FALSE(handler->IsCircuitConnected(8, Y, 8));
        EXPECT_TRUE(Interact(8, Y, 8));
        EXPECT_TRUE(HingedHatchBlockBase::GetOpen(Data(8, Y, 8)));

        Wire(HingedHatchBBlock::Index);
        auto* element = dynamic_cast<Game::OpenToggleElementC*>(circuits->GetElement(5, Y, 5, 4));
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->Connections().empty());
        EXPECT_TRUE(handler->IsCircuitConnected(5, Y, 5));
        const std::size_t queued = audio->QueuedSounds().size();
        EXPECT_TRUE(Interact(5, Y, 5));
        EXPECT_EQ(Data(5, Y, 5), 0);
        EXPECT_EQ(audio->QueuedSounds().size(), queued);

        // The wooden hatch wired the same way still opens by hand.
        Change(5, Y, 5, Hatch(HingedHatchABlock::Index, 0));
        Settle(2);
        EXPECT_TRUE(handler->IsCircuitConnected(5, Y, 5));
        EXPECT_TRUE(Interact(5, Y, 5));
        EXPECT_EQ(Data(5, Y, 5), 4);
    }

    TEST_F(TrapdoorBehaviourGlTest, ASwitchOpensAndClosesAHatchThroughTheCircuitOnEachRisingInput)
    {
        Wire(HingedHatchBBlock::Index);
        ASSERT_NE(dynamic_cast<Game::OpenToggleElementC*>(circuits->GetElement(5, Y, 5, 4)), nullptr);
        const int opened = Sounds(TrapdoorBehaviourSubsystem::OpenSound);
        Switch(true);
        EXPECT_EQ(Data(5, Y, 5), 4);
        EXPECT_EQ(Sounds(TrapdoorBehaviourSubsystem::OpenSound), opened + 1);
        // A steady input does nothing more; falling does nothing; the next rise closes it.
        Settle(30);
        EXPECT_EQ(Data(5, Y, 5), 4);
        Switch(false);
        EXPECT_EQ(Data(5, Y, 5), 4);
        Switch(true);
        EXPECT_EQ(Data(5, Y, 5), 0);
        EXPECT_EQ(Sounds(TrapdoorBehaviourSubsystem::CloseSound), 1);

        // An upside-down hatch takes its input on the same hinge side, from its element on face 5.
        Wire(HingedHatchBBlock::Index, true);
        ASSERT_NE(dynamic_cast<Game::OpenToggleElementC*>(circuits->GetElement(5, Y, 5, 5)), nullptr);
        EXPECT_EQ(circuits->GetElement(5, Y, 5, 4), nullptr);
        EXPECT_TRUE(handler->IsCircuitConnected(5, Y, 5));
        Switch(true);
        EXPECT_EQ(Data(5, Y, 5), 8 | 4);
    }

    TEST_F(TrapdoorBehaviourGlTest, AHatchBreaksOnlyWhenNothingNextToItsHingeOrBelowOrAboveItHoldsIt)
    {
        const int granite = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
        // A see-through block holds nothing.
        const int glassLike = HingedHatchABlock::Index;
        struct Case
        {
            const char* What;
            int Data;
            // What stands in the wall cell on the hinge side (-Z), in the cell above or below the
            // hatch, and above or below the wall cell (upwards for an upside-down hatch).
            int Wall, Beside, BesideWall;
            bool Stays;
        };
        const Case cases[] = {
            {"hangs on its wall", 0, granite, 0, 0, true},
            {"lies on the floor", 0, 0, granite, 0, true},
            {"hangs on the block below its wall", 0, 0, 0, granite, true},
            {"nothing holds it", 0, 0, 0, 0, false},
            {"see-through blocks", 0, glassLike, glassLike, glassLike, false},
            {"upside down under a block with air behind", 8, 0, granite, 0, true},
            {"upside down on the block above its wall", 8, 0, 0, granite, true},
            {"upside down, see-through blocks", 8, glassLike, glassLike, glassLike, false},
        };
        for (const Case& c : cases)
        {
            // High in the air: the hatch at (5, 20, 5), its wall cell at (5, 20, 4).
            const int y = 20, up = (c.Data & 8) != 0 ? 1 : -1;
            Fill(3, 17, 3, 7, 23, 7, 0);
            terrain->WriteCellUnchecked(5, y, 5, Hatch(HingedHatchABlock::Index, c.Data));
            terrain->WriteCellUnchecked(5, y, 4, c.Wall);
            terrain->WriteCellUnchecked(5, y + up, 5, c.Beside);
            terrain->WriteCellUnchecked(5, y + up, 4, c.BesideWall);
            handler->OnNeighborBlockChanged(5, y, 5, 5, y, 4);
            EXPECT_EQ(CellValue::Content(terrain->ReadCell(5, y, 5)), c.Stays ? HingedHatchABlock::Index : 0) << c.What;
        }
        // The same rule through the terrain: breaking the wall of a hatch in the air drops the hatch.
        Fill(3, 17, 3, 7, 23, 7, 0);
        Change(5, 20, 4, granite);
        Change(5, 20, 5, Hatch(HingedHatchABlock::Index, 0));
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(5, 20, 5)), HingedHatchABlock::Index);
        auto dropped = [&]
        {
            int n = 0;
            for (const auto& item : world->FindSubsystem<Game::DroppedItemSubsystem>(true)->DroppedItems())
                if (item->Value == HingedHatchABlock::Index)
                    n += item->Count;
            return n;
        };
        const int before = dropped();
        terrainSubsystem->DestroyCell(0, 5, 20, 4, 0, true, true);
        Settle(1);
        EXPECT_EQ(terrain->ReadCell(5, 20, 5), 0);
        EXPECT_EQ(dropped(), before + 1);
    }

    TEST_F(TrapdoorBehaviourGlTest, ABodyStandingOnAClosedHatchFallsThroughWhenItOpens)
    {
        // A hatch over a pit two cells deep, hinged on the granite at -Z.
        Fill(5, 2, 5, 5, 4, 5, 0);
        Change(5, 4, 5, Hatch(HingedHatchABlock::Index, 0));
        Game::BodyComponent& crate = AddBody("Crate", Engine::Vector3(5.5f, 4.5f, 5.5f));
        // Landed, but not yet still long enough for the body to check its support only now and then.
        Steps(30);
        EXPECT_NEAR(crate.Position().Y, 4.125f, 0.01f);
        EXPECT_TRUE(Interact(5, 4, 5));
        EXPECT_EQ(Data(5, 4, 5), 4);
        Steps(60);
        EXPECT_LT(crate.Position().Y, 3.0f);
        EXPECT_FALSE(OverlapsTerrain(crate));
    }
} // namespace TrapdoorBehaviourGlTests
