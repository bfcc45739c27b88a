// The design block over the shipped block table: its data bits, placement, drops, light, names,
// boxes and the geometry it emits for a small design, and meshing on a worker thread while the main
// thread adds designs.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/blocks/VoxelDesign.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/blocks/BlockTerrainTest.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace DesignBlockTests
{
    using namespace Game;

    namespace
    {
        constexpr int Granite = 3;
        constexpr int Glass = 15;
        constexpr int Y = 64;

        class DesignBlockTest : public BlockTests::BlockTerrainTest
        {
        protected:
            DesignBlockTest()
            {
                block = dynamic_cast<DesignBlock*>(BlockRegistry::Block(DesignBlock::Index));
                DesignBlock::SetDesignsOf(&world, &designs);
            }
            ~DesignBlockTest() override { DesignBlock::SetDesignsOf(&world, nullptr); }

            // An n-cube design whose cells the predicate fills with the value, registered in the slots.
            template <typename Filled>
            std::shared_ptr<VoxelDesign> Register(int n, int value, Filled filled, const std::string& name = "")
            {
                auto d = std::make_shared<VoxelDesign>(nullptr);
                std::vector<int> cells(static_cast<std::size_t>(n * n * n), 0);
                for (int z = 0; z < n; ++z)
                    for (int y = 0; y < n; ++y)
                        for (int x = 0; x < n; ++x)
                            if (filled(x, y, z))
                                cells[static_cast<std::size_t>(x + n * y + n * n * z)] = value;
                d->SetValues(n, cells);
                d->Name(name);
                EXPECT_EQ(d, designs.AddDesign(d));
                return d;
            }
            // The back half (z >= n/2) of a 2-cube filled with granite.
            std::shared_ptr<VoxelDesign> BackHalf()
            {
                return Register(2, Granite, [](int, int, int z) { return z == 1; });
            }
            static int ValueOf(const VoxelDesign& d, int rotation, int extra = 0)
            {
                return CellValue::Make(
                    DesignBlock::Index, 0,
                    DesignBlock::SetDesignData(rotation | extra, d.Index, d.GetHeightCoverage(), d.HasEffectBoxes()));
            }
            // The smallest and largest vertex coordinates of everything the cell emitted, in cell units.
            void Extent(int x, int y, int z, Engine::Vector3& low, Engine::Vector3& high)
            {
                low = Engine::Vector3(1e9f);
                high = Engine::Vector3(-1e9f);
                for (const auto& subset : geometry.Subsets)
                    for (const TerrainVertex& v : *subset->Vertices)
                    {
                        const Engine::Vector3 p(v.X - static_cast<float>(x), v.Y - static_cast<float>(y),
                                                v.Z - static_cast<float>(z));
                        low = Engine::Vector3::Min(low, p);
                        high = Engine::Vector3::Max(high, p);
                    }
            }
            // Indices of the triangles the cell emitted (a hidden face keeps its vertices, not its triangles).
            int Emitted() const
            {
                int n = 0;
                for (const auto& subset : geometry.Subsets)
                    n += subset->Indices->Count();
                return n;
            }
            void ClearGeometry()
            {
                for (const auto& subset : geometry.Subsets)
                    subset->Clear();
            }

            // Meshes the cell with the design mesher, which reaches the slots through the world.
            void EmitDesign(int x, int y, int z)
            {
                const int value = Cell(x, y, z);
                block->EmitTerrainGeometry(designMesher, geometry, value, x, y, z);
            }

            DesignBlock* block = nullptr;
            VoxelDesignSubsystem designs;
            TerrainSubsystem world;
            Game::TerrainMesher designMesher{&terrain, &world, nullptr, nullptr, nullptr, nullptr};
        };
    } // namespace

    TEST_F(DesignBlockTest, IsTheBlockOfItsContentIndex)
    {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->BlockIndex, DesignBlock::Index);
        EXPECT_EQ(BlockRegistry::ClassName(*block), "DesignBlock");
    }

    TEST_F(DesignBlockTest, DataBitsKeepTheirFieldsAndTheUnusedTopBits)
    {
        const struct
        {
            int data;
            int index, shadow;
            bool light;
            int expected;
        } cases[] = {
            {0, 0, 0, false, 0},
            {0, 1, 0, false, 1 << 2},
            {3, 1023, 3, true, 3 | (1023 << 2) | (3 << 12) | (1 << 14)},
            // The old fields are replaced, the rotation kept.
            {2 | (5 << 2) | (2 << 12) | (1 << 14), 7, 1, false, 2 | (7 << 2) | (1 << 12)},
            // Bits 15-17 are no field of the design: a rewrite leaves them.
            {(7 << 15) | 1, 9, 2, true, (7 << 15) | 1 | (9 << 2) | (2 << 12) | (1 << 14)},
            {1 << 17, 1024 + 4, 4 + 1, false, (1 << 17) | (4 << 2) | (1 << 12)},
        };
        for (const auto& c : cases)
        {
            const int data = DesignBlock::SetDesignData(c.data, c.index, c.shadow, c.light);
            EXPECT_EQ(data, c.expected) << "data " << c.data;
            EXPECT_EQ(DesignBlock::GetRotation(data), c.data & 3);
            EXPECT_EQ(DesignBlock::GetDesignIndex(data), c.index & 0x3FF);
            EXPECT_EQ(DesignBlock::GetShadowLevel(data), c.shadow & 3);
            EXPECT_EQ(DesignBlock::GetLightFlag(data), c.light);
        }
        EXPECT_EQ(DesignBlock::SetRotation(0x3FFFC, 5), 0x3FFFD);
        EXPECT_EQ(DesignBlock::GetRotation(DesignBlock::SetRotation(0, 5)), 1);
    }

    TEST_F(DesignBlockTest, FaceMapsTurnTheSidesAndUndoEachOther)
    {
        for (int r = 0; r < 4; ++r)
            for (int f = 0; f < 6; ++f)
            {
                const int w = DesignBlock::FaceMaps[r][f];
                EXPECT_EQ(w, f < 4 ? (f + r) % 4 : f);
                EXPECT_EQ(DesignBlock::InverseFaceMaps[r][w], f);
            }
        // Turned once, design face 0 shows as world face 1, and world face 0 shows design face 3.
        EXPECT_EQ(DesignBlock::FaceMaps[1][0], 1);
        EXPECT_EQ(DesignBlock::InverseFaceMaps[1][0], 3);
    }

    TEST_F(DesignBlockTest, PlacementTurnsTheFrontTheWayThePlayerLooks)
    {
        const float pi = Engine::MathHelpers::Pi;
        const struct
        {
            int face;
            float yaw;
            int rotation;
        } cases[] = {
            // Against a side: away from the side the player faces.
            {0, 0.0f, 2},
            {1, 0.0f, 3},
            {2, 0.0f, 0},
            {3, 0.0f, 1},
            // On a top or bottom face: the way the player looks (yaw 0 looks along -Z, pi/2 along -X).
            {4, 0.0f, 2},
            {4, pi, 0},
            {4, pi / 2, 3},
            {4, -pi / 2, 1},
            {5, -pi / 2, 1},
        };
        const auto d = BackHalf();
        const int item = ValueOf(*d, 0, 1 << 16);
        for (const auto& c : cases)
        {
            CircuitBlockTests::Placer placer(c.yaw);
            const TerrainRaycastHit hit = CircuitBlockTests::Hit(1, Y, 1, c.face);
            const BlockPlacement p = block->GetPlacement(&world, &placer.miner, item, hit);
            EXPECT_EQ(DesignBlock::GetRotation(CellValue::Data(p.Value)), c.rotation)
                << "face " << c.face << " yaw " << c.yaw;
            EXPECT_EQ(CellValue::Data(p.Value) & ~3, CellValue::Data(item)) << "the other bits stay";
            EXPECT_EQ(p.CellFace.Face, c.face);
        }
        // Looking exactly between +Z and +X, the first of the two wins.
        EXPECT_EQ(ModelBlockRecipe::HorizontalFacing(Engine::Vector3(1, 0, 1), {0, 1, 2, 3}), 0);
    }

    TEST_F(DesignBlockTest, BreakingDropsTheDesignItemWithoutItsTurn)
    {
        const auto d = BackHalf();
        const int cell = ValueOf(*d, 3, 5 << 15);
        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        block->CollectDrops(&world, cell, 0, 0, drops, debris);
        EXPECT_TRUE(debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(CellValue::Content(drops[0].Value), DesignBlock::Index);
        EXPECT_EQ(CellValue::Data(drops[0].Value), CellValue::Data(cell) & ~3);
        EXPECT_EQ(drops[0].Count, 1);
    }

    TEST_F(DesignBlockTest, LightAndShadowComeFromTheDataBits)
    {
        const struct
        {
            int shadow;
            bool light;
            int strength, emitted;
        } cases[] = {{0, false, 1, 0},  {1, false, 4, 0},   {2, false, 7, 0},
                     {3, false, 10, 0}, {0, true, -99, 15}, {3, true, -99, 15}};
        for (const auto& c : cases)
        {
            const int value =
                CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 999, c.shadow, c.light));
            EXPECT_EQ(block->GetShadowStrength(value), c.strength);
            EXPECT_EQ(block->GetEmittedLight(value), c.emitted);
        }
    }

    TEST_F(DesignBlockTest, NamesComeFromTheDesignOrItsMainBlock)
    {
        const auto named = Register(
            2, Granite, [](int, int y, int) { return y == 0; }, "Bench");
        const auto unnamed = Register(2, Granite, [](int, int, int) { return true; });
        EXPECT_EQ(block->GetDisplayName(&world, ValueOf(*named, 1)), "Bench");
        EXPECT_EQ(block->GetDisplayName(&world, ValueOf(*unnamed, 0)),
                  BlockRegistry::Block(Granite)->DisplayName + " Design");
        const int gone = CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 1000, 0, false));
        EXPECT_EQ(block->GetDisplayName(&world, gone), DesignBlock::GenericDesignName);
        EXPECT_EQ(block->GetDisplayName(nullptr, ValueOf(*named, 0)), DesignBlock::GenericDesignName);
        EXPECT_EQ(block->GetSoundMaterialName(&world, ValueOf(*named, 0)),
                  BlockRegistry::Block(Granite)->SoundMaterialName);
    }

    TEST_F(DesignBlockTest, BoxesFollowTheDesignAndItsTurn)
    {
        const auto d = BackHalf();
        const struct
        {
            int rotation;
            Engine::Vector3 min, max;
        } cases[] = {
            {0, {0, 0, 0.5f}, {1, 1, 1}},
            {1, {0.5f, 0, 0}, {1, 1, 1}},
            {2, {0, 0, 0}, {1, 1, 0.5f}},
            {3, {0, 0, 0}, {0.5f, 1, 1}},
        };
        for (const auto& c : cases)
        {
            const auto boxes = block->GetCollisionBoxes(&world, ValueOf(*d, c.rotation));
            ASSERT_EQ(boxes.size(), 1u) << "rotation " << c.rotation;
            EXPECT_NEAR(Engine::Vector3::Distance(boxes[0].Min, c.min), 0.0f, 1e-5f) << "rotation " << c.rotation;
            EXPECT_NEAR(Engine::Vector3::Distance(boxes[0].Max, c.max), 0.0f, 1e-5f) << "rotation " << c.rotation;
            EXPECT_EQ(block->GetInteractionBoxes(&world, ValueOf(*d, c.rotation)).size(), 1u);
        }
        // Without the design, or without a world, the whole cell.
        const int gone = CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(0, 1000, 0, false));
        for (auto boxes : {block->GetCollisionBoxes(&world, gone), block->GetCollisionBoxes(nullptr, ValueOf(*d, 0))})
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].Max, Engine::Vector3(1.0f));
        }
    }

    TEST_F(DesignBlockTest, SeeThroughFacesTurnWithTheCell)
    {
        // Glass in the design's +Z side only: that side lets neighbours show.
        const auto d = Register(2, Granite, [](int, int, int) { return true; });
        const auto open = Register(2, Granite, [](int, int, int z) { return z == 0; });
        // A window in the middle of the +Z side, away from the other sides' layers.
        const int n = 4;
        std::vector<int> cells(64, Granite);
        for (int y = 1; y < n - 1; ++y)
            for (int x = 1; x < n - 1; ++x)
                cells[static_cast<std::size_t>(x + n * y + n * n * (n - 1))] = CellValue::Make(Glass, 0, 0);
        auto glassFront = std::make_shared<VoxelDesign>(nullptr);
        glassFront->SetValues(n, cells);
        designs.AddDesign(glassFront);
        EXPECT_EQ(glassFront->GetTransparentFaceMask(), 1);
        for (int r = 0; r < 4; ++r)
            for (int face = 0; face < 6; ++face)
            {
                EXPECT_FALSE(block->SeeThroughFace(&designMesher, face, ValueOf(*d, r)));
                // Design face 0 shows on world face r.
                EXPECT_EQ(block->SeeThroughFace(&designMesher, face, ValueOf(*glassFront, r)), face == r)
                    << "rotation " << r << " face " << face;
            }
        // The half design lets every side but its -Z side show.
        EXPECT_TRUE(block->SeeThroughFace(&designMesher, 0, ValueOf(*open, 0)));
        EXPECT_FALSE(block->SeeThroughFace(&designMesher, 2, ValueOf(*open, 0)));
        EXPECT_FALSE(block->SeeThroughFace(nullptr, 0, ValueOf(*glassFront, 0)));
    }

    TEST_F(DesignBlockTest, EmitsTheDesignTurnedIntoTheCell)
    {
        const auto d = BackHalf();
        // The design's +Z side faces world face r; each rotation puts the filled half on that side.
        const struct
        {
            int rotation;
            Engine::Vector3 low, high;
            int frontSubset;
        } cases[] = {
            {0, {0, 0, 0.5f}, {1, 1, 1}, 0},
            {1, {0.5f, 0, 0}, {1, 1, 1}, 1},
            {2, {0, 0, 0}, {1, 1, 0.5f}, 2},
            {3, {0, 0, 0}, {0.5f, 1, 1}, 3},
        };
        for (const auto& c : cases)
        {
            ClearGeometry();
            Set(2, Y, 2, DesignBlock::Index, CellValue::Data(ValueOf(*d, c.rotation)));
            EmitDesign(2, Y, 2);
            Engine::Vector3 low, high;
            Extent(2, Y, 2, low, high);
            // The faces of a design stand off its cells by a hair.
            EXPECT_NEAR(Engine::Vector3::Distance(low, c.low), 0.0f, 2e-3f) << "rotation " << c.rotation;
            EXPECT_NEAR(Engine::Vector3::Distance(high, c.high), 0.0f, 2e-3f) << "rotation " << c.rotation;
            // The half is a box of six merged quads: its front quad lands in the subset of the faces
            // that look the front's way.
            EXPECT_EQ(Emitted(), 36) << "rotation " << c.rotation;
            EXPECT_EQ(geometry.OpaqueSubsetsByFace[static_cast<std::size_t>(c.frontSubset)]->Indices->Count(), 6)
                << "rotation " << c.rotation;
        }
        // A neighbour that hides the front drops it.
        ClearGeometry();
        Set(2, Y, 2, DesignBlock::Index, CellValue::Data(ValueOf(*d, 0)));
        Set(2, Y, 3, Granite);
        EmitDesign(2, Y, 2);
        EXPECT_EQ(Emitted(), 30);
        EXPECT_EQ(geometry.OpaqueSubsetsByFace[0]->Indices->Count(), 0);
    }

    TEST_F(DesignBlockTest, EmitsNothingWithoutItsDesign)
    {
        const auto d = BackHalf();
        Set(2, Y, 2, DesignBlock::Index, DesignBlock::SetDesignData(0, 1000, 0, false));
        EmitDesign(2, Y, 2);
        EXPECT_EQ(Emitted(), 0);
        Game::TerrainMesher bare{&terrain, nullptr, nullptr, nullptr, nullptr, nullptr};
        const int value = ValueOf(*d, 0);
        block->EmitTerrainGeometry(bare, geometry, value, 2, Y, 2);
        EXPECT_EQ(Emitted(), 0);
    }

    TEST_F(DesignBlockTest, ItemViewScaleFitsTheFilledBox)
    {
        // A 16-cell design whose filled box is 8 x 4 x 2 cells: twice the block's own scale.
        const auto d =
            Register(16, Granite, [](int x, int y, int z) { return x >= 4 && x < 12 && y < 4 && z >= 3 && z < 5; });
        ASSERT_EQ(d->GetBox().Width, 8);
        BlockDrawContext context;
        context.Owner = &world;
        EXPECT_FLOAT_EQ(block->GetIconViewScale(ValueOf(*d, 0), &context), block->IconViewScale * 2.0f);
        EXPECT_FLOAT_EQ(block->GetIconViewScale(ValueOf(*d, 0), nullptr), block->IconViewScale);
        context.Owner = nullptr;
        EXPECT_FLOAT_EQ(block->GetIconViewScale(ValueOf(*d, 0), &context), block->IconViewScale);
    }

    namespace
    {
        // The triangles of a design's meshes as they stand: a caller that gets the meshes while another
        // thread still builds them sees fewer.
        int MeshedIndices(const DesignGeometry& geometry)
        {
            int n = 0;
            for (const auto* meshes : {&geometry.OpaqueMeshes, &geometry.CutoutMeshes})
                for (const auto& mesh : *meshes)
                    if (mesh)
                        n += mesh->Indices.Count();
            return n;
        }
    } // namespace

    // The terrain worker meshes design cells while the main thread registers and frees designs and
    // draws them: the slots and each design's lazily built meshes and masks are shared between the two.
    // Each round both threads ask a new design for its meshes at once; each must get them whole.
    TEST_F(DesignBlockTest, MeshingOnAWorkerWhileTheMainThreadAddsDesigns)
    {
        constexpr int Rounds = 40;
        constexpr int N = 10;
        std::atomic<int> published{-1};
        std::atomic<int> taken{-1};
        std::atomic<int> workerSaw{-1};
        std::atomic<bool> done{false};
        std::atomic<int> meshed{0};
        Game::TerrainGeometry workerGeometry;
        std::thread worker(
            [&]
            {
                int last = -2;
                while (!done.load())
                {
                    const int value = published.load();
                    if (value < 0 || value == last)
                    {
                        std::this_thread::yield();
                        continue;
                    }
                    last = value;
                    for (auto& subset : workerGeometry.Subsets)
                        subset->Clear();
                    taken.store(value);
                    if (auto design = DesignBlock::GetDesign(&designs, value))
                        workerSaw.store(MeshedIndices(design->GetGeometry()));
                    block->EmitTerrainGeometry(designMesher, workerGeometry, value, 2, Y, 2);
                    block->SeeThroughFace(&designMesher, 0, value);
                    meshed.fetch_add(1);
                }
            });
        std::vector<std::shared_ptr<VoxelDesign>> kept;
        for (int round = 0; round < Rounds; ++round)
        {
            // A chequered cube of two contents, different every round, with many faces to merge.
            auto d = std::make_shared<VoxelDesign>(nullptr);
            std::vector<int> cells(N * N * N, 0);
            for (int i = 0; i < N * N * N; ++i)
                if (i < 8 ? ((round + 1) >> i & 1) != 0 : (i * 7 + i / N + round) % 3 != 0)
                    cells[static_cast<std::size_t>(i)] = Granite + (i + round) % 2;
            d->SetValues(N, cells);
            EXPECT_EQ(designs.AddDesign(d), d) << "round " << round;
            const int value = ValueOf(*d, round % 4);
            published.store(value);
            while (taken.load() != value)
                std::this_thread::yield();
            // The main thread asks the same new design for what the worker builds.
            const int mainSaw = MeshedIndices(d->GetGeometry());
            d->GetOpaqueFaceMask();
            d->GetTransparentFaceMask();
            while (meshed.load() <= round)
                std::this_thread::yield();
            const int whole = MeshedIndices(d->GetGeometry());
            EXPECT_GT(whole, 0);
            EXPECT_EQ(mainSaw, whole) << "round " << round;
            EXPECT_EQ(workerSaw.load(), whole) << "round " << round;
            if (round % 10 == 9)
            {
                // Frees every slot that nothing keeps while the worker may still hold one of them.
                kept.clear();
                designs.CollectUnusedDesigns();
            }
            else
                kept.push_back(d);
        }
        done.store(true);
        worker.join();
        EXPECT_EQ(meshed.load(), Rounds);
    }

    namespace
    {
        // The crafting grid of the linking recipe: design items and the extra ingredients by name.
        class DesignRecipeTest : public DesignBlockTest
        {
        protected:
            DesignRecipeTest()
            {
                for (int i = 0; i < 4; ++i)
                    made.push_back(
                        Register(2, Granite + i % 2, [i](int x, int y, int z) { return x + y + z <= i + 1; }));
            }
            std::string Item(int k) const
            {
                return block->CraftingId + ":" +
                       std::to_string(CellValue::Data(ValueOf(*made[static_cast<std::size_t>(k)], 0)));
            }
            static std::string Id(int index) { return BlockRegistry::Block(index)->CraftingId; }
            std::shared_ptr<CraftingRecipe> Match(std::vector<std::string> grid, float heat = 0.0f) const
            {
                grid.resize(9);
                return block->MatchOwnRecipe(const_cast<TerrainSubsystem*>(&world), grid, heat, 1.0f);
            }
            // The chain of the result: each design's mode and whether each links to the next in order.
            std::vector<std::shared_ptr<VoxelDesign>> ResultChain(const CraftingRecipe& recipe)
            {
                auto first = designs.GetDesign(DesignBlock::GetDesignIndex(CellValue::Data(recipe.ResultValue)));
                return first ? first->GetChain() : std::vector<std::shared_ptr<VoxelDesign>>{};
            }

            std::vector<std::shared_ptr<VoxelDesign>> made;
        };
    } // namespace

    TEST_F(DesignRecipeTest, LinkingRecipesMakeDesignsOfTheirModeLinkedInGridOrder)
    {
        const std::string button = Id(DesignBlock::ButtonIngredientIndex());
        const std::string lever = Id(DesignBlock::SwitchIngredientIndex());
        const std::string wire = Id(DesignBlock::WireIngredientIndex());
        ASSERT_FALSE(button.empty());
        ASSERT_FALSE(lever.empty());
        ASSERT_FALSE(wire.empty());
        const struct
        {
            std::vector<std::string> grid;
            std::vector<int> sources;
            int mode;
        } cases[] = {
            {{Item(0), button}, {0}, VoxelDesign::InteractionCircuitA},
            {{"", button, "", Item(2)}, {2}, VoxelDesign::InteractionCircuitA},
            {{Item(0), Item(1), Item(2)}, {0, 1, 2}, VoxelDesign::InteractionSwitch},
            {{Item(2), "", Item(0)}, {2, 0}, VoxelDesign::InteractionSwitch},
            {{Item(1), lever, Item(3)}, {1, 3}, VoxelDesign::InteractionCircuitB},
            {{Item(0), Item(3), wire}, {0, 3}, VoxelDesign::InteractionConnectedSwitch},
            {{wire, Item(0), Item(1), Item(2), Item(3)}, {0, 1, 2, 3}, VoxelDesign::InteractionConnectedSwitch},
        };
        for (const auto& c : cases)
        {
            const auto recipe = Match(c.grid);
            ASSERT_NE(recipe, nullptr) << c.grid[0] << " ... mode " << c.mode;
            EXPECT_EQ(CellValue::Content(recipe->ResultValue), DesignBlock::Index);
            EXPECT_EQ(recipe->ResultCount, 1);
            EXPECT_EQ(recipe->Ingredients[0], c.grid[0]);
            EXPECT_EQ(recipe->RemainsValue, 0);
            const int data = CellValue::Data(recipe->ResultValue);
            EXPECT_EQ(DesignBlock::GetRotation(data), 0);
            EXPECT_EQ(data >> 15, 0);
            const auto chain = ResultChain(*recipe);
            ASSERT_EQ(chain.size(), c.sources.size()) << "mode " << c.mode;
            for (std::size_t k = 0; k < chain.size(); ++k)
            {
                const VoxelDesign& source = *made[static_cast<std::size_t>(c.sources[k])];
                EXPECT_EQ(chain[k]->Values().size(), source.Values().size());
                EXPECT_TRUE(std::equal(chain[k]->Values().begin(), chain[k]->Values().end(), source.Values().begin()))
                    << "copy " << k << " of mode " << c.mode;
                EXPECT_EQ(chain[k]->InteractionMode(), c.mode);
                EXPECT_NE(chain[k], made[static_cast<std::size_t>(c.sources[k])])
                    << "the grid's designs stay as they were";
                EXPECT_GE(chain[k]->Index, 0);
            }
            // More than one design close a cycle; a single one stays unlinked.
            EXPECT_EQ(chain.back()->Next(), chain.size() > 1 ? chain.front() : nullptr);
            EXPECT_EQ(DesignBlock::GetDesignIndex(data), chain.front()->Index);
            EXPECT_EQ(DesignBlock::GetShadowLevel(data), chain.front()->GetHeightCoverage());
            for (const auto& d : made)
                EXPECT_EQ(d->InteractionMode(), 0);
        }
    }

    TEST_F(DesignRecipeTest, OtherGridsDoNotMatch)
    {
        const std::string button = Id(DesignBlock::ButtonIngredientIndex());
        const std::string lever = Id(DesignBlock::SwitchIngredientIndex());
        const std::string wire = Id(DesignBlock::WireIngredientIndex());
        const std::string emptySlot =
            block->CraftingId + ":" + std::to_string(DesignBlock::SetDesignData(0, 1000, 0, false));
        const std::vector<std::vector<std::string>> grids{
            {Item(0)},
            {Item(0), button, button},
            {Item(0), Item(1), button},
            {Item(0), Item(1), Item(2), lever},
            {Item(0), lever},
            {Item(0), Item(1), lever, wire},
            {Item(0), Item(1), wire, wire},
            {Item(0), Item(1), Id(Granite)},
            {Item(0), Item(1), emptySlot},
            {Item(0), Item(1), block->CraftingId + ":x"},
            {button, lever},
            {},
        };
        for (const auto& grid : grids)
            EXPECT_EQ(Match(grid), nullptr) << (grid.empty() ? "" : grid.back());
        EXPECT_EQ(Match({Item(0), Item(1)}, 0.5f), nullptr) << "a heated grid";
        EXPECT_NE(Match({Item(0), Item(1)}), nullptr);
    }

    TEST_F(DesignRecipeTest, PaintingRepaintsTheWholeChainIntoNewDesigns)
    {
        const auto recipe = Match({Item(0), Id(DesignBlock::SwitchIngredientIndex()), Item(1)});
        ASSERT_NE(recipe, nullptr);
        const auto pair = ResultChain(*recipe);
        ASSERT_EQ(pair.size(), 2u);
        EXPECT_EQ(block->GetPaintColor(recipe->ResultValue), std::nullopt);
        // A turned cell with unused top bits, showing the second design of the pair.
        const int cell =
            CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(3 | (5 << 15), pair[1]->Index, 0, false));
        const int painted = block->Paint(&world, cell, 6);
        const int data = CellValue::Data(painted);
        EXPECT_EQ(DesignBlock::GetRotation(data), 3);
        EXPECT_EQ(data >> 15, 5);
        const auto first = designs.GetDesign(DesignBlock::GetDesignIndex(data));
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first, pair[1]);
        const auto chain = first->GetChain();
        ASSERT_EQ(chain.size(), 2u);
        EXPECT_EQ(chain[1]->Next(), chain[0]) << "the copies stay a pair";
        for (std::size_t k = 0; k < 2; ++k)
        {
            EXPECT_EQ(chain[k]->InteractionMode(), VoxelDesign::InteractionCircuitB);
            for (int v : chain[k]->Values())
                if (v != 0)
                {
                    const auto* paintable = dynamic_cast<const PaintableBlockInterface*>(BlockRegistry::Block(v));
                    ASSERT_NE(paintable, nullptr);
                    EXPECT_EQ(paintable->GetPaintColor(v), 6);
                }
        }
        // The originals keep their colours; unpainting gives the original pair back.
        for (int v : pair[1]->Values())
            if (v != 0)
            {
                EXPECT_EQ(dynamic_cast<const PaintableBlockInterface*>(BlockRegistry::Block(v))->GetPaintColor(v),
                          std::nullopt);
            }
        const int unpainted = block->Paint(&world, painted, std::nullopt);
        EXPECT_EQ(DesignBlock::GetDesignIndex(CellValue::Data(unpainted)), pair[1]->Index);
        // A cell whose design is gone, or no world, is left as it is.
        const int gone = CellValue::Make(DesignBlock::Index, 0, DesignBlock::SetDesignData(1, 1000, 0, false));
        EXPECT_EQ(block->Paint(&world, gone, 2), gone);
        EXPECT_EQ(block->Paint(nullptr, cell, 2), cell);
    }

    TEST_F(DesignRecipeTest, ADesignTellsTheCircuitPartItPlays)
    {
        // A button in the grid makes a button, a switch makes a switch.
        const auto button = Match({Item(0), Id(DesignBlock::ButtonIngredientIndex())});
        const auto lever = Match({Item(0), Id(DesignBlock::SwitchIngredientIndex()), Item(1)});
        ASSERT_NE(button, nullptr);
        ASSERT_NE(lever, nullptr);
        EXPECT_EQ(ResultChain(*button).front()->GetDescription(), "Works as an electric button.");
        EXPECT_EQ(ResultChain(*lever).front()->GetDescription(), "Works as an electric switch.");
    }
} // namespace DesignBlockTests
