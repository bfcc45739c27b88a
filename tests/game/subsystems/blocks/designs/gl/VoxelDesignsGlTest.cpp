// The world's voxel designs: slots shared by equal designs, collection of unused ones, design sets,
// saving with the world, switching design blocks along their chains, and capturing a structure
// built in the terrain into a design through the design dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "entity/ValueTree.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/dialogs/world/DesignDialog.h"
#include "game/online/ValueConversionHelper.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/particles/EffectParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetTypes.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/support/WorldGlTest.h"

namespace VoxelDesignsGlTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    namespace
    {
        constexpr int Dirt = 2;
        constexpr int Granite = 3;
        constexpr int Sand = 7;
        constexpr int Planks = 5;
        constexpr int Glass = 15;
        constexpr int Torch = 31;
        constexpr int Water = 18;
        constexpr int FloorTop = 10;

        std::shared_ptr<VoxelDesign> Design(int value, int n = 2)
        {
            auto d = std::make_shared<VoxelDesign>(nullptr);
            d->SetValues(n, std::vector<int>(static_cast<std::size_t>(n * n * n), value));
            return d;
        }

        int BlockValue(const VoxelDesign& d, int rotation = 0)
        {
            return CellValue::Make(
                DesignBlock::Index, 0,
                DesignBlock::SetDesignData(rotation, d.Index, d.GetHeightCoverage(), d.HasEffectBoxes()));
        }

        class VoxelDesignsGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                WidgetTypes::EnsureRegistered();
                // The display's layout names its button texts in the text table.
                TextTable::Load();
                ValueConversionHelper::SetTextLookup([](std::string_view key) { return TextTable::Get(key); });
                // The player's display shows the capture's messages.
                player.gui.BindWidgets(*guiRoot);
                Open();
            }

            void TearDown() override
            {
                VoxelDesignSubsystem::CaptureDialogPresenter = nullptr;
                WorldGlTest::TearDown();
            }

            void Open(const Entities::ValueTree* overrides = nullptr)
            {
                CloseWorld();
                world = GameTests::BuildWorld(GameTests::AllWorldSubsystems(), "data:Worlds/Designs", "", overrides);
                terrainSubsystem = world->FindSubsystem<TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
                items = world->FindSubsystem<DroppedItemSubsystem>(true);
                // A floor of dirt, which no design takes, below y = 10.
                GameTests::FillFloor(*terrain, 2, FloorTop, Dirt);
            }

            void SetCell(int x, int y, int z, int value) { terrain->WriteCellUnchecked(x, y, z, value); }
            int Cell(int x, int y, int z) const { return terrain->ReadCell(x, y, z); }

            // Captures from the cell and answers the dialog; the dialog's design, or null when none opened.
            std::shared_ptr<VoxelDesign> Capture(CellFace start, Vector3 direction, bool confirm = true)
            {
                std::shared_ptr<DesignDialog> shown;
                VoxelDesignSubsystem::CaptureDialogPresenter = [&shown](const std::shared_ptr<DesignDialog>& d)
                { shown = d; };
                designs->CaptureFromTerrain(start, direction, player.miner);
                if (!shown)
                    return nullptr;
                std::shared_ptr<VoxelDesign> design = shown->Design();
                shown->Answer(confirm);
                return design;
            }

            std::string LastMessage() const
            {
                std::vector<std::string> shown = player.gui.MessageWidget()->Texts();
                return shown.empty() ? "" : shown.back();
            }

            struct Player
            {
                Player()
                {
                    miner.Creature(&component);
                    component.Body(&body);
                    component.PlayerGui(&gui);
                    body.Position(Vector3(3.0f, FloorTop, 3.0f));
                }
                BodyComponent body;
                MinerComponent miner;
                PlayerGuiComponent gui;
                PlayerComponent component;
            } player;
            std::shared_ptr<CanvasWidget> guiRoot = std::make_shared<CanvasWidget>();

            VoxelDesignSubsystem* designs = nullptr;
            DroppedItemSubsystem* items = nullptr;
        };
    } // namespace

    TEST_F(VoxelDesignsGlTest, EqualDesignsShareOneSlot)
    {
        auto a = Design(Granite);
        EXPECT_EQ(designs->AddDesign(a), a);
        EXPECT_EQ(a->Index, 0);
        EXPECT_EQ(designs->GetDesign(0), a);
        EXPECT_EQ(designs->GetDesign(-1), nullptr);
        EXPECT_EQ(designs->GetDesign(1024), nullptr);
        // An equal design, even one with another next design, is the registered one and takes no slot.
        // Next links are weak: whoever builds a chain keeps its members.
        auto copy = Design(Granite), planks = Design(Planks);
        copy->Next(planks);
        EXPECT_EQ(designs->AddDesign(copy), a);
        EXPECT_EQ(copy->Index, -1);
        EXPECT_EQ(designs->GetDesign(1), nullptr);
        // Chains compare whole: the copy's chain differs, so it is registered with its next design.
        EXPECT_EQ(designs->FindDesignWithEqualChain(*copy), nullptr);
        EXPECT_EQ(designs->AddDesignChain(copy, false), copy);
        EXPECT_EQ(copy->Index, 1);
        EXPECT_EQ(copy->Next()->Index, 2);
        EXPECT_EQ(designs->AddDesignChain(a->Clone(), false), a);
    }

    TEST_F(VoxelDesignsGlTest, FullSlotsAreCollectedWhenAnotherDesignComes)
    {
        for (int i = 0; i < VoxelDesignSubsystem::SlotsCount; ++i)
            ASSERT_EQ(designs->AddDesign(Design(i + 1))->Index, i);
        // Designs used by blocks, held as items or kept in a set survive the collection.
        designs->GetDesign(3)->UseCount = 1;
        DesignSet* kept = designs->AddDesignSet("Kept", nullptr);
        designs->GetDesign(7)->DesignSet = kept;
        items->AddDroppedItem(BlockValue(*designs->GetDesign(9)), 1, Vector3(0.0f, 20.0f, 0.0f), std::nullopt,
                              std::nullopt);

        auto late = Design(5000);
        EXPECT_EQ(designs->AddDesign(late), late);
        EXPECT_EQ(late->Index, 0);
        for (int i : {3, 7, 9})
            EXPECT_NE(designs->GetDesign(i), nullptr) << i;
        EXPECT_EQ(designs->GetDesign(1), nullptr);
        // A chain needs room for all its members.
        auto chain = Design(6000), second = Design(6001);
        chain->Next(second);
        EXPECT_EQ(designs->AddDesignChain(chain, false), chain);
        EXPECT_GE(second->Index, 0);
    }

    TEST_F(VoxelDesignsGlTest, ChainsStayWholeWhileAnyMemberIsUsed)
    {
        auto a = Design(1), b = Design(2), c = Design(3);
        a->Next(b);
        b->Next(a);
        ASSERT_EQ(designs->AddDesignChain(a, false), a);
        designs->AddDesign(c);
        b->UseCount = 2;
        designs->CollectUnusedDesigns();
        EXPECT_EQ(designs->GetDesign(a->Index), a);
        EXPECT_EQ(designs->GetDesign(b->Index), b);
        EXPECT_EQ(c->Index, -1);
        EXPECT_EQ(designs->GetDesign(2), nullptr);
        // The item scanner's event runs the same collection over the items it reports.
        b->UseCount = 0;
        ScannedItemData held{BlockValue(*a), 1};
        world->FindSubsystem<ItemScannerSubsystem>(true)->ItemsScanned.Raise(
            std::span<const ScannedItemData>(&held, 1));
        EXPECT_EQ(designs->GetDesign(b->Index), b);
        world->FindSubsystem<ItemScannerSubsystem>(true)->ScanAndReport();
        EXPECT_EQ(a->Index, -1);
        EXPECT_EQ(b->Index, -1);
    }

    TEST_F(VoxelDesignsGlTest, SetsGetFreeNamesMoveAndSaveWithTheWorld)
    {
        EXPECT_EQ(designs->AddDesignSet("Chairs", nullptr)->Name, "Chairs");
        EXPECT_EQ(designs->AddDesignSet("Chairs", nullptr)->Name, "Chairs1");
        std::string info = "imported";
        DesignSet* third = designs->AddDesignSet("Chairs", &info);
        EXPECT_EQ(third->Name, "Chairs2");
        EXPECT_EQ(designs->AddDesignSet("abcdefghijklmnopqrstuvwxyz", nullptr)->Name, "abcdefghijklmnopqrst");
        designs->MoveDesignSet(third, -5);
        EXPECT_EQ(designs->DesignSets().front().get(), third);
        designs->MoveDesignSet(third, 1);
        EXPECT_EQ(designs->DesignSets()[1].get(), third);

        std::vector<std::shared_ptr<VoxelDesign>> made;
        for (int i = 0; i < 10; ++i)
            made.push_back(designs->AddDesign(Design(100 + i)));
        made[4]->Name("Armchair");
        made[5]->Next(made[6]);
        made[6]->Next(made[5]);
        made[5]->InteractionMode(1);
        designs->SetChainDesignSet(*made[5], third);
        made[9]->DesignSet = third;
        made[2]->UseCount = 3;
        EXPECT_EQ(designs->DesignsOfSet(third), (std::vector<std::shared_ptr<VoxelDesign>>{made[5], made[6], made[9]}));

        Entities::ValueTree saved;
        designs->Save(saved);
        // Unused designs outside sets are not saved.
        const Entities::ValueTree& savedDesigns = saved.GetTree(VoxelDesignSubsystem::DesignsKey);
        EXPECT_EQ(savedDesigns.Keys(), (std::vector<std::string>{"2", "5", "6", "9"}));

        // Slot 9 is lost on the way (as if freed): the set keeps only what is there.
        auto reduced = std::make_shared<Entities::ValueTree>();
        for (const auto& entry : savedDesigns)
            if (entry.Key != "9")
                reduced->SetValue(entry.Key, entry.Value);
        saved.SetValue(VoxelDesignSubsystem::DesignsKey, reduced);
        Entities::ValueTree overrides;
        auto values = std::make_shared<Entities::ValueTree>();
        values->MergeFrom(saved);
        overrides.SetValue("VoxelDesignSubsystem", values);
        Open(&overrides);

        ASSERT_EQ(designs->DesignSets().size(), 4u);
        DesignSet* loaded = designs->DesignSets()[1].get();
        EXPECT_EQ(loaded->Name, "Chairs2");
        EXPECT_EQ(loaded->Info, "imported");
        EXPECT_TRUE(loaded->HasInfo);
        EXPECT_FALSE(designs->DesignSets()[0]->HasInfo);
        std::vector<std::shared_ptr<VoxelDesign>> members = designs->DesignsOfSet(loaded);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0]->Index, 5);
        EXPECT_EQ(members[0]->Next(), members[1]);
        EXPECT_EQ(members[1]->Next(), members[0]);
        EXPECT_EQ(members[0]->InteractionMode(), 1);
        EXPECT_EQ(designs->GetDesign(2)->UseCount, 3);
        EXPECT_TRUE(designs->GetDesign(2)->Equals(*made[2]));

        designs->RemoveDesignSet(loaded);
        EXPECT_EQ(members[0]->DesignSet, nullptr);
        EXPECT_EQ(designs->DesignSets().size(), 3u);
    }

    TEST_F(VoxelDesignsGlTest, UsesSwitchBlocksAlongTheirChains)
    {
        // Mode 1 switches the used block alone; mode 4 carries on to touching blocks of mode 4.
        auto off = Design(Granite), on = Design(Planks);
        off->Next(on);
        on->Next(off);
        off->InteractionMode(4);
        on->InteractionMode(4);
        designs->AddDesignChain(off, false);
        auto single = Design(Glass), other = Design(Dirt);
        single->Next(other);
        single->InteractionMode(1);
        designs->AddDesignChain(single, false);

        for (int x = 0; x < 3; ++x)
            SetCell(x, FloorTop, 0, BlockValue(*off, x));
        SetCell(3, FloorTop, 0, BlockValue(*single));
        SetCell(4, FloorTop, 0, BlockValue(*off));
        SetCell(0, FloorTop, 2, BlockValue(*off));

        TerrainRaycastHit hit;
        hit.CellFace = CellFace(0, FloorTop, 0, 4);
        EXPECT_TRUE(designs->OnInteract(hit, player.miner));
        for (int x = 0; x < 3; ++x)
        {
            EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(x, FloorTop, 0))), on->Index) << x;
            EXPECT_EQ(DesignBlock::GetRotation(CellValue::Data(Cell(x, FloorTop, 0))), x) << "the turn is kept";
        }
        // The mode-1 block stops the spread; what lies beyond it and apart stays.
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(3, FloorTop, 0))), single->Index);
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(4, FloorTop, 0))), off->Index);
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(0, FloorTop, 2))), off->Index);

        hit.CellFace = CellFace(3, FloorTop, 0, 4);
        EXPECT_TRUE(designs->OnInteract(hit, player.miner));
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(3, FloorTop, 0))), other->Index);
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(Cell(2, FloorTop, 0))), on->Index);
        // The other design has no next and mode 0: nothing to do.
        EXPECT_FALSE(designs->OnInteract(hit, player.miner));
        hit.CellFace = CellFace(5, FloorTop, 0, 4);
        EXPECT_FALSE(designs->OnInteract(hit, player.miner));
    }

    TEST_F(VoxelDesignsGlTest, BlockEventsCountUsesAndPlaceEffects)
    {
        std::vector<int> lamp(8, 0);
        lamp[0] = Torch;
        auto d = std::make_shared<VoxelDesign>(nullptr);
        d->SetValues(2, lamp);
        designs->AddDesign(d);
        int value = BlockValue(*d);
        designs->OnBlockAdded(value, 0, 1, FloorTop, 1);
        designs->OnBlockGenerated(value, 2, FloorTop, 1, false);
        designs->OnBlockGenerated(value, 20, FloorTop, 1, true);
        EXPECT_EQ(d->UseCount, 2) << "loaded chunks counted their blocks before";
        ASSERT_EQ(designs->EffectSystems().size(), 3u);
        EffectParticleSystem* effect = designs->EffectSystems().at(Point3(1, FloorTop, 1)).front();
        EXPECT_NEAR(effect->Position.X, 1.25f, 1e-6f);
        EXPECT_NEAR(effect->Size, 0.75f, 1e-6f);

        designs->OnBlockRemoved(value, 0, 1, FloorTop, 1);
        EXPECT_EQ(d->UseCount, 1);
        EXPECT_EQ(designs->EffectSystems().size(), 2u);
        designs->OnBlockRemoved(value, 0, 1, FloorTop, 1);
        designs->OnBlockRemoved(value, 0, 1, FloorTop, 1);
        EXPECT_EQ(d->UseCount, 0) << "never below 0";

        // Discarding a chunk stops its effects without touching the counts.
        TerrainChunk* chunk = terrain->ChunkAtCoords(1, 0);
        ASSERT_NE(chunk, nullptr);
        designs->OnChunkDiscarding(*chunk);
        EXPECT_EQ(designs->EffectSystems().size(), 1u);
        // Values of other contents and of free slots are ignored.
        designs->OnBlockAdded(Granite, 0, 0, 0, 0);
        designs->OnBlockAdded(CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 500, 0, false)), 0,
                              0, 0, 0);
        EXPECT_EQ(d->UseCount, 0);
    }

    TEST_F(VoxelDesignsGlTest, CaptureTurnsAStructureIntoADesignAndItems)
    {
        // A single cell: a 2-design with the cell on its floor, centred across toward the low side.
        SetCell(0, FloorTop, 0, Granite);
        std::shared_ptr<VoxelDesign> single = Capture(CellFace(0, FloorTop, 0, 4), Vector3(0.0f, -1.0f, 1.0f));
        ASSERT_NE(single, nullptr);
        EXPECT_EQ(single->Resolution(), 2);
        EXPECT_EQ(single->GetBox(), Engine::Box(0, 0, 0, 1, 1, 1));
        EXPECT_EQ(single->Index, 0);
        // Outside the creative mode the structure is used up; four items of the design lie at the player.
        EXPECT_EQ(Cell(0, FloorTop, 0), 0);
        ASSERT_EQ(items->DroppedItems().size(), 1u);
        const DroppedItem& drop = *items->DroppedItems()[0];
        EXPECT_EQ(drop.Count, 4);
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(drop.Value)), 0);
        EXPECT_EQ(CellValue::Content(drop.Value), DesignBlock::Index);

        // The same structure again, in the creative mode: the same slot, and the structure stays.
        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = GameMode::Creative;
        SetCell(0, FloorTop, 0, Granite);
        std::shared_ptr<VoxelDesign> again = Capture(CellFace(0, FloorTop, 0, 4), Vector3(0.0f, -1.0f, 1.0f));
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Index, -1) << "the equal registered design is used instead";
        EXPECT_EQ(Cell(0, FloorTop, 0), Granite);
        ASSERT_EQ(items->DroppedItems().size(), 2u);
        EXPECT_EQ(items->DroppedItems()[1]->Value, drop.Value);

        // Refused: no answer, nothing registered.
        SetCell(5, FloorTop, 5, Planks);
        EXPECT_NE(Capture(CellFace(5, FloorTop, 5, 4), Vector3(1.0f, 0.0f, 0.0f), false), nullptr);
        EXPECT_EQ(designs->GetDesign(1), nullptr);
        EXPECT_EQ(items->DroppedItems().size(), 2u);
    }

    TEST_F(VoxelDesignsGlTest, CaptureFollowsFacesAndRefusesWhatItCannotTake)
    {
        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = GameMode::Creative;
        // A wall of 16 cells is taken whole; a diagonal neighbour is not.
        for (int x = 0; x < 16; ++x)
            SetCell(x, FloorTop, 0, Granite);
        SetCell(16, FloorTop + 1, 1, Granite);
        std::shared_ptr<VoxelDesign> wall = Capture(CellFace(0, FloorTop, 0, 2), Vector3(0.0f, 0.0f, 1.0f));
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->Resolution(), 16);
        EXPECT_EQ(std::count(wall->Values().begin(), wall->Values().end(), Granite), 16);
        EXPECT_EQ(items->DroppedItems().back()->Count, 8);
        // Aimed at face 2 the design is not turned (face 0, its opposite, is no turn): it lies along x.
        EXPECT_EQ(wall->GetBox().Width, 16);

        // Seventeen cells are too many.
        SetCell(16, FloorTop, 0, Granite);
        EXPECT_EQ(Capture(CellFace(0, FloorTop, 0, 4), Vector3(0.0f, 0.0f, 1.0f)), nullptr);
        EXPECT_EQ(LastMessage(), VoxelDesignSubsystem::CaptureTooLargeMessage);

        // Aimed at face 1 the design turns by three quarter turns: a row along x comes to lie along z.
        SetCell(0, FloorTop, 5, Planks);
        SetCell(1, FloorTop, 5, Planks);
        SetCell(2, FloorTop, 5, Planks);
        std::shared_ptr<VoxelDesign> row = Capture(CellFace(2, FloorTop, 5, 1), Vector3(-1.0f, 0.0f, 0.0f));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Resolution(), 3);
        EXPECT_EQ(row->GetBox(), Engine::Box(1, 0, 0, 1, 1, 3));

        // A flowing fluid, nothing to take, and a design block whose design is gone.
        SetCell(8, FloorTop, 8, Granite);
        SetCell(9, FloorTop, 8, CellValue::Make(Water, 0, 1 | 16));
        EXPECT_EQ(Capture(CellFace(8, FloorTop, 8, 4), Vector3(0.0f, -1.0f, 0.0f)), nullptr);
        EXPECT_EQ(LastMessage(), VoxelDesignSubsystem::CaptureFluidMessage) << "the refusal names the water";
        // Granite standing on a beach: the sand beneath is taken along to the water, and the message
        // says so.
        for (int x = 20; x < 24; ++x)
            SetCell(x, FloorTop, 20, Sand);
        SetCell(24, FloorTop, 20, CellValue::Make(Water, 0, 1 | 16));
        SetCell(20, FloorTop + 1, 20, Granite);
        EXPECT_EQ(Capture(CellFace(20, FloorTop + 1, 20, 4), Vector3(0.0f, -1.0f, 0.0f)), nullptr);
        EXPECT_EQ(LastMessage(), VoxelDesignSubsystem::CaptureFluidMessage);
        EXPECT_EQ(Capture(CellFace(8, FloorTop + 5, 8, 4), Vector3(0.0f, -1.0f, 0.0f)), nullptr);
        EXPECT_EQ(LastMessage(), VoxelDesignSubsystem::CaptureNothingMessage);
        SetCell(12, FloorTop, 12, CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 700, 0, false)));
        EXPECT_EQ(Capture(CellFace(12, FloorTop, 12, 4), Vector3(0.0f, -1.0f, 0.0f)), nullptr);
        EXPECT_EQ(LastMessage(), VoxelDesignSubsystem::CaptureRefusedMessage);

        // Aimed at a design block, the dialog gets a copy of its design without chain or mode.
        row->Next(wall);
        row->InteractionMode(1);
        int rowIndex = designs->AddDesign(row)->Index;
        SetCell(12, FloorTop, 12,
                CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, rowIndex, 0, false)));
        std::shared_ptr<VoxelDesign> copy = Capture(CellFace(12, FloorTop, 12, 4), Vector3(0.0f, -1.0f, 0.0f), false);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, row);
        EXPECT_EQ(copy->Next(), nullptr);
        EXPECT_EQ(copy->InteractionMode(), 0);
        EXPECT_EQ(std::vector<int>(copy->Values().begin(), copy->Values().end()),
                  std::vector<int>(row->Values().begin(), row->Values().end()));
    }

    TEST_F(VoxelDesignsGlTest, ADesignCapturedInTheCreativeModeStaysWhileItsItemsLieAtThePlayer)
    {
        world->FindSubsystem<WorldInfoSubsystem>(true)->WorldSettings->GameMode = GameMode::Creative;
        SetCell(0, FloorTop, 0, Granite);
        std::shared_ptr<VoxelDesign> single = Capture(CellFace(0, FloorTop, 0, 4), Vector3(0.0f, -1.0f, 1.0f));
        ASSERT_NE(single, nullptr);
        int index = single->Index;
        EXPECT_GE(index, 0);
        EXPECT_EQ(items->DroppedItems().size(), 1u);
        designs->CollectUnusedDesigns();
        EXPECT_NE(designs->GetDesign(index), nullptr);
    }
} // namespace VoxelDesignsGlTests
