// Cells lower than a whole cube (farmland, the snow cover, sawdust) and the axis-oriented woods:
// their data codecs, tiles, boxes and drops, what the mesher makes of them beside real neighbours,
// and how placing chooses the axis from where the placer looks.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/math/Quaternion.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/AxisCubeBlock.h"
#include "game/blocks/cubes/LowTopCubeBlock.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/SixteenthLayerBlock.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace ShapedCellBlocksTests
{
    namespace
    {
        using Engine::Color;
        using Game::AxisCubeBlock;
        using Game::BlockRegistry;
        using Game::CellValue;
        using Game::LowTopCubeBlock;
        using Game::SixteenthLayerBlock;
        using Game::TerrainGeometry;
        using Game::TerrainGeometrySubset;
        using Game::TerrainVertex;

        // Block index of a plain full cube, used as the solid neighbour and as the cube below.
        constexpr int Granite = 3;
        constexpr int OakWood = 9;

        // The atlas slot a terrain vertex's texture coordinates lie in.
        int SlotOf(const TerrainVertex& v)
        {
            // Texture coordinates are stored with 32767 standing for 1.0, and the atlas is 16
            // tiles wide and high. Truncation picks the tile: slot 37 is column 5, row 2, since 5
            // + 16 * 2 = 37. A coordinate exactly on a tile's far edge would count as the next
            // tile, so expecting a single slot also expects the mesher to stay inside the tile.
            const int column = static_cast<int>(static_cast<float>(v.Tx) / 32767.0f * 16.0f);
            const int row = static_cast<int>(static_cast<float>(v.Ty) / 32767.0f * 16.0f);
            return column + 16 * row;
        }

        std::set<int> Slots(const TerrainGeometrySubset& subset)
        {
            // Being a set, it collapses the corners of a quad. Comparing with a one-element set
            // therefore demands that every vertex uses that tile and that the subset isn't empty.
            std::set<int> slots;
            for (int i = 0; i < subset.Vertices->Count(); ++i)
                slots.insert(SlotOf((*subset.Vertices)[i]));
            return slots;
        }

        int Vertices(const TerrainGeometry& geometry)
        {
            // Sums over all subsets, whichever pass or face they belong to. A quad has four
            // vertices, so 16 means four faces and 24 a whole cube.
            int n = 0;
            for (const auto& subset : geometry.Subsets)
                n += subset->Vertices->Count();
            return n;
        }

        // A placing creature looking along the yaw (0 looks along -Z) and pitch (positive looks up).
        struct Placer
        {
            // The placement code is handed only the miner and reaches the eye rotation through the
            // hub and its model, so all three must be linked before use.
            Placer(float yaw, float pitch)
            {
                model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, pitch, 0.0f));
                hub.CreatureModel(&model);
                miner.Creature(&hub);
            }
            // The links are addresses of these members, so a Placer must stay where it was built
            // and not be copied. Declared in this order, the miner is destroyed first and the
            // model last, so nothing outlives what it points to.
            Game::CreatureModelComponent model;
            Game::CreatureHub hub;
            Game::MinerComponent miner;
        };

        class ShapedCellBlocksTest : public ::testing::Test
        {
        protected:
            // Runs once for the whole suite, so all tests share the same block objects. A test
            // that changes a block's field has to put it back.
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            // Casting to a reference throws std::bad_cast when the registered block has another
            // type, so a wrong index fails the test at once. The index must be given where one
            // class serves a particular block, as with oak.
            template <typename T> static T& Block(int index = T::Index)
            {
                return dynamic_cast<T&>(*BlockRegistry::GetBlocks()[static_cast<std::size_t>(index)]);
            }
        };
    } // namespace

    TEST_F(ShapedCellBlocksTest, FarmlandDataNamesTilesAndBox)
    {
        auto& farmland = Block<LowTopCubeBlock>();
        struct Case
        {
            // Bit 0 is the moist flag and bits 1 and 2 hold the level. Data 7 is moist at level 3,
            // while 4 | 1 is moist at level 2. Any level above 0 switches the top tile and the
            // name.
            int Data;
            bool Moist;
            int Level;
            int Top;
            const char* Name;
        };
        const Case cases[] = {
            {0, false, 0, 37, "Farmland"},
            {1, true, 0, 37, "Wet Farmland"},
            {2, false, 1, 53, "Fertilised Farmland"},
            {7, true, 3, 53, "Fertilised Wet Farmland"},
            {4 | 1, true, 2, 53, "Fertilised Wet Farmland"},
            // Bits above the level are not the block's and change nothing.
            {8 | 1, true, 0, 37, "Wet Farmland"},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            const int value = CellValue::Make(LowTopCubeBlock::Index, 0, c.Data);
            EXPECT_EQ(LowTopCubeBlock::IsMoist(c.Data), c.Moist);
            EXPECT_EQ(LowTopCubeBlock::GetLevel(c.Data), c.Level);
            // Face 4 is the top. The sides and the bottom, face 5, keep the same tile whatever the
            // data.
            EXPECT_EQ(farmland.GetAtlasSlotOfFace(4, value), c.Top);
            for (int face : {0, 1, 2, 3, 5})
                EXPECT_EQ(farmland.GetAtlasSlotOfFace(face, value), 2);
            EXPECT_EQ(farmland.GetDisplayName(nullptr, value), c.Name);
        }
        // The level is clamped and keeps the moist flag; the flag keeps the level.
        EXPECT_EQ(LowTopCubeBlock::SetLevel(1, 9), 7);
        // Level -2 is clamped to 0, leaving only the moist bit.
        EXPECT_EQ(LowTopCubeBlock::SetLevel(7, -2), 1);
        // Bit 3 lies outside the level and survives: 8 | (2 << 1) = 12.
        EXPECT_EQ(LowTopCubeBlock::SetLevel(8, 2), 12);
        EXPECT_EQ(LowTopCubeBlock::SetMoist(6, true), 7);
        EXPECT_EQ(LowTopCubeBlock::SetMoist(7, false), 6);

        // The catalogue offers three of the states: dry (0), moist (1), and moist at the highest
        // level (7).
        EXPECT_EQ(
            farmland.EnumerateCatalogValues(),
            (std::vector<int>{CellValue::Make(168, 0, 0), CellValue::Make(168, 0, 1), CellValue::Make(168, 0, 7)}));
        auto boxes = farmland.GetCollisionBoxes(nullptr, LowTopCubeBlock::Index);
        // Stops here if the count is wrong, as the next line indexes the first box.
        ASSERT_EQ(boxes.size(), 1u);
        // 0.9375 is 15/16 of a cube.
        EXPECT_EQ(boxes[0], Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, 0.9375f, 1.0f));
        // The lowered top leaves a gap at the top and along the sides, so neighbours must draw
        // their faces there. Only the bottom fills its whole square and can hide what lies below.
        for (int face = 0; face < 5; ++face)
            EXPECT_TRUE(farmland.SeeThroughFace(nullptr, face, LowTopCubeBlock::Index)) << face;
        EXPECT_FALSE(farmland.SeeThroughFace(nullptr, 5, LowTopCubeBlock::Index));
        // Tilled ground gives back dirt.
        EXPECT_EQ(farmland.DropContent, 2);
    }

    TEST_F(ShapedCellBlocksTest, FarmlandIsMeshedLowAndLetsItsNeighboursShow)
    {
        BlockTests::MeshedCells cells;
        const int x = 5, y = 10, z = 5;
        // CellValue::Make takes content, light and data. All three cells have full light, 15.
        cells.Set(x, y, z, CellValue::Make(LowTopCubeBlock::Index, 15, 0));
        cells.Set(x + 1, y, z, CellValue::Make(Granite, 15, 0));
        cells.Set(x, y - 1, z, CellValue::Make(Granite, 15, 0));

        auto dry = cells.Emit(x, y, z);
        // The granite hides its bottom and its side towards it: three sides and the top, all opaque.
        EXPECT_EQ(dry->SubsetAlphaTest->Vertices->Count(), 0);
        EXPECT_EQ(dry->SubsetTransparent->Vertices->Count(), 0);
        EXPECT_EQ(Vertices(*dry), 16);
        // Face 1 looks towards +x, where the granite stands.
        EXPECT_EQ(dry->OpaqueSubsetsByFace[1]->Vertices->Count(), 0);
        float top = 0.0f;
        Color dryTop;
        // Side faces go to the subsets by face, so this subset holds the top alone here. The last
        // vertex's colour is kept as the reference, which relies on the evenly lit top having one
        // colour at all corners.
        for (int i = 0; i < dry->SubsetOpaque->Vertices->Count(); ++i)
        {
            const TerrainVertex& v = (*dry->SubsetOpaque->Vertices)[i];
            top = std::max(top, v.Y);
            dryTop = Color(v.Color);
        }
        EXPECT_FLOAT_EQ(top, y + 0.9375f);
        // A bottom face would add slot 2 to this set, so a lone 37 also shows that the bottom was
        // left out.
        EXPECT_EQ(Slots(*dry->SubsetOpaque), (std::set<int>{37}));
        EXPECT_EQ(Slots(*dry->OpaqueSubsetsByFace[0]), (std::set<int>{2}));

        // The granite beside it shows its face towards the farmland; the granite below hides its top.
        auto beside = cells.Emit(x + 1, y, z);
        // Face 3 looks towards -x, back at the farmland. One quad means the lowered cell did not
        // hide it.
        EXPECT_EQ(beside->OpaqueSubsetsByFace[3]->Vertices->Count(), 4);
        auto below = cells.Emit(x, y - 1, z);
        // Top and bottom share this subset. A top face would have vertices at Y 10, while the
        // bottom's lie at Y 9.
        for (int i = 0; i < below->SubsetOpaque->Vertices->Count(); ++i)
            EXPECT_EQ((*below->SubsetOpaque->Vertices)[i].Y, static_cast<float>(y - 1)) << "only the bottom face";

        // Moist, fertilised farmland: darker by (180, 170, 150) and with the fertilised top.
        cells.Set(x, y, z, CellValue::Make(LowTopCubeBlock::Index, 15, 3));
        auto wet = cells.Emit(x, y, z);
        EXPECT_EQ(Slots(*wet->SubsetOpaque), (std::set<int>{53}));
        const Color wetTop((*wet->SubsetOpaque->Vertices)[0].Color);
        EXPECT_EQ(wetTop, dryTop * Color(180, 170, 150));
    }

    TEST_F(ShapedCellBlocksTest, ThinLayersHaveTheirHeightsAndDrops)
    {
        auto& snow = Block<Game::EighthLayerBlock>();
        auto& sawdust = Block<SixteenthLayerBlock>();
        EXPECT_EQ(snow.GetCollisionBoxes(nullptr, 61)[0], Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, 0.125f, 1.0f));
        EXPECT_EQ(sawdust.GetCollisionBoxes(nullptr, SixteenthLayerBlock::Index)[0],
                  Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, 0.0625f, 1.0f));
        // Sawdust keeps the table's rule: see-through on every side.
        for (int face = 0; face < 6; ++face)
            EXPECT_TRUE(sawdust.SeeThroughFace(nullptr, face, SixteenthLayerBlock::Index)) << face;

        // Sawdust yields nothing but debris in the colour of its cell, even to the best tool.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        // The 10 is the tool level. The drop list and the debris flag are filled in by the call.
        sawdust.CollectDrops(nullptr, SixteenthLayerBlock::Index, 0, 10, drops, debris);
        EXPECT_EQ(drops.Count(), 0);
        EXPECT_TRUE(debris);
        // The position must be floored to find its cell: -3.5 belongs to cell -4, where truncation
        // would give -3. The expected colour below is that of cell (-4, 20, 7).
        auto particles = sawdust.CreateDebrisParticles(nullptr, Engine::Vector3(-3.5f, 20.25f, 7.9f),
                                                       SixteenthLayerBlock::Index, 1.0f);
        auto& system = dynamic_cast<Game::BlockDebrisParticleSystem&>(*particles);
        EXPECT_EQ(system.Color(), SixteenthLayerBlock::GetCellColor(-4, 20, 7));
        EXPECT_EQ(system.AtlasSlot(), sawdust.AtlasSlot);
    }

    TEST_F(ShapedCellBlocksTest, SawdustAndFallenLeavesColoursAreStablePerCornerAndBlendAcrossCells)
    {
        struct Case
        {
            int Content;
            Color Low, High;
        };
        // Sawdust lies between dusky and pale; fallen leaves between the browns, rusts and ochres.
        for (const Case& c : {Case{SixteenthLayerBlock::Index, Color(128, 110, 110), Color(255, 255, 220)},
                              Case{Game::FallenLeavesBlock::Index, Color(128, 78, 30), Color(214, 164, 60)}})
        {
            auto& layer = dynamic_cast<Game::SixteenthLayerBlockBase&>(*BlockRegistry::Block(c.Content));
            // The same cell always gives the same colour, within the two ends; cells differ.
            std::set<std::uint32_t> distinct;
            // One step along each axis from the origin, then negative and large coordinates, so
            // that a colour ignoring an axis would show up as repeats.
            const int cells[][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-7, 64, 1000}, {123456, 3, -98765}};
            for (const auto& cell : cells)
            {
                const Color a = layer.CornerColor(cell[0], cell[1], cell[2]);
                EXPECT_EQ(a, layer.CornerColor(cell[0], cell[1], cell[2]));
                // Each channel is compared by itself, since the ends are bounds per channel.
                EXPECT_GE(a.R(), c.Low.R()) << c.Content;
                EXPECT_GE(a.G(), c.Low.G()) << c.Content;
                EXPECT_GE(a.B(), c.Low.B()) << c.Content;
                EXPECT_LE(a.R(), c.High.R()) << c.Content;
                EXPECT_LE(a.G(), c.High.G()) << c.Content;
                EXPECT_LE(a.B(), c.High.B()) << c.Content;
                distinct.insert(a.PackedValue);
            }
            // Six cells are sampled, so one chance repeat is tolerated.
            EXPECT_GE(distinct.size(), 5u) << c.Content;

            BlockTests::MeshedCells world;
            const int y = 10;
            // The cells touch at x = 5 and so share the top corners (5, 4) and (5, 5), which both
            // loops below look for.
            world.Set(4, y, 4, CellValue::Make(c.Content, 15, 0));
            world.Set(5, y, 4, CellValue::Make(c.Content, 15, 0));
            auto a = world.Emit(4, y, 4);
            auto b = world.Emit(5, y, 4);
            // Drawn in the alpha-tested pass only.
            EXPECT_EQ(Vertices(*a), a->SubsetAlphaTest->Vertices->Count()) << c.Content;
            // Top vertices at full light carry the colour of their corner, so the two cells agree on the
            // corners they share.
            auto hasTopCorner = [&](const TerrainGeometry& g, int cx, int cz)
            {
                const Color expected = layer.CornerColor(cx, y, cz);
                for (int i = 0; i < g.SubsetAlphaTest->Vertices->Count(); ++i)
                {
                    const TerrainVertex& v = (*g.SubsetAlphaTest->Vertices)[i];
                    // Exact comparison works because whole numbers and 10.0625 have exact binary
                    // values.
                    if (v.X == static_cast<float>(cx) && v.Z == static_cast<float>(cz) && v.Y == y + 0.0625f &&
                        Color(v.Color) == expected)
                        return true;
                }
                return false;
            };
            for (int cx : {4, 5})
                for (int cz : {4, 5})
                    EXPECT_TRUE(hasTopCorner(*a, cx, cz)) << c.Content << ": " << cx << " " << cz;
            // Corner 5 is checked again from the second cell against the same CornerColor, which
            // is what makes the colours meet without a seam.
            for (int cx : {5, 6})
                for (int cz : {4, 5})
                    EXPECT_TRUE(hasTopCorner(*b, cx, cz)) << c.Content << ": " << cx << " " << cz;
        }
        // Fallen leaves burn, and are drawn from the sparse leaves' tile.
        EXPECT_GT(BlockRegistry::Block(Game::FallenLeavesBlock::Index)->Flammability, 0.0f);
        EXPECT_EQ(BlockRegistry::Block(Game::FallenLeavesBlock::Index)->AtlasSlot, 107);
    }

    TEST_F(ShapedCellBlocksTest, AxisCodecsTilesAndDrops)
    {
        auto& oak = Block<AxisCubeBlock>(OakWood);
        EXPECT_EQ(oak.SideAtlasSlot, oak.AtlasSlot);
        // Sixteen slots on is the tile directly below in the atlas.
        EXPECT_EQ(oak.EndAtlasSlot, oak.AtlasSlot + 16);
        struct Case
        {
            // The low two bits hold the axis: 0 is upright, 1 lies along z, 2 along x. The axis
            // face is one of the two faces at which the end grain shows.
            int Data;
            int AxisFace;
            std::set<int> EndFaces;
        };
        const Case cases[] = {
            {0, 4, {4, 5}},
            {1, 0, {0, 2}},
            {2, 1, {1, 3}},
            // 3 behaves as 2; bits above the axis change nothing.
            {3, 1, {1, 3}},
            {0x3FF00 | 1, 0, {0, 2}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.Data);
            EXPECT_EQ(AxisCubeBlock::GetAxisFace(c.Data), c.AxisFace);
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(oak.GetAtlasSlotOfFace(face, CellValue::Make(OakWood, 0, c.Data)),
                          c.EndFaces.count(face) ? oak.EndAtlasSlot : oak.SideAtlasSlot)
                    << face;
        }
        // Each entry is the data, the face and the expected data. Opposite faces give the same
        // axis. In the last one only the low two bits change, from 10 to 01, so 0x1F6 becomes
        // 0x1F5.
        const int setCases[][3] = {{0, 0, 1}, {0, 2, 1}, {0, 1, 2}, {0, 3, 2}, {3, 4, 0}, {3, 5, 0}, {0x1F6, 2, 0x1F5}};
        for (const auto& c : setCases)
            EXPECT_EQ(AxisCubeBlock::SetAxisFace(c[0], c[1]), c[2]) << c[0] << " " << c[1];

        // A log lying along x drops as an upright one, with its other data bits, whatever the tool.
        Engine::GrowableList<Game::BlockDropEntry> drops;
        bool debris = false;
        // The drop is asked for with tool level 0 against a required 5, to show that the
        // requirement doesn't hold it back.
        oak.RequiredToolLevel = 5;
        // The data is 30, axis 2 with 7 in the bits above. The drop must keep 28, with the axis
        // and the light of 9 both cleared.
        oak.CollectDrops(nullptr, CellValue::Make(OakWood, 9, (7 << 2) | 2), 0, 0, drops, debris);
        // Put back before the ASSERT below, which can leave the test early, because the block is
        // shared with the other tests.
        oak.RequiredToolLevel = 0;
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(OakWood, 0, 7 << 2));
        EXPECT_EQ(drops[0].Count, 1);
        EXPECT_TRUE(debris);
    }

    TEST_F(ShapedCellBlocksTest, PlacingTurnsTheAxisTowardsTheLook)
    {
        auto& oak = Block<AxisCubeBlock>(OakWood);
        constexpr float Pi = 3.14159265f;
        struct Case
        {
            float Yaw, Pitch;
            int Data;
        };
        // The largest component of the look direction decides. At pitch 1.2 the vertical part is
        // about 0.93 and the horizontal 0.36, so the log stands. Just past a yaw of Pi / 4 the x
        // part is about 0.714 against 0.700 for z, so it turns to x; just before, z wins.
        const Case cases[] = {
            {0.0f, -1.5f, 0},   // down
            {0.7f, 1.2f, 0},    // mostly up
            {0.0f, -0.3f, 1},   // along -z
            {Pi, 0.2f, 1},      // along +z
            {Pi / 2, -0.4f, 2}, // along -x
            {-Pi / 2, 0.0f, 2}, // along +x
            {Pi / 4 + 0.01f, 0.0f, 2},
            {Pi / 4 - 0.01f, 0.0f, 1},
        };
        Game::TerrainRaycastHit hit;
        // One hit on face 2 serves every case, so the differing results can only come from the
        // look.
        hit.CellFace = Game::CellFace(3, 4, 5, 2);
        for (const Case& c : cases)
        {
            Placer placer(c.Yaw, c.Pitch);
            // The value goes in with all 18 data bits set and must come out with the axis alone:
            // placing replaces the data, unlike SetAxisFace, which keeps the upper bits.
            Game::BlockPlacement placement =
                oak.GetPlacement(nullptr, &placer.miner, CellValue::Make(OakWood, 0, 0x3FFFF), hit);
            EXPECT_EQ(placement.Value, CellValue::Make(OakWood, 0, c.Data)) << c.Yaw << " " << c.Pitch;
            EXPECT_EQ(placement.CellFace, hit.CellFace);
        }
    }

    TEST_F(ShapedCellBlocksTest, LyingWoodIsMeshedWithItsEndsOnTheAxisFaces)
    {
        BlockTests::MeshedCells world;
        auto& oak = Block<AxisCubeBlock>(OakWood);
        for (int data = 0; data < 3; ++data)
        {
            SCOPED_TRACE(data);
            world.Set(5, 10, 5, CellValue::Make(OakWood, 15, data));
            auto geometry = world.Emit(5, 10, 5);
            // The cell stands alone, so all six faces are drawn.
            EXPECT_EQ(Vertices(*geometry), 24);
            const int end = oak.EndAtlasSlot, side = oak.SideAtlasSlot;
            // For the upright log face 4 merely stands for "none of the sides", since the loop
            // below visits faces 0 to 3 only.
            const std::set<int> ends =
                data == 0 ? std::set<int>{4} : (data == 1 ? std::set<int>{0, 2} : std::set<int>{1, 3});
            for (int face = 0; face < 4; ++face)
                EXPECT_EQ(Slots(*geometry->OpaqueSubsetsByFace[static_cast<std::size_t>(face)]),
                          std::set<int>{ends.count(face) ? end : side})
                    << face;
            // Top and bottom share this subset, so a single slot shows that they match: end grain
            // when upright, bark side when lying.
            EXPECT_EQ(Slots(*geometry->SubsetOpaque), data == 0 ? std::set<int>{end} : std::set<int>{side});
        }
    }
} // namespace ShapedCellBlocksTests
