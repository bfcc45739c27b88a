// The block behaviour registry in a world: which handlers serve each content, in which order, and
// how a world with a wrong handler name or content fails to load.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/EntityTypes.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourRegistry.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "tests/game/support/TestWorld.h"

namespace BlockBehaviourRegistryTests
{
    using namespace Game;

    namespace
    {
        // Handlers that need no terrain: their Load skips the base's search for it.
        class HandlerA : public BlockBehaviourSubsystem
        {
        public:
            void Load(Entities::ValueTree& values) override { Entities::Subsystem::Load(values); }
            std::span<const int> HandledBlocks() const override { return {}; }
        };

        class HandlerB : public HandlerA
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {5, 7};
                return contents;
            }
        };

        class HandlerC : public HandlerA
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {7};
                return contents;
            }
        };

        class OutsideHandler : public HandlerA
        {
        public:
            std::span<const int> HandledBlocks() const override
            {
                static const int contents[] = {4000};
                return contents;
            }
        };

        // A handler that keeps the base Load, which needs the world's terrain.
        class TerrainHandler : public BlockBehaviourSubsystem
        {
        public:
            std::span<const int> HandledBlocks() const override { return {}; }
        };

        class BlockBehaviourRegistryTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                static bool registered = []
                {
                    Game::RegisterGameTypes();
                    Entities::EntityTypes::RegisterSubsystem<HandlerA>("RegistryTest::HandlerA");
                    Entities::EntityTypes::RegisterSubsystem<HandlerB>("RegistryTest::HandlerB");
                    Entities::EntityTypes::RegisterSubsystem<HandlerC>("RegistryTest::HandlerC");
                    Entities::EntityTypes::RegisterSubsystem<OutsideHandler>("RegistryTest::OutsideHandler");
                    Entities::EntityTypes::RegisterSubsystem<TerrainHandler>("RegistryTest::TerrainHandler");
                    return true;
                }();
                (void)registered;
                BlockRegistry::CreateBlocks(BlockClasses::All());
            }

            void TearDown() override
            {
                if (world)
                    world->Dispose();
                // The next table is made afresh; nothing keeps these names.
                for (BlockType* block : BlockRegistry::GetBlocks())
                    block->BehaviourNames.clear();
            }

            static BlockType& Block(int content)
            {
                return *BlockRegistry::GetBlocks()[static_cast<std::size_t>(content)];
            }

            std::unique_ptr<Entities::EntityContainer> world;
        };
    } // namespace

    TEST_F(BlockBehaviourRegistryTest, NamedHandlersComeFirstThenTheListingOnesInContainerOrder)
    {
        // Empty parts and blanks around the names are dropped; a handler named and listing the content
        // stands twice.
        Block(5).BehaviourNames = ",,HandlerA, HandlerB ,";
        Block(7).BehaviourNames = "HandlerC";
        world = GameTests::BuildWorld(
            {"BlockBehaviourRegistry", "RegistryTest::HandlerA", "RegistryTest::HandlerB", "RegistryTest::HandlerC"});
        auto* registry = world->FindSubsystem<BlockBehaviourRegistry>(true);
        auto* a = world->FindSubsystem<HandlerA>("HandlerA", true);
        auto* b = world->FindSubsystem<HandlerB>(true);
        auto* c = world->FindSubsystem<HandlerC>(true);

        using Handlers = std::vector<BlockBehaviourSubsystem*>;
        EXPECT_EQ(registry->GetBlockBehaviors(5), (Handlers{a, b, b}));
        EXPECT_EQ(registry->GetBlockBehaviors(7), (Handlers{c, b, c}));
        EXPECT_TRUE(registry->GetBlockBehaviors(2).empty()) << "a block nobody serves";
        EXPECT_EQ(registry->BlockBehaviorsByContent.size(), BlockRegistry::GetBlocks().size());
        EXPECT_EQ(registry->AllBlockBehaviors(), (Handlers{a, b, c}));

        // Lookups beyond the table: the checked one fails, the raisers' one answers none.
        EXPECT_THROW(registry->GetBlockBehaviors(-1), Engine::IndexOutOfRangeException);
        EXPECT_THROW(registry->GetBlockBehaviors(static_cast<int>(BlockRegistry::GetBlocks().size())),
                     Engine::IndexOutOfRangeException);
        EXPECT_TRUE(registry->HandlersOf(1000).empty());
    }

    TEST_F(BlockBehaviourRegistryTest, WrongNamesContentsAndAMissingTerrainStopTheWorld)
    {
        // A name that is no subsystem, or a subsystem that is no handler.
        Block(5).BehaviourNames = "HandlerZ";
        EXPECT_THROW(GameTests::BuildWorld({"BlockBehaviourRegistry", "RegistryTest::HandlerA"}), Engine::Exception);
        Block(5).BehaviourNames = "BlockBehaviourRegistry";
        EXPECT_THROW(GameTests::BuildWorld({"BlockBehaviourRegistry", "RegistryTest::HandlerA"}), Engine::Exception);
        Block(5).BehaviourNames.clear();
        // A listed content outside the block table.
        EXPECT_THROW(GameTests::BuildWorld({"BlockBehaviourRegistry", "RegistryTest::OutsideHandler"}),
                     Engine::Exception);
        // The base Load finds the world's terrain.
        EXPECT_THROW(GameTests::BuildWorld({"BlockBehaviourRegistry", "RegistryTest::TerrainHandler"}),
                     Engine::Exception);
    }
} // namespace BlockBehaviourRegistryTests
