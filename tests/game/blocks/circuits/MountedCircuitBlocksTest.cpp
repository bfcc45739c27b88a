// The small mounted circuit blocks: switches, buttons, triggers, pressure plates, LEDs, lamp panels,
// displays and sensors. Their data bits, connectors, placement onto the clicked face, boxes, drops,
// names and catalogues.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "game/blocks/CraftingRecipe.h"
#include "game/blocks/circuits/DisplayBlocks.h"
#include "game/blocks/circuits/LampBlock.h"
#include "game/blocks/circuits/SwitchBlocks.h"
#include "game/blocks/circuits/TargetBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "tests/game/blocks/BlockTestSupport.h"
#include "tests/game/blocks/circuits/CircuitBlockTestSupport.h"

namespace MountedCircuitBlocksTests
{
    using namespace Game;
    using CircuitBlockTests::Block;
    using CircuitBlockTests::Connectors;
    using CircuitBlockTests::Hit;
    using Engine::Vector3;

    namespace
    {
        // Drives the mounted circuit blocks through the shared block registry, which is filled
        // once before the first test and then used by all of them. Most tests follow one path:
        // build an item value with CellValue::Make, let GetPlacement turn it and a clicked face
        // into a placed value, then ask the block about that value. Later tests put values into a
        // small set of cells and inspect the emitted vertices and indices. Expected values are
        // written as raw bits, so they pin the data layout as well as the behaviour, and a change
        // of layout must be matched here.
        class MountedCircuitBlocksTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(); }

            // The index is used unchecked, so it must be a registered one. The cast to a reference
            // throws std::bad_cast for a block that is not a MountedModelCircuitBlock, so a wrong
            // index fails the test at once instead of giving a null pointer.
            static MountedModelCircuitBlock& Mounted(int index)
            {
                return dynamic_cast<MountedModelCircuitBlock&>(
                    *BlockRegistry::GetBlocks()[static_cast<std::size_t>(index)]);
            }

            // Compares each coordinate within 1e-5 in units of one cell. The size check is an
            // ASSERT so that boxes[0] is not read from an empty span; it leaves only this helper,
            // and the calling test goes on.
            static void ExpectBox(std::span<const Engine::BoundingBox> boxes, Vector3 min, Vector3 max)
            {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_NEAR(boxes[0].Min.X, min.X, 1e-5f);
                EXPECT_NEAR(boxes[0].Min.Y, min.Y, 1e-5f);
                EXPECT_NEAR(boxes[0].Min.Z, min.Z, 1e-5f);
                EXPECT_NEAR(boxes[0].Max.X, max.X, 1e-5f);
                EXPECT_NEAR(boxes[0].Max.Y, max.Y, 1e-5f);
                EXPECT_NEAR(boxes[0].Max.Z, max.Z, 1e-5f);
            }
        };

        // Each block with its connector type around the clicked face.
        struct Case
        {
            int Index;
            char Type;
            // The clicked faces on which placement must succeed. The seven segment display lists
            // only 0 to 3, because it refuses 4 and 5.
            std::vector<int> Faces;
        };
        const std::vector<Case> Cases{{SwitchBlock::Index, 'O', {0, 1, 2, 3, 4, 5}},
                                      {ButtonBlock::Index, 'O', {0, 1, 2, 3, 4, 5}},
                                      {CellValueTriggerBlock::Index, 'I', {0, 1, 2, 3, 4, 5}},
                                      {PressurePlateBlock::Index, 'O', {0, 1, 2, 3, 4, 5}},
                                      {LedBlock::Index, 'I', {0, 1, 2, 3, 4, 5}},
                                      {LevelLedBlock::Index, 'I', {0, 1, 2, 3, 4, 5}},
                                      {LevelLampBlock::Index, 'I', {0, 1, 2, 3, 4, 5}},
                                      {BinaryDisplayBlock::Index, 'I', {0, 1, 2, 3, 4, 5}},
                                      {SevenSegmentDisplayBlock::Index, 'I', {0, 1, 2, 3}},
                                      {LightSensorBlock::Index, 'O', {0, 1, 2, 3, 4, 5}},
                                      {MotionDetectorBlock::Index, 'O', {0, 1, 2, 3, 4, 5}}};
    } // namespace

    TEST_F(MountedCircuitBlocksTest, EachBlockIsPlacedOnTheClickedFaceLyingAgainstTheSupportWithItsConnectorsAroundIt)
    {
        CircuitBlockTests::Placer placer(0.0f);
        for (const Case& c : Cases)
        {
            MountedModelCircuitBlock& block = Mounted(c.Index);
            const std::string name(BlockRegistry::ClassName(block));
            for (int face : c.Faces)
            {
                // The placement reports the clicked cell and face, not the neighbouring cell that
                // the block will fill, so Y stays 20 even for the vertical faces 4 and 5.
                BlockPlacement placement =
                    block.GetPlacement(nullptr, &placer.miner, CellValue::Make(c.Index, 0, 0), Hit(2, 20, 3, face));
                ASSERT_EQ(CellValue::Content(placement.Value), c.Index) << name;
                EXPECT_EQ(placement.CellFace.Face, face);
                EXPECT_EQ(placement.CellFace.Y, 20);
                const int value = placement.Value;
                EXPECT_EQ(block.GetMountingFace(value), face) << name;
                // One character per connector face, with a dot where there is no connector. A type
                // 'O' block on face 2 must give "OO.OOO": the mounting face itself has none and
                // the other five share one type.
                std::string expected(6, c.Type);
                expected[static_cast<std::size_t>(face)] = '.';
                EXPECT_EQ(Connectors(block, value, face), expected) << name << " face " << face;
                // Asking about any face other than the mounting one must give no connectors at
                // all, so a block can't be wired through a side it isn't mounted on.
                for (int other = 0; other < 6; ++other)
                    if (other != face)
                    {
                        EXPECT_EQ(Connectors(block, value, other), "......") << name;
                    }
                EXPECT_EQ(block.GetConnectionMask(value), 0x7FFFFFFF);
                // The box touches the side of the cell against the support, and the model stands out
                // from it along the face.
                auto boxes = block.GetCollisionBoxes(nullptr, value);
                ASSERT_EQ(boxes.size(), 1u) << name << face;
                // The face vector has a single non-zero component, so the sum of the three gives
                // its sign. Clicking face 0 puts the support at the low Z side of the new cell,
                // while clicking face 2 puts it at the high Z side.
                const Vector3 n = CellFace::FaceToVector3(face);
                const bool positive = n.X + n.Y + n.Z > 0.0f;
                // For a positive face the box must start at 0 on that axis. For a negative one it
                // must end at 1, and the dot product with the negative vector turns that into -1.
                EXPECT_NEAR(Vector3::Dot(positive ? boxes[0].Min : boxes[0].Max, n), positive ? 0.0f : -1.0f, 1e-4f)
                    << name << " face " << face;
                // Flipping a negative vector makes the extent along the axis positive. Without it
                // the product would be negative there and the thickness limit of 0.8 would pass
                // for any box.
                EXPECT_LT(Vector3::Dot(boxes[0].Max - boxes[0].Min, positive ? n : -n), 0.8f) << name;
            }
        }
    }

    TEST_F(MountedCircuitBlocksTest, LedsKeepTheirColourThroughPlacementAndDropsAndAreNamedByIt)
    {
        auto& led = Block<LedBlock>();
        // The face sits in the low three bits and the colour in the three above. Colour 2 is 2 <<
        // 3 = 16, and mounting on face 1 adds 1, which gives the 17 expected below.
        const int item = CellValue::Make(LedBlock::Index, 0, LedBlock::SetColor(0, 2));
        const int placed = led.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 1)).Value;
        EXPECT_EQ(CellValue::Data(placed), 17);
        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        led.CollectDrops(nullptr, placed, 0, 0, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_TRUE(debris);
        // The drop loses the face but keeps the colour, 17 back to 16, so a broken LED is the same
        // item value as the one that was placed.
        EXPECT_EQ(drops[0].Value, CellValue::Make(LedBlock::Index, 0, 16));
        EXPECT_EQ(led.GetDisplayName(nullptr, placed), "Red " + led.DisplayName);
        // On the top of a cell it stands on the floor of the cell above; from below it hangs.
        EXPECT_EQ(led.GetMountingFace(led.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 4)).Value), 4);
        EXPECT_EQ(led.GetMountingFace(led.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 5)).Value), 5);

        // The catalogue runs through the eight colours in order with face 0, so entry c has the
        // data c << 3.
        std::vector<int> catalogue = led.EnumerateCatalogValues();
        ASSERT_EQ(catalogue.size(), 8u);
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(catalogue[static_cast<std::size_t>(c)], CellValue::Make(LedBlock::Index, 0, c << 3));
        // A face field of 6 or 7 has no geometry and no box.
        EXPECT_TRUE(led.GetCollisionBoxes(nullptr, CellValue::Make(LedBlock::Index, 0, 6)).empty());
        // 64 is the first bit above the colour field. Face and colour both read as 0 here, so the
        // box is missing only because of the stray high bit.
        EXPECT_TRUE(led.GetCollisionBoxes(nullptr, CellValue::Make(LedBlock::Index, 0, 64)).empty());

        auto& binary = Block<BinaryDisplayBlock>();
        // The data is 4 | (3 << 3) = 28. The name must come from the colour alone, whatever the
        // face bits hold.
        EXPECT_EQ(
            binary.GetDisplayName(nullptr, CellValue::Make(BinaryDisplayBlock::Index, 0, LedBlock::SetColor(4, 3))),
            "Blue " + binary.DisplayName);
        EXPECT_EQ(Block<LevelLedBlock>().EnumerateCatalogValues(),
                  std::vector<int>{CellValue::Make(LevelLedBlock::Index, 0, 0)});
    }

    TEST_F(MountedCircuitBlocksTest, ASevenSegmentDisplayGoesOnWallsOnly)
    {
        auto& display = Block<SevenSegmentDisplayBlock>();
        const int item = CellValue::Make(SevenSegmentDisplayBlock::Index, 0, LedBlock::SetColor(0, 5));
        // A refused placement is a default result as a whole: the value is 0 and the cell face is
        // cleared too. The hit uses X = 1 and face 4 or 5 so that neither can be mistaken for the
        // default 0.
        for (int face : {4, 5})
        {
            BlockPlacement placement = display.GetPlacement(nullptr, nullptr, item, Hit(1, 9, 1, face));
            EXPECT_EQ(placement.Value, 0);
            EXPECT_EQ(placement.CellFace.X, 0);
            EXPECT_EQ(placement.CellFace.Face, 0);
        }
        const int placed = display.GetPlacement(nullptr, nullptr, item, Hit(1, 9, 1, 3)).Value;
        EXPECT_EQ(CellValue::Data(placed), (5 << 3) | 3);
    }

    TEST_F(MountedCircuitBlocksTest, PanelsHideOnlyTheFaceOfTheirSupport)
    {
        for (int index : {LevelLampBlock::Index, BinaryDisplayBlock::Index, PressurePlateBlock::Index})
        {
            MountedModelCircuitBlock& block = Mounted(index);
            for (int face = 0; face < 4; ++face)
            {
                const int value =
                    block.GetPlacement(nullptr, nullptr, CellValue::Make(index, 0, 0), Hit(0, 9, 0, face)).Value;
                // Only the side turned to the support is covered. A panel placed by clicking face
                // 0 lies at low Z, so it hides face 2 and the other five must stay see-through.
                for (int f = 0; f < 6; ++f)
                    EXPECT_EQ(block.SeeThroughFace(nullptr, f, value), f != CellFace::OppositeFace(face))
                        << BlockRegistry::ClassName(block) << face << f;
            }
        }
    }

    TEST_F(MountedCircuitBlocksTest, SwitchesStartOffAtFullLevelAndFlipTheirLever)
    {
        auto& lever = Block<SwitchBlock>();
        // The item is deliberately on and at level 4. Placement must drop both, giving off and
        // level 15, yet keep the light of 3 from the item value.
        const int item = CellValue::Make(SwitchBlock::Index, 3, SwitchBlock::SetLevel(1, 4));
        const int placed = lever.GetPlacement(nullptr, nullptr, item, Hit(0, 9, 0, 2)).Value;
        EXPECT_FALSE(SwitchBlock::IsOn(placed));
        EXPECT_EQ(SwitchBlock::GetLevel(CellValue::Data(placed)), 15);
        EXPECT_EQ(CellValue::Light(placed), 3);
        const int on = SwitchBlock::SetOn(placed, true);
        EXPECT_TRUE(SwitchBlock::IsOn(on));
        // The exclusive or shows that switching changes data bit 0 and nothing else, so level,
        // face and light survive a flip.
        EXPECT_EQ(on ^ placed, 1 << CellValue::DataShift);
        EXPECT_EQ(SwitchBlock::SetOn(on, false), placed);
        // The on variant is the lever turned the other way: a different mesh, the same support.
        EXPECT_EQ(lever.VariantIndex(on), lever.VariantIndex(placed) + 1);
        // The lever's tip (the point furthest out from the wall) leans one way when off and the other
        // way when on, at the same height.
        auto tip = [&](int value)
        {
            const BlockMesh& mesh = lever.Meshes[static_cast<std::size_t>(lever.VariantIndex(value))];
            Vector3 best(0.0f, 0.0f, 2.0f);
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
                if (mesh.Vertices[i].Position.Z < best.Z - 1e-4f)
                    best = mesh.Vertices[i].Position;
            return best;
        };
        const Vector3 offTip = tip(placed), onTip = tip(on);
        EXPECT_NEAR(offTip.Z, onTip.Z, 1e-4f);
        EXPECT_GT(std::abs(offTip.Y - onTip.Y), 0.2f);

        // The level is stored inverted, so data 0 means the full level 15 and level 0 fills the
        // field with ones. The button's field starts at bit 3 (15 << 3 = 0x78); the switch's
        // starts one bit higher (15 << 4 = 0xF0), above its on bit.
        EXPECT_EQ(ButtonBlock::SetLevel(0, 0), 0x78);
        EXPECT_EQ(ButtonBlock::GetLevel(0x78), 0);
        EXPECT_EQ(ButtonBlock::GetLevel(0), 15);
        EXPECT_EQ(SwitchBlock::SetLevel(0, 0), 0xF0);

        // A trigger with any data bit above its face has no geometry and no boxes.
        auto& trigger = Block<CellValueTriggerBlock>();
        EXPECT_EQ(trigger.GetCollisionBoxes(nullptr, CellValue::Make(CellValueTriggerBlock::Index, 0, 3)).size(), 1u);
        // 8 | 3 has the same valid face as the line before, so only bit 3 takes the box away.
        EXPECT_TRUE(
            trigger.GetCollisionBoxes(nullptr, CellValue::Make(CellValueTriggerBlock::Index, 0, 8 | 3)).empty());
    }

    TEST_F(MountedCircuitBlocksTest, PressurePlatesKeepTheirKindAndLieOneSixteenthThick)
    {
        auto& plate = Block<PressurePlateBlock>();
        // A plate keeps its kind in bit 0 and its face from bit 1 up, unlike an LED. The thickness
        // of 0.0625 is one sixteenth of a cell, measured from the support.
        ExpectBox(plate.GetCollisionBoxes(nullptr, CellValue::Make(PressurePlateBlock::Index, 0,
                                                                   PressurePlateBlock::SetMountingFaceOfData(0, 4))),
                  Vector3(0, 0, 0), Vector3(1, 0.0625f, 1));
        ExpectBox(plate.GetCollisionBoxes(nullptr, CellValue::Make(PressurePlateBlock::Index, 0,
                                                                   PressurePlateBlock::SetMountingFaceOfData(0, 0))),
                  Vector3(0, 0, 0), Vector3(1, 1, 0.0625f));
        // 12 is 6 << 1, so it means face 6 with kind 0, and that face has no box.
        EXPECT_TRUE(plate.GetCollisionBoxes(nullptr, CellValue::Make(PressurePlateBlock::Index, 0, 12)).empty());

        const int placed =
            plate.GetPlacement(nullptr, nullptr, CellValue::Make(PressurePlateBlock::Index, 0, 1), Hit(0, 9, 0, 3))
                .Value;
        // Item data 1 becomes 3 << 1 | 1 = 7 on face 3. Breaking the plate clears the face again
        // and leaves the kind, so the drop has data 1.
        EXPECT_EQ(PressurePlateBlock::GetKind(CellValue::Data(placed)), 1);
        EXPECT_EQ(plate.GetMountingFace(placed), 3);
        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        plate.CollectDrops(nullptr, placed, 0, 0, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(PressurePlateBlock::Index, 0, 1));
        EXPECT_NE(plate.GetDisplayName(nullptr, CellValue::Make(PressurePlateBlock::Index, 0, 0)),
                  plate.GetDisplayName(nullptr, CellValue::Make(PressurePlateBlock::Index, 0, 1)));
        EXPECT_EQ(plate.EnumerateCatalogValues(), (std::vector<int>{CellValue::Make(PressurePlateBlock::Index, 0, 0),
                                                                    CellValue::Make(PressurePlateBlock::Index, 0, 1)}));
        // The debris of each kind takes its material's tile.
        for (int kind = 0; kind < 2; ++kind)
        {
            auto debris = plate.CreateDebrisParticles(nullptr, Vector3(0.5f),
                                                      CellValue::Make(PressurePlateBlock::Index, 0, kind), 1.0f);
            // The cast gives null for any other particle system, and the ASSERT stops the test
            // before the slot is read through it.
            auto* system = dynamic_cast<BlockDebrisParticleSystem*>(debris.get());
            ASSERT_NE(system, nullptr);
            EXPECT_EQ(system->AtlasSlot(), kind == 0 ? 4 : 1);
        }
        // Each kind's terrain mesh shows its own material's tile.
        for (int kind = 0; kind < 2; ++kind)
        {
            // The meshes are ordered by face and then by kind, two to a face, so face 4 has its
            // kinds at 8 and 9.
            const BlockMesh& mesh = plate.Meshes[static_cast<std::size_t>(2 * 4 + kind)];
            ASSERT_GT(mesh.Vertices.Count(), 0);
            const int slot = PressurePlateBlock::AtlasSlots[static_cast<std::size_t>(kind)];
            for (int i = 0; i < mesh.Vertices.Count(); ++i)
            {
                // The atlas has 16 tiles across, so slot % 16 is the column. Column 4, for
                // example, covers X from 0.25 to 0.3125, and every vertex must stay inside its own
                // column. Only the horizontal coordinate is compared.
                EXPECT_GE(mesh.Vertices[i].TextureCoordinates.X, static_cast<float>(slot % 16) / 16.0f);
                EXPECT_LE(mesh.Vertices[i].TextureCoordinates.X, static_cast<float>(slot % 16 + 1) / 16.0f);
            }
        }
    }

    TEST_F(MountedCircuitBlocksTest, ALampShinesAtTheLevelInItsDataAndKeepsOnlyItsColourWhenBroken)
    {
        auto& lamp = Block<LampBlock>();
        // Lamp data holds the face in bits 0 to 2, the light level in bits 3 to 6, a painted flag
        // in bit 7 and the colour in bits 8 to 11. The starting 0x87 sets the flag and all face
        // bits, to show that writing level 9 leaves its neighbours alone.
        EXPECT_EQ(LampBlock::SetLightLevel(0x87, 9), 0x87 | (9 << 3));
        EXPECT_EQ(LampBlock::GetLightLevel(0x87 | (9 << 3)), 9);
        // Removing the paint clears the flag and the colour together: 0xFFF becomes 0x07F, with
        // face and level kept.
        EXPECT_EQ(LampBlock::SetColor(0xFFF, std::nullopt), 0x07F);
        EXPECT_EQ(LampBlock::SetColor(0, 5), 0x80 | (5 << 8));
        EXPECT_EQ(LampBlock::GetColor(0x80 | (5 << 8)), 5);
        // Colour bits without the flag count as unpainted. The flag is needed because colour 0
        // could not otherwise be told from no paint.
        EXPECT_EQ(LampBlock::GetColor(5 << 8), std::nullopt);
        EXPECT_EQ(LampBlock::LitColor(1), Engine::Color(199, 185, 171));
        EXPECT_EQ(LampBlock::LitColor(15), Engine::Color(255, 255, 255));

        const int painted = CellValue::Make(LampBlock::Index, 0, LampBlock::SetColor(0, 6));
        const int placed = lamp.GetPlacement(nullptr, nullptr, painted, Hit(0, 9, 0, 1)).Value;
        EXPECT_EQ(lamp.GetMountingFace(placed), 1);
        EXPECT_EQ(lamp.GetPaintColor(placed), 6);
        // The value goes from 0x680 as an item to 0x681 on face 1 and to 0x6C9 at level 9. The
        // drop checked below must be back at 0x680, without face or level.
        const int lit = CellValue::WithData(placed, LampBlock::SetLightLevel(CellValue::Data(placed), 9));
        EXPECT_EQ(lamp.GetEmittedLight(lit), 9);
        // Level 9 takes 90 off the block's own shadow strength, so a brighter lamp casts a weaker
        // shadow.
        EXPECT_EQ(lamp.GetShadowStrength(lit), lamp.ShadowStrength - 90);
        EXPECT_EQ(Connectors(lamp, lit, 1), "I.IIII");
        EXPECT_EQ(Connectors(lamp, lit, 0), "......");

        Engine::GrowableList<BlockDropEntry> drops;
        bool debris = false;
        lamp.CollectDrops(nullptr, lit, 0, -1, drops, debris);
        ASSERT_EQ(drops.Count(), 1);
        EXPECT_EQ(drops[0].Value, CellValue::Make(LampBlock::Index, 0, LampBlock::SetColor(0, 6)));
        // Seventeen entries are one unpainted lamp and one for each of the sixteen values of the
        // four-bit colour field.
        EXPECT_EQ(lamp.EnumerateCatalogValues().size(), 17u);
        EXPECT_EQ(lamp.GetDisplayName(nullptr, CellValue::Make(LampBlock::Index, 0, 0)), lamp.DisplayName);
        EXPECT_NE(lamp.GetCategory(painted), lamp.GetCategory(CellValue::Make(LampBlock::Index, 0, 0)));
        EXPECT_TRUE(lamp.GetCollisionBoxes(nullptr, CellValue::Make(LampBlock::Index, 0, 6)).empty());
    }

    TEST_F(MountedCircuitBlocksTest, ATargetHangsOnSideFacesOnlyAsASixteenthThickBoard)
    {
        auto& target = Block<TargetBlock>();
        EXPECT_EQ(
            target.GetPlacement(nullptr, nullptr, CellValue::Make(TargetBlock::Index, 0, 0), Hit(0, 9, 0, 4)).Value, 0);
        EXPECT_EQ(
            target.GetPlacement(nullptr, nullptr, CellValue::Make(TargetBlock::Index, 0, 0), Hit(0, 9, 0, 5)).Value, 0);
        // The item carries light 7 and stray data 0x30 on purpose. The whole placed value is
        // compared, so both must be gone and only face 2 left. A switch, by contrast, keeps its
        // light.
        const int placed =
            target.GetPlacement(nullptr, nullptr, CellValue::Make(TargetBlock::Index, 7, 0x30), Hit(0, 9, 0, 2)).Value;
        EXPECT_EQ(placed, CellValue::Make(TargetBlock::Index, 0, 2));
        // Face 2 has its support at high Z, so the board fills the last sixteenth of the cell,
        // from 15/16 = 0.9375 to 1.
        ExpectBox(target.GetCollisionBoxes(nullptr, placed), Vector3(0, 0, 0.9375f), Vector3(1, 1, 1));
        EXPECT_EQ(Connectors(target, placed, 2), "OO.OOO");
        EXPECT_EQ(Connectors(target, placed, 0), "......");
    }

    TEST_F(MountedCircuitBlocksTest, TheLightsAreCraftedFourAtATimeInEachColour)
    {
        // Hides the outer Case inside this test. Only the top row and the colour rule differ
        // between the lights; the other two rows are checked in the loop.
        struct Case
        {
            int Index;
            std::array<std::string, 3> Top;
            bool Coloured;
        };
        const std::vector<Case> cases{{LedBlock::Index, {"", "rawcrystal", ""}, true},
                                      {BinaryDisplayBlock::Index, {"rawcrystal", "rawcrystal", "rawcrystal"}, true},
                                      {SevenSegmentDisplayBlock::Index, {"rawcrystal", "", "rawcrystal"}, true},
                                      {LevelLedBlock::Index, {"", "rawcrystal", ""}, false},
                                      {LevelLampBlock::Index, {"rawcrystal", "rawcrystal", "rawcrystal"}, false}};
        for (const Case& c : cases)
        {
            BlockType& block = *BlockRegistry::GetBlocks()[static_cast<std::size_t>(c.Index)];
            auto recipes = block.EnumerateOwnRecipes();
            // A coloured light has one recipe per colour and a plain one has a single recipe. The
            // ASSERT matters because the index of a recipe serves as its colour below.
            ASSERT_EQ(recipes.size(), c.Coloured ? 8u : 1u) << c.Index;
            for (std::size_t i = 0; i < recipes.size(); ++i)
            {
                const CraftingRecipe& r = *recipes[i];
                const int colour = static_cast<int>(i);
                // The order of the recipes is part of the check: recipe 3 must give data 3 << 3 =
                // 24 and use "carpet:3".
                EXPECT_EQ(r.ResultValue, CellValue::Make(c.Index, 0, c.Coloured ? colour << 3 : 0));
                EXPECT_EQ(r.ResultCount, 4);
                EXPECT_EQ(r.RequiredHeatLevel, 0.0f);
                EXPECT_FALSE(r.Description.empty());
                // The ingredients are read as rows of three: 0 to 2 the top row, 3 to 5 the middle
                // with only its centre filled, and 6 to 8 the bottom row of copper lumps.
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(r.Ingredients[static_cast<std::size_t>(k)], c.Top[static_cast<std::size_t>(k)]);
                EXPECT_EQ(r.Ingredients[3], "");
                EXPECT_EQ(r.Ingredients[4], c.Coloured ? "carpet:" + std::to_string(colour) : "malachite");
                EXPECT_EQ(r.Ingredients[5], "");
                for (int k = 6; k < 9; ++k)
                    EXPECT_EQ(r.Ingredients[static_cast<std::size_t>(k)], "copperlump");
            }
            // A fresh sequence on every call.
            EXPECT_EQ(block.EnumerateOwnRecipes().size(), recipes.size());
        }
    }

    TEST_F(MountedCircuitBlocksTest, ATargetBoardIsOneSquareInThePlaneOfItsSupportSeenFromBothSides)
    {
        BlockTests::MeshedCells cells;
        auto& target = Block<TargetBlock>();
        for (int face = 0; face < 4; ++face)
        {
            const int bright = CellValue::Make(TargetBlock::Index, 15, face);
            cells.Set(5, 10, 6, bright);
            auto geometry = cells.Emit(5, 10, 6);
            // These are references into the bright geometry, which must stay in place while the
            // dark one is emitted, because the two are compared at the end.
            const auto& vertices = *geometry->SubsetAlphaTest->Vertices;
            const auto& indices = *geometry->SubsetAlphaTest->Indices;
            ASSERT_EQ(vertices.Count(), 4) << face;
            // Two triangles for each of the two sides make 4 * 3 = 12 indices, and both sides
            // share the same four vertices.
            ASSERT_EQ(indices.Count(), 12) << face;
            EXPECT_EQ(geometry->SubsetOpaque->Vertices->Count(), 0);
            // Every corner lies in the plane of the supporting face: z = 6 for face 0, z = 7 for face 2,
            // x = 5 for face 1, x = 6 for face 3.
            for (int i = 0; i < 4; ++i)
            {
                const float plane = face == 0   ? vertices[i].Z - 6.0f
                                    : face == 2 ? vertices[i].Z - 7.0f
                                    : face == 1 ? vertices[i].X - 5.0f
                                                : vertices[i].X - 6.0f;
                // Exact comparison works because the corners lie on whole coordinates, which a
                // float holds without rounding.
                EXPECT_EQ(plane, 0.0f) << face;
            }
            // The two windings: each triangle comes once each way round.
            for (int t = 0; t < 2; ++t)
            {
                // Each group of six indices holds one triangle and then the same triangle wound
                // the other way, so group t starts at 6 * t.
                const int a = indices[6 * t], b = indices[6 * t + 1], c = indices[6 * t + 2];
                const int d = indices[6 * t + 3], e = indices[6 * t + 4], f = indices[6 * t + 5];
                EXPECT_EQ(std::set<int>({a, b, c}), std::set<int>({d, e, f}));
                // (d, e, f) runs round the other way: it is a rotation of (c, b, a).
                const bool reversed =
                    (d == c && e == b && f == a) || (d == b && e == a && f == c) || (d == a && e == c && f == b);
                EXPECT_TRUE(reversed) << face << " triangle " << t;
            }
            // In the dark the same square only has a darker colour.
            const std::uint32_t brightColour = vertices[0].Color;
            cells.Set(5, 10, 6, CellValue::Make(TargetBlock::Index, 0, face));
            auto dark = cells.Emit(5, 10, 6);
            ASSERT_EQ(dark->SubsetAlphaTest->Vertices->Count(), 4);
            EXPECT_EQ((*dark->SubsetAlphaTest->Vertices)[0].X, vertices[0].X);
            // The mask picks the lowest byte of the packed colour, so one channel is compared.
            // Comparing the whole number would mostly compare its highest byte.
            EXPECT_LT((*dark->SubsetAlphaTest->Vertices)[0].Color & 0xFF, brightColour & 0xFF);
        }
        EXPECT_EQ(target.AtlasSlot, 191);
    }

    TEST_F(MountedCircuitBlocksTest, AnUnlitBulbIsDrawnCutOutAndALitOneSolidInItsWarmColour)
    {
        BlockTests::MeshedCells cells;
        cells.Set(5, 10, 6, CellValue::Make(LampBlock::Index, 0, 4));
        auto unlit = cells.Emit(5, 10, 6);
        EXPECT_GT(unlit->SubsetAlphaTest->Vertices->Count(), 0);
        // With no light the opaque part is the socket alone, so its vertex count is the base
        // against which the lit lamp is measured.
        const int socketVertices = unlit->SubsetOpaque->Vertices->Count();
        EXPECT_GT(socketVertices, 0);
        // Level 1 is the lowest lit level, data 4 | (1 << 3) = 12. It is already enough to move
        // the bulb from the alpha-tested subset into the opaque one, which therefore has to grow.
        cells.Set(5, 10, 6, CellValue::Make(LampBlock::Index, 0, LampBlock::SetLightLevel(4, 1)));
        auto lit = cells.Emit(5, 10, 6);
        EXPECT_EQ(lit->SubsetAlphaTest->Vertices->Count(), 0);
        EXPECT_GT(lit->SubsetOpaque->Vertices->Count(), socketVertices);
        // A face of 6 or 7 draws nothing.
        cells.Set(5, 10, 6, CellValue::Make(LampBlock::Index, 0, 6));
        auto none = cells.Emit(5, 10, 6);
        // Counts can't be negative, so a sum of 0 shows that both subsets are empty, socket
        // included.
        EXPECT_EQ(none->SubsetOpaque->Vertices->Count() + none->SubsetAlphaTest->Vertices->Count(), 0);
    }
} // namespace MountedCircuitBlocksTests
