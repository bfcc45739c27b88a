// Design packs: a world's design sets written into a pack file in the user data and read into another
// world's design slots, the pack names in use numbered, archives that are no pack refused before
// anything is written, the list, copying and deletion, and the external transfers of the pack kind.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/FileStorage.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/VoxelDesign.h"
#include "game/common/ZipArchive.h"
#include "game/shell/content/ContentPackManager.h"
#include "game/shell/content/DesignPackManager.h"
#include "game/shell/content/ExternalContentManager.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "tests/game/support/WorldGlTest.h"

namespace DesignPacksGlTests
{
    using namespace Game;

    namespace
    {
        // Builds a cube of n * n * n cells that all hold the same value, so the default n of 2
        // gives 8 cells. Two designs made with the same value and n have equal cells, which the
        // tests for sharing and duplicates build on.
        std::shared_ptr<VoxelDesign> Design(int value, int n = 2)
        {
            auto d = std::make_shared<VoxelDesign>(nullptr);
            d->SetValues(n, std::vector<int>(static_cast<std::size_t>(n * n * n), value));
            return d;
        }

        // A ZIP archive of the named entries.
        std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries)
        {
            // The entries go in exactly as given, whatever their names and number, so a test can
            // build archives that a real pack would never be.
            std::stringstream out;
            auto archive = ZipArchive::Create(out, true);
            for (const auto& [name, text] : entries)
            {
                std::stringstream source(text);
                archive->AddEntry(name, source);
            }
            // The archive must be closed before the bytes are taken: a ZIP's directory of entries
            // stands at its end, and without it the string would not be a whole archive.
            archive->Close();
            return out.str();
        }

        // Each test starts in the world "First" and may change to another with Open. Packs lie
        // outside the worlds' directories, so one written in the first world can still be read
        // after the change.
        class DesignPacksGlTest : public GameTests::WorldGlTest
        {
        protected:
            void SetUp() override
            {
                WorldGlTest::SetUp();
                DesignPackManager::Initialize();
                Open("data:Worlds/First");
            }

            // Closes the world that is open before opening the other, then looks the subsystem up
            // again. Sets and designs fetched as plain pointers before the call belong to the
            // closed world and must not be used after it.
            void Open(const std::string& directory)
            {
                CloseWorld();
                OpenWorld(directory);
                designs = world->FindSubsystem<VoxelDesignSubsystem>(true);
            }

            // Two sets: a chain of two lamps (with the set's info) and a single block.
            std::vector<DesignSet*> MakeSets()
            {
                std::string info = "made here";
                // The info is passed by pointer so that "no info" differs from an empty text: the
                // nullptr for the second set comes back from a pack as HasInfo being false.
                DesignSet* lamps = designs->AddDesignSet("Lamps", &info);
                DesignSet* blocks = designs->AddDesignSet("Blocks", nullptr);
                auto off = Design(3), on = Design(31);
                off->Name("Lamp Off");
                // The two lamps point at each other, so the chain is a ring. Adding it and giving
                // it a set through its first design alone must take the second lamp along.
                off->Next(on);
                on->Next(off);
                designs->AddDesignChain(off, false);
                designs->SetChainDesignSet(*off, lamps);
                // AddDesign returns the stored design, and the set is given to that one. The
                // resolution of 4 differs from the lamps' 2, so the block can be told apart after
                // loading.
                designs->AddDesign(Design(5, 4))->DesignSet = blocks;
                // A design outside the sets stays out of the pack.
                designs->AddDesign(Design(21));
                return {lamps, blocks};
            }

            // Belongs to the world that is open now; Open replaces it.
            VoxelDesignSubsystem* designs = nullptr;
        };
    } // namespace

    TEST_F(DesignPacksGlTest, APackCarriesSetsWithWholeChainsIntoAnotherWorld)
    {
        std::vector<DesignSet*> sets = MakeSets();
        EXPECT_EQ(DesignPackManager::CreatePack("Castle parts", *designs, sets), "Castle parts.cwdesigns");
        DesignPackManager::UpdatePackList();
        EXPECT_EQ(DesignPackManager::PackNames(), (std::vector<std::string>{"Castle parts.cwdesigns"}));
        EXPECT_EQ(DesignPackManager::GetDisplayName("Castle parts.cwdesigns"), "Castle parts");

        // Another world that has a set of the same name already.
        Open("data:Worlds/Second");
        // This set takes place 0, so the pack's sets land at 1 and 2 in the order they were
        // written, and the incoming "Lamps" has to become "Lamps1".
        designs->AddDesignSet("Lamps", nullptr);
        EXPECT_EQ(DesignPackManager::LoadPackByName(designs, "Castle parts.cwdesigns"), 2);
        ASSERT_EQ(designs->DesignSets().size(), 3u);
        DesignSet* lamps = designs->DesignSets()[1].get();
        EXPECT_EQ(lamps->Name, "Lamps1");
        EXPECT_EQ(lamps->Info, "made here");
        std::vector<std::shared_ptr<VoxelDesign>> members = designs->DesignsOfSet(lamps);
        ASSERT_EQ(members.size(), 2u);
        EXPECT_EQ(members[0]->Name(), "Lamp Off");
        EXPECT_EQ(members[0]->Next(), members[1]);
        EXPECT_EQ(members[1]->Next(), members[0]);
        // The fresh design has no next design and no set, yet must count as equal: only its cells
        // are the same as the stored lamp's.
        EXPECT_TRUE(members[1]->Equals(*Design(31)));
        DesignSet* blocks = designs->DesignSets()[2].get();
        EXPECT_FALSE(blocks->HasInfo);
        ASSERT_EQ(designs->DesignsOfSet(blocks).size(), 1u);
        EXPECT_EQ(designs->DesignsOfSet(blocks)[0]->Resolution(), 4);
        // The two lamps and the block fill slots 0 to 2, so the first slot that must be empty is
        // 3.
        for (int i = 3; i < VoxelDesignSubsystem::SlotsCount; ++i)
            EXPECT_EQ(designs->GetDesign(i), nullptr) << "only the sets' designs came: " << i;

        // Loaded a second time the equal designs are shared: no slot more, and the chain moves to the
        // newer set.
        EXPECT_EQ(DesignPackManager::LoadPackByName(designs, "Castle parts.cwdesigns"), 2);
        // One set of the world's own and two from each load make 5. The load returns 2 again
        // although it took no new slot, so the result does not count new designs.
        EXPECT_EQ(designs->DesignSets().size(), 5u);
        EXPECT_EQ(designs->GetDesign(3), nullptr);
        // The vectors hold shared pointers, so this compares identity: the very same design
        // objects are now in the newer set, not equal copies of them.
        EXPECT_EQ(designs->DesignsOfSet(designs->DesignSets()[3].get()), members);
        EXPECT_TRUE(designs->DesignsOfSet(lamps).empty());
    }

    TEST_F(DesignPacksGlTest, NamesInUseAreNumberedUpToNineAndTheCopyIsTheFile)
    {
        std::vector<DesignSet*> sets = MakeSets();
        std::vector<std::string> stored;
        // The first pass gets the plain name and the next nine get the numbers 1 to 9. That uses
        // up the names, so the eleventh pack, made after the loop, must throw.
        for (int i = 0; i < 10; ++i)
            stored.push_back(DesignPackManager::CreatePack("Parts.txt", *designs, sets));
        EXPECT_EQ(stored[0], "Parts.cwdesigns") << "the given extension is replaced";
        EXPECT_EQ(stored[1], "Parts 1.cwdesigns");
        EXPECT_EQ(stored[9], "Parts 9.cwdesigns");
        EXPECT_THROW(DesignPackManager::CreatePack("Parts", *designs, sets), Engine::InvalidOperationException);
        DesignPackManager::UpdatePackList();
        EXPECT_EQ(DesignPackManager::PackNames().size(), 10u);

        std::stringstream copy;
        DesignPackManager::CopyPackTo(stored[3], copy);
        auto bytes = Engine::FileStorage::ReadAllBytes(DesignPackManager::GetFileName(stored[3]));
        EXPECT_EQ(copy.str(), std::string(bytes.begin(), bytes.end()));

        std::vector<std::string> deleted;
        auto token = DesignPackManager::PackDeleted.Add([&](const std::string& name) { deleted.push_back(name); });
        ExternalContentManager::DeleteItem(ExternalContentType::DesignPack, stored[3]);
        // The handler refers to a local vector, so it is removed before the test ends and a later
        // deletion cannot call it with the vector gone.
        DesignPackManager::PackDeleted.Remove(token);
        EXPECT_EQ(deleted, (std::vector<std::string>{stored[3]}));
        EXPECT_FALSE(Engine::FileStorage::FileExists(DesignPackManager::GetFileName(stored[3])));

        // A downloaded pack comes in through the external transfers under a free name.
        copy.clear();
        // Goes back to the start after the stream's state flags are cleared, so that the import
        // reads the pack from its first byte.
        copy.seekg(0);
        // The plain name and the numbers 1, 2 and 4 to 9 are still in use. Only the 3 freed by the
        // deletion is left, so the import must take it.
        EXPECT_EQ(ExternalContentManager::ImportItem(copy, ExternalContentType::DesignPack, "Parts.cwdesigns"),
                  "Parts 3.cwdesigns");
    }

    TEST_F(DesignPacksGlTest, WhatIsNoPackIsRefusedBeforeAnythingIsWritten)
    {
        std::vector<DesignSet*> sets = MakeSets();
        std::string good = DesignPackManager::CreatePack("Good", *designs, sets);
        std::stringstream packed;
        DesignPackManager::CopyPackTo(good, packed);
        std::string document;
        {
            // Takes the document out of a good pack, so that the bad archives below can differ
            // from it in one point each and are refused for that point alone.
            auto archive = ZipArchive::Open(packed, true);
            std::stringstream text;
            archive->ExtractEntry(archive->ReadEntries().at(0), text);
            document = text.str();
        }
        std::string lostDesign = document;
        // Finds the first set's list of ids and puts 77 in front of it; the 7 is the length of the
        // text Value=" that is stepped over. This relies on the Value attribute being written
        // after Name.
        lostDesign.insert(lostDesign.find("Value=\"", lostDesign.find("Name=\"Ids\"")) + 7, "77;");
        std::string otherRoot = document;
        // Opening and closing tags are both renamed, so the XML stays well formed and only the
        // root's name is wrong. The lengths 12 and 13 are those of the tags replaced, and the root
        // must carry no attributes to be found.
        otherRoot.replace(otherRoot.find("<DesignSets>"), 12, "<Designs>");
        otherRoot.replace(otherRoot.rfind("</DesignSets>"), 13, "</Designs>");
        const std::pair<const char*, std::string> bad[] = {
            {"empty", ""},
            {"not an archive", "<DesignSets />"},
            {"two entries", Archive({{DesignPackManager::EntryName, document}, {"More.xml", document}})},
            {"another entry name", Archive({{"Designs.xml", document}})},
            {"another root", Archive({{DesignPackManager::EntryName, otherRoot}})},
            {"a set naming a missing design", Archive({{DesignPackManager::EntryName, lostDesign}})},
            {"no sets",
             Archive({{DesignPackManager::EntryName, "<DesignSets><Values Name=\"Designs\" /></DesignSets>"}})},
        };
        for (const auto& [what, bytes] : bad)
        {
            std::stringstream stream(bytes);
            // The name "Bad" is a valid one, so the refusal can only come from the bytes. Every
            // kind of damage has to surface as an engine exception.
            EXPECT_THROW(DesignPackManager::ImportPack("Bad", stream), Engine::Exception) << what;
        }
        // A bad name is refused too, even for a good pack: the name becomes a file name.
        for (const char* name : {"../Escape", "a/b", ""})
        {
            // The stream is cleared and rewound for each name; otherwise a used-up stream could
            // cause the refusal instead of the name.
            packed.clear();
            packed.seekg(0);
            EXPECT_THROW(DesignPackManager::ImportPack(name, packed), Engine::Exception) << name;
        }
        DesignPackManager::UpdatePackList();
        EXPECT_EQ(DesignPackManager::PackNames(), (std::vector<std::string>{good}));
        // The folder itself is listed besides the pack list, so that a leftover file the list does
        // not show would be noticed too.
        EXPECT_EQ(Engine::FileStorage::ListFileNames(DesignPackManager::FolderName), (std::vector<std::string>{good}))
            << "nothing else was written";
    }

    TEST_F(DesignPacksGlTest, AnImportStoresOnlyNewDesignsInASetOfThePacksNameAndCountsTheRest)
    {
        // The reports are compared word for word below, so the texts are loaded first.
        TextTable::Load();
        std::vector<DesignSet*> sets = MakeSets();
        std::string pack = DesignPackManager::CreatePack("Castle parts", *designs, sets);
        std::vector<std::shared_ptr<VoxelDesign>> read = DesignPackManager::PackDesigns(nullptr, pack);
        ASSERT_EQ(read.size(), 3u) << "both lamps of the chain and the block";

        // Into a world without them: the chain comes in whole, counted once, with the block.
        Open("data:Worlds/Second");
        // The pack is read afresh before each import, so no design object is shared between two
        // worlds or two imports.
        read = DesignPackManager::PackDesigns(nullptr, pack);
        auto result = DesignSetsPanelWidget::ImportDesigns(*designs, read, pack);
        // Three designs arrive but the count is 2, since the ring of two lamps counts once.
        // Duplicates and rejected designs are counted singly, so the same pack gives 3 for those
        // further down.
        EXPECT_EQ(result.Added, 2);
        EXPECT_EQ(result.Duplicates, 0);
        EXPECT_EQ(result.Rejected, 0);
        ASSERT_NE(result.Set, nullptr);
        EXPECT_EQ(result.Set->Name, "Castle parts");
        EXPECT_EQ(designs->DesignsOfSet(result.Set).size(), 3u);
        EXPECT_EQ(DesignSetsPanelWidget::ImportReport(result), "Designs added: 2.");

        // Again: everything is there already, no set is made and the designs stay in theirs.
        DesignSet* first = result.Set;
        read = DesignPackManager::PackDesigns(nullptr, pack);
        result = DesignSetsPanelWidget::ImportDesigns(*designs, read, pack);
        EXPECT_EQ(result.Added, 0);
        EXPECT_EQ(result.Duplicates, 3);
        // A set is made only when something is added; with nothing new the result holds none, and
        // the world keeps its single set.
        EXPECT_EQ(result.Set, nullptr);
        EXPECT_EQ(designs->DesignSets().size(), 1u);
        EXPECT_EQ(designs->DesignsOfSet(first).size(), 3u);
        EXPECT_EQ(DesignSetsPanelWidget::ImportReport(result), "Designs added: 0. Already there: 3.");

        // A world whose 1024 slots are taken by other designs (each kept in a set) rejects every one.
        Open("data:Worlds/Third");
        DesignSet* full = designs->AddDesignSet("Full", nullptr);
        int stored = 0;
        // Each pair of size and value is a different design, so none is shared and each takes a
        // slot. 200 values for each size fill 1000 slots with sizes 2 to 6, and 24 designs of size
        // 7 fill the rest. Values start at 40 to stay clear of the pack's 3, 5 and 31.
        for (int n = 2; n <= 9 && stored < VoxelDesignSubsystem::SlotsCount; ++n)
            for (int value = 40; value < 240 && stored < VoxelDesignSubsystem::SlotsCount; ++value, ++stored)
                designs->AddDesign(Design(value, n))->DesignSet = full;
        // Proves that the world really is full; with a slot left over, the rejections below would
        // not be certain.
        ASSERT_EQ(designs->DesignsOfSet(full).size(), static_cast<size_t>(VoxelDesignSubsystem::SlotsCount));
        read = DesignPackManager::PackDesigns(nullptr, pack);
        result = DesignSetsPanelWidget::ImportDesigns(*designs, read, pack);
        EXPECT_EQ(result.Added, 0);
        EXPECT_EQ(result.Rejected, 3);
        EXPECT_EQ(result.Set, nullptr);
        EXPECT_EQ(DesignSetsPanelWidget::ImportReport(result),
                  "Designs added: 0. No room for 3: a world holds 1024 designs at most.");
    }
} // namespace DesignPacksGlTests
