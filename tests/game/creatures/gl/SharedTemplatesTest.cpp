#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/AnyValue.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "tests/game/support/SharedTemplates.h"

namespace SharedTemplatesTests
{
    using GameTests::BuildWorld;

    // The worlds that the tests build from one template text share its database, which refuses
    // every change to its objects; the one change it cannot refuse, an object nested into one of
    // them, fails the test at its end, and the next world of that text gets a database of its own.
    TEST(SharedTemplatesTest, WorldsOfOneTextShareADatabaseThatRefusesChangesAndATestThatChangesItFails)
    {
        const std::vector<std::string> subsystems{"UpdateSubsystem", "PlayerRegistrySubsystem", "GameClockSubsystem"};
        auto first = BuildWorld(subsystems, "data:Worlds/Shared");
        auto second = BuildWorld(subsystems, "data:Worlds/Shared");
        const std::string more = GameTests::EntityTemplateXml("Other", 0x300, {});
        auto other = BuildWorld(subsystems, "data:Worlds/Shared", more);
        Entities::TemplateDatabase* shared = first->TypeSet().Database().get();
        EXPECT_EQ(second->TypeSet().Database().get(), shared);
        EXPECT_NE(&second->TypeSet(), &first->TypeSet());
        EXPECT_NE(other->TypeSet().Database().get(), shared);

        Entities::TemplateObject* clock =
            shared->FindObjectByName("GameClockSubsystem", first->TypeSet().SubsystemTemplateType(), true);
        Entities::TemplateObject* typeName = clock->FindChild("TypeName");
        ASSERT_NE(typeName, nullptr);
        EXPECT_THROW(clock->SetDescription("changed"), Engine::InvalidOperationException);
        EXPECT_THROW(typeName->SetValue(Entities::AnyValue::Of("Game::Other")), Engine::InvalidOperationException);
        EXPECT_THROW(typeName->SetNestingParent(nullptr), Engine::InvalidOperationException);
        EXPECT_EQ(typeName->GetValue<std::string>(), "Game::GameClockSubsystem");

        auto extra = Entities::TemplateObject::Create(clock->Type()->ValueObjectType(), "Extra",
                                                      Entities::AnyValue::Of(std::int32_t{1}));
        extra->SetNestingParent(clock);
        EXPECT_NONFATAL_FAILURE(GameTests::SharedTemplates::ExpectUnchanged(), "changed a template database");
        auto third = BuildWorld(subsystems, "data:Worlds/Shared");
        EXPECT_NE(third->TypeSet().Database().get(), shared);
        EXPECT_EQ(third->TypeSet()
                      .Database()
                      ->FindObjectByName("GameClockSubsystem", third->TypeSet().SubsystemTemplateType(), true)
                      ->FindChild("Extra"),
                  nullptr);
        // The other text's database was left alone and is still shared.
        auto again = BuildWorld(subsystems, "data:Worlds/Shared", more);
        EXPECT_EQ(again->TypeSet().Database().get(), other->TypeSet().Database().get());
        for (auto* world : {first.get(), second.get(), other.get(), third.get(), again.get()})
            world->Dispose();
    }
} // namespace SharedTemplatesTests
