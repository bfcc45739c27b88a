// The content pack managers on real files in a user data folder of the test's own: the item name
// rule, imports with their content checks and extensions, the lists, deletions and their event, a
// bad pack that leaves the installed ones alone, and the external transfers' kinds, imports and
// deletions.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <new>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/dialogs/Dialog.h"
#include "game/shell/content/ContentPackManager.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/shell/content/TexturePackManager.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipBytes.h"

namespace ContentPacksTests
{
    using namespace Game;

    namespace
    {
        // Encodes a picture of one flat opaque colour, so the width and height are all that
        // differs between the files the tests import.
        std::string Png(int width, int height)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(width, height, Engine::Color(200, 120, 40, 255)), out,
                                    Engine::ImageFileFormat::Png, true);
            return out.str();
        }

        // GoogleTest builds a new fixture object for each test, so each gets its own temporary
        // folder. The managers are called through static functions, so they have no object that
        // could be given a folder; the environment variable is what directs them there.
        class ContentPacksTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The pointer from getenv may stop being valid once setenv changes the variable,
                // so the text is copied into a string first.
                const char* previous = std::getenv("XDG_DATA_HOME");
                // A variable that was not set is kept as an empty text, and TearDown reads an
                // empty text as the sign to unset it again.
                saved = previous ? previous : "";
                // This has to come before the storage calls below; otherwise they would work in
                // the folder of the user who runs the tests.
                setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
                // The texture packs' folder; their default texture is the shipped atlas, which these
                // tests leave out.
                Engine::FileStorage::CreateDirectory(TexturePackManager::FolderName);
                // Only the skin manager is initialized for all the tests here. The design pack
                // test initializes its own manager.
                SkinPackManager::Initialize();
            }
            void TearDown() override
            {
                if (saved.empty())
                    unsetenv("XDG_DATA_HOME");
                else
                    setenv("XDG_DATA_HOME", saved.c_str(), 1);
            }

            // The managers offer ImportPack as a static function, so the manager is chosen at
            // compile time. The result is the name the pack was stored under, with its extension.
            // Both instantiations have the same signature, which lets the header test keep them in
            // a table of function pointers.
            template <typename Manager> static std::string Import(const std::string& name, const std::string& bytes)
            {
                std::istringstream stream(bytes);
                return Manager::ImportPack(name, stream);
            }

            // As a member this outlives TearDown, so the folder is still there until the variable
            // points elsewhere.
            Tests::TempFolder data;
            std::string saved;
        };
    } // namespace

    TEST(ItemNames, FollowTheRuleAndEachBrokenRuleHasItsOwnMessage)
    {
        // 50 characters is the longest name accepted; the list below has one of 51, the shortest
        // that is too long.
        EXPECT_FALSE(ValidateItemName(std::string(50, 'a')).has_value());
        EXPECT_FALSE(ValidateItemName("My pack-2.v_1").has_value());
        std::vector<std::string> messages;
        // The order matters, because the messages are compared by index below: 0 is empty, 1 too
        // long, 2 and 3 have a space at an end, 4 has a slash, 5 a letter outside ASCII written as
        // its two UTF-8 bytes, and 6 a tab.
        for (std::string bad : {std::string(), std::string(51, 'a'), std::string(" lead"), std::string("trail "),
                                std::string("a/b"), std::string("caf\xc3\xa9"), std::string("tab\there")})
        {
            // The validator returns its exception as an optional and does not throw it, so the
            // message can be read directly. The assertion stops the test before an empty optional
            // would be dereferenced.
            auto error = ValidateItemName(bad);
            ASSERT_TRUE(error.has_value()) << bad;
            messages.push_back(error->what());
        }
        // Neighbours are compared. Empty, too long, space at an end and forbidden character differ
        // from the one before them, while the two space cases share a text and so do the slash and
        // the accented letter. The tab is only required to be refused.
        EXPECT_NE(messages[0], messages[1]);
        EXPECT_NE(messages[1], messages[2]);
        EXPECT_EQ(messages[2], messages[3]);
        EXPECT_NE(messages[3], messages[4]);
        EXPECT_EQ(messages[4], messages[5]);
    }

    TEST_F(ContentPacksTest, TheBuiltInTexturePackHasNoFileAFixedNameAndAnOldDate)
    {
        EXPECT_EQ(TexturePackManager::GetFileName(""), "");
        EXPECT_EQ(TexturePackManager::GetDisplayName(""), TexturePackManager::DefaultDisplayName);
        EXPECT_EQ(TexturePackManager::GetCreationDate(""), ContentPackManager::BuiltInDate());
        // A pack whose file does not exist gets the built-in date too; asking for it is not an
        // error.
        EXPECT_EQ(TexturePackManager::GetCreationDate("Missing.cwtex"), ContentPackManager::BuiltInDate());
        int deleted = 0;
        // The handler counts the events, so a zero below shows that deleting the built-in pack
        // raised none.
        auto token = TexturePackManager::PackDeleted.Add([&](const std::string&) { deleted++; });
        TexturePackManager::DeletePack("");
        EXPECT_EQ(deleted, 0);
        // The event is static and would outlive this test, while the handler refers to a local
        // counter; it must be removed before the counter goes out of scope.
        TexturePackManager::PackDeleted.Remove(token);
    }

    TEST_F(ContentPacksTest, ImportsCheckTheImageSizeFirstThenThePowersOfTwo)
    {
        // Each row gives a size and which managers take it. 2048 is a power of two, so only the
        // size limit can refuse it; 1024 x 1000 is within the texture limit and fails only because
        // 1000 is not a power of two. 512 is accepted as a texture and refused as a skin, which
        // shows that the two limits differ.
        struct Case
        {
            int width, height;
            bool texturePack, skin;
            const char* message; // a part of the texture pack's message
        } cases[] = {
            {2048, 2048, false, false, "at most"},
            {1024, 1000, false, false, "powers of two"},
            {512, 512, true, false, ""},
            {256, 256, true, true, ""},
            {1, 1, true, true, ""},
        };
        for (const Case& c : cases)
        {
            std::string png = Png(c.width, c.height);
            // The accepted sizes are all imported under one name, so a name that is already taken
            // is no reason to refuse a pack, and the stored name stays the same each time.
            if (c.texturePack)
                EXPECT_EQ(Import<TexturePackManager>("Pack", png), "Pack.cwtex");
            else
            {
                try
                {
                    Import<TexturePackManager>("Pack", png);
                    // Reached only if the import did not throw. It records a failure and lets the
                    // remaining rows run.
                    ADD_FAILURE() << c.width << "x" << c.height;
                }
                catch (const Engine::InvalidOperationException& e)
                {
                    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
                    // The message also has to name the actual width, so 1024 x 1000 must produce a
                    // text with 1024 in it.
                    EXPECT_NE(std::string(e.what()).find(std::to_string(c.width)), std::string::npos) << e.what();
                }
            }
            if (c.skin)
                EXPECT_EQ(Import<SkinPackManager>("Skin", png), "Skin.cwskin");
            else
                EXPECT_THROW(Import<SkinPackManager>("Skin", png), Engine::InvalidOperationException);
        }
    }

    // A picture's size is read from its header and refused before a pixel is decoded: each file here
    // claims 8192 x 8192 pixels (a quarter of a gigabyte decoded) and holds the data of one.
    TEST_F(ContentPacksTest, APictureTooLargeForItsKindIsRefusedByItsHeader)
    {
        // 8192 is 0x2000, so its high byte is 0x20 and its low byte 0; the patches below rely on
        // it fitting in 16 bits.
        constexpr std::uint32_t side = 8192;
        // Encodes a real small square picture whose header is then patched. Inside this test the
        // name hides the fixture's member of the same name.
        auto saved = [](Engine::ImageFileFormat format, int width)
        {
            std::ostringstream out;
            Engine::ImageFile::Save(Engine::Image(width, width, Engine::Color(90, 160, 60, 255)), out, format, true);
            return out.str();
        };
        // Writes the highest byte first, as PNG stores its numbers: 8192 becomes 00 00 20 00.
        auto putBig32 = [](std::string& s, std::size_t at, std::uint32_t v)
        {
            for (int i = 0; i < 4; ++i)
                s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
        };
        // Writes the lowest byte first: 8192 becomes 00 20 in two bytes and 00 20 00 00 in four.
        auto putLittle = [](std::string& s, std::size_t at, std::uint32_t v, int bytes)
        {
            for (int i = 0; i < bytes; ++i)
                s[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
        };
        std::string png = saved(Engine::ImageFileFormat::Png, 1);
        // After the 8 bytes of signature, a PNG has the header chunk's length at 8, its type at
        // 12, the width at 16 and the height at 20.
        putBig32(png, 16, side);
        putBig32(png, 20, side);
        // The chunk's checksum covers its type and 13 bytes of data, 17 bytes from offset 12, and
        // is stored right after them at 29. It is computed once both sides are patched; a stale
        // one could get the file refused as damaged and not for its size.
        putBig32(png, 29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
        std::string jpg = saved(Engine::ImageFileFormat::Jpg, 8);
        // FF C0 marks the baseline frame header. Two bytes of length and one of precision follow
        // the marker, so the height is at 5 and 6 and the width at 7 and 8, high byte first.
        std::size_t frame = jpg.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        jpg[frame + 5] = jpg[frame + 7] = static_cast<char>(side >> 8);
        jpg[frame + 6] = jpg[frame + 8] = 0;
        std::string bmp = saved(Engine::ImageFileFormat::Bmp, 1);
        putLittle(bmp, 18, side, 4);
        // A negative height in a BMP means that the rows run from top to bottom. -8192 is stored
        // as 00 E0 FF FF, and the size read back below must still be the positive 8192.
        putLittle(bmp, 22, static_cast<std::uint32_t>(-static_cast<std::int32_t>(side)), 4);
        std::string raw = saved(Engine::ImageFileFormat::Raw, 1);
        // The raw format keeps its sides as two-byte numbers, at offsets 4 and 6.
        putLittle(raw, 4, side, 2);
        putLittle(raw, 6, side, 2);

        // The first pair is written with its full type because the list's element type is deduced
        // from it; the braces after it could not supply one.
        for (const auto& [what, bytes] :
             {std::pair<const char*, std::string>{"PNG", png}, {"JPEG", jpg}, {"BMP", bmp}, {"raw", raw}})
        {
            std::istringstream header(bytes);
            Engine::ImageSize size = Engine::ImageFile::ReadSize(header);
            EXPECT_EQ(size.Width, static_cast<std::int32_t>(side)) << what;
            EXPECT_EQ(size.Height, static_cast<std::int32_t>(side)) << what;
            // Reading the size must leave the stream at its start, so that the same stream can
            // then be decoded from the beginning.
            EXPECT_EQ(header.tellg(), 0) << what;
            // Each manager is paired with its own limit, so every format is tried against both and
            // the expected text follows the manager's constant.
            for (const auto& [limit, import] : {std::pair<int, std::string (*)(const std::string&, const std::string&)>{
                                                    TexturePackManager::MaximumSize, &Import<TexturePackManager>},
                                                {SkinPackManager::MaximumSize, &Import<SkinPackManager>}})
            {
                try
                {
                    import("Huge", bytes);
                    ADD_FAILURE() << what << " was imported";
                }
                catch (const Engine::InvalidOperationException& e)
                {
                    // The whole message is compared, so a refusal for any other reason, such as a
                    // failed decode, does not pass.
                    EXPECT_EQ(std::string(e.what()), "The image is 8192 x 8192 pixels; it may be at most " +
                                                         std::to_string(limit) + " x " + std::to_string(limit) + ".")
                        << what;
                }
            }
        }
        EXPECT_TRUE(Engine::FileStorage::ListFileNames(TexturePackManager::FolderName).empty());
        EXPECT_TRUE(Engine::FileStorage::ListFileNames(SkinPackManager::FolderName).empty());

        // A file put in the folder by hand is refused the same way when it is loaded.
        Engine::FileStorage::WriteAllBytes(TexturePackManager::GetFileName("Huge.cwtex"),
                                           std::vector<std::uint8_t>(png.begin(), png.end()));
        // The managers answer a bad installed file differently: the texture manager falls back to
        // its default texture, while the skin manager below throws and leaves the choice to its
        // caller.
        EXPECT_EQ(TexturePackManager::LoadTexture("Huge.cwtex"), TexturePackManager::DefaultTexture());
        Engine::FileStorage::WriteAllBytes(SkinPackManager::GetFileName("Huge.cwskin"),
                                           std::vector<std::uint8_t>(png.begin(), png.end()));
        EXPECT_THROW(SkinPackManager::LoadTexture("Huge.cwskin"), Engine::InvalidOperationException);
    }

    // A design pack's document is read into memory: one that would unpack past its limit is refused
    // before a byte of it is unpacked, and nothing is stored.
    TEST_F(ContentPacksTest, ADesignPackLargerThanItsLimitIsRefusedBeforeItIsUnpacked)
    {
        DesignPackManager::Initialize();
        // One byte past the limit is the smallest document that must be refused. A run of equal
        // characters deflates to very little, so the pack itself stays small and only its unpacked
        // size is too large.
        const std::string document(DesignPackManager::MaxDocumentSize + 1, ' ');
        Tests::ZipBytes zip;
        // The entry has the name the manager looks for, so the refusal is about its size and not
        // about a missing document.
        zip.AddDeflated(DesignPackManager::EntryName, document);
        std::stringstream pack(zip.Finish());
        try
        {
            DesignPackManager::ImportPack("Huge", pack);
            ADD_FAILURE() << "imported";
        }
        catch (const Engine::InvalidOperationException& e)
        {
            // Comparing the full text tells this refusal apart from an error in reading the
            // document, which is only spaces.
            EXPECT_EQ(std::string(e.what()),
                      std::string("The ZIP entry is larger than allowed: ") + DesignPackManager::EntryName);
        }
        EXPECT_TRUE(Engine::FileStorage::ListFileNames(DesignPackManager::FolderName).empty());
    }

    TEST_F(ContentPacksTest, TheExtensionIsAppendedUnlessTheNameHasItInTheSameCase)
    {
        std::string png = Png(16, 16);
        EXPECT_EQ(Import<SkinPackManager>("Plain", png), "Plain.cwskin");
        EXPECT_EQ(Import<SkinPackManager>("Kept.cwskin", png), "Kept.cwskin");
        // The comparison here is by exact case, so the capitals count as part of the name and the
        // extension is added after them. ContentTypeFromExtension, tested further down, ignores
        // case.
        EXPECT_EQ(Import<SkinPackManager>("Shout.CWSKIN", png), "Shout.CWSKIN.cwskin");
        // Another format's extension is not replaced: it stays as part of the name.
        EXPECT_EQ(Import<TexturePackManager>("Picture.png", png), "Picture.png.cwtex");
        // The lists: built-in items first, then the files (skins only with their extension).
        Engine::FileStorage::WriteAllBytes(std::string(SkinPackManager::FolderName) + "/notes.txt", {1, 2});
        // The text file was written without the manager's knowledge, so the list is rebuilt to
        // give it the chance to appear.
        SkinPackManager::UpdatePackList();
        const auto& skins = SkinPackManager::PackNames();
        // Eight built-in skins and the three imported above; the text file must not make it
        // twelve. An assertion, because the lines below index into the list.
        ASSERT_EQ(skins.size(), 8u + 3u);
        // Index 7 is the last built-in skin and index 8 the first file.
        EXPECT_TRUE(SkinPackManager::IsBuiltIn(skins[7]));
        EXPECT_EQ(std::vector<std::string>(skins.begin() + 8, skins.end()).size(), 3u);
        EXPECT_EQ(std::count(skins.begin(), skins.end(), "notes.txt"), 0);
        EXPECT_EQ(SkinPackManager::GetDisplayName("Plain.cwskin"), "Plain");
        TexturePackManager::UpdatePackList();
        EXPECT_EQ(TexturePackManager::PackNames(), (std::vector<std::string>{"", "Picture.png.cwtex"}));
    }

    TEST_F(ContentPacksTest, BadNamesAndBadPacksWriteNothingAndLeaveTheInstalledPacksAlone)
    {
        std::string good = Png(64, 64);
        ASSERT_EQ(Import<TexturePackManager>("Good", good), "Good.cwtex");
        // The slash breaks the name rule, so a name that would lead out of the folder is refused
        // before it can become a path. These two throw the name exception, unlike the content
        // errors below.
        EXPECT_THROW(Import<TexturePackManager>("../Escape", good), InvalidItemNameException);
        EXPECT_THROW(Import<TexturePackManager>(" Good", good), InvalidItemNameException);
        // Not an image, a cut image, and an image of the right kind under the installed pack's name.
        EXPECT_THROW(Import<TexturePackManager>("Bad", "not an image at all"), Engine::Exception);
        // Half of the file still begins with the PNG signature, so the error has to come from
        // reading what follows it.
        EXPECT_THROW(Import<TexturePackManager>("Bad", good.substr(0, good.size() / 2)), Engine::Exception);
        // 48 is not a power of two. The name is that of the installed pack, so a manager that
        // wrote before checking would have replaced it.
        EXPECT_THROW(Import<TexturePackManager>("Good", Png(48, 48)), Engine::InvalidOperationException);
        TexturePackManager::UpdatePackList();
        EXPECT_EQ(TexturePackManager::PackNames(), (std::vector<std::string>{"", "Good.cwtex"}));
        auto bytes = Engine::FileStorage::ReadAllBytes(TexturePackManager::GetFileName("Good.cwtex"));
        // The stored file equals the imported bytes exactly: the picture is kept as it came and
        // not encoded again, and the refused 48 x 48 one left no trace.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), good);

        // Deleting raises the event with the name; the list is rebuilt by its callers.
        std::vector<std::string> deleted;
        auto token = TexturePackManager::PackDeleted.Add([&](const std::string& name) { deleted.push_back(name); });
        TexturePackManager::DeletePack("Good.cwtex");
        TexturePackManager::PackDeleted.Remove(token);
        // Exactly one event, carrying the stored name with its extension.
        EXPECT_EQ(deleted, (std::vector<std::string>{"Good.cwtex"}));
        EXPECT_FALSE(Engine::FileStorage::FileExists(TexturePackManager::GetFileName("Good.cwtex")));
    }

    TEST_F(ContentPacksTest, ThePlayerClassModelsComeOnlyForTheTwoClasses)
    {
        SkinPackManager::ResetModels();
        // 2 and -1 lie just outside the two classes, 0 and 1, one on each side.
        EXPECT_THROW(SkinPackManager::GetModelForClass(2), Engine::InvalidOperationException);
        EXPECT_THROW(SkinPackManager::GetSecondModelForClass(-1), Engine::InvalidOperationException);
        // The answer has three states: true for the first class, false for the second, and no
        // value when the name tells neither. The second case shows that the class word may stand
        // inside a longer name and in mixed case.
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass("$WalkerMoss"), true);
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass("my ScaLer skin.cwskin"), false);
        EXPECT_EQ(SkinPackManager::IsFirstPlayerClass("Plain.cwskin"), std::nullopt);
    }

    TEST(ExternalContentTypes, KnowTheirNamesExtensionsAndWhatCanBeTransferred)
    {
        using T = ExternalContentType;
        // A number cast to the type gives an empty description and no exception.
        EXPECT_EQ(ExternalContentManager::GetEntryTypeDescription(static_cast<T>(7)), "");
        EXPECT_FALSE(ExternalContentManager::GetEntryTypeDescription(T::Skin).empty());
        EXPECT_FALSE(ExternalContentManager::IsTransferable(T::Directory));
        EXPECT_TRUE(ExternalContentManager::IsTransferable(T::World));
        // Worlds can be transferred without being pack files: they are stored as folders, while a
        // pack is one file.
        EXPECT_FALSE(ExternalContentManager::IsPackFile(T::World));
        EXPECT_TRUE(ExternalContentManager::IsPackFile(T::DesignPack));
        EXPECT_EQ(ExternalContentManager::GetEntryTypeExtensions(T::World).size(), 2u);
        EXPECT_TRUE(ExternalContentManager::GetEntryTypeExtensions(T::Directory).empty());
        // Extensions are matched here without regard to case, as .CWSKIN and .Zip show, and one
        // that belongs to no kind gives Unknown.
        EXPECT_EQ(ExternalContentManager::ContentTypeFromExtension(".CWSKIN"), T::Skin);
        EXPECT_EQ(ExternalContentManager::ContentTypeFromExtension(".cwtex"), T::TexturePack);
        EXPECT_EQ(ExternalContentManager::ContentTypeFromExtension(".Zip"), T::World);
        EXPECT_EQ(ExternalContentManager::ContentTypeFromExtension(".png"), T::Unknown);
    }

    TEST_F(ContentPacksTest, ExternalItemsAreImportedAndDeletedByKindAndWorldsOnlyInTheirFolder)
    {
        std::stringstream skin(Png(32, 32));
        // The kind selects the manager: the stored name gets the skin extension although the
        // caller gave none.
        EXPECT_EQ(ExternalContentManager::ImportItem(skin, ExternalContentType::Skin, "Downloaded"),
                  "Downloaded.cwskin");
        ExternalContentManager::DeleteItem(ExternalContentType::Skin, "Downloaded.cwskin");
        EXPECT_FALSE(Engine::FileStorage::FileExists(SkinPackManager::GetFileName("Downloaded.cwskin")));
        std::stringstream empty;
        // A directory is a kind that cannot be transferred, so it is refused whatever the stream
        // holds.
        EXPECT_THROW(ExternalContentManager::ImportItem(empty, ExternalContentType::Directory, "x"),
                     Engine::InvalidOperationException);
        EXPECT_THROW(ExternalContentManager::DeleteItem(ExternalContentType::Unknown, "x"),
                     Engine::InvalidOperationException);

        // A world is deleted with everything in it, but only a folder directly in the worlds folder.
        Engine::FileStorage::CreateDirectory("data:Worlds/Old/Region");
        // A file two levels down makes the deletion at the end work through a folder that is not
        // empty.
        Engine::FileStorage::WriteAllText("data:Worlds/Old/Region/r.0.0", "cells");
        Engine::FileStorage::CreateDirectory("data:Keep");
        // In turn: a folder beside the worlds, the worlds folder itself, a folder inside a world,
        // and a path that begins like a world's but leaves through "..". A check of the path's
        // beginning alone would let the last two through.
        for (const char* outside : {"data:Keep", "data:Worlds", "data:Worlds/Old/Region", "data:Worlds/../Keep"})
            EXPECT_THROW(ExternalContentManager::DeleteItem(ExternalContentType::World, outside), Engine::Exception)
                << outside;
        // Both must still exist, which shows that the refusals came before anything was removed.
        EXPECT_TRUE(Engine::FileStorage::DirectoryExists("data:Keep"));
        EXPECT_TRUE(Engine::FileStorage::FileExists("data:Worlds/Old/Region/r.0.0"));
        ExternalContentManager::DeleteItem(ExternalContentType::World, "data:Worlds/Old");
        EXPECT_FALSE(Engine::FileStorage::DirectoryExists("data:Worlds/Old"));
    }

    TEST_F(ContentPacksTest, AnImportInTheBackgroundReportsItsResultOrItsError)
    {
        std::promise<std::string> stored;
        std::promise<std::exception_ptr> failed;
        // The stream is shared so that it can outlive this call. The callbacks capture the
        // promises by reference, and waiting on each future keeps the test from going on before
        // the result has arrived.
        ExternalContentManager::ImportItemAsync(
            std::make_shared<std::stringstream>(Png(8, 8)), ExternalContentType::TexturePack, "Background",
            [&](const std::string& name) { stored.set_value(name); }, nullptr);
        EXPECT_EQ(stored.get_future().get(), "Background.cwtex");
        // Either callback may be null: the first import passes none for errors, this one none for
        // success.
        ExternalContentManager::ImportItemAsync(std::make_shared<std::stringstream>(), ExternalContentType::Directory,
                                                "Folder", nullptr,
                                                [&](const std::exception_ptr& error) { failed.set_value(error); });
        std::exception_ptr error = failed.get_future().get();
        // The error arrives as a pointer to the exception; rethrowing it here is how its type is
        // checked.
        EXPECT_THROW(std::rethrow_exception(error), Engine::InvalidOperationException);
    }

    TEST(ExternalContentErrors, ArePutInThePlayersWords)
    {
        struct Case
        {
            std::exception_ptr error;
            std::string text;
        };
        // A length_error is what a container throws when asked for more than it can ever hold, so
        // it is worded as lack of memory and its library text stays hidden. An engine exception
        // shows its own message, unless that is empty. The 42 is no std::exception at all, so
        // ErrorText must also cope with thrown values that have no message.
        const Case cases[] = {
            {std::make_exception_ptr(std::bad_alloc()), Game::Dialog::OutOfMemoryMessage},
            {std::make_exception_ptr(std::bad_array_new_length()), Game::Dialog::OutOfMemoryMessage},
            {std::make_exception_ptr(std::length_error("vector::_M_default_append")), Game::Dialog::OutOfMemoryMessage},
            {std::make_exception_ptr(Engine::IOException("The disk is full.")), "The disk is full."},
            {std::make_exception_ptr(Engine::FormatException("")), "Unknown error."},
            {std::make_exception_ptr(42), "Unknown error."},
        };
        for (const Case& c : cases)
            EXPECT_EQ(Game::ExternalContentManager::ErrorText(c.error), c.text);
    }
} // namespace ContentPacksTests
