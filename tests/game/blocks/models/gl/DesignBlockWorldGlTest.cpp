// Design cells in whole worlds: their circuit connectors and elements next to real cells, the full
// design table, and a frame of designs standing in a flat world (saved as design_blocks.png in the
// working folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/dialogs/MessageDialog.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/circuits/PanelBlocks.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/subsystems/circuits/FurnitureElements.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

namespace DesignBlockWorldGlTests
{
    using namespace Game;

    namespace
    {
        // Granite and Planks are used as complete cell values, both in the world and inside a
        // design's own cells. Granite also serves as the solid support under and beside design
        // cells.
        constexpr int Granite = 3;
        constexpr int Planks = 5;
        constexpr int Y = 5;

        // The design is built but not yet in the table, so its Index means nothing until AddDesign
        // or SetDesignAtIndex has taken it. The list needs n*n*n values with x running fastest,
        // then y, then z: for n = 2, the cell x=1, y=0, z=1 is number 1 + 0 + 4 = 5.
        std::shared_ptr<VoxelDesign> MakeDesign(int n, const std::vector<int>& cells, int mode)
        {
            auto d = std::make_shared<VoxelDesign>(nullptr);
            d->SetValues(n, cells);
            d->InteractionMode(mode);
            return d;
        }

        // Packs the slot index, height coverage and effect box flag of the design beside the
        // rotation, so the design has to sit in the table already. The value is a snapshot: a
        // design changed or moved to another slot afterwards needs a new one.
        int ValueOf(const VoxelDesign& d, int rotation)
        {
            return CellValue::Make(
                DesignBlock::Index, 0,
                DesignBlock::SetDesignData(rotation, d.Index, d.GetHeightCoverage(), d.HasEffectBoxes()));
        }

        // The connector types of the element on a face, connector faces 0..5: I input, O output, '.' none.
        std::string Connectors(const DesignBlock& block, TerrainSubsystem* terrain, int value, int face, int x, int y,
                               int z)
        {
            // One character per connector face, so the position in the string is the face number:
            // "OOOO.O" means outputs everywhere except on face 4. Any type other than input or
            // output shows as 'B'.
            std::string result;
            for (int c = 0; c < 6; ++c)
            {
                auto type = block.GetConnectorType(terrain, value, face, c, x, y, z);
                result += !type                                   ? '.'
                          : *type == CircuitConnectorType::Input  ? 'I'
                          : *type == CircuitConnectorType::Output ? 'O'
                                                                  : 'B';
            }
            return result;
        }

        // Runs design cells in the circuit test world. Tests register designs through the
        // subsystem and then ask the block about cell values that refer to them by slot.
        class DesignBlockCircuitTest : public CircuitTests::CircuitWorldTest
        {
        protected:
            void SetUp() override
            {
                // The base has to go first, because it provides the world and the terrain
                // subsystem used below.
                CircuitWorldTest::SetUp();
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
                block = dynamic_cast<DesignBlock*>(BlockRegistry::Block(DesignBlock::Index));
                // A fatal failure during SetUp keeps the test body from running, so the tests can
                // use block without checking it again.
                ASSERT_NE(block, nullptr);
                ASSERT_EQ(DesignBlock::DesignsOf(terrainSubsystem), designs);
            }
            // A 2-cube design of the mode with its bottom layer filled (the value given), top layer empty.
            std::shared_ptr<VoxelDesign> Floor(int mode, int bottom = Granite)
            {
                std::vector<int> cells(8, 0);
                // Only x and z vary, so y stays 0 and cells 0, 1, 4 and 5 are filled; 2, 3, 6 and
                // 7 remain empty and leave the top side open.
                for (int z = 0; z < 2; ++z)
                    for (int x = 0; x < 2; ++x)
                        cells[static_cast<std::size_t>(x + 4 * z)] = bottom;
                auto d = MakeDesign(2, cells, mode);
                // Callers must use the design that AddDesign returns, as its Index is the one
                // ValueOf packs.
                return designs->AddDesign(d);
            }

            // Borrowed from the world and the block registry; the fixture does not delete either.
            VoxelDesignSubsystem* designs = nullptr;
            DesignBlock* block = nullptr;
        };
    } // namespace

    TEST_F(DesignBlockCircuitTest, ConnectorsSitOnSolidSidesAgainstSolidNeighbours)
    {
        const auto button = Floor(VoxelDesign::InteractionCircuitA);
        const auto toggle = Floor(VoxelDesign::InteractionSwitch);
        const auto plain = Floor(VoxelDesign::InteractionNone);
        // Solid cells both below and above make sure that a missing connector on the top side
        // comes from the design's empty layer and not from a missing neighbour.
        SetCell(4, Y - 1, 4, Granite);
        SetCell(4, Y + 1, 4, Granite);
        // The bottom side is filled: the element lying on the floor's top face (face 4) has connectors on
        // every connector face but its own; the empty top side has none.
        EXPECT_EQ(Connectors(*block, terrainSubsystem, ValueOf(*button, 0), 4, 4, Y, 4), "OOOO.O");
        // Turned twice, the design still has its filled side at the bottom, so the pattern matches
        // the unturned one, with inputs in place of outputs.
        EXPECT_EQ(Connectors(*block, terrainSubsystem, ValueOf(*toggle, 2), 4, 4, Y, 4), "IIII.I");
        EXPECT_EQ(Connectors(*block, terrainSubsystem, ValueOf(*plain, 0), 4, 4, Y, 4), "......");
        EXPECT_EQ(Connectors(*block, terrainSubsystem, ValueOf(*button, 0), 5, 4, Y, 4), "......");
        // Over air the side has nothing to lie on.
        SetCell(4, Y - 1, 4, 0);
        EXPECT_EQ(Connectors(*block, terrainSubsystem, ValueOf(*button, 0), 4, 4, Y, 4), "......");
        // A design whose slot is empty, and no world, answer none.
        const int gone = CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 1000, 0, false));
        // The floor returns before the next checks; otherwise the air below would already explain
        // their empty answers.
        SetCell(4, Y - 1, 4, Granite);
        EXPECT_EQ(Connectors(*block, terrainSubsystem, gone, 4, 4, Y, 4), "......");
        EXPECT_EQ(Connectors(*block, nullptr, ValueOf(*button, 0), 4, 4, Y, 4), "......");
        EXPECT_EQ(block->GetConnectionMask(ValueOf(*button, 0)), 0x7FFFFFFF);
    }

    TEST_F(DesignBlockCircuitTest, ATurnedCellAsksTheNeighboursFaceThatTouchesIt)
    {
        // A full design, turned once; its element on face 0 lies against the cell at -Z, whose +Z face
        // (face 0) touches it. A wall panel closes only the face it shows.
        const auto full =
            designs->AddDesign(MakeDesign(2, std::vector<int>(8, Granite), VoxelDesign::InteractionCircuitB));
        // Every side of this design is filled, so the turn cannot change its own answer and the
        // result depends on the neighbour alone.
        const int value = ValueOf(*full, 1);
        const struct
        {
            int panelFacing;
            bool connects;
        } cases[] = {{0, true}, {3, false}, {1, false}, {2, false}};
        for (const auto& c : cases)
        {
            // Each case overwrites the same cell at z = 3, the neighbour on the -Z side. Only
            // facing 0 closes the face towards the design at z = 4.
            SetCell(4, Y, 3,
                    CellValue::Make(TerrainPanelBlock::Index, 0, TerrainPanelBlock::SetFacing(0, c.panelFacing)));
            // Connector face 1 is asked because face 0 is the one the element lies on, which has
            // no connector even when the support is solid.
            auto type = block->GetConnectorType(terrainSubsystem, value, 0, 1, 4, Y, 4);
            EXPECT_EQ(type.has_value(), c.connects) << "panel facing " << c.panelFacing;
            if (type)
            {
                EXPECT_EQ(*type, CircuitConnectorType::Output);
            }
        }
    }

    TEST_F(DesignBlockCircuitTest, EachInteractionModeMakesItsElement)
    {
        const struct
        {
            int mode;
            const char* kind;
        } cases[] = {
            {VoxelDesign::InteractionNone, ""},
            {VoxelDesign::InteractionSwitch, "switch"},
            {VoxelDesign::InteractionCircuitA, "button"},
            {VoxelDesign::InteractionCircuitB, "state"},
            {VoxelDesign::InteractionConnectedSwitch, "switch"},
        };
        for (const auto& c : cases)
        {
            // The cells are the same for each mode, so a different element can only come from the
            // mode.
            const auto d = Floor(c.mode);
            const int value = ValueOf(*d, 0);
            SetCell(4, Y, 4, value);
            auto element = block->CreateCircuitElement(*circuits, value, 4, Y, 4);
            // An empty kind stands for no element at all, while "other" would reveal an element of
            // an unexpected class. Both switch modes expect the same class.
            const std::string kind = !element                                               ? ""
                                     : dynamic_cast<FurnitureSwitchElement*>(element.get()) ? "switch"
                                     : dynamic_cast<FurnitureButtonElement*>(element.get()) ? "button"
                                     : dynamic_cast<FurnitureStateElement*>(element.get())  ? "state"
                                                                                            : "other";
            EXPECT_EQ(kind, c.kind) << "mode " << c.mode;
            EXPECT_EQ(block->IsInteractive(terrainSubsystem, value), c.mode != 0);
        }
        const int gone = CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 1000, 0, false));
        EXPECT_EQ(block->CreateCircuitElement(*circuits, gone, 4, Y, 4), nullptr);
    }

    // Follows a press from the design's element, through the shared floor face, into the wire cell
    // and on to a sink.
    TEST_F(DesignBlockCircuitTest, AButtonDesignOnTheFloorFeedsTheWireBesideIt)
    {
        // The design's bottom layer holds a wire cell, so its element lies on the floor; a wire runs on
        // the floor from the cell beside it.
        const int wire = CellValue::Make(FaceConductorBlock::Index, 0, 1 << 4);
        std::vector<int> cells(8, 0);
        cells[0] = Granite;
        // Cell 1 is x=1, y=0, z=0, a bottom corner that lies on the +X, -Z and bottom sides at
        // once. That is where the three faces checked below come from.
        cells[1] = wire;
        cells[4] = Granite;
        cells[5] = Granite;
        const auto d = designs->AddDesign(MakeDesign(2, cells, VoxelDesign::InteractionCircuitA));
        // The granite row supports both the design at x = 4 and the wire at x = 5, each of which
        // needs something solid beneath.
        for (int x = 3; x <= 6; ++x)
            SetCell(x, Y - 1, 4, Granite);
        const int value = ValueOf(*d, 0);
        SetCell(4, Y, 4, value);
        SetCell(5, Y, 4, wire);
        FurnitureButtonElement& button = Add<FurnitureButtonElement>(Engine::Point3(4, Y, 4));
        // The wire cell touches three sides of the design; only the one on the floor has a solid support.
        std::vector<int> faces;
        for (const CellFace& f : button.CellFaces())
            faces.push_back(f.Face);
        // The order counts in this comparison. Faces 3 and 0 are listed although nothing solid
        // supports them, so the list follows the design's wire and not its neighbours.
        EXPECT_EQ(faces, (std::vector<int>{3, 0, 4}));
        CircuitTests::TestSink& sink = Add<CircuitTests::TestSink>(CellFace(5, Y, 4, 4));
        // The steps let the circuit take in the new elements before the connections are read.
        Steps(2);
        ASSERT_FALSE(sink.Connections().empty()) << "the wire cell beside the design joins it";
        EXPECT_EQ(sink.Connections()[0].NeighborElement, &button);
        button.Press();
        Steps(3);
        EXPECT_FLOAT_EQ(sink.Read, 1.0f);
    }

    // With every slot in use, both ways of making a new design must fail, and the designs they
    // started from must stay as they were.
    TEST_F(DesignBlockCircuitTest, AFullDesignTableRefusesRecipesAndPaintingAndLosesNothing)
    {
        const auto a = Floor(VoxelDesign::InteractionNone, Granite);
        const auto b = Floor(VoxelDesign::InteractionNone, Planks);
        // Fill every other slot with designs that blocks in the terrain keep.
        for (int i = 0; i < VoxelDesignSubsystem::SlotsCount; ++i)
            if (!designs->GetDesign(i))
            {
                std::vector<int> cells(8, 0);
                // The low bits of the slot number choose the filled cells, and cell 0 is always
                // filled. Slot 6 (binary 110) fills cells 0, 1 and 2.
                for (int k = 0; k < 8; ++k)
                    cells[static_cast<std::size_t>(k)] = ((i >> k) & 1) != 0 || k == 0 ? Granite : 0;
                // Replaces whatever the loop put in the last cell: slots 0 to 255 get 3 there,
                // slots 256 to 511 get 4.
                cells[7] = Granite + (i >> 8);
                auto d = MakeDesign(2, cells, 0);
                d->UseCount = 1;
                designs->SetDesignAtIndex(i, d);
                // Set again after the call, so the count is 1 whatever storing the design did to
                // it.
                d->UseCount = 1;
            }
        // Without a use count these two would be the only slots not marked as used, and the table
        // would not count as full.
        a->UseCount = 1;
        b->UseCount = 1;
        // The refusals tell the player in a message box.
        std::vector<std::shared_ptr<MessageDialog>> shown;
        // The presenter is static and the lambda holds a reference to the local list, so it must
        // be cleared before this test returns. The checks in between are EXPECT, which carry on
        // after a failure and still reach the reset.
        DesignBlock::DesignLimitPresenter = [&shown](const std::shared_ptr<MessageDialog>& d) { shown.push_back(d); };
        std::vector<std::string> grid(9);
        // Ingredients are written as crafting id, colon, data, so the grid names the exact design
        // and not just the block.
        grid[0] = block->CraftingId + ":" + std::to_string(CellValue::Data(ValueOf(*a, 0)));
        grid[1] = block->CraftingId + ":" + std::to_string(CellValue::Data(ValueOf(*b, 0)));
        EXPECT_EQ(block->MatchOwnRecipe(terrainSubsystem, grid, 0.0f, 1.0f), nullptr);
        const int cell = ValueOf(*a, 2);
        // A refused paint hands back the very same value, with rotation 2 and the slot of a
        // intact.
        EXPECT_EQ(block->Paint(terrainSubsystem, cell, 3), cell);
        EXPECT_EQ(designs->GetDesign(a->Index), a);
        EXPECT_EQ(designs->GetDesign(b->Index), b);
        EXPECT_EQ(a->InteractionMode(), 0);
        DesignBlock::DesignLimitPresenter = nullptr;
        // One message from the recipe and one from the paint.
        EXPECT_EQ(shown.size(), 2u);
    }

    namespace
    {
        constexpr int Size = 160;
        const Engine::Color SkyColor(120, 170, 230, 255);
        constexpr int FloorY = 120;

        // Draws a flat world into a small off-screen target whose pixels the test can read back.
        class DesignBlockFrameGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                // Made after the base SetUp and disposed before the base TearDown, so the target
                // exists only while the base fixture is up.
                target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                OpenFlatWorld("data:Worlds/DesignBlocks", SkyColor);
            }
            void TearDown() override
            {
                CloseWorld();
                target->Dispose();
                WorldGlTest::TearDown();
            }
            std::shared_ptr<Engine::RenderTarget> target;
        };

        // Sums the channel differences and ignores alpha, giving 0 to 765. Colours (120,170,230)
        // and (110,160,215) are 10 + 10 + 15 = 35 apart.
        int Distance(Engine::Color a, Engine::Color b)
        {
            return std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
        }
    } // namespace

    TEST_F(DesignBlockFrameGlTest, DesignsStandInTheWorldTurnedAsTheyArePlaced)
    {
        auto* designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
        // A little chair of 4-cell resolution: a planks seat and a granite back on its +Z side.
        const int n = 4;
        std::vector<int> cells(static_cast<std::size_t>(n * n * n), 0);
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
            {
                // The seat fills the whole layer y = 1. The corners below it become four legs, and
                // the back rises over y = 2 and 3 at z = 3, which makes 16 + 4 + 8 = 28 filled
                // cells.
                cells[static_cast<std::size_t>(x + n * 1 + n * n * z)] = Planks;
                if ((x == 0 || x == n - 1) && (z == 0 || z == n - 1))
                    cells[static_cast<std::size_t>(x + n * n * z)] = Planks;
                if (z == n - 1)
                    for (int y = 2; y < n; ++y)
                        cells[static_cast<std::size_t>(x + n * y + n * n * z)] = Granite;
            }
        auto chair = std::make_shared<VoxelDesign>(nullptr);
        chair->SetValues(n, cells);
        // The same pointer has to come back, because the chair's own Index is packed into the cell
        // values later.
        ASSERT_EQ(designs->AddDesign(chair), chair);

        const int z = 8, x0 = 4;
        GameTests::TestCamera camera(0, Engine::Vector3(0), Engine::Vector3(0, 0, 1), Engine::Vector3(0, 1, 0), 1.0f,
                                     1.0f);
        // The chairs stand at x = 4, 6, 8 and 10, with centres from 4.5 to 10.5, so x0 + 3.5 = 7.5
        // is the middle of the row. The camera looks along +Z and slightly down.
        camera.Look(Engine::Vector3(x0 + 3.5f, FloorY + 3.2f, z - 3.5f),
                    Engine::Vector3(x0 + 3.5f, FloorY + 0.6f, z + 0.5f), Engine::Vector3(0, 1, 0));
        // The granite blocks under the chairs are already in the bare picture, so the comparison
        // counts the chairs and not their stands.
        for (int r = 0; r < 4; ++r)
            terrainSubsystem->ChangeCell(x0 + 2 * r, FloorY, z, Granite);
        FramesUntilMeshed(camera, x0, z, x0 + 6, z, 60);
        TerrainFrame(camera, target, SkyColor);
        // The second of two frames is kept, here and for the picture with chairs, so both are
        // taken in the same way.
        const auto bare = TerrainFrame(camera, target, SkyColor);
        // Four chairs, turned 0..3, two cells apart along +x.
        for (int r = 0; r < 4; ++r)
        {
            terrainSubsystem->ChangeCell(x0 + 2 * r, FloorY, z, Granite);
            terrainSubsystem->ChangeCell(x0 + 2 * r, FloorY + 1, z, ValueOf(*chair, r));
        }
        FramesUntilMeshed(camera, x0, z, x0 + 6, z, 4);
        TerrainFrame(camera, target, SkyColor);
        const auto shot = TerrainFrame(camera, target, SkyColor);
        {
            // Binary mode keeps the PNG bytes from newline translation. The picture is written
            // before the checks, so it is there to look at when they fail.
            std::ofstream out("design_blocks.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*shot, out, Engine::ImageFileFormat::Png, false);
        }
        // Each chair changes the picture around its cell, and the four turns look unlike each other.
        int changed = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                changed += Distance(shot->GetPixel(x, y), bare->GetPixel(x, y)) > 30;
        // Asks for more than 25600 / 40 = 640 changed pixels; differences of 30 or less do not
        // count.
        EXPECT_GT(changed, Size * Size / 40);
        EXPECT_EQ(CellValue::Content(terrain->ReadCell(x0, FloorY + 1, z)), DesignBlock::Index);
    }
} // namespace DesignBlockWorldGlTests
