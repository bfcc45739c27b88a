/*
 * Checks VoxelDesign, a cube of n by n by n cells that each hold a block value, from its input
 * checks and saved text to the meshes and boxes derived from it. Small helpers build designs from
 * a few listed cells, and the tests compare results with numbers worked out by hand. Meshes, masks
 * and boxes depend on the blocks behind the cell values, so the suite loads the registry before
 * the first test. Apart from that registry, the tests build their own designs and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/VoxelDesign.h"
#include "game/terrain/CellValue.h"
#include "game/worlds/WorldPalette.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace VoxelDesignTests
{
    namespace
    {
        using Engine::BoundingBox;
        using Engine::Point3;
        using Engine::Vector3;
        using Game::VoxelDesign;

        // Block indexes used directly as cell values, which means data 0. The literal ones have to
        // agree with the shipped blocks that the suite loads.
        constexpr int Granite = 3;
        constexpr int Glass = Game::Contents::Glass;
        constexpr int Water = 18;
        constexpr int Torch = 31;

        class VoxelDesignTest : public ::testing::Test
        {
        protected:
            static void SetUpTestSuite() { BlockTests::LoadShippedBlocks(false); }
        };

        // x runs fastest, then y, then z: for n = 4 the cell (1, 2, 3) is 1 + 8 + 48 = 57. There
        // is no range check, so x = n would silently name the first cell of the next row.
        int Cell(int n, int x, int y, int z)
        {
            return x + n * y + n * n * z;
        }

        // SetValues throws unless there are exactly n * n * n values, so a list of the wrong
        // length ends the test here.
        std::shared_ptr<VoxelDesign> Make(int n, std::vector<int> values)
        {
            auto design = std::make_shared<VoxelDesign>(nullptr);
            design->SetValues(n, values);
            return design;
        }

        // An n-design with the given cells set to a value.
        std::shared_ptr<VoxelDesign> WithCells(int n, std::initializer_list<Point3> cells, int value = Granite)
        {
            // Zero is the empty cell, so whatever the caller does not list stays empty.
            std::vector<int> values(static_cast<std::size_t>(n * n * n), 0);
            for (const Point3& p : cells)
                values[static_cast<std::size_t>(Cell(n, p.X, p.Y, p.Z))] = value;
            return Make(n, values);
        }

        // Gives a vector of its own, which can be compared with == and stays valid after the
        // design is changed or destroyed.
        std::vector<int> Copy(const VoxelDesign& d)
        {
            return {d.Values().begin(), d.Values().end()};
        }

        // Compares with a small tolerance, because bounds such as 0.6 or 0.53125 - 0.3 are subject
        // to float rounding.
        void ExpectBox(const BoundingBox& actual, Vector3 min, Vector3 max)
        {
            for (auto [a, e] : {std::pair{actual.Min, min}, std::pair{actual.Max, max}})
            {
                EXPECT_NEAR(a.X, e.X, 1e-5f);
                EXPECT_NEAR(a.Y, e.Y, 1e-5f);
                EXPECT_NEAR(a.Z, e.Z, 1e-5f);
            }
        }
    } // namespace

    TEST_F(VoxelDesignTest, NamesAreCheckedAndCut)
    {
        VoxelDesign d(nullptr);
        d.Name("Chair 2");
        EXPECT_EQ(d.Name(), "Chair 2");
        d.Name("abcdefghijklmnopqrst");
        EXPECT_EQ(d.Name(), "abcdefghijklmnopqrst");
        // Twenty characters are the limit: the 21st is cut off without an error, unlike a
        // forbidden character.
        d.Name("abcdefghijklmnopqrstu");
        EXPECT_EQ(d.Name(), "abcdefghijklmnopqrst");
        d.Name("");
        EXPECT_EQ(d.Name(), "");
        d.Name("Kept");
        // Covers a space at either end, a hyphen, a letter outside ASCII and a tab. A refused name
        // must leave the old one in place, hence the known name set before the loop.
        for (const char* bad : {" Chair", "Chair ", "Ch-air", "Ch\xC3\xA9", "a\tb"})
        {
            EXPECT_THROW(d.Name(bad), Engine::InvalidOperationException) << bad;
            EXPECT_EQ(d.Name(), "Kept");
        }
    }

    TEST_F(VoxelDesignTest, ValuesNeedAResolutionOf2To16AndOneValueEachCell)
    {
        VoxelDesign d(nullptr);
        // One value is the right count for resolution 1, and 17 cubed is right for 17 below, so in
        // both cases the resolution alone is at fault.
        EXPECT_THROW(d.SetValues(1, std::vector<int>(1)), Engine::ArgumentException);
        EXPECT_THROW(d.SetValues(17, std::vector<int>(17 * 17 * 17)), Engine::ArgumentException);
        EXPECT_THROW(d.SetValues(2, std::vector<int>(7)), Engine::ArgumentException);
        d.SetValues(2, std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
        // Resolution 3 needs 27 values. The design already holds good cells here, and the next
        // lines show that the failed call changed neither the resolution nor the values.
        EXPECT_THROW(d.SetValues(3, std::vector<int>(8)), Engine::ArgumentException);
        EXPECT_EQ(d.Resolution(), 2);
        EXPECT_EQ(d.GetValue(7), 8);
        EXPECT_THROW(d.GetValue(8), Engine::IndexOutOfRangeException);
        EXPECT_THROW(d.GetValue(-1), Engine::IndexOutOfRangeException);
        EXPECT_THROW(d.Resize(1), Engine::ArgumentException);
    }

    // h = n + 16 mode, then h += value_i * (113 i + 1), wrapping in 32 bits. Name and Next stay out of
    // the hash; the name still tells designs apart.
    TEST_F(VoxelDesignTest, HashAndEquality)
    {
        // Worked out: 2 + 1 * 1 + 2 * 792 = 1587, where 792 is 113 * 7 + 1 for the last cell.
        auto a = Make(2, {1, 0, 0, 0, 0, 0, 0, 2});
        EXPECT_EQ(a->GetHash(), 2 + 1 * 1 + 2 * (113 * 7 + 1));
        // Set after the hash has been read once, so a hash remembered from before would show up.
        // Mode 4 adds 16 * 4 = 64.
        a->InteractionMode(4);
        EXPECT_EQ(a->GetHash(), 2 + 64 + 1 + 2 * 792);
        auto big = Make(2, {0, 0, 0, 0, 0, 0, 0, 0x7FFFFFFF});
        // The expected value is computed unsigned, where overflow wraps by definition; the same
        // product in int would be undefined behaviour. 0x7FFFFFFF * 792 wraps to -792, and adding
        // 2 gives -790.
        EXPECT_EQ(big->GetHash(), static_cast<int>(2u + 0x7FFFFFFFu * 792u));

        auto b = a->Clone();
        EXPECT_TRUE(a->Equals(*b));
        b->Next(a);
        EXPECT_TRUE(a->Equals(*b));
        EXPECT_EQ(a->GetHash(), b->GetHash());
        // Equal hashes do not prove equal designs: the name changes Equals but not the hash, so a
        // lookup by hash still has to call Equals.
        b->Name("Other");
        EXPECT_FALSE(a->Equals(*b));
        EXPECT_EQ(a->GetHash(), b->GetHash());
        // Differs from a only in the last cell, 3 against 2, with the mode made the same.
        auto c = Make(2, {1, 0, 0, 0, 0, 0, 0, 3});
        c->InteractionMode(4);
        EXPECT_FALSE(a->Equals(*c));
    }

    TEST_F(VoxelDesignTest, SavedDataIsRunLengthTextAndLoadsBack)
    {
        // Each run is written as count*value with a comma after it, the last one included.
        // Alternating values, as in the next check, get a run for each cell.
        EXPECT_EQ(Make(2, std::vector<int>(8, 0))->Save()->GetValue<std::string>(VoxelDesign::DataKey), "8*0,");
        EXPECT_EQ(Make(2, {1, 2, 1, 2, 1, 2, 1, 2})->Save()->GetValue<std::string>(VoxelDesign::DataKey),
                  "1*1,1*2,1*1,1*2,1*1,1*2,1*1,1*2,");

        auto first = WithCells(4, {{0, 0, 0}});
        // Index is the number that d saves for its next design, so it must be set before Save.
        first->Index = 7;
        auto d = Make(3, std::vector<int>(27, 5));
        // Reads a cell before the values are replaced, so that anything prepared from the first
        // set would show in the saved text.
        d->GetValue(0);
        std::vector<int> values(27, 5);
        // A negative value in the last cell checks both the sign and that the final run is
        // written.
        values[26] = -3;
        d->SetValues(3, values);
        d->Name("Lamp Post");
        d->InteractionMode(1);
        d->UseCount = 12;
        d->Next(first);
        std::shared_ptr<Entities::ValueTree> tree = d->Save();
        EXPECT_EQ(tree->GetValue<std::string>(VoxelDesign::DataKey), "26*5,1*-3,");
        std::vector<std::string> keys = tree->Keys();
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"Name", "UseCount", "Resolution", "InteractionMode", "NextIndex", "Data"}));

        VoxelDesign loaded(3, nullptr, *tree);
        // The index comes from the constructor argument; it is not among the saved keys.
        EXPECT_EQ(loaded.Index, 3);
        EXPECT_EQ(loaded.Name(), "Lamp Post");
        EXPECT_EQ(loaded.UseCount, 12);
        EXPECT_EQ(loaded.InteractionMode(), 1);
        // Loading restores only the number of the next design. Next stays null until someone who
        // holds the other designs links them, since the constructor sees just its own tree.
        EXPECT_EQ(loaded.NextIndex, 7);
        EXPECT_EQ(loaded.Next(), nullptr);
        // Holds although d has a next design and the loaded one has none.
        EXPECT_TRUE(loaded.Equals(*d));

        // Without a name or next design those entries are left out, and load with their defaults.
        std::shared_ptr<Entities::ValueTree> plain = Make(2, std::vector<int>(8, 1))->Save();
        EXPECT_FALSE(plain->ContainsKey(VoxelDesign::NameKey));
        EXPECT_FALSE(plain->ContainsKey(VoxelDesign::NextIndexKey));
        VoxelDesign again(0, nullptr, *plain);
        EXPECT_EQ(again.Name(), "");
        // -1 stands for no next design, as 0 is a valid index.
        EXPECT_EQ(again.NextIndex, -1);
    }

    TEST_F(VoxelDesignTest, DamagedSavedDataFailsClearly)
    {
        // Writes the four entries needed to load; Name and NextIndex may be absent. The cells are
        // returned as a copy because the design dies with the call.
        auto load = [](int n, const char* data)
        {
            Entities::ValueTree tree;
            tree.SetValue(VoxelDesign::UseCountKey, 0);
            tree.SetValue(VoxelDesign::ResolutionKey, n);
            tree.SetValue(VoxelDesign::InteractionModeKey, 0);
            tree.SetValue(VoxelDesign::DataKey, std::string(data));
            VoxelDesign d(0, nullptr, tree);
            return Copy(d);
        };
        // Missing cells stay empty, and empty parts are skipped.
        EXPECT_EQ(load(2, "3*4,,"), (std::vector<int>{4, 4, 4, 0, 0, 0, 0, 0}));
        EXPECT_EQ(load(2, ""), std::vector<int>(8, 0));
        EXPECT_THROW(load(2, "3*4*5,"), Engine::InvalidOperationException);
        EXPECT_THROW(load(2, "34,"), Engine::InvalidOperationException);
        // Resolution 2 has 8 cells, so a run of 9 goes one past the end even though its value is
        // the empty 0.
        EXPECT_THROW(load(2, "9*0,"), Engine::IndexOutOfRangeException);
        // The largest int as a count: the bounds check must hold for it without the position
        // overflowing.
        EXPECT_THROW(load(2, "2147483647*0,"), Engine::IndexOutOfRangeException);
        EXPECT_THROW(load(2, "x*0,"), Engine::FormatException);
        // The value has the right form but does not fit in 32 bits, which is reported differently
        // from text that is no number.
        EXPECT_THROW(load(2, "1*99999999999,"), Engine::OverflowException);
        // A huge resolution is refused before any cells are made.
        EXPECT_THROW(load(100000, "1*1,"), Engine::ArgumentException);
        EXPECT_THROW(load(1, "1*1,"), Engine::ArgumentException);
    }

    TEST_F(VoxelDesignTest, TransformsMoveCellsInsideTheCube)
    {
        auto d = WithCells(2, {{1, 0, 0}}, 9);
        // Multiples of four, negative ones and zero included, must bring the cells back unchanged.
        for (int steps : {4, 8, -4, 0})
        {
            auto r = d->Clone();
            r->Rotate(1, steps);
            EXPECT_EQ(Copy(*r), Copy(*d)) << steps;
        }
        // A quarter turn about y takes (1,0,0) to (1,0,1); minus one turn is three turns.
        auto r = d->Clone();
        // One step about y maps (x, z) to (n - 1 - z, x), so with n = 2 the cell (1, 0) goes to
        // (1, 1).
        r->Rotate(1, 1);
        EXPECT_EQ(r->GetValue(Cell(2, 1, 0, 1)), 9);
        auto minus = d->Clone();
        minus->Rotate(1, -1);
        auto three = d->Clone();
        three->Rotate(1, 3);
        EXPECT_EQ(Copy(*minus), Copy(*three));
        // Makes sure the direction matters: one step backwards ends at (0, 0, 0) and one forwards
        // at (1, 0, 1).
        EXPECT_NE(Copy(*minus), Copy(*r));
        // About x, (x, y, z) -> (x, z, -y): (1,0,0) stays, (0,1,0) goes to (0,0,... ) on an odd cube too.
        auto odd = WithCells(3, {{0, 2, 1}}, 9);
        // With n = 3, -y means 2 - y, so (0, 2, 1) goes to (0, 1, 0).
        odd->Rotate(0, 1);
        EXPECT_EQ(odd->GetValue(Cell(3, 0, 1, 0)), 9);
        auto zTurn = WithCells(3, {{2, 1, 1}}, 9);
        // Maps (x, y) to (2 - y, x): the cell (2, 1) becomes (1, 2) and z stays 1.
        zTurn->Rotate(2, 1);
        EXPECT_EQ(zTurn->GetValue(Cell(3, 1, 2, 1)), 9);

        auto m = WithCells(3, {{0, 1, 0}}, 9);
        // Mirror's argument does not number the axes as Rotate's does: 0 flips z, taking it from 0
        // to 2, and 1 flips x, as the second call shows.
        m->Mirror(0);
        EXPECT_EQ(m->GetValue(Cell(3, 0, 1, 2)), 9);
        m->Mirror(1);
        EXPECT_EQ(m->GetValue(Cell(3, 2, 1, 2)), 9);

        auto s = WithCells(3, {{0, 0, 0}, {2, 1, 1}}, 9);
        auto gone = s->Clone();
        // A shift by the full width pushes out both cells; nothing wraps round to the other side.
        gone->Shift(Point3(3, 0, 0));
        EXPECT_EQ(Copy(*gone), std::vector<int>(27, 0));
        s->Shift(Point3(1, 0, 0));
        EXPECT_EQ(s->GetValue(Cell(3, 1, 0, 0)), 9);
        EXPECT_EQ(s->GetValue(Cell(3, 0, 0, 0)), 0);
        // The cell at x = 2 left the cube and is lost, so one of the two remains.
        EXPECT_EQ(std::count(s->Values().begin(), s->Values().end(), 9), 1);

        std::vector<int> full(64);
        for (int i = 0; i < 64; ++i)
            full[static_cast<std::size_t>(i)] = i + 1;
        auto big = Make(4, full);
        // Resizing crops from the corner (0, 0, 0) and does not scale. Of the values index + 1,
        // the cells with x, y and z below 2 stay: 1, 2, 5, 6 from the layer z = 0 and the same
        // plus 16 from z = 1.
        big->Resize(2);
        EXPECT_EQ(Copy(*big), (std::vector<int>{1, 2, 5, 6, 17, 18, 21, 22}));
        // Growing again does not bring the cropped cells back: 64 - 8 = 56 are empty.
        big->Resize(4);
        EXPECT_EQ(big->GetValue(Cell(4, 1, 1, 1)), 22);
        EXPECT_EQ(big->GetValue(Cell(4, 2, 0, 0)), 0);
        EXPECT_EQ(std::count(big->Values().begin(), big->Values().end(), 0), 56);
    }

    TEST_F(VoxelDesignTest, DerivedValuesOfTheCells)
    {
        auto glass = Make(2, std::vector<int>(8, Glass));
        // Six bits, one a face, so 63 is all of them. Glass fills its faces but is not opaque, so
        // it sets none in the opaque mask.
        EXPECT_EQ(glass->GetOpaqueFaceMask(), 0);
        EXPECT_EQ(glass->GetTransparentFaceMask(), 63);
        auto full = Make(2, std::vector<int>(8, Granite));
        EXPECT_EQ(full->GetOpaqueFaceMask(), 63);
        EXPECT_EQ(full->GetTransparentFaceMask(), 0);
        // One cell at the +X, -Y, -Z corner closes nothing fully.
        auto corner = WithCells(2, {{1, 0, 0}});
        // The opaque mask marks faces that an opaque cell touches, here +X (1), -Z (2) and -Y (5).
        // The transparent mask marks faces not fully closed by opaque cells, so a partly covered
        // face is in both.
        EXPECT_EQ(corner->GetOpaqueFaceMask(), (1 << 1) | (1 << 2) | (1 << 5));
        EXPECT_EQ(corner->GetTransparentFaceMask(), 63);

        // Coverage: round(mean column height * 4.5), clamped to 0..3.
        EXPECT_EQ(full->GetHeightCoverage(), 3);
        // The lower half is filled, so the mean height is 0.5 and 0.5 * 4.5 = 2.25 rounds to 2.
        // The full cube gives 4.5, which is clamped to 3.
        EXPECT_EQ(WithCells(2, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}})->GetHeightCoverage(), 2);
        EXPECT_EQ(glass->GetHeightCoverage(), 0);
        // One column in 256 holds anything, so the product is at most 4.5 / 256, about 0.02, and
        // rounds to 0.
        EXPECT_EQ(WithCells(16, {{3, 3, 3}})->GetHeightCoverage(), 0);

        // The value most often on top; on equal counts the first column's.
        std::vector<int> v(8, 0);
        v[static_cast<std::size_t>(Cell(2, 0, 1, 0))] = 7;
        // Lies under the 7 in the same column and must not count. If it did, 5 would already have
        // two votes and win the first check.
        v[static_cast<std::size_t>(Cell(2, 0, 0, 0))] = 5;
        v[static_cast<std::size_t>(Cell(2, 1, 0, 0))] = 5;
        v[static_cast<std::size_t>(Cell(2, 0, 0, 1))] = 6;
        EXPECT_EQ(Make(2, v)->GetMainValue(), 7);
        // Fills the last empty column, so 5 is on top twice and beats the 7 of the first column.
        v[static_cast<std::size_t>(Cell(2, 1, 0, 1))] = 5;
        EXPECT_EQ(Make(2, v)->GetMainValue(), 5);
        EXPECT_EQ(Make(2, std::vector<int>(8, 0))->GetMainValue(), 0);

        auto box = WithCells(4, {{1, 0, 2}, {2, 3, 2}});
        Engine::Box b = box->GetBox();
        // The first three numbers are the lowest cell and the last three the size in cells: x 1 to
        // 2 is 2 wide, y 0 to 3 is 4 high and z is one cell deep.
        EXPECT_EQ(b, Engine::Box(1, 0, 2, 2, 4, 1));
    }

    TEST_F(VoxelDesignTest, ChainsFollowNextAndKeepTheirLoopWhenCloned)
    {
        auto a = WithCells(2, {{0, 0, 0}}, 1);
        auto b = WithCells(2, {{0, 0, 0}}, 2);
        auto c = WithCells(2, {{0, 0, 0}}, 3);
        a->Next(b);
        b->Next(a);
        // The walk starts with the design itself and ends when it meets one it has already listed,
        // so a loop is neither repeated nor endless.
        EXPECT_EQ(a->GetChain(), (std::vector<std::shared_ptr<VoxelDesign>>{a, b}));
        EXPECT_EQ(b->GetChain(), (std::vector<std::shared_ptr<VoxelDesign>>{b, a}));

        auto copies = a->CloneChain();
        ASSERT_EQ(copies.size(), 2u);
        EXPECT_NE(copies[0], a);
        EXPECT_EQ(copies[0]->Next(), copies[1]);
        EXPECT_EQ(copies[1]->Next(), copies[0]);
        // Chains are compared in step from their starts. The same loop entered at b begins with
        // another design and does not match.
        EXPECT_TRUE(copies[0]->ChainEquals(*a));
        EXPECT_FALSE(copies[0]->ChainEquals(*b));

        // A chain that runs into another's loop: the last copy keeps the original's next.
        c->Next(b);
        auto tail = c->CloneChain();
        ASSERT_EQ(tail.size(), 3u);
        // The chain is c, b, a and then b again, so the copy of a must lead to the copy of b at
        // position 1, which keeps the loop inside the new chain.
        EXPECT_EQ(tail[2]->Next(), tail[1]);

        auto groups = VoxelDesign::GroupIntoChains(std::vector<std::shared_ptr<VoxelDesign>>{a, b, c});
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].size(), 2u);
        // Design b gets no group of its own because a's chain already holds it. c is reached from
        // neither, so it starts a second group, which lists b and a again.
        EXPECT_EQ(groups[1], (std::vector<std::shared_ptr<VoxelDesign>>{c, b, a}));

        a->InteractionMode(1);
        EXPECT_NE(a->GetDescription(), c->GetDescription());
    }

    // A full design of one opaque block is one quad per side: the inner layer is hidden.
    TEST_F(VoxelDesignTest, FullDesignHasOneQuadPerFace)
    {
        auto d = Make(2, std::vector<int>(8, Granite));
        const Game::DesignGeometry& g = d->GetGeometry();
        // The tile a granite cell should show; the texture check below compares against its column
        // in the atlas.
        const int slot = Game::BlockRegistry::Block(Granite)->GetAtlasSlotOfFace(0, Granite);
        for (int j = 0; j < 6; ++j)
        {
            ASSERT_NE(g.OpaqueMeshes[static_cast<std::size_t>(j)], nullptr) << j;
            // A mesh without quads is a null pointer and not an empty mesh, so code that reads the
            // meshes has to test for it.
            EXPECT_EQ(g.CutoutMeshes[static_cast<std::size_t>(j)], nullptr);
            const Game::BlockMesh& mesh = *g.OpaqueMeshes[static_cast<std::size_t>(j)];
            ASSERT_EQ(mesh.Vertices.Count(), 4) << j;
            ASSERT_EQ(mesh.Indices.Count(), 6);
            // Mesh j holds the quads whose own face is opposite to j: mesh 0 holds face 2, and
            // mesh 4 holds face 5.
            int opposite[] = {2, 3, 0, 1, 5, 4};
            BoundingBox bounds = mesh.CalculateBoundingBox();
            for (const Game::BlockMeshVertex& v : mesh.Vertices)
            {
                EXPECT_EQ(v.Face, opposite[j]);
                EXPECT_EQ(v.Color, Engine::Color::White);
                // The atlas is 16 tiles wide, so u * 16 is counted in tiles and must lie between
                // the slot's column and the next.
                EXPECT_GE(v.TextureCoordinates.X * 16.0f, static_cast<float>(slot % 16));
                EXPECT_LE(v.TextureCoordinates.X * 16.0f, static_cast<float>(slot % 16 + 1));
            }
            // The quad lies on the outer side it faces, overlapping its edges by 0.0005.
            Vector3 size = bounds.Max - bounds.Min;
            // A side is 1 long plus 0.0005 at each end, hence 1.001. The smallest extent is 0
            // because the quad is flat.
            EXPECT_NEAR(Engine::Vector3::MaxElement(size), 1.001f, 1e-5f);
            EXPECT_NEAR(Engine::Vector3::MinElement(size), 0.0f, 1e-6f);
        }
        // Mesh 4 holds the faces looking down (face 5): the plane y = 0.
        EXPECT_NEAR(g.OpaqueMeshes[4]->Vertices[0].Position.Y, 0.0f, 1e-6f);
        EXPECT_NEAR(g.OpaqueMeshes[5]->Vertices[0].Position.Y, 1.0f, 1e-6f);
    }

    TEST_F(VoxelDesignTest, SeeThroughCellsHideOnlyTheirOwnKind)
    {
        // Glass is a cut-out cube: its quads go to the cut-out meshes, the stone's to the opaque ones.
        auto quads = [](const std::shared_ptr<VoxelDesign>& d, int j)
        {
            // Counts quads in both kinds of mesh, six indices each, taking a null mesh as none.
            const auto& opaque = d->GetGeometry().OpaqueMeshes[static_cast<std::size_t>(j)];
            const auto& cutout = d->GetGeometry().CutoutMeshes[static_cast<std::size_t>(j)];
            return (opaque ? opaque->Indices.Count() / 6 : 0) + (cutout ? cutout->Indices.Count() / 6 : 0);
        };
        // Two glass cells side by side along x: no quad between them.
        std::vector<int> v(8, 0);
        v[static_cast<std::size_t>(Cell(2, 0, 0, 0))] = Glass;
        v[static_cast<std::size_t>(Cell(2, 1, 0, 0))] = Glass;
        auto glass = Make(2, v);
        // Mesh 1 holds the -X faces and mesh 3 the +X faces. Each glass cell has one of both, so a
        // count of 2 would mean that the inner pair was not hidden.
        EXPECT_EQ(quads(glass, 1), 1);
        EXPECT_EQ(quads(glass, 3), 1);
        // Stone at x 0, glass at x 1: the stone's +X face shows, the glass's -X face does not.
        v[static_cast<std::size_t>(Cell(2, 0, 0, 0))] = Granite;
        auto mixed = Make(2, v);
        EXPECT_EQ(quads(mixed, 1), 1);
        // The glass's outer side and the stone's side seen through the glass lie in different
        // planes and cannot merge.
        EXPECT_EQ(quads(mixed, 3), 2);
        // Only equal values merge: an L of one value beside a cell of another data is three quads.
        auto two = Make(2, {Granite, Granite | (1 << 14), Granite, Granite, Granite, Granite, Granite, Granite});
        // Mesh 0 holds the -Z faces, where the odd cell lies in the layer z = 0: the three equal
        // cells need two quads and the odd one its own. The layer z = 1, seen in mesh 2, is
        // uniform and gives a single quad.
        EXPECT_EQ(quads(two, 0), 3);
        EXPECT_EQ(quads(two, 2), 1);
    }

    TEST_F(VoxelDesignTest, TintedFluidCellsShowTheFixedFluidColour)
    {
        auto d = WithCells(2, {{0, 0, 0}}, Water);
        const auto& mesh = d->GetGeometry().OpaqueMeshes[0];
        ASSERT_NE(mesh, nullptr);
        // A design has no climate of its own, so the colour is read from one fixed spot of the
        // tint map.
        EXPECT_EQ(mesh->Vertices[0].Color, Game::BlockTintMap::FluidTintMap.Lookup(12, 12));
        // Slot 189 is column 13, row 11; the cell covers the tile's quarter at column 1 of 2.
        float u = mesh->Vertices[0].TextureCoordinates.X * 16.0f, vv = mesh->Vertices[0].TextureCoordinates.Y * 16.0f;
        // Slot 189 is 11 * 16 + 13. The bounds are strict, so the corner has to lie inside the
        // tile and not on its border.
        EXPECT_GT(u, 13.0f);
        EXPECT_LT(u, 14.0f);
        EXPECT_GT(vv, 11.0f);
        EXPECT_LT(vv, 12.0f);
    }

    TEST_F(VoxelDesignTest, PaletteAndGlowingCellsShowTheirColourAndGlow)
    {
        // A carpet cell keeps its palette colour in its data: the design shows it in that colour.
        auto carpet = WithCells(2, {{0, 0, 0}}, Game::CellValue::Make(Game::Contents::Carpet, 0, 5));
        const auto& tinted = carpet->GetGeometry().OpaqueMeshes[0];
        ASSERT_NE(tinted, nullptr);
        // The data 5 is used directly as the index into the palette's default colours.
        EXPECT_EQ(tinted->Vertices[0].Color, Game::WorldPalette::DefaultColors[5]);
        EXPECT_FALSE(tinted->Vertices[0].IsEmissive);
        // The light cell and the torch glow: emissive, with the glowing tile of slot 31 (column 15,
        // row 1), whatever their own tiles.
        for (int content : {Game::Contents::LightCell, Game::Contents::Torch})
        {
            auto d = WithCells(2, {{1, 1, 1}}, content);
            const auto& mesh = d->GetGeometry().OpaqueMeshes[0];
            // The cell sits at z = 1, so its -Z face is inside the cube. It is still drawn because
            // the cell before it is empty.
            ASSERT_NE(mesh, nullptr) << content;
            EXPECT_TRUE(mesh->Vertices[0].IsEmissive) << content;
            EXPECT_EQ(mesh->Vertices[0].Color, Engine::Color::White) << content;
            float u = mesh->Vertices[0].TextureCoordinates.X * 16.0f,
                  v = mesh->Vertices[0].TextureCoordinates.Y * 16.0f;
            // Slot 31 is 16 + 15, in the last column; no upper bound is needed, as the atlas ends
            // at 16.
            EXPECT_GT(u, 15.0f) << content;
            EXPECT_GT(v, 1.0f) << content;
            EXPECT_LT(v, 2.0f) << content;
        }
        // Plain stone neither glows nor takes a colour.
        auto stone = WithCells(2, {{0, 0, 0}});
        EXPECT_FALSE(stone->GetGeometry().OpaqueMeshes[0]->Vertices[0].IsEmissive);
    }

    TEST_F(VoxelDesignTest, CollisionBoxesCoverTheCellsWithAtMostFour)
    {
        // A column is one box; an L splits in two.
        auto column = WithCells(4, {{1, 0, 2}, {1, 1, 2}, {1, 2, 2}, {1, 3, 2}});
        ASSERT_EQ(column->GetCollisionBoxes(0).size(), 1u);
        // Cell x = 1 of 4 spans 0.25 to 0.5 and z = 2 spans 0.5 to 0.75, while the four cells in y
        // join to the full height.
        ExpectBox(column->GetCollisionBoxes(0)[0], Vector3(0.25f, 0.0f, 0.5f), Vector3(0.5f, 1.0f, 0.75f));
        auto ell = WithCells(4, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 2, 0}});
        EXPECT_EQ(ell->GetCollisionBoxes(0).size(), 2u);
        // Scattered cells: never more than four boxes, and every cell inside one.
        auto scattered = WithCells(8, {{0, 0, 0}, {7, 0, 0}, {0, 7, 0}, {0, 0, 7}, {7, 7, 7}, {3, 4, 5}});
        // Six separate cells for at most four boxes, so some boxes must also take in empty cells.
        auto boxes = scattered->GetCollisionBoxes(0);
        EXPECT_LE(boxes.size(), 4u);
        for (Point3 p :
             {Point3(0, 0, 0), Point3(7, 0, 0), Point3(0, 7, 0), Point3(0, 0, 7), Point3(7, 7, 7), Point3(3, 4, 5)})
        {
            // The centre is tested so that rounding on a box's edge cannot decide the result: cell
            // 3 of 8 gives 3.5 / 8 = 0.4375.
            Vector3 centre((static_cast<float>(p.X) + 0.5f) / 8.0f, (static_cast<float>(p.Y) + 0.5f) / 8.0f,
                           (static_cast<float>(p.Z) + 0.5f) / 8.0f);
            EXPECT_TRUE(
                std::any_of(boxes.begin(), boxes.end(), [&](const BoundingBox& b) { return b.Contains(centre); }));
        }
        // The argument is a rotation from 0 to 3; other values throw instead of being wrapped.
        EXPECT_THROW(column->GetCollisionBoxes(4), Engine::IndexOutOfRangeException);
        EXPECT_THROW(column->GetInteractionBoxes(-1), Engine::IndexOutOfRangeException);
    }

    // Rotations turn the boxes a quarter turn about the vertical axis through the cell's centre.
    TEST_F(VoxelDesignTest, BoxesTurnWithTheRotation)
    {
        auto d = WithCells(4, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}, {0, 3, 0}, {1, 3, 0}});
        ExpectBox(d->GetCollisionBoxes(0)[0], Vector3(0.0f), Vector3(0.5f, 1.0f, 0.25f));
        // One rotation maps (x, z) to (z, 1 - x), so x 0 to 0.5 becomes z 0.5 to 1. That is the
        // other way round from Rotate(1, 1), whose single step matches rotation 3 here.
        ExpectBox(d->GetCollisionBoxes(1)[0], Vector3(0.0f, 0.0f, 0.5f), Vector3(0.25f, 1.0f, 1.0f));
        ExpectBox(d->GetCollisionBoxes(2)[0], Vector3(0.5f, 0.0f, 0.75f), Vector3(1.0f, 1.0f, 1.0f));
        ExpectBox(d->GetCollisionBoxes(3)[0], Vector3(0.75f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 0.5f));
    }

    TEST_F(VoxelDesignTest, InteractionBoxesStayEasyToHit)
    {
        // One cell of a 16-design: 0.6 wide each way, kept inside the cell.
        auto tiny = WithCells(16, {{0, 0, 0}});
        ASSERT_EQ(tiny->GetInteractionBoxes(0).size(), 1u);
        // The cell's centre is at 1/32, so a box of 0.6 about it would begin at -0.26875. It is
        // moved inside to 0 to 0.6 and keeps its width instead of being cut.
        ExpectBox(tiny->GetInteractionBoxes(0)[0], Vector3(0.0f), Vector3(0.6f));
        auto middle = WithCells(16, {{8, 8, 8}});
        ExpectBox(middle->GetInteractionBoxes(0)[0], Vector3(0.5f + 0.03125f - 0.3f), Vector3(0.5f + 0.03125f + 0.3f));
        // A wide slab with a thin post: the slab is wide in two directions, so the post only grows to 1/16.
        auto table = WithCells(16, {});
        std::vector<int> v(4096, 0);
        // The slab is the top layer, y = 15; the post below it fills y 0 to 14 in one corner and
        // meets it without overlapping.
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                v[static_cast<std::size_t>(Cell(16, x, 15, z))] = Granite;
        for (int y = 0; y < 15; ++y)
            v[static_cast<std::size_t>(Cell(16, 0, y, 0))] = Granite;
        table->SetValues(16, v);
        auto boxes = table->GetInteractionBoxes(0);
        EXPECT_EQ(boxes.size(), 2u);
        for (const BoundingBox& b : boxes)
            EXPECT_GE(Engine::Vector3::MinElement(b.Max - b.Min), 0.0625f - 1e-6f);
    }

    TEST_F(VoxelDesignTest, EffectBoxesClusterUpToFour)
    {
        auto five = WithCells(16, {{0, 0, 0}, {15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {15, 15, 15}}, Torch);
        // Five torch cells far apart exceed the limit, so two of them have to share a box.
        EXPECT_EQ(five->GetEffectBoxes(0).size(), 4u);
        EXPECT_TRUE(five->HasEffectBoxes());
        // Neighbouring torch cells join one cluster.
        auto pair = WithCells(16, {{4, 4, 4}, {5, 4, 4}}, Torch);
        ASSERT_EQ(pair->GetEffectBoxes(0).size(), 1u);
        // Cells 4 and 5 in x span 4/16 to 6/16, and the single cell in y and z spans 4/16 to 5/16.
        // Effect boxes keep this exact size and are not widened as interaction boxes are.
        ExpectBox(pair->GetEffectBoxes(0)[0], Vector3(0.25f), Vector3(0.375f, 0.3125f, 0.3125f));
        // Stone has no effect, so a design of it reports none.
        EXPECT_FALSE(WithCells(2, {{0, 0, 0}})->HasEffectBoxes());
    }
} // namespace VoxelDesignTests
