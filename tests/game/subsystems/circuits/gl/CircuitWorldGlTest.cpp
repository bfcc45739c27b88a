// Circuits in a whole world (the terrain subsystem needs a GL context): wires placed and broken
// through the terrain, whose events reach the circuits through the circuit blocks' handler, and the
// mounted and rotateable element bases.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/FaceConductorBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/blocks/circuits/CircuitBlocksBehaviourSubsystem.h"
#include "game/subsystems/circuits/CircuitElement.h"
#include "game/subsystems/circuits/CircuitSubsystem.h"
#include "game/subsystems/circuits/WireElement.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "tests/game/support/TestCamera.h"
#include "tests/game/support/WorldGlTest.h"

#include <fstream>

namespace CircuitWorldGlTests
{
    using Game::CellFace;
    using Game::CellValue;
    using Game::FaceConductorBlock;

    namespace
    {
        // The first free layer over the stone floor; a wire lying on the floor at Y is held by the
        // stone at Y - 1.
        constexpr int Y = 20;

        // A wire cell from its face mask, bit f for face f, and an optional paint. The face points
        // from the support into the wire's cell: 0x10 lies on the floor, 0x02 on the wall of the
        // block at -X, and 0x12 on both. Without paint the wire is uncoloured.
        int Wire(int mask, std::optional<int> paint = std::nullopt)
        {
            return CellValue::Make(FaceConductorBlock::Index, 0, FaceConductorBlock::SetColour(mask, paint));
        }

        // Notes which of its events reach it.
        class RecordingElement : public Game::CircuitElement
        {
        public:
            using CircuitElement::CircuitElement;
            // Returns true so that a test can tell an answer passed on by the handler from that of
            // a cell without an element.
            bool OnInteract(const Game::TerrainRaycastHit&, Game::MinerComponent&) override
            {
                ++Interactions;
                return true;
            }
            void OnCollide(const CellFace&, float, Game::BodyComponent&) override { ++Collisions; }
            void OnHitByProjectile(const CellFace&, Game::WorldItem&) override { ++Hits; }
            // Keeps the face of each call in order. A list and not a flag, so that comparing it
            // with one entry also shows there was only one call.
            void OnNeighborBlockChanged(const CellFace& face, int, int, int) override
            {
                NeighbourFaces.push_back(face.Face);
            }
            int Interactions = 0, Collisions = 0, Hits = 0;
            std::vector<int> NeighbourFaces;
        };

        // Builds a world with the circuit blocks' handler for each test. Changes go through the
        // terrain subsystem and are followed by Settle, while some tests skip that way and call an
        // element or the handler themselves.
        class CircuitWorldGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                std::vector<std::string> names = GameTests::AllWorldSubsystems();
                names.push_back("CircuitBlocksBehaviourSubsystem");
                world = GameTests::BuildWorld(names, "data:Worlds/Circuits");
                terrainSubsystem = world->FindSubsystem<Game::TerrainSubsystem>(true);
                terrain = terrainSubsystem->Terrain();
                circuits = world->FindSubsystem<Game::CircuitSubsystem>(true);
                handler = world->FindSubsystem<Game::CircuitBlocksBehaviourSubsystem>(true);
                stone = Game::BlockRegistry::FindByName("GraniteBlock", true)->BlockIndex;
                GameTests::FillFloor(*terrain, 1, Y, CellValue::Make(stone, 0, 0));
                // Set once the floor is in place and before a test makes its first change.
                for (Game::TerrainChunk* chunk : *terrain->AllChunks())
                    chunk->AreBehavioursNotified = true;
            }

            // A change through the terrain, its neighbours told, and one circuit step.
            void Change(int x, int y, int z, int value)
            {
                terrainSubsystem->ChangeCell(x, y, z, value);
                Settle();
            }
            // Removes a cell by destroying it, where Change writes a value; both then let the
            // neighbours and the circuits catch up.
            void Break(int x, int y, int z)
            {
                terrainSubsystem->DestroyCell(0, x, y, z, 0, true, true);
                Settle();
            }
            // The neighbours are told first, so wires that lost their support are already changed
            // when the circuit step runs.
            void Settle()
            {
                terrainSubsystem->ProcessModifiedCells();
                circuits->Update(Game::CircuitSubsystem::StepDuration);
            }
            // Adds up the counts, since one dropped item can stand for several pieces. Only the
            // content is compared, so painted wires count too. The sum covers all that was dropped
            // since the world was built.
            int DroppedWires() const
            {
                int n = 0;
                for (const auto& item : world->FindSubsystem<Game::DroppedItemSubsystem>(true)->DroppedItems())
                    if (CellValue::Content(item->Value) == FaceConductorBlock::Index)
                        n += item->Count;
                return n;
            }

            Game::CircuitSubsystem* circuits = nullptr;
            Game::CircuitBlocksBehaviourSubsystem* handler = nullptr;
            int stone = 0;
        };
    } // namespace

    // Takes the supports away one after the other. The first loss must only clear a bit of the
    // mask, the second must empty the cell, and each drops one piece.
    TEST_F(CircuitWorldGlTest, ATwoPieceWireCellLosingOneSupportDropsOnePieceAndTheLastTakesTheCell)
    {
        const auto handled = handler->HandledBlocks();
        EXPECT_NE(std::find(handled.begin(), handled.end(), FaceConductorBlock::Index), handled.end());

        // A wire on the floor and on the wall of the block at -X, in one cell: one domain of two faces.
        Change(4, Y, 5, CellValue::Make(stone, 0, 0));
        // 0x12 has bits 1 and 4 set, the wall at -X and the floor.
        Change(5, Y, 5, Wire(0x12));
        auto* wire = dynamic_cast<Game::WireElement*>(circuits->GetElement(5, Y, 5, 4));
        ASSERT_NE(wire, nullptr);
        // The same pointer on both faces: the cell has one element, not one for each slab.
        EXPECT_EQ(circuits->GetElement(5, Y, 5, 1), wire);

        Break(4, Y, 5);
        // Losing face 1 clears bit 1: 0x12 becomes 0x10, and the floor slab stays.
        EXPECT_EQ(FaceConductorBlock::GetFaceMask(terrain->ReadCell(5, Y, 5)), 0x10);
        EXPECT_EQ(DroppedWires(), 1);
        // Looked up again, because the element found before the break belonged to the two-faced
        // wire.
        ASSERT_NE(circuits->GetElement(5, Y, 5, 4), nullptr);
        EXPECT_EQ(circuits->GetElement(5, Y, 5, 1), nullptr);

        Break(5, Y - 1, 5);
        EXPECT_EQ(terrain->ReadCell(5, Y, 5), 0);
        // The running total: one piece from the wall and one from the floor.
        EXPECT_EQ(DroppedWires(), 2);
        circuits->Update(Game::CircuitSubsystem::StepDuration);
        EXPECT_EQ(circuits->GetElement(5, Y, 5, 4), nullptr);
    }

    // Asks the block what it would place without placing it. A slab is added to the target's mask,
    // and 0 means nothing is placed.
    TEST_F(CircuitWorldGlTest, PlacingASlabJoinsTheCellsOtherSlabsButNeverReplacesASolidBlock)
    {
        const Game::BlockType& block = *Game::BlockRegistry::Block(FaceConductorBlock::Index);
        // Three targets: a painted wire on another face, a wire that already has the floor slab,
        // and solid stone. They are written without Settle, as only the cell values matter here.
        terrainSubsystem->ChangeCell(5, Y, 5, Wire(0x01, 4));
        terrainSubsystem->ChangeCell(7, Y, 5, Wire(0x10));
        terrainSubsystem->ChangeCell(9, Y, 5, CellValue::Make(stone, 0, 0));
        struct Case
        {
            // X and Y of the cell that is hit, the face hit, and the expected value. Hitting face
            // 4 at Y - 1 aims at the cell above it, and face 1 at x = 8 aims at x = 9.
            int X, Y, Face, Placed;
        };
        // The face hit on the block below the target cell, or beside it; the item is unpainted.
        for (const Case& c :
             {Case{5, Y - 1, 4, Wire(0x11)}, Case{7, Y - 1, 4, 0}, Case{11, Y - 1, 4, Wire(0x10)}, Case{8, Y, 1, 0}})
        {
            Game::TerrainRaycastHit hit;
            hit.CellFace = CellFace(c.X, c.Y, 5, c.Face);
            // The item's mask is empty; the slab comes from the face hit. At x = 5, 0x01 joined
            // with 1 << 4 gives 0x11, and the old paint 4 gives way to the unpainted item. At x =
            // 7 the bit is set already, so the result is 0.
            const Game::BlockPlacement placement = block.GetPlacement(terrainSubsystem, nullptr, Wire(0), hit);
            EXPECT_EQ(placement.Value, c.Placed) << c.X;
            if (c.Placed != 0)
            {
                // The placement keeps the face that was hit, on the support, and not the cell the
                // wire goes into.
                EXPECT_EQ(placement.CellFace, hit.CellFace);
            }
        }
    }

    TEST_F(CircuitWorldGlTest, AMountedElementGoesWithItsSupportButNotWithAChunkThatIsNotLoaded)
    {
        Change(7, Y, 5, Wire(0x10));
        // Made on the stack and never added to the circuits, so it hears only the calls made here.
        Game::MountedElement mounted(*circuits, CellFace(7, Y, 5, 4));
        // A neighbour has changed but the support is still there, so the cell must stay.
        mounted.OnNeighborBlockChanged(CellFace(7, Y, 5, 4), 7, Y + 1, 5);
        EXPECT_EQ(terrain->ReadCell(7, Y, 5), Wire(0x10));
        // Written straight into the terrain, and no modified cells are processed before the next
        // call. The cell is therefore emptied by this element and not by the handler.
        terrain->WriteCellUnchecked(7, Y - 1, 5, 0);
        mounted.OnNeighborBlockChanged(CellFace(7, Y, 5, 4), 7, Y - 1, 5);
        EXPECT_EQ(terrain->ReadCell(7, Y, 5), 0);

        // At the edge of the loaded chunks the support lies in a chunk that is not there: nothing is
        // known to be gone, and the wire and the mounted cell stay.
        const int x = -16;
        // Face 1 needs its support at x - 1 = -17, outside the loaded chunks.
        Change(x, Y, 5, Wire(0x02));
        Game::MountedElement edge(*circuits, CellFace(x, Y, 5, 1));
        edge.OnNeighborBlockChanged(CellFace(x, Y, 5, 1), x, Y + 1, 5);
        EXPECT_EQ(terrain->ReadCell(x, Y, 5), Wire(0x02));
        Change(x, Y, 8, Wire(0x12));
        // The same question to the wire's own element, which has a slab on the floor and one on
        // the missing side; it must keep both.
        circuits->GetElement(x, Y, 8, 1)->OnNeighborBlockChanged(CellFace(x, Y, 8, 1), x, Y + 1, 8);
        EXPECT_EQ(terrain->ReadCell(x, Y, 8), Wire(0x12));
        // The one piece is the wire at x = 7; nothing was dropped at the edge.
        EXPECT_EQ(DroppedWires(), 1);
    }

    // The rotation is in the two lowest data bits and the rest belongs to the block. A plain stone
    // cell will do, since the element works on the data of the cell it is given.
    TEST_F(CircuitWorldGlTest, InteractingTurnsARotateableElementAndKeepsTheOtherDataBits)
    {
        // Rotation 2 with 5 in the bits above it: 2 + 20 = 22.
        Change(9, Y, 5, CellValue::Make(stone, 0, 2 | 5 << 2));
        Game::RotateableElement element(*circuits, CellFace(9, Y, 5, 4));
        Game::MinerComponent miner;
        Game::TerrainRaycastHit hit;
        hit.CellFace = CellFace(9, Y, 5, 4);
        // Starting from 2, each interaction adds one and wraps after 3. The data goes 23, 20, 21,
        // with the 5 above kept throughout.
        const int expected[] = {3, 0, 1};
        for (int rotation : expected)
        {
            EXPECT_TRUE(element.OnInteract(hit, miner));
            EXPECT_EQ(element.GetRotation(), rotation);
            EXPECT_EQ(CellValue::Data(terrain->ReadCell(9, Y, 5)), rotation | 5 << 2);
        }
        // A cell without an element answers no interaction.
        hit.CellFace = CellFace(10, Y, 5, 4);
        EXPECT_FALSE(handler->OnInteract(hit, miner));
    }

    // Renders the wires from above and compares colours at points of the picture, with wide
    // margins instead of exact values.
    TEST_F(CircuitWorldGlTest, WiresAreDrawnAsThinRidgesAlongTheirSlabs)
    {
        // A line on the floor that climbs the side of a block at its end, and a painted wire beside it.
        Change(9, Y, 6, CellValue::Make(stone, 0, 0));
        // The last cell has 0x18, bits 3 and 4: the floor and the side of the stone at x = 9.
        for (int x = 3; x <= 8; ++x)
            Change(x, Y, 6, Wire(x == 8 ? 0x18 : 0x10));
        for (int x = 3; x <= 8; ++x)
            Change(x, Y, 8, Wire(0x10, 10));
        const Engine::Color sky(120, 160, 220, 255);
        GameTests::PlainSky(*world->FindSubsystem<Game::SkySubsystem>(true), sky);
        constexpr int Size = 256;
        auto target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        GameTests::TestCamera camera(0, Engine::Vector3(5.0f, Y + 3.0f, 7.0f), Engine::Vector3(6.5f, Y, 7.0f),
                                     Engine::Vector3(0, 1, 0));
        std::shared_ptr<Engine::Image> image;
        // The chunk is ready to draw at state 9, which takes a number of frames. The limit of 600
        // ends the loop if it never gets there, and the ASSERT below then reports it.
        for (int frame = 0; frame < 600 && terrain->ChunkAtCell(6, 7)->State < 9; ++frame)
            image = TerrainFrame(camera, target, sky);
        // Some further frames once the chunk is ready; the checks use the picture of the last one.
        for (int frame = 0; frame < 30; ++frame)
            image = TerrainFrame(camera, target, sky);
        // Released before the first ASSERT, which would return from the test and skip it.
        target->Dispose();
        ASSERT_EQ(terrain->ChunkAtCell(6, 7)->State, 9);
        {
            // A picture to look at, written to the working directory; no check reads it.
            std::ofstream out("circuit_wires.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        auto pixel = [&](float x, float z)
        {
            // A point just above the floor, projected by the same camera that drew the picture, so
            // the checks follow if the camera is moved.
            const Engine::Vector2 p = camera.ToPixel(Engine::Vector3(x, Y + 1.0f / 64.0f, z), Size, Size);
            return image->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y));
        };
        // On the middle of the wire its colour, a warm brown; beside it the grey stone.
        const Engine::Color wire = pixel(5.5f, 6.5f), floor = pixel(5.5f, 6.2f), painted = pixel(5.5f, 8.5f);
        EXPECT_GT(wire.R(), wire.B() + 15) << wire.ToString();
        EXPECT_LT(std::abs(floor.R() - floor.B()), 15) << floor.ToString();
        EXPECT_NE(painted, wire);
        EXPECT_NE(painted, floor);
    }

    TEST_F(CircuitWorldGlTest, NeighbourChangesReachEveryElementOfACellAndTheOtherEventsTheLowestFacesOnly)
    {
        // Two elements in one cell that has no block. Face 4 is added before face 2, so the order
        // of adding cannot be what makes face 2 the first to be asked.
        auto owned4 = std::make_unique<RecordingElement>(*circuits, CellFace(12, Y, 5, 4));
        auto owned2 = std::make_unique<RecordingElement>(*circuits, CellFace(12, Y, 5, 2));
        // The references are taken before the pointers are moved; the circuits own the elements
        // afterwards, and the references hold as long as they do.
        RecordingElement& floor = *owned4;
        RecordingElement& side = *owned2;
        circuits->AddElement(std::move(owned4));
        circuits->AddElement(std::move(owned2));

        handler->OnNeighborBlockChanged(12, Y, 5, 12, Y + 1, 5);
        // One entry each, and each with the element's own face: the handler calls once per
        // element.
        EXPECT_EQ(side.NeighbourFaces, std::vector<int>{2});
        EXPECT_EQ(floor.NeighbourFaces, std::vector<int>{4});

        Game::MinerComponent miner;
        Game::TerrainRaycastHit hit;
        // The hit names face 4, yet the element on face 2, the lowest one present, is expected to
        // answer.
        hit.CellFace = CellFace(12, Y, 5, 4);
        EXPECT_TRUE(handler->OnInteract(hit, miner));
        Game::BodyComponent body;
        handler->OnCollide(CellFace(12, Y, 5, 4), 3.0f, body);
        Game::DroppedItem item;
        handler->OnHitByProjectile(CellFace(12, Y, 5, 4), item);
        // One interaction, one collision and one hit make 3, all on the lowest face and none on
        // the face that was hit.
        EXPECT_EQ(side.Interactions + side.Collisions + side.Hits, 3);
        EXPECT_EQ(floor.Interactions + floor.Collisions + floor.Hits, 0);
    }
} // namespace CircuitWorldGlTests
