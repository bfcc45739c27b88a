// Entities found by the names of their name components while they are in the world.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/NameComponent.h"
#include "game/view/EntityNamesSubsystem.h"
#include "tests/game/support/TestView.h"
#include "tests/game/support/TestWorld.h"

namespace EntityNamesTests
{
    using namespace Game;

    namespace
    {
        // A template with a name component per name given (none for no names).
        std::string NamedTemplate(const std::string& name, int guid, std::initializer_list<const char*> names)
        {
            // A GUID is 36 characters plus the terminating null, so 40 bytes are enough. The
            // buffer is reused for each component, which works because its text has already been
            // copied into xml by then.
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x", 0xa0000u + static_cast<unsigned>(guid));
            std::string xml = std::string("<EntityTemplate Name=\"") + name + "\" Guid=\"" + id + "\">";
            int i = 0;
            for (const char* n : names)
            {
                // Each template reserves four consecutive component ids, so ids stay distinct for
                // up to four names. Guid 2 with two names gives 0xb0008 and 0xb0009, and guid 3
                // would start at 0xb000c.
                std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x",
                              0xb0000u + static_cast<unsigned>(guid * 4 + i));
                // The counter advances here, after the id was formatted from it, so component
                // "Name0" carries the first id. The name goes into the XML unescaped and must not
                // contain markup characters or quotes.
                xml += std::string("<ComponentTemplate Name=\"Name") + std::to_string(i++) + "\" Guid=\"" + id +
                       R"("><Parameter Name="TypeName" Value="Game::NameComponent" Type="string"/>
                   <Parameter Name="Optional" Value="false" Type="bool"/>
                   <Parameter Name="Order" Value="0" Type="int"/>
                   <Parameter Name="Name" Value=")" +
                       n + R"(" Type="string"/></ComponentTemplate>)";
            }
            return xml + "</EntityTemplate>";
        }

        class EntityNamesTest : public ::testing::Test, private GameTests::WithShippedContent
        {
        protected:
            EntityNamesTest()
            {
                // Guard and Usurper share the name "Warden" under different guids, which sets up
                // the clash at the end of the test. The templates only describe entities; none is
                // created until Add.
                world = GameTests::BuildWorld(
                    {"EntityNamesSubsystem"}, "data:Worlds/Names",
                    NamedTemplate("Guard", 1, {"Warden"}) + NamedTemplate("Twins", 2, {"Castor", "Pollux"}) +
                        NamedTemplate("Nobody", 3, {}) + NamedTemplate("Usurper", 4, {"Warden"}));
                names = world->FindSubsystem<EntityNamesSubsystem>(true);
            }

            // The destructor body runs before the members are destroyed, so the world is disposed
            // while the pointer to it is still valid.
            ~EntityNamesTest() override { world->Dispose(); }

            // The returned pointer keeps the entity alive after its removal from the world, so a
            // failed lookup later on is due to the removal and not to the entity's destruction.
            std::shared_ptr<Entities::Entity> Add(const std::string& templateName)
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                world->AddEntity(entity);
                return entity;
            }

            std::unique_ptr<Entities::EntityContainer> world;
            EntityNamesSubsystem* names = nullptr;
        };
    } // namespace

    TEST_F(EntityNamesTest, EntitiesAreFoundByEveryNameWhileTheyAreInTheWorld)
    {
        auto guard = Add("Guard");
        auto twins = Add("Twins");
        auto nobody = Add("Nobody");
        EXPECT_EQ(names->FindEntityByName("Warden"), guard.get());
        EXPECT_EQ(names->FindEntityByName("Castor"), twins.get());
        EXPECT_EQ(names->FindEntityByName("Pollux"), twins.get());
        EXPECT_EQ(names->FindEntityByName("warden"), nullptr) << "names are compared exactly";
        // An entity without a name is in the world at this point, yet it is not filed under the
        // empty string.
        EXPECT_EQ(names->FindEntityByName(""), nullptr);
        // Components by type and by component name.
        auto* second = names->FindComponentByName<NameComponent>("Castor", "Name1");
        // The entity is found by its first name, while "Name1" picks its second component, the one
        // holding "Pollux".
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Name(), "Pollux");
        // Here the entity exists but has no such component; in the next check no entity has the
        // name. Both give null.
        EXPECT_EQ(names->FindComponentByName<NameComponent>("Castor", "Name7"), nullptr);
        EXPECT_EQ(names->FindComponentByName<NameComponent>("Nemo", std::nullopt), nullptr);
        // Without a component name the type alone decides.
        EXPECT_EQ(names->FindComponentByName("Warden", Engine::TypeOf<NameComponent>(), std::nullopt),
                  guard->FindComponent<NameComponent>());
        // With several names the first one, from component "Name0", is reported.
        EXPECT_EQ(EntityNamesSubsystem::GetEntityName(*twins), "Castor");
        EXPECT_EQ(EntityNamesSubsystem::GetEntityName(*nobody), "");

        // Removed, the names are forgotten; an entity without a name leaves nothing behind.
        ASSERT_TRUE(world->RemoveEntity(*twins, true));
        EXPECT_EQ(names->FindEntityByName("Castor"), nullptr);
        EXPECT_EQ(names->FindEntityByName("Pollux"), nullptr);
        ASSERT_TRUE(world->RemoveEntity(*nobody, true));
        EXPECT_EQ(names->FindEntityByName("Warden"), guard.get());
        // A second entity of a known name takes it over; removing either forgets it.
        auto usurper = Add("Usurper");
        EXPECT_EQ(names->FindEntityByName("Warden"), usurper.get());
        ASSERT_TRUE(world->RemoveEntity(*guard, true));
        // The usurper is still in the world, but the entry is dropped by name, whichever entity it
        // points to.
        EXPECT_EQ(names->FindEntityByName("Warden"), nullptr);
    }
} // namespace EntityNamesTests
