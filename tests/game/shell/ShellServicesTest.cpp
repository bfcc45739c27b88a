// The small services of the shell: the text table, the entity templates, error reports and the
// diagnostics report's pace, the local users and the start-up queue's failure dialog.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/online/DiagnosticsReport.h"
#include "game/shell/content/ContentTableManager.h"
#include "game/shell/DeviceQueries.h"
#include "game/shell/ExceptionReporter.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/KeyValueFile.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/shell/UserManager.h"
#include "game/worlds/WorldFile.h"
#include "tests/game/support/WorldTestSupport.h"
#include "tests/support/ShippedContent.h"

namespace ShellServicesTests
{
    using Game::ContentTableManager;

    namespace
    {
        // Parses the text and puts the document into the content cache under the name. A failed
        // ASSERT returns only from this helper: the calling test would go on with nothing added.
        void AddXml(const std::string& name, const std::string& text)
        {
            auto document = std::make_shared<pugi::xml_document>();
            ASSERT_TRUE(document->load_string(text.c_str()));
            Engine::ContentCache::Add(name, document);
        }
    } // namespace

    TEST(TextTableTest, LaterEntriesWinAndUnknownNamesFallBack)
    {
        // The table is static state shared by the tests of the process, so it is emptied before
        // the first lookup; an empty table answers with the fallback text and doesn't throw.
        Game::TextTable::Clear();
        EXPECT_EQ(Game::TextTable::Get("Hello"), Game::TextTable::FallbackText);
        // Inside the raw string the \n of "Two" is a backslash and a letter, while the literal it
        // is compared with below holds a real line break, so loading has to turn the escape into
        // one.
        AddXml(
            Game::TextTable::ContentName,
            R"(<Texts><Text Name="Hello">Hi</Text><Text Name="Two">One\nTwo</Text><Text Name="Hello">Hello there</Text><Text Name="Empty"/></Texts>)");
        Game::TextTable::Load();
        EXPECT_EQ(Game::TextTable::Get("Hello"), "Hello there");
        EXPECT_EQ(Game::TextTable::Get("Two"), "One\nTwo");
        // An entry without text is still an entry: it gives the empty string, not the fallback
        // that an unknown name gives.
        EXPECT_EQ(Game::TextTable::Get("Empty"), "");
        // Names are case-sensitive: "hello" doesn't find "Hello".
        EXPECT_EQ(Game::TextTable::Get("hello"), Game::TextTable::FallbackText);
        // The tests below read the shipped table under this same content name, so the small
        // document must not stay in the cache.
        Engine::ContentCache::Unload(Game::TextTable::ContentName);
        Game::TextTable::Clear();
    }

    TEST(TextTableTest, TheShippedTableNamesEveryGameMode)
    {
        Tests::AddShippedContent();
        Game::TextTable::Clear();
        Game::TextTable::Load();
        for (const char* mode : {"Creative", "Gentle", "Normal", "Hard", "Harsh", "Checkpoint"})
            EXPECT_NE(Game::TextTable::Get(std::string("GameMode.") + mode), Game::TextTable::FallbackText) << mode;
        // At least one shipped text relies on the line break escape being turned into a real one.
        EXPECT_NE(Game::TextTable::Get("GameMode.Checkpoint.Description").find('\n'), std::string::npos);
        Game::TextTable::Clear();
    }

    TEST(TextTableTest, TheShippedTableNamesEachTextOnce)
    {
        // A later entry of a name would quietly replace the one written for it.
        Tests::AddShippedContent();
        // Reads the XML itself, because a loaded table has already merged the entries of one name
        // and can't show a duplicate.
        pugi::xml_node root = Engine::ContentCache::GetXml(Game::TextTable::ContentName);
        std::set<std::string> names;
        int count = 0;
        for (pugi::xml_node text : root.children("Text"))
        {
            ++count;
            // The second part of the insert result is false when the name was already in the set;
            // the message then gives the repeated name.
            EXPECT_TRUE(names.insert(text.attribute("Name").as_string()).second) << text.attribute("Name").as_string();
        }
        // Without this check a document with no Text children would pass, as the loop would never
        // run.
        EXPECT_GT(count, 100);
        Game::TextTable::Clear();
        Game::TextTable::Load();
        // Get returns the text with its {0} and {1} still in place; filling them is left to the
        // caller.
        EXPECT_EQ(Game::TextTable::Get("Miner.LevelRequired"), "You need level {0} to use the {1}");
        Game::TextTable::Clear();
    }

    namespace
    {
        // Has no behaviour of its own: the test only needs a registered class that a component
        // template can name.
        class Marker : public Entities::Component
        {
        };
        // No object of this class is made here. It serves as the type asked for when the template
        // names its base.
        class SpecialMarker : public Marker
        {
        };
    } // namespace

    TEST(ContentTableManagerTest, TemplatesByNameAndEntitiesMadeOfThem)
    {
        // Drops a table that an earlier test may have set up; only then is Database sure to throw.
        ContentTableManager::Reset();
        EXPECT_THROW(ContentTableManager::Database(), Engine::InvalidOperationException);
        // The initialiser of a static local runs once per process, so the two classes are
        // registered a single time even when the test is repeated.
        static bool registered = []
        {
            Entities::EntityTypes::RegisterComponent<Marker>("ShellTest::Marker");
            // The declared base is what lets the type system see a SpecialMarker as a Marker,
            // which the component lookup below depends on.
            Engine::TypeRegistration<SpecialMarker>("ShellTest::SpecialMarker").Base<Marker>().Commit();
            return true;
        }();
        (void)registered;
        GameTests::LightTemplates templates({},
                                            R"(<EntityTemplate Name="Box" Guid="00000000-0000-0000-0000-000000000301">
                 <ComponentTemplate Name="Mark" Guid="00000000-0000-0000-0000-000000000302">
                   <Parameter Name="TypeName" Value="ShellTest::Marker" Type="string"/>
                   <Parameter Name="Optional" Value="false" Type="bool"/>
                   <Parameter Name="Order" Value="0" Type="int"/>
                   <Parameter Name="Size" Value="3" Type="int"/>
                 </ComponentTemplate></EntityTemplate>)");
        // The templates object has already initialised the manager, and a second initialisation is
        // refused.
        EXPECT_THROW(ContentTableManager::Initialize(), Engine::InvalidOperationException);
        ASSERT_EQ(ContentTableManager::TemplateValueTrees().size(), 1u);
        // The second argument decides what a missing name does: false gives null, true throws.
        EXPECT_EQ(ContentTableManager::FindTemplate("Nothing", false), nullptr);
        EXPECT_THROW(ContentTableManager::FindTemplate("Nothing", true), Engine::InvalidOperationException);
        auto box = ContentTableManager::FindTemplate("Box", true);
        ASSERT_NE(box, nullptr);

        // The component values of a type that can be used as the named class.
        Entities::ValueTree* mark =
            ContentTableManager::FindComponentValues(*box, Engine::RequireType<SpecialMarker>());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->GetValue<int32_t>("Size"), 3);
        // The match goes one way. The template names Marker, so asking with the derived
        // SpecialMarker finds it, but asking with the general component type, which is not a
        // Marker, finds nothing.
        EXPECT_EQ(ContentTableManager::FindComponentValues(*box, Entities::EntityTypes::ComponentType()), nullptr);

        // Entities get their own copy of the parameters; saved values go over it.
        const auto& types = ContentTableManager::Database();
        Entities::ContainerData data(*types->Database()->FindObjectByName(Game::WorldFile::ProjectTemplateName,
                                                                          types->ContainerTemplateType(), true),
                                     nullptr);
        Entities::EntityContainer world(types, data);
        Entities::ValueTree saved;
        auto markSaved = std::make_shared<Entities::ValueTree>();
        markSaved->SetValue("Size", int32_t{9});
        // The saved values sit under "Mark", the name of the component template, not under the
        // type name.
        saved.SetValue("Mark", markSaved);
        auto entity = ContentTableManager::CreateEntity(world, "Box", saved, true);
        ASSERT_NE(entity->FindComponent<Marker>(true), nullptr);
        EXPECT_EQ(entity->Values().GetTree("Mark").GetValue<int32_t>("Size"), 9);
        // The entity reads 9 while the template still reads 3; a shared tree would carry one
        // entity's saved values into the next entity made from it.
        EXPECT_EQ(box->GetTree("Mark").GetValue<int32_t>("Size"), 3);
        EXPECT_EQ(ContentTableManager::CreateEntity(world, "Nothing", false), nullptr);
        world.Dispose();
    }

    TEST(ExceptionReporterTest, ReportsAreLoggedAndSentAtMostEvery15Seconds)
    {
        // An earlier report in the same process could still hold back the first one here.
        Game::DiagnosticsReport::ResetInterval();
        std::vector<std::string> sent;
        // The sender keeps references to local variables, so it has to be taken off before the
        // test ends.
        Game::DiagnosticsReport::Sender = [&](const std::string& message, const std::string& details)
        { sent.push_back(message + "|" + details); };
        GameTests::LogCapture log;
        Engine::IOException error("disk full");
        Game::ExceptionReporter::ReportException("Saving", error);
        // Follows the first report at once, well inside the 15 seconds: it is logged but not sent.
        Game::ExceptionReporter::ReportException("Again", error);
        Game::DiagnosticsReport::Sender = nullptr;
        EXPECT_EQ(sent, (std::vector<std::string>{"Saving|disk full"}));
        // The log line joins the context, the message and the registered type name of the
        // exception.
        EXPECT_EQ(log.Count("Saving -> disk full (Engine::IOException)"), 1);
        EXPECT_EQ(log.Count("Again -> disk full"), 1);
        Game::DiagnosticsReport::ResetInterval();
    }

    TEST(UserManagerTest, OneUserWhoseIdSurvivesRestarts)
    {
        GameTests::UserDataFolder userData;
        Game::UserManager::Reload();
        ASSERT_EQ(Game::UserManager::Users().size(), 1u);
        std::string id = Game::UserManager::Users()[0]->UniqueId;
        // The pattern is a random (version 4) UUID in lower case: the third group starts with 4,
        // the fourth with 8, 9, a or b.
        EXPECT_TRUE(
            std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << id;
        // Reloading stands in for a restart; the identifier has to come back from the user data
        // folder.
        Game::UserManager::Reload();
        EXPECT_EQ(Game::UserManager::Users()[0]->UniqueId, id);

        // Setting no user clears the stored identifier, yet asking for the active user still gives
        // the first one.
        Game::UserManager::ActiveUser(nullptr);
        EXPECT_EQ(Game::SettingsManager::ActiveUserId(), "");
        EXPECT_EQ(Game::UserManager::ActiveUser(), Game::UserManager::Users()[0]);
        Game::UserManager::ActiveUser(Game::UserManager::Users()[0]);
        EXPECT_EQ(Game::SettingsManager::ActiveUserId(), id);
        EXPECT_EQ(Game::UserManager::FindUser("someone else"), nullptr);

        // Another installation makes another identifier.
        GameTests::UserDataFolder other;
        // The users are static, so the new folder takes effect only with this reload.
        Game::UserManager::Reload();
        EXPECT_NE(Game::UserManager::Users()[0]->UniqueId, id);
        // The setting outlives the test and would otherwise name a user of a temporary folder.
        Game::SettingsManager::ActiveUserId("");
    }

    TEST(DeviceQueriesTest, TheMachineIsKnown)
    {
        EXPECT_FALSE(Game::DeviceQueries::DeviceModel().empty());
        // Compares addresses: both calls must return a reference to the same string, not one built
        // anew.
        EXPECT_EQ(&Game::DeviceQueries::DeviceModel(), &Game::DeviceQueries::DeviceModel());
        EXPECT_NE(Game::DeviceQueries::SystemVersion().find(' '), std::string::npos);
    }

    TEST(FrameTaskQueueFailureTest, TheDialogHoldsTheWorkUntilAnswered)
    {
        Game::FrameTaskQueue::Reset();
        std::vector<std::string> shown;
        std::function<void(bool)> answer;
        // Keeps the callback without calling it, which leaves the queue waiting between two calls
        // of Run.
        Game::FrameTaskQueue::FailureDialog = [&](const std::string& message, std::function<void(bool)> a)
        {
            shown.push_back(message);
            answer = std::move(a);
        };
        std::vector<std::string> ran;
        // Makes a task that notes its name before it throws, so a failed attempt is recorded too.
        // The name is captured by value because the parameter is gone when the task runs.
        auto failing = [&](std::string name)
        {
            return [&ran, name]
            {
                ran.push_back(name);
                throw Engine::InvalidOperationException(name + " failed");
            };
        };
        Game::FrameTaskQueue::Add("one", failing("one"));
        Game::FrameTaskQueue::Add("two", failing("two"));
        Game::FrameTaskQueue::Add("three", failing("three"));
        Game::FrameTaskQueue::Add("four", [&] { ran.push_back("four"); });

        // Runs "one", which fails and opens the dialog; true means there is still work.
        EXPECT_TRUE(Game::FrameTaskQueue::Run());
        EXPECT_EQ(shown, (std::vector<std::string>{"one failed"}));
        // Paused: nothing runs until the answer.
        EXPECT_TRUE(Game::FrameTaskQueue::Run());
        EXPECT_EQ(ran, (std::vector<std::string>{"one"}));
        answer(false);
        EXPECT_TRUE(Game::FrameTaskQueue::Run());
        // The answer false goes on without a second try of "one" and keeps asking: "two" fails and
        // opens the second dialog.
        EXPECT_EQ(shown.size(), 2u);
        // Ignoring later failures: the rest runs through with failures only logged.
        answer(true);
        while (Game::FrameTaskQueue::Run())
        {
        }
        // "three" failed as well, but after the answer true no third dialog came up.
        EXPECT_EQ(shown.size(), 2u);
        EXPECT_EQ(ran, (std::vector<std::string>{"one", "two", "three", "four"}));
        // The dialog refers to locals of this test and must not stay in the static queue.
        Game::FrameTaskQueue::FailureDialog = nullptr;
        Game::FrameTaskQueue::Reset();
    }
} // namespace ShellServicesTests
