/*
 * Follows a reference to an entity or component through its text forms, its null rules and its
 * resolution. The parsing tests work on bare references; the last test builds a small world from
 * XML, in which Ann and Bob point at each other. Ann's link resolves by id during loading, Bob's
 * stays a name until the test resolves it through the naming subsystem. The context entity, the id
 * index and the required flag passed to the resolve calls decide where a lookup goes and whether a
 * miss throws.
 */
#include "game/common/EntityReference.h"

#include "game/components/ComponentName.h"
#include "game/subsystems/SubsystemNames.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/EntityIdIndex.h"
#include "entity/EntityTypes.h"
#include "entity/ValueTree.h"
#include "tests/entity/TestDatabase.h"

#include <gtest/gtest.h>

namespace EntityReferenceTests
{
    using Game::EntityReference;

    TEST(EntityReference, TextFormsRoundTrip)
    {
        // Text without a colon is shorthand for a local component. Writing it back yields the
        // prefixed form, so the text changes while the reference stays equal.
        EntityReference bare = EntityReference::Parse("Body");
        EXPECT_EQ(bare.Kind, 1);
        EXPECT_EQ(bare.ComponentName, "Body");
        EXPECT_EQ(bare.ToString(), "local:Body");
        EXPECT_EQ(EntityReference::Parse(bare.ToString()), bare);

        struct Case
        {
            const char* text;
            int kind;
            const char* key;
            const char* component;
        };
        // Kind follows the prefix: 0 for null, 1 for local, 2 for id, 3 for name. The loop
        // compares references and not texts, because a missing component part is written with a
        // trailing colon: id:7 comes back as id:7: and parses to the same reference.
        for (const Case& c : std::vector<Case>{{"null:", 0, "", ""},
                                               {"local:Health", 1, "", "Health"},
                                               {"id:7", 2, "7", ""},
                                               {"id:7:Body", 2, "7", "Body"},
                                               {"name:Ann:Inventory", 3, "Ann", "Inventory"},
                                               {"name:Ann", 3, "Ann", ""}})
        {
            EntityReference r = EntityReference::Parse(c.text);
            EXPECT_EQ(r.Kind, c.kind) << c.text;
            EXPECT_EQ(r.EntityKey, c.key) << c.text;
            EXPECT_EQ(r.ComponentName, c.component) << c.text;
            EXPECT_EQ(EntityReference::Parse(r.ToString()), r) << c.text;
        }
        // In order: too many parts, an extra part after a local name, content after null, and an
        // unknown prefix.
        for (const char* bad : {"a:b:c:d", "local:a:b", "null:x:y", "other:x"})
            EXPECT_THROW(EntityReference::Parse(bad), Engine::Exception) << bad;
    }

    TEST(EntityReference, NullnessAndResolution)
    {
        EXPECT_TRUE(EntityReference::Null().IsNull());
        // Null is judged by content, not just by kind: a local reference needs a component, an id
        // must not be 0, and a name reference needs the entity name even if a component is given.
        EXPECT_TRUE(EntityReference::Parse("local:").IsNull());
        EXPECT_TRUE(EntityReference::Parse("id:0").IsNull());
        EXPECT_TRUE(EntityReference::Parse("name::Body").IsNull());
        EXPECT_FALSE(EntityReference::Parse("id:3").IsNull());

        EXPECT_EQ(EntityReference::Null().ResolveEntity(nullptr, nullptr, false), nullptr);
        EXPECT_THROW(EntityReference::Null().ResolveEntity(nullptr, nullptr, true), Engine::Exception);
        Entities::IdEntityIndex ids;
        EXPECT_EQ(EntityReference::Parse("id:9").ResolveEntity(nullptr, &ids, false), nullptr);
        // The flag only excuses an entity that is not found. A key that is not a number throws
        // even with false, and so does an unknown kind below.
        EXPECT_THROW(EntityReference::Parse("id:x").ResolveEntity(nullptr, &ids, false), Engine::FormatException);
        EntityReference odd;
        odd.Kind = 9;
        EXPECT_THROW(odd.ResolveEntity(nullptr, &ids, false), Engine::Exception);
    }

    namespace
    {
        // The name an entity carries, loaded from its template.
        class TestNameComponent : public Game::ComponentName
        {
        public:
            // Fills the inherited Name, which TestNames compares against; until this has run, a
            // lookup by name cannot find the entity.
            void Load(Entities::ValueTree& values, Entities::IdEntityIndex&) override
            {
                Name = values.GetValue<std::string>("Name");
            }
        };

        // Answers names by walking the container's entities.
        class TestNames : public Game::SubsystemNames
        {
        public:
            Entities::Entity* FindEntityByName(std::string_view name) const override
            {
                // Returns the first match in container order. Looking for the base class also
                // finds TestNameComponent, and entities without a naming component are skipped.
                for (const auto& entity : Container()->Entities())
                    if (auto* naming = entity->FindComponent<Game::ComponentName>(); naming && naming->Name == name)
                        return entity.get();
                return nullptr;
            }
        };

        // Resolves its saved reference while the world loads, through the index of loaded ids.
        class TestLinkComponent : public Entities::Component
        {
        public:
            void Load(Entities::ValueTree& values, Entities::IdEntityIndex& ids) override
            {
                Reference = values.GetValue<EntityReference>("Target");
                // Only ids are resolved here, since Load receives the id index, while names can be
                // matched only after the name components have loaded. The true makes a dangling id
                // fail the load instead of leaving a null pointer.
                if (Reference.Kind == 2)
                    Target = Reference.ResolveComponent<TestNameComponent>(Entity(), &ids, true);
            }

            EntityReference Reference;
            // Points at a component of another entity and does not own it. Stays null for
            // references of any other kind, such as Bob's.
            TestNameComponent* Target = nullptr;
        };

        // A fragment without a root of its own; BuildReferenceWorld wraps it together with the
        // shared types. The TypeName values must match the strings registered there. The component
        // template names, Name and Link, are what the last part of a reference refers to.
        const char* ReferenceTemplatesXml = R"(
  <Modules><Module Name="Engine"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010">
      <SubsystemTemplate Name="Names" Guid="00000000-0000-0000-0000-000000000011">
        <Parameter Name="TypeName" Value="GameTest::Names" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
      </SubsystemTemplate>
    </ContainerTemplate>
    <EntityTemplate Name="Person" Guid="00000000-0000-0000-0000-000000000020">
      <ComponentTemplate Name="Name" Guid="00000000-0000-0000-0000-000000000021">
        <Parameter Name="TypeName" Value="GameTest::NameComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="0" Type="int"/>
        <Parameter Name="Name" Value="" Type="string"/>
      </ComponentTemplate>
      <ComponentTemplate Name="Link" Guid="00000000-0000-0000-0000-000000000022">
        <Parameter Name="TypeName" Value="GameTest::LinkComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="1" Type="int"/>
        <Parameter Name="Target" Value="null:" Type="EntityReference"/>
      </ComponentTemplate>
    </EntityTemplate>
  </Objects>)";

        // Ann (saved as 7) links to Bob's name by id; Bob links to Ann by name.
        const char* ReferenceWorldXml = R"(<World Name="World">
  <Entities>
    <Entity Id="7" Name="Person">
      <Values Name="Name"><Value Name="Name" Type="string" Value="Ann"/></Values>
      <Values Name="Link"><Value Name="Target" Type="EntityReference" Value="id:9:Name"/></Values>
    </Entity>
    <Entity Id="9" Name="Person">
      <Values Name="Name"><Value Name="Name" Type="string" Value="Bob"/></Values>
      <Values Name="Link"><Value Name="Target" Type="EntityReference" Value="name:Ann:Link"/></Values>
    </Entity>
  </Entities>
</World>)";

        // Builds in dependency order: type registrations, template set, saved world read against
        // that set, then the container from both. Each call returns a new world that the caller
        // owns.
        std::unique_ptr<Entities::EntityContainer> BuildReferenceWorld()
        {
            // The static initializer runs the lambda on the first call only, so building another
            // world does not register the types again.
            static bool registered = []
            {
                EntityReference::RegisterType();
                Entities::EntityTypes::RegisterSubsystem<TestNames>("GameTest::Names");
                Entities::EntityTypes::RegisterComponent<TestNameComponent>("GameTest::NameComponent");
                Entities::EntityTypes::RegisterComponent<TestLinkComponent>("GameTest::LinkComponent");
                return true;
            }();
            (void)registered;
            auto database = Entities::XmlHelpers::LoadXmlFromString(
                std::string("<Templates>") + EntityTests::TypesXml + ReferenceTemplatesXml + "</Templates>", false);
            auto typeSet =
                std::make_shared<Entities::TemplateTypeSet>(Entities::TemplateDatabaseXml::Load(database.Root()));
            auto world = Entities::XmlHelpers::LoadXmlFromString(ReferenceWorldXml, false);
            Entities::ContainerData data;
            data.Load(*typeSet, world.Root(), nullptr, false);
            return std::make_unique<Entities::EntityContainer>(typeSet, data);
        }

        // The true demands that the subsystem exists; an unknown name still gives null, which the
        // test asserts against before using the entities.
        Entities::Entity* Named(Entities::EntityContainer& container, std::string_view name)
        {
            return container.FindSubsystem<TestNames>(true)->FindEntityByName(name);
        }
    } // namespace

    TEST(EntityReference, ResolvesThroughTheLoadIndexAndTheNamingSubsystemOfARealWorld)
    {
        // The links are loaded inside this call, so Ann's Target is already set when it returns.
        auto world = BuildReferenceWorld();
        Entities::Entity* ann = Named(*world, "Ann");
        Entities::Entity* bob = Named(*world, "Bob");
        ASSERT_NE(ann, nullptr);
        ASSERT_NE(bob, nullptr);

        // Kind 2, resolved while loading: Ann's link reached the name component of the entity saved as 9.
        auto* annLink = ann->FindComponent<TestLinkComponent>(true);
        EXPECT_EQ(annLink->Reference, EntityReference::Parse("id:9:Name"));
        ASSERT_NE(annLink->Target, nullptr);
        EXPECT_EQ(annLink->Target->Entity(), bob);
        EXPECT_EQ(annLink->Target->Name, "Bob");

        // Kind 2 from the save side: the index numbers Ann 7, the key is "7", and the load-side index
        // of that save resolves it back to Ann.
        Entities::EntityIdIndex saveIds({{ann, 7}, {bob, 9}});
        // The component's template name supplies the last part of the text. A reference to a whole
        // entity leaves that part empty, as the next check shows.
        EntityReference byId = EntityReference::FromId(*ann->FindComponent<TestLinkComponent>(true), saveIds);
        EXPECT_EQ(byId.ToString(), "id:7:Link");
        EXPECT_EQ(EntityReference::FromId(*bob, saveIds).ToString(), "id:9:");
        // An entity the save index does not know yields a null reference, not an exception.
        EXPECT_EQ(EntityReference::FromId(*bob, Entities::EntityIdIndex()).IsNull(), true);
        // The reverse direction of saveIds, from number to live entity, with the same pairs.
        Entities::IdEntityIndex loadIds({{7, ann}, {9, bob}});
        // Bob is passed as context, yet Ann comes back: for an id the index decides, not the
        // context entity.
        EXPECT_EQ(byId.ResolveEntity(bob, &loadIds, true), ann);
        EXPECT_EQ(byId.ResolveComponent<TestLinkComponent>(bob, &loadIds, true), annLink);
        // Id 8 is in neither pair, so the flag alone chooses between null and an exception.
        EXPECT_EQ(EntityReference::Parse("id:8").ResolveEntity(bob, &loadIds, false), nullptr);
        EXPECT_THROW(EntityReference::Parse("id:8").ResolveEntity(bob, &loadIds, true), Engine::Exception);

        // Kind 3 through the naming subsystem; the text written and read back is again kind 3.
        EntityReference byName = bob->FindComponent<TestLinkComponent>(true)->Reference;
        EXPECT_EQ(byName.Kind, 3);
        // No id index is needed here. Bob himself is not the target; he only gives access to the
        // container whose naming subsystem knows Ann.
        EXPECT_EQ(byName.ResolveEntity(bob, nullptr, true), ann);
        EXPECT_EQ(byName.ResolveComponent<TestLinkComponent>(bob, nullptr, true), annLink);
        EXPECT_EQ(byName.ResolveComponent<TestNameComponent>(bob, nullptr, false), nullptr); // named "Name", not "Link"
        EntityReference fromName = EntityReference::FromName(*annLink);
        // Built from the live component, the reference equals the one Bob's saved text produced,
        // so both routes give name:Ann:Link.
        EXPECT_EQ(fromName, byName);
        EXPECT_EQ(EntityReference::Parse(fromName.ToString()).Kind, 3);
        EXPECT_EQ(EntityReference::FromName(*bob).ToString(), "name:Bob:");
        EXPECT_EQ(EntityReference::Parse("name:Cy").ResolveEntity(ann, nullptr, false), nullptr);
        EXPECT_THROW(EntityReference::Parse("name:Cy").ResolveEntity(ann, nullptr, true), Engine::Exception);

        // Kind 1: the context entity, and the template name of a component.
        EXPECT_EQ(EntityReference::Local(annLink).ToString(), "local:Link");
        // A local reference does not remember its origin: made from Ann's component but resolved
        // with Bob as context, it gives Bob.
        EXPECT_EQ(EntityReference::Local(annLink).ResolveEntity(bob, nullptr, true), bob);

        // The registered converter writes and reads the text form.
        EXPECT_EQ(Engine::ValueTextConverter::ToText(byId), "id:7:Link");
        EXPECT_EQ(Engine::ValueTextConverter::FromText<EntityReference>("name:Ann"),
                  EntityReference::Parse("name:Ann"));
        // Going through the converter must not hide the parse error.
        EXPECT_THROW(Engine::ValueTextConverter::FromText<EntityReference>("a:b:c:d"), Engine::Exception);
    }
} // namespace EntityReferenceTests
