/*
 * Checks FileStorage, which maps paths starting with data: to a writable user folder and those
 * starting with app: to the read-only current folder. The fixture points both at temporary
 * folders, so the tests can create, link and delete freely and inspect the result directly through
 * std::filesystem. Much of the checking concerns limits: paths must not climb out of their root,
 * app: must not change, and deleting or copying must not harm files reached through links. The
 * path helpers at the end work on text alone and need no fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "tests/support/ReadOnlyStorage.h"
#include "tests/support/TempFolder.h"

namespace FileStorageTests
{
    using Engine::FileStorage;
    namespace fs = std::filesystem;

    namespace
    {
        // User data in a temporary folder; application data in another one made the current folder.
        class FileStorageTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                // The user data folder is looked up through this variable, so it has to be set
                // before the first call to FileStorage in a test.
                setenv("XDG_DATA_HOME", user.Path().c_str(), 1);
                // Saved before the change, because TearDown needs the old folder to return to.
                previous = fs::current_path();
                fs::current_path(app.Path());
                root = user.Path() / "cellworld";
            }
            void TearDown() override
            {
                // Has to happen before the fixture's members are destroyed, since app would
                // otherwise be removed while it is still the current folder.
                fs::current_path(previous);
                unsetenv("XDG_DATA_HOME");
            }

            Tests::TempFolder user;
            Tests::TempFolder app;
            fs::path previous;
            // The folder that data: maps to. SetUp only names it; the first mapped path creates
            // it. Tests use it to set up links and look at results without going through
            // FileStorage.
            fs::path root;
        };
    } // namespace

    TEST_F(FileStorageTest, DeletingOnReadOnlyStorageFailsClearlyForAFileThatIsThereAndNotForOneThatIsNot)
    {
        // Written while the storage still accepts writes; this also creates root, which is then
        // made read-only.
        FileStorage::WriteAllText("data:kept.txt", "kept");
        // Both failures are caught inside the callback and kept here, so they can be judged once
        // the storage is writable again. An empty optional means that nothing was thrown.
        std::optional<std::string> absentFailure, presentFailure;
        bool presentThrew = false;
        bool mounted = Tests::OnReadOnlyStorage(root,
                                                [&]
                                                {
                                                    try
                                                    {
                                                        // A missing file counts as already deleted, even
                                                        // where deleting would be impossible.
                                                        FileStorage::DeleteFile("data:absent.txt");
                                                    }
                                                    catch (const std::exception& e)
                                                    {
                                                        absentFailure = e.what();
                                                    }
                                                    try
                                                    {
                                                        FileStorage::DeleteFile("data:kept.txt");
                                                    }
                                                    catch (const Engine::IOException& e)
                                                    {
                                                        presentThrew = true;
                                                        presentFailure = e.what();
                                                    }
                                                });
        // Mounting needs rights that a process may lack. Without them the callback's results mean
        // nothing, so the test is skipped, not failed.
        if (!mounted)
            GTEST_SKIP() << "this process may not mount storage read-only";
        EXPECT_EQ(absentFailure, std::nullopt) << "nothing to delete, nothing failed";
        EXPECT_TRUE(presentThrew) << "a file that stays is no success";
        EXPECT_EQ(presentFailure.value_or(""), "Deleting 'data:kept.txt' failed: the storage it is on is read-only.");
        EXPECT_EQ(FileStorage::ReadAllText("data:kept.txt"), "kept");
    }

    TEST_F(FileStorageTest, MapsBothPrefixesAndRefusesOthers)
    {
        EXPECT_EQ(FileStorage::MapPath("data://a/b", false), root.string() + "/a/b");
        EXPECT_EQ(FileStorage::MapPath("data:a\\b", false), FileStorage::MapPath("data:a/b", false));
        EXPECT_EQ(FileStorage::MapPath("app:/Content/x.pak", false), "Content/x.pak");
        // Nothing but MapPath has touched the folder, so mapping a data: path creates the root
        // even when the second argument is false.
        EXPECT_TRUE(fs::is_directory(root));

        // With true the path is wanted for writing, which app: refuses.
        EXPECT_THROW(FileStorage::MapPath("app:x", true), Engine::InvalidOperationException);
        EXPECT_THROW(FileStorage::GetSystemPath("app:x"), Engine::InvalidOperationException);
        EXPECT_THROW(FileStorage::MapPath("/etc/passwd", false), Engine::InvalidOperationException);
        try
        {
            FileStorage::MapPath("other:x", false);
            FAIL();
        }
        catch (const Engine::InvalidOperationException& e)
        {
            // The message ends with the refused path, so that a log shows which one it was.
            EXPECT_TRUE(std::string(e.what()).ends_with("other:x"));
        }
    }

    // What counts is the depth while walking the path: data:a/../../x goes to 1, 0 and then -1,
    // and is refused. The two paths with a NUL need an explicit length, since a literal would end
    // at it: data: (5), two dots, the NUL and /x make 10. Their middle component is not plainly
    // two dots, so a comparison by component alone would let it pass.
    TEST_F(FileStorageTest, PathsThatLeaveTheirRootAreRefused)
    {
        for (const char* path :
             {"data:..", "data:../x", "data:a/../../x", "data:a\\..\\..\\x", "app:../secret", "app:./../x"})
            EXPECT_THROW(FileStorage::MapPath(path, false), Engine::InvalidOperationException) << path;
        // Coming back exactly to the root is allowed, and names such as ..a and b.. merely contain
        // dots.
        for (const char* path : {"data:a/../b", "data:a/./b/..", "app:Content/../Other", "data:..a/b.."})
            EXPECT_NO_THROW(FileStorage::MapPath(path, false)) << path;
        EXPECT_THROW(FileStorage::WriteAllText("data:../../escape.txt", "x"), Engine::InvalidOperationException);
        // The file system would read only up to the NUL, leaving the root.
        for (std::string path : {std::string("data:..\0/x", 10), std::string("app:a/..\0/../x", 14)})
            EXPECT_THROW(FileStorage::MapPath(path, false), Engine::InvalidOperationException);
        // Two levels above root is the parent of the user folder, where the refused write would
        // have landed.
        EXPECT_FALSE(fs::exists(user.Path().parent_path() / "escape.txt"));
    }

    // Modes 0 and 1 need an existing file, 2 creates or empties it, and 3 creates it or keeps its
    // content. The inner blocks close each stream, so that written bytes are in the file before
    // its size or text is checked.
    TEST_F(FileStorageTest, OpenModes)
    {
        EXPECT_THROW(FileStorage::OpenFile("data:missing", 0), Engine::FileNotFoundException);
        EXPECT_THROW(FileStorage::OpenFile("data:missing", 1), Engine::FileNotFoundException);
        // The prefix is bad as well, which elsewhere gives InvalidOperationException.
        // ArgumentException shows that the mode is checked before the path.
        EXPECT_THROW(FileStorage::OpenFile("nowhere:x", 4), Engine::ArgumentException);
        EXPECT_THROW(FileStorage::OpenFile("nowhere:x", -1), Engine::ArgumentException);

        {
            auto created = FileStorage::OpenFile("data:two", 2);
            *created << "hello";
        }
        EXPECT_EQ(FileStorage::GetFileSize("data:two"), 5);
        {
            auto appended = FileStorage::OpenFile("data:three", 3);
            EXPECT_EQ(appended->tellg(), 0);
        }
        EXPECT_EQ(FileStorage::GetFileSize("data:three"), 0);
        {
            auto existing = FileStorage::OpenFile("data:two", 3);
            // Mode 3 neither empties the file nor appends to it: writing starts at 0, so J
            // replaces the h of hello.
            EXPECT_EQ(existing->tellp(), 0);
            *existing << "J";
        }
        EXPECT_EQ(FileStorage::ReadAllText("data:two"), "Jello");
        {
            // Opening with mode 2 empties the file even if nothing is written.
            auto truncated = FileStorage::OpenFile("data:two", 2);
        }
        EXPECT_EQ(FileStorage::GetFileSize("data:two"), 0);

        // Shipped content reads but never opens for writing.
        std::ofstream(app.Path() / "shipped.txt") << "content";
        EXPECT_EQ(FileStorage::ReadAllText("app:shipped.txt"), "content");
        // Mode 1 is refused too although the file exists, so it counts as opening for writing.
        for (int mode : {1, 2, 3})
            EXPECT_THROW(FileStorage::OpenFile("app:shipped.txt", mode), Engine::InvalidOperationException) << mode;
        EXPECT_THROW(FileStorage::CopyFile("data:two", "app:copy"), Engine::InvalidOperationException);
        EXPECT_EQ(FileStorage::ReadAllText("app:shipped.txt"), "content");
    }

    TEST_F(FileStorageTest, TextAndBytes)
    {
        FileStorage::WriteAllText("data:bom.txt", "\xC3\xA9t\xC3\xA9");
        auto bytes = FileStorage::ReadAllBytes("data:bom.txt");
        // Without an encoding argument the text gets a 3-byte UTF-8 byte order mark, starting with
        // 0xEF. The accented text itself takes 2 + 1 + 2 = 5 bytes, 8 in all. Reading strips the
        // mark again.
        ASSERT_EQ(bytes.size(), 8u);
        EXPECT_EQ(bytes[0], 0xEF);
        EXPECT_EQ(FileStorage::ReadAllText("data:bom.txt"), "\xC3\xA9t\xC3\xA9");

        // With Utf8 given no mark is written, so three letters make three bytes.
        FileStorage::WriteAllText("data:plain.txt", "abc", Engine::TextEncoding::Utf8);
        EXPECT_EQ(FileStorage::GetFileSize("data:plain.txt"), 3);

        FileStorage::WriteAllBytes("data:bin", {0, 1, 2, 255});
        EXPECT_EQ(FileStorage::ReadAllBytes("data:bin"), (std::vector<std::uint8_t>{0, 1, 2, 255}));
        EXPECT_THROW(FileStorage::GetFileSize("data:none"), Engine::FileNotFoundException);
        auto time = FileStorage::GetFileTime("data:bin");
        // The file time is comparable with the system clock. Five minutes leave room for a file
        // system whose clock differs a little.
        EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - time), std::chrono::minutes(5));
    }

    TEST_F(FileStorageTest, FilesAndFolders)
    {
        // Missing parents are created along with the folder.
        FileStorage::CreateDirectory("data:w/x/y");
        EXPECT_TRUE(FileStorage::DirectoryExists("data:w/x/y"));
        FileStorage::WriteAllText("data:w/a.txt", "a");
        FileStorage::WriteAllText("data:w/x/b.txt", "b");
        FileStorage::CopyFile("data:w/a.txt", "data:w/c.txt");
        EXPECT_EQ(FileStorage::ReadAllText("data:w/c.txt"), "a");

        // Moving onto an existing file replaces it.
        FileStorage::MoveFile("data:w/c.txt", "data:w/x/b.txt");
        EXPECT_FALSE(FileStorage::FileExists("data:w/c.txt"));
        EXPECT_EQ(FileStorage::ReadAllText("data:w/x/b.txt"), "a");

        // Listings give bare names of direct children, so b.txt inside x does not appear.
        auto files = FileStorage::ListFileNames("data:w");
        auto folders = FileStorage::ListDirectoryNames("data:w");
        EXPECT_EQ(files, std::vector<std::string>{"a.txt"});
        EXPECT_EQ(folders, std::vector<std::string>{"x"});

        FileStorage::DeleteFile("data:w/a.txt");
        // Deleting a file that is already gone is no error.
        FileStorage::DeleteFile("data:w/a.txt");
        EXPECT_FALSE(FileStorage::FileExists("data:w/a.txt"));

        // The plain deletion refuses a folder with content; only the recursive one removes it.
        EXPECT_THROW(FileStorage::DeleteDirectory("data:w"), Engine::IOException);
        // Both paths name the same folder, and a move onto itself is an error.
        EXPECT_THROW(FileStorage::MoveDirectory("data:w", "data:w/"), Engine::IOException);
        FileStorage::MoveDirectory("data:w", "data:v");
        EXPECT_TRUE(FileStorage::DirectoryExists("data:v/x/y"));

        FileStorage::DeleteDirectoryRecursive("data:v");
        EXPECT_FALSE(FileStorage::DirectoryExists("data:v"));

        fs::create_directory(app.Path() / "ro");
        // A move changes both ends, so app: is refused as source and as destination. data:a was
        // never created, so this also shows that the refusal does not depend on the source
        // existing. The unary plus turns each lambda into a function pointer, which gives the list
        // a single element type.
        for (auto call :
             {+[] { FileStorage::DeleteFile("app:shipped"); }, +[] { FileStorage::CreateDirectory("app:ro/n"); },
              +[] { FileStorage::DeleteDirectory("app:ro"); }, +[] { FileStorage::DeleteDirectoryRecursive("app:ro"); },
              +[] { FileStorage::MoveFile("data:a", "app:b"); },
              +[] { FileStorage::MoveDirectory("app:ro", "data:ro"); }})
            EXPECT_THROW(call(), Engine::InvalidOperationException);
        EXPECT_TRUE(fs::is_directory(app.Path() / "ro"));
    }

    // A copy that opened its destination first would empty the source when both are one file.
    // Comparing path text is not enough: the hard link and the symbolic link have names of their
    // own, yet lead to the same content.
    TEST_F(FileStorageTest, CopyingAFileOntoItselfFailsAndKeepsIt)
    {
        FileStorage::WriteAllText("data:a.txt", "whole", Engine::TextEncoding::Utf8);
        // The folder has to exist, because the system resolves sub/../a.txt by passing through it.
        fs::create_directory(root / "sub");
        fs::create_hard_link(root / "a.txt", root / "hard.txt");
        fs::create_symlink(root / "a.txt", root / "soft.txt");
        for (const char* destination :
             {"data:a.txt", "data:./a.txt", "data://a.txt", "data:sub/../a.txt", "data:hard.txt", "data:soft.txt"})
        {
            EXPECT_THROW(FileStorage::CopyFile("data:a.txt", destination), Engine::IOException) << destination;
            EXPECT_EQ(FileStorage::ReadAllText("data:a.txt"), "whole") << destination;
        }
        // The same file the other way round, with the link as the source.
        EXPECT_THROW(FileStorage::CopyFile("data:soft.txt", "data:a.txt"), Engine::IOException);
        EXPECT_EQ(FileStorage::ReadAllText("data:a.txt"), "whole");

        // A plain copy, also over an existing other file, still works.
        FileStorage::WriteAllText("data:b.txt", "old other file");
        FileStorage::CopyFile("data:a.txt", "data:b.txt");
        EXPECT_EQ(FileStorage::ReadAllText("data:b.txt"), "whole");
    }

    TEST_F(FileStorageTest, RecursiveDeletionRemovesLinksButNeverWhatTheyPointTo)
    {
        // Stands for data that must survive. Each link in this test but the dangling one leads
        // here, and the keep.txt files show at the end whether a deletion followed one.
        Tests::TempFolder outside;
        fs::create_directories(outside.Path() / "inner");
        std::ofstream(outside.Path() / "keep.txt") << "keep";
        std::ofstream(outside.Path() / "inner" / "keep.txt") << "keep";

        FileStorage::CreateDirectory("data:w/x");
        FileStorage::WriteAllText("data:w/a.txt", "a");
        // Four kinds of link lie in the tree: to a folder at the top, to a folder one level down,
        // to a file, and to nothing. Each has to go for its parent folder to become empty.
        fs::create_directory_symlink(outside.Path(), root / "w" / "folder-link");
        fs::create_directory_symlink(outside.Path() / "inner", root / "w" / "x" / "nested-link");
        fs::create_symlink(outside.Path() / "keep.txt", root / "w" / "file-link");
        fs::create_symlink(root / "nowhere", root / "w" / "dangling-link");
        // The public listings follow links; the deletion must not.
        EXPECT_NE(std::ranges::count(FileStorage::ListDirectoryNames("data:w"), "folder-link"), 0);

        FileStorage::DeleteDirectoryRecursive("data:w");
        // symlink_status looks at the entry itself. A plain fs::exists follows links and would
        // report a leftover dangling link as absent.
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "w")));

        // A path that is itself a link to a folder: the link goes, also written with a trailing '/'.
        fs::create_directory_symlink(outside.Path(), root / "linked");
        fs::create_directory_symlink(outside.Path(), root / "linked-slash");
        FileStorage::DeleteDirectoryRecursive("data:linked");
        // With a trailing slash the system resolves the link and acts on the folder behind it, so
        // the slash has to be dropped before the entry is examined.
        FileStorage::DeleteDirectoryRecursive("data:linked-slash/");
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linked")));
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "linked-slash")));

        // Deleting a link to a folder as a file removes the link alone.
        fs::create_directory_symlink(outside.Path(), root / "as-file");
        FileStorage::DeleteFile("data:as-file");
        EXPECT_FALSE(fs::exists(fs::symlink_status(root / "as-file")));

        EXPECT_TRUE(fs::exists(outside.Path() / "keep.txt"));
        EXPECT_TRUE(fs::exists(outside.Path() / "inner" / "keep.txt"));
    }

    TEST_F(FileStorageTest, TheApplicationFolderItselfExistsAndLists)
    {
        std::ofstream(app.Path() / "shipped.txt") << "content";
        // Nothing, a slash or a dot after the prefix all name the current folder, so an empty
        // mapped path has to be handled like a dot.
        for (const char* path : {"app:", "app:/", "app:."})
        {
            EXPECT_TRUE(FileStorage::DirectoryExists(path)) << path;
            EXPECT_FALSE(FileStorage::FileExists(path)) << path;
            EXPECT_EQ(FileStorage::ListFileNames(path), std::vector<std::string>{"shipped.txt"}) << path;
        }
        // Linux lets a folder be opened for reading and fails only when it is read, so the refusal
        // has to come at opening.
        EXPECT_THROW(FileStorage::OpenFile("app:", 0), Engine::IOException);
    }

    TEST_F(FileStorageTest, FreeSpaceIsWhatTheUserDataFileSystemHasAvailable)
    {
        std::int64_t free = FileStorage::GetFreeSpace();
        EXPECT_GT(free, 0);
        // Rules out the largest value as an answer, which would pass the check above without
        // measuring anything.
        EXPECT_LT(free, INT64_MAX);
        // Other processes write meanwhile: the two readings agree within a margin.
        auto available = static_cast<std::int64_t>(fs::space(user.Path()).available);
        // The margin is 1 GiB.
        EXPECT_LT(std::llabs(free - available), std::int64_t{1} << 30);

        // The user data folder need not exist yet: its nearest existing parent is asked.
        setenv("XDG_DATA_HOME", (user.Path() / "not" / "yet").c_str(), 1);
        // Neither folder exists, so the nearest existing parent is user, on the same file system
        // as before. TearDown clears the variable again.
        EXPECT_LT(std::llabs(FileStorage::GetFreeSpace() - available), std::int64_t{1} << 30);
    }

    TEST(FileStoragePathTest, PathHelpers)
    {
        // The extension runs from the last dot to the end, whether or not a slash follows it, so a
        // dot in a folder name counts here.
        EXPECT_EQ(FileStorage::GetExtension("a.b/c"), ".b/c");
        EXPECT_EQ(FileStorage::GetExtension("a/b"), "");
        EXPECT_EQ(FileStorage::GetExtension("a/b.txt"), ".txt");
        EXPECT_TRUE(FileStorage::HasExtension("Regions.new", ".new"));
        EXPECT_FALSE(FileStorage::HasExtension("Regions.NEW", ".new")) << "case counts";
        EXPECT_FALSE(FileStorage::HasExtension("Regions.new.old", ".new"));
        // The dot belongs to the extension, so a name that is only its letters has none.
        EXPECT_FALSE(FileStorage::HasExtension("new", ".new"));
        EXPECT_EQ(FileStorage::WithExtension("Moss", ".png"), "Moss.png");
        EXPECT_EQ(FileStorage::WithExtension("Moss.png", ".png"), "Moss.png");
        // The match is case-sensitive, so .PNG does not count as .png and the extension is
        // appended.
        EXPECT_EQ(FileStorage::WithExtension("Moss.PNG", ".png"), "Moss.PNG.png");
        EXPECT_EQ(FileStorage::GetDirectoryName("a/b"), "a");
        // Every slash before the file name is trimmed, so a//b gives a, and /b leaves nothing.
        EXPECT_EQ(FileStorage::GetDirectoryName("a//b"), "a");
        EXPECT_EQ(FileStorage::GetDirectoryName("b"), "");
        EXPECT_EQ(FileStorage::GetDirectoryName("/b"), "");
        EXPECT_EQ(FileStorage::GetFileName("data:a/b.c"), "b.c");
        EXPECT_EQ(FileStorage::GetFileName("b"), "b");
        // Only the part after the last dot goes. The folder is cut off first, so in a.x/b the dot
        // does not count, unlike in GetExtension.
        EXPECT_EQ(FileStorage::GetFileNameWithoutExtension("a/b.c.d"), "b.c");
        EXPECT_EQ(FileStorage::GetFileNameWithoutExtension("a.x/b"), "b");
        // A slash is added when the path so far is neither empty nor already ends in one: a and
        // the empty part give a/, and b then follows directly. The start of the next part is not
        // looked at, which is why a and /b give a//b.
        EXPECT_EQ(FileStorage::CombinePaths("a", "", "b"), "a/b");
        EXPECT_EQ(FileStorage::CombinePaths("a/", "b"), "a/b");
        EXPECT_EQ(FileStorage::CombinePaths("a", ""), "a/");
        EXPECT_EQ(FileStorage::CombinePaths("", "b"), "b");
        EXPECT_EQ(FileStorage::CombinePaths("a", "/b"), "a//b");
        EXPECT_EQ(FileStorage::ChangeExtension("a/b.txt", ".png"), "a/b.png");
        // An empty extension removes the old one together with its dot.
        EXPECT_EQ(FileStorage::ChangeExtension("b.txt", ""), "b");
    }
} // namespace FileStorageTests
