/*
 * Checks how the block registry builds its table from a class list and how blocks are then found,
 * worn down and sorted into categories. Types registers the test classes once, and each test
 * passes its own choice of them to CreateBlocks, which replaces the shared table. Pointers from
 * GetBlocks are therefore fetched after the table is made. Message turns the expected error into
 * text, so tests can check that it names the class at fault.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/terrain/CellValue.h"

namespace BlockRegistryTests
{
    namespace
    {
        using Game::BlockClass;
        using Game::BlockRegistry;

        class SparseZeroBlock : public Game::InvisibleBlock
        {
        };
        class SparseOneBlock : public Game::CubeBlock
        {
        };
        class SparseFiveFluid : public Game::TintedFluidBlock
        {
        };
        // A tool that lists two catalogue values, one of them in a category of its own.
        class SparseToolBlock : public Game::CubeBlock
        {
        public:
            // Setting bit 14 gives the second value data other than 0, so GetCategory puts it
            // under Relics and the plain value under Tools.
            std::vector<int> EnumerateCatalogValues() const override { return {BlockIndex, BlockIndex | (1 << 14)}; }
            std::string GetCategory(int value) const override
            {
                return Game::CellValue::Data(value) ? "Relics" : "Tools";
            }
        };

        struct SparseTypes
        {
            Engine::Type Zero, One, Five, Tool;
        };

        const SparseTypes& Types()
        {
            // Built on the first call and kept, so tests can ask for the types in any order
            // without registering a class twice.
            static const SparseTypes types = []
            {
                Game::BlockClasses::All();
                return SparseTypes{
                    Engine::TypeRegistration<SparseZeroBlock>("Tests::SparseZeroBlock")
                        .Base<Game::InvisibleBlock>()
                        .Commit(),
                    Engine::TypeRegistration<SparseOneBlock>("Tests::SparseOneBlock").Base<Game::CubeBlock>().Commit(),
                    Engine::TypeRegistration<SparseFiveFluid>("Tests::SparseFiveFluid")
                        .Base<Game::TintedFluidBlock>()
                        .Commit(),
                    Engine::TypeRegistration<SparseToolBlock>("Tests::SparseToolBlock")
                        .Base<Game::CubeBlock>()
                        .Commit()};
            }();
            return types;
        }

        // Contents 0, 1 and 5 (a fluid) only.
        void CreateSparseTable()
        {
            const SparseTypes& t = Types();
            // Listed out of order: a block's place comes from its content number, not from its
            // position in the list.
            std::vector<BlockClass> classes{{t.Five, 5, {}}, {t.Zero, 0, {}}, {t.One, 1, {}}};
            BlockRegistry::CreateBlocks(classes);
        }

        std::string Message(const std::function<void()>& action)
        {
            // Only this one error type becomes text; another exception leaves the function and
            // fails the test.
            try
            {
                action();
            }
            catch (const Engine::InvalidOperationException& e)
            {
                return e.what();
            }
            return "(no error)";
        }
    } // namespace

    TEST(BlockRegistryTest, TableWithGapsRepeatsEntryZero)
    {
        CreateSparseTable();
        auto blocks = BlockRegistry::GetBlocks();
        auto fluids = BlockRegistry::GetFluidBlocks();
        // The table reaches up to the highest content, so 5 gives 6 entries, and the fluid table
        // has the same length.
        ASSERT_EQ(blocks.size(), 6u);
        ASSERT_EQ(fluids.size(), 6u);
        for (int i : {2, 3, 4})
        {
            // A gap holds the very same object as entry 0, not a copy. Its BlockIndex is therefore
            // 0 and not the place it was read from.
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)], blocks[0]);
            EXPECT_EQ(blocks[static_cast<std::size_t>(i)]->BlockIndex, 0);
            EXPECT_EQ(fluids[static_cast<std::size_t>(i)], nullptr);
        }
        EXPECT_EQ(blocks[1]->BlockIndex, 1);
        EXPECT_EQ(blocks[5]->BlockIndex, 5);
        EXPECT_EQ(fluids[1], nullptr);
        // Both tables point to one object; the cast to the common base makes the two pointers
        // comparable.
        EXPECT_EQ(static_cast<Game::BlockType*>(fluids[5]), blocks[5]);

        // Every content a cell can hold answers: the table's entries, entry 0 beyond it.
        EXPECT_EQ(BlockRegistry::Block(Game::CellValue::Make(5, 15, 77)), blocks[5]);
        // Content 3 is a gap inside the table and 1023 lies beyond its 6 entries; both lead to
        // entry 0.
        EXPECT_EQ(BlockRegistry::Block(3), blocks[0]);
        EXPECT_EQ(BlockRegistry::Block(1023), blocks[0]);
        EXPECT_EQ(static_cast<Game::BlockType*>(BlockRegistry::Fluid(5)), blocks[5]);
        EXPECT_EQ(BlockRegistry::Fluid(1023), nullptr);
    }

    TEST(BlockRegistryTest, ClassListErrorsNameTheClass)
    {
        const SparseTypes& t = Types();
        // Two classes claim content 0, and the message has to name the second one.
        EXPECT_NE(Message(
                      [&] {
                          BlockRegistry::CreateBlocks(std::vector<BlockClass>{{t.Zero, 0, {}}, {t.One, 0, {}}});
                      })
                      .find("SparseOneBlock"),
                  std::string::npos);
        // 1023 is the largest content a cell can hold, so 1024 is the first number to be refused.
        EXPECT_NE(Message(
                      [&] {
                          BlockRegistry::CreateBlocks(std::vector<BlockClass>{{t.Zero, 0, {}}, {t.One, 1024, {}}});
                      })
                      .find("SparseOneBlock"),
                  std::string::npos);
        // A list without content 0 is refused, since gaps and unknown contents are answered with
        // that entry.
        EXPECT_NE(Message([&] { BlockRegistry::CreateBlocks(std::vector<BlockClass>{{t.One, 1, {}}}); }), "(no error)");
        // A family without a factory is not a block class the table can make.
        EXPECT_NE(Message(
                      [&]
                      {
                          BlockRegistry::CreateBlocks(std::vector<BlockClass>{
                              {t.Zero, 0, {}}, {Engine::RequireType<Game::FluidLikeBlock>(), 2, {}}});
                      })
                      .find("FluidLikeBlock"),
                  std::string::npos);
    }

    TEST(BlockRegistryTest, FindsBlocksByExactClassNameAndByCraftingId)
    {
        CreateSparseTable();
        auto blocks = BlockRegistry::GetBlocks();
        EXPECT_EQ(BlockRegistry::FindByName("SparseZeroBlock", false), blocks[0]);
        EXPECT_EQ(BlockRegistry::FindByName("SparseFiveFluid", false), blocks[5]);
        // The name must match in case and without the Tests:: prefix used at registration. With
        // false as second argument a miss gives null; with true it throws.
        EXPECT_EQ(BlockRegistry::FindByName("sparsefivefluid", false), nullptr);
        EXPECT_EQ(BlockRegistry::FindByName("Tests::SparseFiveFluid", false), nullptr);
        EXPECT_NE(Message([] { BlockRegistry::FindByName("NoSuchBlock", true); }).find("NoSuchBlock"),
                  std::string::npos);
        // Entry 3 is a gap, so it reports the class of entry 0.
        EXPECT_EQ(BlockRegistry::ClassName(*blocks[3]), "SparseZeroBlock");

        // One assignment shows at places 0, 2, 3 and 4, which share the object. That makes four
        // hits for entry 0, then the fluid at 5.
        blocks[0]->CraftingId = "air";
        blocks[5]->CraftingId = "air";
        // The repeats of entry 0 are listed again, in table order.
        std::vector<Game::BlockType*> expected{blocks[0], blocks[0], blocks[0], blocks[0], blocks[5]};
        EXPECT_EQ(BlockRegistry::FindByCraftingId("air"), expected);
        EXPECT_TRUE(BlockRegistry::FindByCraftingId("Air").empty());
    }

    TEST(BlockRegistryTest, DamageItemWearsUntilTheDurabilityIsPassed)
    {
        CreateSparseTable();
        Game::BlockType& tool = *BlockRegistry::GetBlocks()[1];
        // The last argument puts 5 into the item's data, so the test can see whether wear disturbs
        // the bits beside the counter.
        const int item = Game::CellValue::Make(1, 0, 5);

        // A durability of -1 means the item does not wear, whatever the damage.
        tool.Durability = -1;
        EXPECT_EQ(BlockRegistry::DamageItem(item, 100), item);

        tool.Durability = 3;
        // Damage equal to the durability is still survived: 3 of 3 leaves the item with its
        // counter at 3, while 4 in one go passes the limit and gives 0.
        int worn = BlockRegistry::DamageItem(item, 3);
        EXPECT_EQ(tool.GetDataCounter(worn), 3);
        EXPECT_EQ(Game::CellValue::Data(worn) & 0xF, 5);
        EXPECT_EQ(BlockRegistry::DamageItem(item, 4), 0);
        // Damage adds up over calls: the counter of 3 plus 1 is 4, above the durability of 3.
        EXPECT_EQ(BlockRegistry::DamageItem(worn, 1), 0);
        // Unknown contents are content 0, which does not wear.
        EXPECT_EQ(BlockRegistry::DamageItem(1000, 5), 1000);
    }

    TEST(BlockRegistryTest, CategoriesStartWithTheFixedOnesAndListEachOnce)
    {
        const SparseTypes& t = Types();
        // The tool class stands at two contents, so its two categories are each reported twice and
        // repeats have a chance to show.
        BlockRegistry::CreateBlocks(
            std::vector<BlockClass>{{t.Zero, 0, {}}, {t.Tool, 1, {}}, {t.One, 2, {}}, {t.Tool, 3, {}}});
        auto blocks = BlockRegistry::GetBlocks();
        blocks[0]->CatalogData = -1;
        blocks[2]->Category = "Terrain";
        // Categories are gathered from the blocks at this call, so the changes above have to come
        // first.
        BlockRegistry::CollectCategories();
        auto categories = BlockRegistry::GetCategories();
        // Fourteen fixed categories come first, and Relics is the only new one, which makes 15 and
        // puts it at index 14.
        ASSERT_EQ(categories.size(), 15u);
        EXPECT_EQ(categories[0], "Terrain");
        EXPECT_EQ(categories[5], "Tools");
        EXPECT_EQ(categories[14], "Relics");
        // Tools is one of the fixed names and is also reported by both tool blocks, yet it must be
        // listed once.
        EXPECT_EQ(std::count(categories.begin(), categories.end(), "Tools"), 1);
        EXPECT_EQ(std::count(categories.begin(), categories.end(), "Terrain"), 1);
    }
} // namespace BlockRegistryTests
