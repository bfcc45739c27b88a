#include "TestDatabase.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"

#include <gtest/gtest.h>

namespace TemplateDatabaseXmlTests
{
    using namespace Entities;
    using namespace EntityTests;

    namespace
    {
        std::string SaveDatabase(const TemplateDatabase& database)
        {
            XmlDocument document;
            TemplateDatabaseXml::Save(document.Document().append_child("Templates"), database);
            return XmlHelpers::SaveXmlToString(document.Document(), false);
        }

        std::shared_ptr<TemplateDatabase> LoadDatabase(const std::string& text)
        {
            auto document = XmlHelpers::LoadXmlFromString(text, false);
            return TemplateDatabaseXml::Load(document.Root());
        }

        void ExpectSameObjects(const TemplateObject& a, const TemplateObject& b)
        {
            SCOPED_TRACE(a.Name());
            EXPECT_EQ(a.Name(), b.Name());
            EXPECT_EQ(a.Id(), b.Id());
            EXPECT_EQ(a.Type()->Name(), b.Type()->Name());
            EXPECT_EQ(a.Description(), b.Description());
            EXPECT_EQ(a.Value().HasValue(), b.Value().HasValue());
            if (a.Value().HasValue())
            {
                EXPECT_EQ(a.Value().ToText(), b.Value().ToText());
            }
            EXPECT_EQ(a.InheritanceParent() ? a.InheritanceParent()->Id() : TemplateId::Empty,
                      b.InheritanceParent() ? b.InheritanceParent()->Id() : TemplateId::Empty);
            ASSERT_EQ(a.Children().size(), b.Children().size());
            for (const auto& child : a.Children())
            {
                TemplateObject* other = b.FindChild(child->Name());
                ASSERT_NE(other, nullptr) << child->Name();
                ExpectSameObjects(*child, *other);
            }
        }
    } // namespace

    TEST(TemplateDatabaseXmlTest, LoadsTypesObjectsAndReferences)
    {
        auto sink = std::make_shared<CaptureSink>();
        Engine::Log::AddLogSink(sink);
        auto database = LoadTestDatabase();
        Engine::Log::RemoveLogSink(sink);
        bool warned = false;
        for (const auto& m : sink->Messages)
            warned |= m.find("Plugins.Unknown") != std::string::npos;
        EXPECT_TRUE(warned) << "an unknown module is logged, and nothing is loaded for it";
        EXPECT_EQ(database->Modules(), (std::vector<std::string>{"Engine", "Plugins.Unknown"}));

        ASSERT_EQ(database->Types().Count(), 10);
        EXPECT_EQ(database->Types()[1]->Name(), "Folder");
        TemplateType* entityType = database->FindType("EntityTemplate", true);
        EXPECT_EQ(entityType->NestingParentTypes().Count(), 3);
        EXPECT_EQ(database->FindType("Category", true)->NestingParentTypes().Count(), 2)
            << "blanks separate type names too";
        EXPECT_THROW(database->FindType("Nope", true), Engine::Exception);
        EXPECT_EQ(database->Root()->Id(), TemplateId::Parse("00000000-0000-0000-0000-0000000000ff"));

        TemplateObject* cow = database->FindObjectByName("Cow", entityType, true);
        EXPECT_EQ(cow->InheritanceParent(), database->FindObjectByName("Creature", entityType, true));
        TemplateObject* note =
            database->FindObject(TemplateId::Parse("00000000-0000-0000-0000-000000000090"), nullptr, true);
        EXPECT_EQ(note->NestingParent(), cow) << "a separately saved object comes back under its parent";
        EXPECT_EQ(note->GetValue<std::string>(), "Moo");
        EXPECT_EQ(database->FindObjectByName("World", nullptr, true)->Description(), "The test world");
        // Value objects written without identifier get one and are indexed.
        TemplateObject* mass = cow->FindChild("Body")->FindChild("Mass");
        EXPECT_FALSE(mass->Id().IsEmpty());
        EXPECT_EQ(database->FindObject(mass->Id(), nullptr, true), mass);

        TemplateTypeSet typeSet(database);
        EXPECT_EQ(typeSet.EntityTemplateType(), entityType);
        EXPECT_EQ(typeSet.ExtraType5()->Name(), "Annotation");
    }

    TEST(TemplateDatabaseXmlTest, SavesAndReloadsWithTheSameIdentifiers)
    {
        auto database = LoadTestDatabase();
        std::string first = SaveDatabase(*database);
        auto reloaded = LoadDatabase(first);
        ExpectSameObjects(*database->Root(), *reloaded->Root());
        EXPECT_EQ(SaveDatabase(*reloaded), first);
        EXPECT_NE(first.find(R"(<Module Name="Engine")"), std::string::npos);
        EXPECT_NE(first.find(R"(<Module Name="Entities")"), std::string::npos)
            << "template references live in the entity library";
        EXPECT_EQ(first.find("Plugins.Unknown"), std::string::npos);
        // The separately saved annotation is written first, at the top of the objects.
        size_t objects = first.find("<Objects");
        EXPECT_LT(first.find("<Annotation", objects), first.find("<Folder", objects));
        EXPECT_NE(first.find("NestedIn=\"00000000-0000-0000-0000-000000000030\""), std::string::npos);
    }

    TEST(TemplateDatabaseXmlTest, FreshIdentifiersMakeIndependentCopies)
    {
        auto database = LoadTestDatabase();
        auto section = XmlHelpers::LoadXmlFromString(R"(<Objects>
      <EntityTemplate Name="Sheep" Guid="00000000-0000-0000-0000-00000000a001" InheritsFrom="00000000-0000-0000-0000-000000000020"/>
      <EntityTemplate Name="Lamb" Guid="00000000-0000-0000-0000-00000000a002" InheritsFrom="00000000-0000-0000-0000-00000000a001"/>
    </Objects>)",
                                                     false);
        auto first = TemplateDatabaseXml::ParseObjects(section.Root(), *database, true);
        auto second = TemplateDatabaseXml::ParseObjects(section.Root(), *database, true);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        EXPECT_NE(first[0]->Id(), second[0]->Id());
        EXPECT_EQ(first[1]->InheritanceParent(), first[0].get());
        EXPECT_EQ(second[1]->InheritanceParent(), second[0].get());
        EXPECT_EQ(first[0]->InheritanceParent(), database->FindObjectByName("Creature", nullptr, true))
            << "outside references stay";
        auto single = XmlHelpers::LoadXmlFromString(
            R"(<EntityTemplate Name="Calf" InheritsFrom="00000000-0000-0000-0000-000000000030"/>)", false);
        auto calf = TemplateDatabaseXml::ParseObject(single.Root(), *database);
        EXPECT_EQ(calf->InheritanceParent()->Name(), "Cow");
        EXPECT_EQ(calf->NestingParent(), nullptr);
    }

    TEST(TemplateDatabaseXmlTest, BadFilesEndInClearErrors)
    {
        auto withObjects = [](const std::string& objects)
        {
            return std::string("<T>") + TypesXml +
                   "<Modules/><Objects RootGuid=\"00000000-0000-0000-0000-0000000000ff\">" + objects + "</Objects></T>";
        };
        struct Case
        {
            std::string text;
            const char* needle;
        };
        const Case cases[] = {
            {"<T><Types/><Modules/></T>", "Objects"},
            {std::string("<T>") + TypesXml + "<Modules/><Objects/></T>", "RootGuid"},
            {"<T><Types/><Modules/><Objects RootGuid=\"00000000-0000-0000-0000-0000000000ff\"/></T>", "Root"},
            {withObjects("<Unicorn Name=\"u\"/>"), "Unicorn"},
            {withObjects("<EntityTemplate Name=\"a\" Guid=\"00000000-0000-0000-0000-000000000001\"/><EntityTemplate "
                         "Name=\"b\" Guid=\"00000000-0000-0000-0000-000000000001\"/>"),
             "00000000-0000-0000-0000-000000000001"},
            {withObjects("<EntityTemplate Name=\"a\"/><EntityTemplate Name=\"a\"/>"), "\"a\""},
            {withObjects("<EntityTemplate Name=\"a\" InheritsFrom=\"00000000-0000-0000-0000-000000000077\"/>"),
             "00000000-0000-0000-0000-000000000077"},
            {withObjects("<Annotation Name=\"a\" NestedIn=\"00000000-0000-0000-0000-000000000078\"/>"),
             "00000000-0000-0000-0000-000000000078"},
            {withObjects("<Parameter Name=\"p\" Type=\"Engine::Nothing\" Value=\"1\"/>"), "Engine::Nothing"},
            {withObjects("<Parameter Name=\"p\" Type=\"int\"/>"), "Value"},
            {withObjects("<Parameter Name=\"p\" Type=\"int\" Value=\"x\"/>"), "x"},
            {withObjects("<EntityTemplate Name=\"a\" Guid=\"zz\"/>"), "zz"},
            {withObjects("<Folder Name=\"f\"><ComponentTemplate Name=\"c\"/></Folder>"), "ComponentTemplate"},
            {withObjects("<Parameter Name=\"p\" Type=\"int\" Value=\"1\" "
                         "InheritsFrom=\"00000000-0000-0000-0000-0000000000ff\"/>"),
             ""},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.text);
            try
            {
                LoadDatabase(c.text);
                ADD_FAILURE() << "no error";
            }
            catch (const Engine::Exception& e)
            {
                EXPECT_NE(std::string(e.what()).find(c.needle), std::string::npos) << e.what();
            }
        }
        EXPECT_THROW(LoadDatabase("<T><Types><Type Name=\"A\"/></Types><Modules/><Objects/></T>"), Engine::Exception);
        EXPECT_THROW(LoadDatabase("<T><Types>"), Engine::FormatException);
        EXPECT_THROW(LoadDatabase("<!DOCTYPE T [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><T>&e;</T>"),
                     Engine::FormatException);
    }
} // namespace TemplateDatabaseXmlTests
