#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/terrain/ChunkBlobStorage.h"

namespace Game
{
    class ChunkStoreFile;

    // A four-character tag as a 32-bit value: its characters in order when written little-endian.
    constexpr std::int32_t MakeTagCode(std::string_view tag)
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16) |
                                         (static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24));
    }

    // Keeps the chunk blobs of a world in region files of 16 x 16 chunks, one file per region in a
    // region folder under the world's directory. A region file starts with its header code and a
    // directory of 256 entries (blob offset, blob length; offset 0 = no blob), 32-bit little-endian,
    // followed from byte 2052 by blob records (the blob marker, then the blob's bytes) in any order
    // with gaps between them. Appended blobs get 1024 spare bytes after them.
    //
    // A stored blob is never overwritten: a new blob goes to space that no directory entry refers to
    // and the entry is switched to it last, with a single 8-byte write. A process killed at any
    // moment so leaves each chunk with its old or its new blob. Space freed by moved blobs is reused
    // first; when the dead space grows larger than the live data, the region is rewritten packed into
    // a temporary file that then replaces the old one.
    //
    // Saves as one step with the world file. A world that is played begins saves with the number of
    // the save its world file belongs to. From then on no write touches a directory: a written blob
    // goes to space that nothing refers to and is read back from there, and SealSave closes the blobs
    // written so far into save N. PrepareSave(N) then brings the save's blob records to the device
    // and writes the save's journal (the save number and the directory entries it switches, made
    // whole under a temporary name and moved in place); the world file of save N is written next,
    // and its being in place is the commit. ApplySave(N) then switches the directory entries and
    // CloseJournal deletes the journal. Whenever the process stops, the world file names the last committed save,
    // the directories hold that save or the one before it, and a journal of the world file's save
    // is what is missing in between: BeginSaves applies it; a journal of a later save (its world
    // file never came) is dropped, and its blobs are free space again. A save that does not commit
    // keeps its blobs readable and goes with the next one.
    class RegionChunkStore : public ChunkBlobStorage
    {
    public:
        // Names on the device; worlds are stored with them, so they never change.
        static constexpr std::string_view FolderName = "Regions";
        static constexpr std::string_view TemporaryFileName = "Region.tmp";
        static constexpr std::string_view TemporaryExtension = ".new";
        static constexpr std::string_view HeaderTag = "CWRF";
        static constexpr std::string_view BlobTag = "CWBL";
        static constexpr std::string_view JournalFileName = "Journal.dat";
        static constexpr std::string_view JournalTemporaryFileName = "Journal.tmp";
        static constexpr std::string_view JournalTag = "CWJL";
        static constexpr std::string_view JournalEndTag = "CWJE";

        static constexpr int EntryCount = 256;
        static constexpr int DirectoryEnd = 4 + 8 * EntryCount;
        static constexpr int SpareBytes = 1024;
        static constexpr int MaxOpenFiles = 100;
        static constexpr std::int64_t MaxFileLength = 268435456;

        static constexpr std::int32_t HeaderCode = MakeTagCode(HeaderTag);
        static constexpr std::int32_t BlobMarker = MakeTagCode(BlobTag);

        struct Entry
        {
            std::int32_t Offset = 0;
            std::int32_t Length = 0;

            bool operator==(const Entry&) const = default;
        };
        using Directory = std::array<Entry, EntryCount>;

        // What a prepared save must bring to the device before its world file is written.
        struct PreparedSave
        {
            // The region files that hold the save's blob records or entries of earlier saves.
            std::vector<std::string> Files;
            std::vector<std::uint8_t> Journal;
        };

        RegionChunkStore();
        ~RegionChunkStore() override;
        RegionChunkStore(const RegionChunkStore&) = delete;
        RegionChunkStore& operator=(const RegionChunkStore&) = delete;

        // Makes the region folder, deletes a leftover temporary file and finishes rewrites that a
        // stopped process had not put in place. A world the game cannot write is read as it is:
        // nothing is made, moved or deleted.
        void Open(const std::string& directory, const std::string& suffix) override;
        int ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer) override;
        void WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length) override;
        void Dispose() override;

        // Saves (see the class comment). Every call but WriteJournal and CloseJournal runs under the
        // lock of the one who serialises the store's calls; those two touch only the journal's own
        // files and the device, so that loads and saves go on meanwhile.
        //
        // Begins saves; the world file belongs to save committedSave. Applies that save's journal
        // when a stopped process left it unfinished; when the directories cannot be written (a
        // read-only folder) its entries are kept and read as they are.
        void BeginSaves(std::int64_t committedSave);
        // The blobs written since the last seal belong to this save.
        void SealSave(std::int64_t save);
        // Joins the earlier saves that never committed into this one (their blobs that this save did
        // not replace go with it), puts the entries of committed saves that could not be written
        // into the directories, and answers what WriteJournal must bring to the device.
        PreparedSave PrepareSave(std::int64_t save);
        // Syncs the files, then writes the journal under its temporary name and moves it in place.
        void WriteJournal(const PreparedSave& prepared) const;
        // After the world file of the save is in place: switches the directory entries of the save
        // and answers the region files to sync before the journal goes.
        std::vector<std::string> ApplySave(std::int64_t save);
        // Syncs the files and deletes the journal.
        void CloseJournal(const std::vector<std::string>& files) const;
        // Forgets the save and every earlier one: their entries are in the directories.
        void EndSave(std::int64_t save);
        // Blobs written and not yet in a directory (tests).
        int UncommittedBlobCount() const;
        // Every chunk that has a blob: those of the region files' directories and those written since
        // saves began, each once, in order. A region file that cannot be read is an error.
        std::vector<Engine::Point2> StoredChunks();

        static Engine::Point2 RegionOf(Engine::Point2 chunk) { return Engine::Point2(chunk.X >> 4, chunk.Y >> 4); }
        static int DirectoryIndex(Engine::Point2 chunk) { return (chunk.X & 15) + 16 * (chunk.Y & 15); }

        const std::string& RegionFolder() const { return regionFolder; }
        std::string GetRegionPath(Engine::Point2 region) const;

        // Reads the 256 entries of a region file; a length outside 0 .. 1048576 is an
        // invalid-operation error.
        static Directory ReadDirectory(ChunkStoreFile& file);
        static Entry ReadDirectoryEntry(ChunkStoreFile& file, int index);

    private:
        using ChunkKey = std::pair<int, int>;
        using BlobMap = std::map<ChunkKey, Entry>;
        struct SealedSave
        {
            std::int64_t Number = 0;
            BlobMap Blobs;
            // Its world file is in place; its entries may not all be in the directories yet.
            bool Committed = false;
        };

        // Replaces a region folder or region files that are links with copies of what they name.
        void ReplaceLinks();
        ChunkStoreFile* GetRegionStream(Engine::Point2 region, bool create);
        // The chunk's newest blob record that is not yet in its directory, or null.
        const Entry* UncommittedRecord(ChunkKey chunk) const;
        // Every record of the region that must be kept: its directory's and the uncommitted ones.
        std::vector<Entry> TakenRecords(Engine::Point2 region, const Directory& entries) const;
        bool RegionInSealedSave(Engine::Point2 region) const;
        // Writes the save's entries that differ from the directories; answers the files written.
        std::vector<std::string> ApplyEntries(const SealedSave& sealed);
        static std::vector<std::uint8_t> EncodeJournal(const SealedSave& sealed);
        static bool DecodeJournal(const std::vector<std::uint8_t>& bytes, SealedSave& sealed);
        void CreateRegionFile(const std::string& path);
        static void WriteDirectory(ChunkStoreFile& file, const Directory& entries);
        static void WriteDirectoryEntry(ChunkStoreFile& file, int index, Entry entry);
        static void ReadBlobData(ChunkStoreFile& file, std::int64_t offset, std::uint8_t* buffer, int length);
        static void WriteBlobData(ChunkStoreFile& file, std::int64_t offset, const std::uint8_t* buffer, int length);
        static void SetFileLength(ChunkStoreFile& file, std::int64_t length);
        void RewriteRegion(ChunkStoreFile& file, Engine::Point2 region, const Directory& entries, int index,
                           const std::uint8_t* buffer, int length);

        std::string regionFolder;
        std::string temporaryPath;
        std::map<std::pair<int, int>, std::shared_ptr<ChunkStoreFile>> openFiles;
        std::deque<std::shared_ptr<ChunkStoreFile>> openQueue;
        std::string journalPath;
        std::string journalTemporaryPath;
        bool savesBegun = false;
        // Written since the last seal.
        BlobMap unsealed;
        // Oldest first.
        std::deque<SealedSave> sealedSaves;
    };
} // namespace Game
