/*
 * Builds entity containers from XML text and a template database, then checks what was created, in
 * which order, and what is saved again. Build drives the main path: ContainerData merges
 * templates, saved values and overrides, and EntityContainer turns the result into subsystems and
 * entities with components. The test components write their loads, additions, removals and
 * disposals to one shared Journal, so order is checked by comparing its lines. The Journal
 * outlives a test, so SetUp empties it, and tests clear it again just before the step they watch.
 */
#include "TestComponents.h"
#include "TestDatabase.h"

#include "engine/core/Exceptions.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace EntityContainerTests
{
    using namespace Entities;
    using namespace EntityTests;

    namespace
    {
        // A saved world used by several tests. The cow's Target names entity 2, which stands after
        // it, so references can only be resolved once later records are known. Entity 3 carries
        // both a Guid and a Name that disagree.
        const char* WorldXml = R"(<World Name="World">
  <Subsystems><Values Name="Time"><Value Name="Now" Type="double" Value="7.25"/></Values></Subsystems>
  <Entities>
    <Entity Id="1" Name="Cow"><Values Name="Brain"><Value Name="Target" Value="2"/></Values></Entity>
    <Entity Id="2" Name="Creature">
      <Values Name="Body"><Value Name="Mass" Type="float" Value="12.5"/></Values>
      <Values Name="Health"><Value Name="Health" Type="float" Value="40"/></Values>
    </Entity>
    <Entity Id="3" Guid="00000000-0000-0000-0000-000000000050" Name="Ignored"/>
  </Entities>
</World>)";

        // The nested error of an exception, or null.
        std::exception_ptr Inner(const std::exception& e)
        {
            // rethrow_if_nested throws only when the exception carries another one; otherwise it
            // returns and control falls through to the null result.
            try
            {
                std::rethrow_if_nested(e);
            }
            catch (...)
            {
                // The returned pointer shares ownership of the nested exception, so it stays
                // usable after this handler ends.
                return std::current_exception();
            }
            return nullptr;
        }

        // Needs a non-null pointer, as rethrowing a null one is undefined. The rethrow never
        // returns, so nothing follows the try block. An exception not derived from std::exception
        // passes through to the caller.
        std::string Message(std::exception_ptr e)
        {
            try
            {
                std::rethrow_exception(e);
            }
            catch (const std::exception& x)
            {
                return x.what();
            }
        }

        // Gives each test its own template type set and the helpers to build, save and fill.
        // Containers made by Build share typeSet.
        class EntityContainerTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                RegisterTestTypes();
                Journal().clear();
                typeSet = std::make_shared<TemplateTypeSet>(LoadTestDatabase());
            }

            // Runs the two stages in order: the data is loaded from the XML first, and the
            // container is then constructed from it. Errors from either stage reach the caller.
            // The document and the data end with this call, so the container must not depend on
            // them afterwards. With skipInvalid false, a bad entity record makes the load fail
            // instead of being left out.
            std::unique_ptr<EntityContainer> Build(const char* xml, const ValueTree* overrides = nullptr,
                                                   bool skipInvalid = false)
            {
                auto document = XmlHelpers::LoadXmlFromString(xml, false);
                ContainerData data;
                data.Load(*typeSet, document.Root(), overrides, skipInvalid);
                return std::make_unique<EntityContainer>(typeSet, data);
            }

            // Save first returns a ContainerData snapshot, whose own Save then writes the XML. The
            // root element is created here because that second step fills a given node. The text
            // can be passed to Build again.
            std::string SaveText(EntityContainer& container)
            {
                XmlDocument document;
                pugi::xml_node root = document.Document().append_child("World");
                container.Save().Save(root);
                return XmlHelpers::SaveXmlToString(document.Document(), false);
            }

            // Fills a new tree from the named entity template, so a test may change the values
            // before creating an entity from them. The lookup is limited to entity templates.
            std::shared_ptr<ValueTree> EntityValues(const char* templateName)
            {
                auto values = std::make_shared<ValueTree>();
                values->FillFrom(
                    *typeSet->Database()->FindObjectByName(templateName, typeSet->EntityTemplateType(), true));
                return values;
            }

            std::shared_ptr<TemplateTypeSet> typeSet;
        };
    } // namespace

    TEST_F(EntityContainerTest, BuildsSubsystemsAndEntitiesWhoseComponentsFindEachOther)
    {
        auto container = Build(WorldXml);

        // Sky's type is unknown but optional; Time loads before Bodies because Bodies loads after it.
        ASSERT_EQ(container->Subsystems().Count(), 2);
        auto* time = container->FindSubsystem<TimeSubsystem>(true);
        auto* bodies = container->FindSubsystem<BodySubsystem>(true);
        EXPECT_EQ(bodies->Time, time);
        EXPECT_EQ(time->Speed, 1.5f);
        // Speed above comes from the template, while Now is the value saved in the XML.
        EXPECT_EQ(time->Now, 7.25);
        ASSERT_GE(Journal().size(), 2u);
        EXPECT_EQ(Journal()[0], "load Time");
        EXPECT_EQ(Journal()[1], "load Bodies");
        // Time is reached twice, on its own and through the LoadAfter of Bodies, yet it must load
        // once.
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "load Time"), 1) << "a subsystem loads once";

        ASSERT_EQ(container->Entities().Count(), 3);
        Entity& cow = *container->Entities()[0];
        Entity& creature = *container->Entities()[1];
        Entity& rock = *container->Entities()[2];
        EXPECT_EQ(cow.Values().Template()->Name(), "Cow");
        // The record's Name is Ignored, but its Guid decides which template is used.
        EXPECT_EQ(rock.Values().Template()->Name(), "Rock");
        EXPECT_TRUE(cow.IsAddedToContainer());

        // Brain (order -1), Body (0), Health (1); the optional unknown Glow is skipped.
        ASSERT_EQ(cow.Components().Count(), 3);
        // Components are indexed by their order value. A wrong type at a position gives null, and
        // the ASSERT below then stops the test before a null pointer is used.
        auto* brain = dynamic_cast<BrainComponent*>(cow.Components()[0].get());
        auto* body = dynamic_cast<BodyComponent*>(cow.Components()[1].get());
        auto* health = dynamic_cast<HealthComponent*>(cow.Components()[2].get());
        ASSERT_TRUE(brain && body && health);
        EXPECT_EQ(brain->Body, body);
        EXPECT_EQ(health->Body, body);
        EXPECT_EQ(brain->Target, &creature) << "a reference to an entity saved later resolves";
        EXPECT_FALSE(body->AddedWhenLoaded);

        // The cow overrides the body's mass; the rest comes from the creature, nested groups included.
        EXPECT_EQ(body->Mass, 500.0f);
        EXPECT_EQ(body->Position, Engine::Vector3(1, 2, 3));
        EXPECT_EQ(body->Size, Engine::Vector3(0.5f, 1, 0.5f));
        EXPECT_EQ(creature.FindComponent<BodyComponent>()->Mass, 12.5f);
        EXPECT_EQ(creature.FindComponent<HealthComponent>()->Health, 40.0f);
        EXPECT_EQ(rock.Components().Count(), 0);
        // Without components there is no value at all, which is different from an empty list.
        EXPECT_FALSE(rock.CollectOwnedEntities().has_value());

        // Template references expanded while filling.
        EXPECT_EQ(health->Label, "Body of Creature");
        ValueTree& healthValues = health->Values();
        EXPECT_EQ(healthValues.GetValue<std::string>("MassCopy"), "Body") << "a path stops at its first plain segment";
        EXPECT_EQ(healthValues.GetValue<float>("HealthCopy"), 100.0f) << "a lone reference keeps the value's type";
        EXPECT_EQ(healthValues.GetValue<std::string>("Missing"), "[unresolved reference Nothing]");

        // Lookups by type and name.
        EXPECT_EQ(cow.FindComponent<BodyComponent>("Body", true), body);
        EXPECT_EQ(cow.FindComponent<BodyComponent>("", true), body) << "an empty component name matches any";
        // Name and type must both match: a component called Brain exists, but it is not a
        // BodyComponent.
        EXPECT_EQ(cow.FindComponent<BodyComponent>("Brain", false), nullptr);
        EXPECT_THROW(rock.FindComponent<BodyComponent>(true), Engine::Exception);
        EXPECT_EQ(cow.FindComponent(Engine::RequireType<BodyComponent>(), std::nullopt, true), body);
        // Asking for the base type matches every component, so the first in order is returned,
        // which is the brain.
        EXPECT_EQ(cow.FindComponent(EntityTypes::ComponentType(), std::nullopt, false), brain);
        int counted = 0;
        // The running count serves as index, so this checks the order of the results as well as
        // their number.
        for (Component* c : cow.FindComponents<Component>())
        {
            EXPECT_EQ(c, cow.Components()[counted].get());
            ++counted;
        }
        EXPECT_EQ(counted, 3);
        EXPECT_EQ(container->FindSubsystem<TimeSubsystem>("Time", true), time);
        EXPECT_THROW(container->FindSubsystem<TimeSubsystem>("", true), Engine::Exception)
            << "an empty subsystem name is a name";

        // A missing required component or subsystem: the message names the type, and the name when one
        // was asked for.
        const std::pair<std::function<void()>, std::vector<std::string>> missing[] = {
            {[&] { rock.FindComponent<BodyComponent>(true); }, {"BodyComponent", "Rock"}},
            {[&] { cow.FindComponent<BodyComponent>("Brain", true); }, {"BodyComponent", "\"Brain\""}},
            {[&] { container->FindSubsystem<TimeSubsystem>("Clock", true); }, {"TimeSubsystem", "\"Clock\""}},
            {[&] { container->FindSubsystem(Engine::RequireType<BodyComponent>(), std::nullopt, true); },
             {"BodyComponent"}},
        };
        for (const auto& [find, needles] : missing)
        {
            // InvalidOperationException is handled first so that it can be told apart from the
            // general error, which would otherwise take it in. ADD_FAILURE records a problem
            // without leaving the loop, so the remaining cases still run.
            try
            {
                find();
                ADD_FAILURE() << "no error";
            }
            catch (const Engine::InvalidOperationException& e)
            {
                ADD_FAILURE() << "a missing component or subsystem is a general error: " << e.what();
            }
            catch (const Engine::Exception& e)
            {
                for (const std::string& needle : needles)
                    EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << e.what();
            }
        }
        // Bodies comes back first although Time loaded first: the set keeps its own order, and
        // LoadAfter changes only the order of loading.
        EXPECT_EQ(container->FindSubsystem(EntityTypes::SubsystemType(), std::nullopt, false), bodies);
        EXPECT_EQ(container->FindSubsystems(EntityTypes::SubsystemType()).size(), 2u);
        int subsystems = 0;
        // The comparison adds 1 for each pointer that is not null.
        for (Subsystem* s : container->FindSubsystems<Subsystem>())
            subsystems += s != nullptr;
        EXPECT_EQ(subsystems, 2);

        // Adding notifies components in order, then subsystems.
        auto& j = Journal();
        // The cow is the first entity added, so the first match belongs to it. The ASSERT on the
        // distance keeps at[1] and at[2] inside the journal.
        auto at = std::find(j.begin(), j.end(), "body added in");
        ASSERT_NE(at, j.end());
        ASSERT_GE(j.end() - at, 3);
        EXPECT_EQ(at[1], "health added");
        EXPECT_EQ(at[2], "subsystem added Cow");

        // Nothing updates by itself.
        EXPECT_EQ(time->Updates, 0);
        EXPECT_EQ(time->Now, 7.25);
        container->Dispose();
    }

    TEST_F(EntityContainerTest, SavesAndReloadsToTheSameState)
    {
        auto container = Build(WorldXml);
        // With Speed 1.5, an update of 0.5 moves Now by 0.75, from 7.25 to 8. These numbers are
        // exact in binary, so the test can compare them with ==.
        container->FindSubsystem<TimeSubsystem>()->Update(0.5f);
        auto* creatureHealth = container->Entities()[1]->FindComponent<HealthComponent>();
        // Replaces the 40 from the XML, so the reload shows whether the live value or the one
        // first loaded was saved.
        creatureHealth->Health = 33;
        std::string first = SaveText(*container);
        EXPECT_EQ(first.find("Bodies"), std::string::npos) << "a subsystem that saved nothing is left out";

        auto reloaded = Build(first.c_str());
        EXPECT_EQ(reloaded->FindSubsystem<TimeSubsystem>()->Now, 7.25 + 0.75);
        ASSERT_EQ(reloaded->Entities().Count(), 3);
        Entity& cow = *reloaded->Entities()[0];
        Entity& creature = *reloaded->Entities()[1];
        // The reference was saved as an id and must point to the new creature, not merely to an
        // equal one.
        EXPECT_EQ(cow.FindComponent<BrainComponent>()->Target, &creature);
        EXPECT_EQ(creature.FindComponent<HealthComponent>()->Health, 33.0f);
        EXPECT_EQ(creature.FindComponent<BodyComponent>()->Mass, 12.5f);
        EXPECT_EQ(cow.FindComponent<BodyComponent>()->Mass, 500.0f);
        // Saving the reloaded container gives the same text again, which also covers state that is
        // not compared one by one above.
        EXPECT_EQ(SaveText(*reloaded), first);

        // Ids follow the set's order: 1..n without gaps.
        ContainerData data = reloaded->Save();
        ASSERT_TRUE(data.EntityList.has_value());
        // Id i + 1 is expected at index i, so record order and numbering agree.
        for (size_t i = 0; i < data.EntityList->Records.size(); ++i)
            EXPECT_EQ(data.EntityList->Records[i].Id, static_cast<int>(i + 1));
    }

    TEST_F(EntityContainerTest, ContainerWithoutEntityRecordsHasNoEntityList)
    {
        auto document = XmlHelpers::LoadXmlFromString(
            R"(<World Guid="00000000-0000-0000-0000-000000000010" Name="Other"/>)", false);
        // The same object is loaded several times below, so a later load has to replace what an
        // earlier one left.
        ContainerData data;
        data.Load(*typeSet, document.Root(), nullptr, false);
        EXPECT_FALSE(data.EntityList.has_value());
        EXPECT_EQ(data.Values->Template()->Name(), "World") << "the identifier wins over the name";
        XmlDocument saved;
        data.Save(saved.Document().append_child("World"));
        // A missing list stays missing when written. An empty Entities element is a different
        // state, as the load below shows: there the list exists and has no records.
        EXPECT_FALSE(saved.Root().child("Entities"));
        EntityContainer container(typeSet, data);
        EXPECT_EQ(container.Entities().Count(), 0);

        auto empty = XmlHelpers::LoadXmlFromString(R"(<World Name="World"><Entities/></World>)", false);
        data.Load(*typeSet, empty.Root(), nullptr, false);
        ASSERT_TRUE(data.EntityList.has_value());
        EXPECT_TRUE(data.EntityList->Records.empty());

        // With neither a Guid nor a Name there is nothing to find the container's template by.
        auto nameless = XmlHelpers::LoadXmlFromString(R"(<World/>)", false);
        EXPECT_THROW(data.Load(*typeSet, nameless.Root(), nullptr, false), Engine::InvalidOperationException);
        // Cow exists in the database, but as an entity template, so it cannot describe a
        // container.
        auto wrongType = XmlHelpers::LoadXmlFromString(R"(<World Name="Cow"/>)", false);
        EXPECT_THROW(data.Load(*typeSet, wrongType.Root(), nullptr, false), Engine::InvalidOperationException);
    }

    TEST_F(EntityContainerTest, OverridesWinOverSavedAndTemplateValues)
    {
        // The outer key is the subsystem's name and the inner tree holds its values. Speed
        // competes with the template's 1.5 and Now with the saved 7.25, so each override beats a
        // different source.
        ValueTree overrides;
        auto time = std::make_shared<ValueTree>();
        time->SetValue("Speed", 4.0f);
        time->SetValue("Now", 1.0);
        overrides.SetValue("Time", time);
        auto container = Build(WorldXml, &overrides);
        EXPECT_EQ(container->FindSubsystem<TimeSubsystem>()->Speed, 4.0f);
        EXPECT_EQ(container->FindSubsystem<TimeSubsystem>()->Now, 1.0);
    }

    TEST_F(EntityContainerTest, RequiredComponentMissingFailsWithNestedErrors)
    {
        auto container = Build(R"(<World Name="World"/>)");
        try
        {
            // The failure is expected in three layers: the outer error names the entity's
            // template, the next one the component that could not load, and the innermost the
            // component type that one was looking for.
            EntityContainer::CreateEntity(*container, EntityValues("Ghost"));
            FAIL() << "no error";
        }
        catch (const Engine::InvalidOperationException&)
        {
            // This handler stands before the general one so that the two kinds of error can be
            // told apart. FAIL also leaves the test.
            FAIL() << "the outer error is the general one";
        }
        catch (const Engine::Exception& e)
        {
            EXPECT_NE(std::string(e.what()).find("Ghost"), std::string::npos) << e.what();
            // Takes the next layer out of the exception; the pointer keeps it alive while it is
            // rethrown and examined below.
            std::exception_ptr inner = Inner(e);
            ASSERT_TRUE(inner);
            try
            {
                std::rethrow_exception(inner);
            }
            catch (const Engine::InvalidOperationException& load)
            {
                EXPECT_NE(std::string(load.what()).find("Test::BrainComponent"), std::string::npos) << load.what();
                std::exception_ptr cause = Inner(load);
                ASSERT_TRUE(cause);
                EXPECT_NE(Message(cause).find("Test::BodyComponent"), std::string::npos) << Message(cause);
            }
        }
        // A creation that fails must leave no half-made entity behind in the container.
        EXPECT_EQ(container->Entities().Count(), 0);

        // A component entry naming an unregistered type, not optional: the registry's error, wrapped.
        auto values = EntityValues("Creature");
        // TypeName decides which class is created for the entry, so changing it in the filled
        // values is enough to provoke the error.
        values->GetTree("Body").SetValue("TypeName", std::string("Test::Unregistered"));
        try
        {
            EntityContainer::CreateEntity(*container, values);
            FAIL() << "no error";
        }
        catch (const Engine::Exception& e)
        {
            ASSERT_TRUE(Inner(e));
            EXPECT_NE(Message(Inner(e)).find("Test::Unregistered"), std::string::npos);
        }

        // A type that is registered but is no component.
        values = EntityValues("Creature");
        // The class can be found this time, so the refusal has to come from its not being a
        // component.
        values->GetTree("Body").SetValue("TypeName", std::string("Test::TimeSubsystem"));
        EXPECT_THROW(EntityContainer::CreateEntity(*container, values), Engine::Exception);

        // Values of another template kind.
        auto subsystemValues = std::make_shared<ValueTree>();
        // EntityValues cannot be used here because it searches entity templates only, and Time is
        // a subsystem's template.
        subsystemValues->FillFrom(*typeSet->Database()->FindObjectByName("Time", nullptr, true));
        EXPECT_THROW(EntityContainer::CreateEntity(*container, subsystemValues), Engine::Exception);
    }

    TEST_F(EntityContainerTest, LoadAfterOrdersLoadingAndRejectsBadLists)
    {
        // One LoadAfter value for Time together with a part of the expected message.
        struct Case
        {
            const char* timeLoadAfter;
            const char* error; // null: loads
        };
        // The walk alternates between the two subsystems. With Bodies at depth 0, Time falls on
        // every odd depth and so on 101. A subsystem that names itself runs into the same depth
        // limit. The last entry consists of empty pieces only, which are passed over.
        const Case cases[] = {
            // Bodies loads after Time and Time after Bodies: the walk from Bodies fails at depth 101, on Time.
            {"Bodies", "too deeply at subsystem \"Time\""},
            {"Nowhere", "Nowhere"},
            {"Sky", "Sky"}, // skipped entries are not subsystems
            {"Time", "nest too deeply"},
            {",,", nullptr},
        };
        for (const Case& c : cases)
        {
            // Adds the current LoadAfter text to any failure message, since all cases share the
            // same lines.
            SCOPED_TRACE(c.timeLoadAfter);
            Journal().clear();
            ValueTree overrides;
            auto time = std::make_shared<ValueTree>();
            // Only Time's list is replaced; Bodies keeps the one from its template and still loads
            // after Time, which closes the circle in the first case.
            time->SetValue("LoadAfter", std::string(c.timeLoadAfter));
            overrides.SetValue("Time", time);
            if (!c.error)
            {
                EXPECT_NO_THROW(Build(R"(<World Name="World"/>)", &overrides));
                continue;
            }
            try
            {
                Build(R"(<World Name="World"/>)", &overrides);
                // Does not leave the loop, so one wrong case does not hide the others.
                ADD_FAILURE() << "no error";
            }
            catch (const Engine::InvalidOperationException& e)
            {
                EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            }
        }

        // A blank piece between commas names no subsystem.
        ValueTree overrides;
        auto bodies = std::make_shared<ValueTree>();
        // Splitting at the commas gives "Time", " " and "Time". The middle piece holds a space, so
        // unlike the empty pieces of ",," it counts as a name, and no subsystem has it.
        bodies->SetValue("LoadAfter", std::string("Time, ,Time"));
        overrides.SetValue("Bodies", bodies);
        EXPECT_THROW(Build(R"(<World Name="World"/>)", &overrides), Engine::InvalidOperationException);
    }

    TEST_F(EntityContainerTest, DisposeReachesEntitiesThenSubsystems)
    {
        auto container = Build(WorldXml);
        // Drops the lines written while building, so that the comparison below sees disposals
        // only.
        Journal().clear();
        container->Dispose();
        // Entities go first, in the order of their set, then the subsystems in theirs, with Bodies
        // before Time. The rock has no components and therefore leaves no line.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose body of Cow", "dispose body of Creature",
                                                       "dispose Bodies", "dispose Time"}));
        EXPECT_EQ(container->Entities().Count(), 3) << "disposing removes nothing";

        // A construction that fails once its subsystems exist disposes them before the error leaves.
        Journal().clear();
        ValueTree overrides;
        auto time = std::make_shared<ValueTree>();
        time->SetValue("LoadAfter", std::string("Nowhere"));
        overrides.SetValue("Time", time);
        // The journal below has no load line and no line about an entity, so the bad name is found
        // before a subsystem logs its loading and before entities come into play.
        EXPECT_THROW(Build(WorldXml, &overrides), Engine::InvalidOperationException);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"dispose Bodies", "dispose Time"}));
    }

    TEST_F(EntityContainerTest, AddAndRemoveNotifyInOrder)
    {
        auto container = Build(R"(<World Name="World"/>)");
        // Creating an entity ties it to the container but does not add it; AddEntity is a separate
        // step.
        auto cow = EntityContainer::CreateEntity(*container, EntityValues("Cow"));
        EXPECT_FALSE(cow->IsAddedToContainer());
        std::vector<std::string> events;
        // The handlers write to a list of their own, so the order of events is checked apart from
        // the order of the component and subsystem calls in the Journal.
        container->EntityAdded().Add(
            [&](EntityContainer&, const EntityEventArgs& args)
            { events.push_back("container added " + args.Entity->Values().Template()->Name()); });
        container->EntityRemoved().Add([&](EntityContainer&, const EntityEventArgs&)
                                       { events.push_back("container removed"); });
        cow->Added().Add([&](Entity&) { events.push_back("entity added"); });
        cow->Removed().Add([&](Entity&) { events.push_back("entity removed"); });

        Journal().clear();
        container->AddEntity(cow);
        // Adding an entity that is already in the container does nothing: the lists below hold one
        // set of notifications, not two.
        container->AddEntity(cow);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"body added in", "health added", "subsystem added Cow"}));
        // The container's event comes before the entity's own, and removal below keeps the same
        // order.
        EXPECT_EQ(events, (std::vector<std::string>{"container added Cow", "entity added"}));

        Journal().clear();
        events.clear();
        EXPECT_EQ(container->RemoveEntity(*cow, false), cow);
        // The entity is no longer in the container, so this call still returns it but sends no
        // notification and ignores the request to dispose.
        EXPECT_EQ(container->RemoveEntity(*cow, true), cow);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"body removed out", "subsystem removed Cow"}));
        EXPECT_EQ(events, (std::vector<std::string>{"container removed", "entity removed"}));
        EXPECT_EQ(cow->FindComponent<BodyComponent>()->Disposals, 0)
            << "removing an entity that is not added disposes nothing";

        container->AddEntity(cow);
        EXPECT_TRUE(cow->IsAddedToContainer());
        // RemoveEntity returns the ownership it gives up. It can be dropped here because cow still
        // holds the entity, which the next line reads.
        std::ignore = container->RemoveEntity(*cow, true);
        EXPECT_EQ(cow->FindComponent<BodyComponent>()->Disposals, 1);

        // An entity of another container is refused and nothing changes.
        auto other = Build(R"(<World Name="World"/>)");
        // Belongs to the other container from its creation on, even though it was never added
        // there.
        auto stranger = EntityContainer::CreateEntity(*other, EntityValues("Rock"));
        EXPECT_THROW(container->AddEntity(stranger), Engine::Exception);
        EXPECT_THROW(std::ignore = container->RemoveEntity(*stranger, true), Engine::Exception);
        // The cow was removed before, so zero shows that the refused entity was not taken in
        // either.
        EXPECT_EQ(container->Entities().Count(), 0);
        EXPECT_FALSE(stranger->IsAddedToContainer());
    }

    TEST_F(EntityContainerTest, OwnedEntitiesAreSavedByTheirOwner)
    {
        auto container = Build(R"(<World Name="World"/>)");
        auto owner = EntityContainer::CreateEntity(*container, EntityValues("Cow"));
        auto owned = EntityContainer::CreateEntity(*container, EntityValues("Cow"));
        auto ownedByOwned = EntityContainer::CreateEntity(*container, EntityValues("Rock"));
        auto free = EntityContainer::CreateEntity(*container, EntityValues("Creature"));
        // Sets up a chain: owner owns owned, and owned owns ownedByOwned, while free has no owner.
        // Ownership here is a list of plain pointers for saving; the shared pointers keep the
        // entities alive.
        owner->FindComponent<BrainComponent>()->Owned = {owned.get()};
        owned->FindComponent<BrainComponent>()->Owned = {ownedByOwned.get()};
        owner->FindComponent<BrainComponent>()->Target = owned.get();
        owned->FindComponent<BrainComponent>()->Target = free.get();
        for (auto& e : {owner, owned, ownedByOwned, free})
            container->AddEntity(e);

        ContainerData data = container->Save();
        // Four entities were added, but two are reached through an owner, directly or by way of
        // another owned entity. That leaves the first cow and the creature.
        ASSERT_EQ(data.EntityList->Records.size(), 2u);
        EXPECT_EQ(data.EntityList->Records[0].Values->Template()->Name(), "Cow");
        EXPECT_EQ(data.EntityList->Records[1].Values->Template()->Name(), "Creature");
        // Target points to an entity that gets no record of its own, so there is no id to write
        // and 0 stands for no entity.
        EXPECT_EQ(data.EntityList->Records[0].Values->GetTree("Brain").GetValue<std::int32_t>("Target"), 0)
            << "an owned entity has no id";

        // An ownership cycle ends instead of looping.
        ownedByOwned.reset();
        // Now owner owns owned and owned owns owner. Following the chain from owner leads back to
        // owner, which therefore counts as owned itself and is left out, so only free remains.
        owned->FindComponent<BrainComponent>()->Owned = {owner.get()};
        EXPECT_EQ(EntityContainer::ExcludeOwnedEntities({owner.get(), free.get()}), (std::vector<Entity*>{free.get()}));
    }

    TEST_F(EntityContainerTest, InvalidSavedEntitiesAreSkippedWhenAsked)
    {
        // One good record, one whose template does not exist and one without an Id. The good one
        // refers to id 2, which belongs to a record that will be skipped.
        const char* xml = R"(<World Name="World"><Entities>
    <Entity Id="1" Name="Cow"><Values Name="Brain"><Value Name="Target" Value="2"/></Values></Entity>
    <Entity Id="2" Name="Unicorn"/>
    <Entity Name="Rock"/>
  </Entities></World>)";
        // Without the skip flag the same text fails as a whole.
        EXPECT_THROW(Build(xml), Engine::Exception);
        auto sink = std::make_shared<CaptureSink>();
        Engine::Log::AddLogSink(sink);
        auto container = Build(xml, nullptr, true);
        // The sink is removed before the first ASSERT, which could otherwise end the test early
        // and leave it attached for later tests.
        Engine::Log::RemoveLogSink(sink);
        // One message for each skipped record, with the reason.
        ASSERT_EQ(sink->Messages.size(), 2u);
        EXPECT_NE(sink->Messages[0].find("Unicorn"), std::string::npos) << sink->Messages[0];
        EXPECT_NE(sink->Messages[1].find("\"Id\""), std::string::npos) << sink->Messages[1];
        ASSERT_EQ(container->Entities().Count(), 1);
        // A reference to a skipped record becomes null and does not make the cow invalid as well.
        EXPECT_EQ(container->Entities()[0]->FindComponent<BrainComponent>()->Target, nullptr);

        // A saved value without a type takes the template's; for a key without template value it fails.
        const char* untyped =
            R"(<World Name="World"><Entities><Entity Id="1" Name="Rock"><Value Name="X" Value="1"/></Entity></Entities></World>)";
        EXPECT_THROW(Build(untyped), Engine::InvalidOperationException);
    }

    TEST_F(EntityContainerTest, RemovalHandsTheEntityToTheRemover)
    {
        auto container = Build(R"(<World Name="World"/>)");
        auto cow = EntityContainer::CreateEntity(*container, EntityValues("Cow"));
        container->AddEntity(cow);
        HealthComponent* health = cow->FindComponent<HealthComponent>(true);
        // Observes the entity without keeping it alive, so it shows exactly when the last owner is
        // gone.
        std::weak_ptr<Entity> watch = cow;
        // From here on the container is the only owner, and the plain health pointer stays valid
        // only as long as the entity does.
        cow.reset();
        ASSERT_FALSE(watch.expired()) << "the container holds the added entity";

        // A component removing its own entity, when only the container held it, lives on through its
        // call and can hand the entity back.
        Journal().clear();
        // The call removes the entity that contains the running component. The returned pointer
        // takes over from the container; without an owner during the call, the component would be
        // destroyed while its own method runs.
        std::shared_ptr<Entity> owner = health->RemoveOwnEntity(false);
        ASSERT_EQ(owner, watch.lock());
        // The line contains the component's label and its health of 100, so both could still be
        // read after the removal.
        EXPECT_EQ(Journal().back(), health->Label + " removed itself at health 100");
        EXPECT_FALSE(owner->IsAddedToContainer());
        EXPECT_EQ(container->Entities().Count(), 0);

        // The remover may add it again, with the notifications of a new addition.
        Journal().clear();
        container->AddEntity(owner);
        EXPECT_TRUE(owner->IsAddedToContainer());
        EXPECT_EQ(Journal(), (std::vector<std::string>{"body added in", "health added", "subsystem added Cow"}));
        // The entity still finds its shared owner after having been removed and added again.
        EXPECT_EQ(owner->shared_from_this(), owner);

        // Disposed or not, a removed entity lives exactly as long as someone keeps it.
        Entity* raw = owner.get();
        // The plain pointer stays valid after this because the container holds the entity again.
        owner.reset();
        std::vector<std::shared_ptr<Entity>> removed = container->RemoveEntities({raw}, true);
        ASSERT_EQ(removed.size(), 1u);
        // Disposing and destroying are separate: the entity has been disposed, but its components
        // can still be reached while the vector owns it.
        EXPECT_EQ(removed[0]->FindComponent<BodyComponent>()->Disposals, 1);
        EXPECT_FALSE(watch.expired());
        // Drops the last owner. The entity is destroyed here, so raw and health must not be used
        // any more.
        removed.clear();
        EXPECT_TRUE(watch.expired());
    }
} // namespace EntityContainerTests
