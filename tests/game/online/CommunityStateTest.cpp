/*
 * Checks how the client's ratings and source addresses get to the state file and back. The tests
 * put a file at StatePath, through Remember, SaveState or as raw text, then call LoadState or
 * Initialize and look at the outcome through WasRated and GetSourceAddress. These memories are
 * static and LoadState adds to them, so a test that wants to prove a value came from the file has
 * to call ResetState between saving and loading.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <sstream>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/online/CommunityContentClient.h"
#include "tests/game/support/WorldTestSupport.h"

namespace CommunityStateTests
{
    using Engine::FileStorage;
    using Game::CommunityContentClient;
    using Game::ExternalContentType;

    namespace
    {
        // Resets on both sides of a test, because the memories belong to the class and not to an
        // object: a rating left by one test would otherwise answer WasRated in the next.
        class CommunityStateTest : public ::testing::Test
        {
        protected:
            void SetUp() override { CommunityContentClient::ResetState(); }
            void TearDown() override { CommunityContentClient::ResetState(); }

            GameTests::UserDataFolder userData;
        };

        // Gives the client memories the way a session would: a stored file, loaded.
        void Remember(const std::string& feedbackKey, const std::string& itemKey, const std::string& address)
        {
            pugi::xml_document document;
            pugi::xml_node root = document.append_child("CommunityState");
            // The key goes in as plain text; pugixml escapes quotes, ampersands and angle brackets
            // when it saves, so callers must not escape them first.
            root.append_child("Feedback").append_child("Item").append_attribute("Key").set_value(feedbackKey.c_str());
            pugi::xml_node item = root.append_child("Sources").append_child("Item");
            item.append_attribute("Key").set_value(itemKey.c_str());
            item.append_attribute("Address").set_value(address.c_str());
            std::ostringstream text;
            document.save(text);
            FileStorage::WriteAllText(CommunityContentClient::StatePath, text.str());
            // There is no reset before this load, so what the client already holds stays. The
            // second call in the save-and-load test depends on that.
            CommunityContentClient::LoadState();
        }
    } // namespace

    TEST_F(CommunityStateTest, AMissingFileLeavesTheMemoriesAlone)
    {
        EXPECT_FALSE(FileStorage::FileExists(CommunityContentClient::StatePath));
        EXPECT_NO_THROW(CommunityContentClient::LoadState());
        EXPECT_FALSE(CommunityContentClient::WasRated("a", "u"));
    }

    TEST_F(CommunityStateTest, EmptyMemoriesSaveAsTwoEmptySections)
    {
        CommunityContentClient::SaveState();
        std::string text = FileStorage::ReadAllText(CommunityContentClient::StatePath);
        // The searches depend on pugixml's way of printing an element without children, with a
        // space before the slash. Another writer or other format flags would break them without
        // the content being wrong.
        EXPECT_NE(text.find("<CommunityState>"), std::string::npos) << text;
        EXPECT_NE(text.find("<Feedback />"), std::string::npos) << text;
        EXPECT_NE(text.find("<Sources />"), std::string::npos) << text;
        CommunityContentClient::LoadState();
        EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::World, ""), std::nullopt);
    }

    TEST_F(CommunityStateTest, KeysWithSeparatorsAndXmlCharactersSurviveASaveAndALoad)
    {
        // The address and the user both hold '|', which also separates the parts of a feedback key
        // such as "a|Rating|u". A reader that split keys at that sign would lose this rating.
        std::string address = "https://a.example/w?x=1&y=\"2\"|<3>";
        std::string user = "user:|&'<>";
        std::string feedbackKey = CommunityContentClient::MakeFeedbackKey(address, "Rating", user);
        std::string itemKey = CommunityContentClient::MakeItemKey(ExternalContentType::Skin, "Red: <Coat> & \"Hat\"");
        Remember(feedbackKey, itemKey, address);
        CommunityContentClient::SaveState();
        CommunityContentClient::ResetState();
        // Proves that the reset emptied the memories; without it the checks after LoadState would
        // pass even if loading did nothing.
        EXPECT_FALSE(CommunityContentClient::WasRated(address, user));
        CommunityContentClient::LoadState();
        EXPECT_TRUE(CommunityContentClient::WasRated(address, user));
        EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::Skin, "Red: <Coat> & \"Hat\""),
                  address);
        // Loading adds to what is there; a key already held takes the stored address.
        Remember("other|Rating|u2", itemKey, "https://b.example/");
        // The file written last names only the other rating, so this one can come only from the
        // load before it.
        EXPECT_TRUE(CommunityContentClient::WasRated(address, user));
        EXPECT_TRUE(CommunityContentClient::WasRated("other", "u2"));
        EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::Skin, "Red: <Coat> & \"Hat\""),
                  "https://b.example/");
    }

    TEST_F(CommunityStateTest, DamagedFilesFailWithAFormatErrorKeepingWhatWasRead)
    {
        struct Case
        {
            std::string text;
            // True where the file holds a whole rating ahead of its fault, which LoadState must
            // keep although it throws.
            bool feedbackRead;
        };
        // The first text lacks the Sources section and the second has a source without an Address;
        // both come after a good rating. The third has an item without a Key, and the rest have
        // another root or no readable XML, so nothing is there to keep.
        const Case cases[] = {
            {"<CommunityState><Feedback><Item Key=\"a|Rating|u\"/></Feedback></CommunityState>", true},
            {"<CommunityState><Feedback><Item Key=\"a|Rating|u\"/></Feedback><Sources><Item Key=\"World:x\"/></Sources>"
             "</CommunityState>",
             true},
            {"<CommunityState><Feedback><Item/></Feedback><Sources/></CommunityState>", false},
            {"<Other/>", false},
            {"not xml at all <", false},
            {"", false},
        };
        for (const Case& c : cases)
        {
            CommunityContentClient::ResetState();
            FileStorage::WriteAllText(CommunityContentClient::StatePath, c.text);
            EXPECT_THROW(CommunityContentClient::LoadState(), Engine::FormatException) << c.text;
            EXPECT_EQ(CommunityContentClient::WasRated("a", "u"), c.feedbackRead) << c.text;
            // Matters most for the second text: a source key without its address must not be
            // stored, not even with an empty address.
            EXPECT_EQ(CommunityContentClient::GetSourceAddress(ExternalContentType::World, "x"), std::nullopt);
        }
    }

    TEST_F(CommunityStateTest, TheGameStartsWithADamagedFileAndKeepsItAside)
    {
        // The root element is never closed. LoadState throws on damaged text, while Initialize has
        // to swallow the error so that the game can start.
        std::string damaged = "<CommunityState><Feedback><Item Key=\"a|Rating|u\"/></Feedback>";
        FileStorage::WriteAllText(CommunityContentClient::StatePath, damaged);
        EXPECT_NO_THROW(CommunityContentClient::Initialize());
        std::string kept = std::string(CommunityContentClient::StatePath) + CommunityContentClient::DamagedSuffix;
        ASSERT_TRUE(FileStorage::FileExists(kept));
        EXPECT_EQ(FileStorage::ReadAllText(kept), damaged);
        // The next save writes a whole file again.
        CommunityContentClient::SaveState();
        // Drops what Initialize may have put in memory, so the load that follows works from the
        // newly saved file alone.
        CommunityContentClient::ResetState();
        EXPECT_NO_THROW(CommunityContentClient::LoadState());
    }
} // namespace CommunityStateTests
