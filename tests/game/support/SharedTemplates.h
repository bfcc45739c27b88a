#pragma once

// Template databases that a test program's tests only read, built once per process and shared:
// the worlds that BuildWorld makes from the same template text, and the shipped database. A shared
// database is made read-only as it is built (its objects refuse every change), and at the end of
// each test a check fails the test if it added an object to one or made one writable again, and
// drops that database, so that no test's change reaches another. Including this header makes
// every BuildWorld of the test program share.

#include <gtest/gtest.h>

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "engine/media/ContentCache.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateObject.h"
#include "entity/XmlHelpers.h"
#include "game/shell/content/ContentTableManager.h"
#include "tests/game/support/TestWorld.h"

namespace GameTests
{
    class SharedTemplates
    {
    public:
        // The database of the template text (a whole <Templates> document), built on its first use.
        static std::shared_ptr<Entities::TemplateDatabase> World(const std::string& xml)
        {
            std::list<Entry>& entries = Entries();
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->Text == xml)
                {
                    entries.splice(entries.begin(), entries, it);
                    return entries.front().Database;
                }
            auto document = Entities::XmlHelpers::LoadXmlFromString(xml, false);
            Add(xml, Entities::TemplateDatabaseXml::Load(document.Root()));
            // The tests' worlds come in runs of one text: a few are kept.
            if (entries.size() > 6)
                entries.pop_back();
            return entries.front().Database;
        }

        // The shipped template database, read from the registered content on its first use.
        static std::shared_ptr<Entities::TemplateDatabase> Shipped()
        {
            std::list<Entry>& entries = Entries();
            for (const Entry& entry : entries)
                if (entry.Text == ShippedKey)
                    return entry.Database;
            Add(ShippedKey, Entities::TemplateDatabaseXml::Load(
                                Engine::ContentCache::GetXml(Game::ContentTableManager::DatabaseContent)));
            return entries.front().Database;
        }

        // Fails the test if a shared database changed, and forgets that database: the next world of
        // its text gets one built anew.
        static void ExpectUnchanged()
        {
            std::list<Entry>& entries = Entries();
            for (auto it = entries.begin(); it != entries.end();)
            {
                if (Intact(*it))
                {
                    ++it;
                    continue;
                }
                ADD_FAILURE() << "The test changed a template database that the tests share ("
                              << (it->Text == ShippedKey ? "the shipped one" : "a test world's") << ")";
                it = entries.erase(it);
            }
        }

    private:
        // The shipped database's entry, beside the world texts (whole documents, never this word).
        static constexpr const char* ShippedKey = "shipped";

        struct Entry
        {
            std::string Text;
            std::shared_ptr<Entities::TemplateDatabase> Database;
            std::size_t Objects = 0;
        };

        // At the end of every test of the program.
        class Check : public testing::EmptyTestEventListener
        {
            void OnTestEnd(const testing::TestInfo&) override { ExpectUnchanged(); }
        };

        static std::list<Entry>& Entries()
        {
            static std::list<Entry> entries;
            return entries;
        }

        static void Add(const std::string& text, std::shared_ptr<Entities::TemplateDatabase> database)
        {
            static bool checking = false;
            if (!checking)
            {
                testing::UnitTest::GetInstance()->listeners().Append(new Check);
                checking = true;
            }
            Entry entry{text, std::move(database), 0};
            Entities::TemplateObject* root = entry.Database->Root();
            root->SetReadOnly(true);
            root->ForEachNested(nullptr, false,
                                [&entry](Entities::TemplateObject& object)
                                {
                                    object.SetReadOnly(true);
                                    ++entry.Objects;
                                    return true;
                                });
            Entries().push_front(std::move(entry));
        }

        // The same objects as it was built with, all of them still read-only (every other change
        // to an object is refused).
        static bool Intact(const Entry& entry)
        {
            const Entities::TemplateObject* root = entry.Database->Root();
            std::size_t objects = 0;
            bool readOnly = root->ReadOnly();
            root->ForEachNested(nullptr, false,
                                [&](const Entities::TemplateObject& object)
                                {
                                    ++objects;
                                    readOnly = readOnly && object.ReadOnly();
                                    return true;
                                });
            return readOnly && objects == entry.Objects;
        }
    };

    inline const bool WorldTemplatesShared = []
    {
        WorldDatabases() = &SharedTemplates::World;
        return true;
    }();
} // namespace GameTests
