/*
 * Keeps chunk blobs in region files, each a header code, a directory of offset and length pairs,
 * and records that start with a marker. A new record goes into a gap or at the end, never over one
 * still referred to, and a file with too much dead space is packed into a replacement. Before
 * BeginSaves a write switches its directory entry at once; afterwards it is noted in a map that
 * SealSave ties to a save number. PrepareSave, WriteJournal, ApplySave, CloseJournal and EndSave
 * then carry a sealed save, in that order, into the directories. The journal lets the next
 * BeginSaves finish a commit that was interrupted after the save itself had become valid.
 */
#include "game/terrain/RegionChunkStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/worlds/WorldStore.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        std::string RegionText(Engine::Point2 region)
        {
            return "(" + std::to_string(region.X) + ", " + std::to_string(region.Y) + ")";
        }

        // Where a new record goes, as the region's records lie now.
        struct Placement
        {
            // Counted from the start of the file; the record's 4-byte marker goes here and the
            // blob follows it.
            std::int64_t Offset = 0;
            // The file must be lengthened to hold the record and its spare bytes.
            bool Grows = false;
        };

        // First fit among the gaps that no record covers, from the end of the directory on; else the
        // space after the last record. Every record counts as taken, the chunk's own current one too,
        // and overlapping or out-of-file records of a damaged directory are taken as they claim.
        Placement FindPlace(const std::vector<RegionChunkStore::Entry>& taken, std::int64_t fileLength,
                            std::int64_t need)
        {
            // Half-open ranges [start, end) of the records, the 4 marker bytes included. Entries
            // with offset 0 or less hold no chunk and take no space.
            std::vector<std::pair<std::int64_t, std::int64_t>> records;
            for (const auto& entry : taken)
            {
                if (entry.Offset > 0)
                    records.emplace_back(entry.Offset, std::int64_t{entry.Offset} + 4 + entry.Length);
            }
            std::sort(records.begin(), records.end());
            std::int64_t position = RegionChunkStore::DirectoryEnd;
            // The position is the end of everything passed so far. With records at 5000..5104 and
            // 5300..5400 and a need of 196, the second start leaves 5300 - 5104 = 196 bytes, so
            // the record goes to 5104; a need of 197 goes on to 5400.
            for (const auto& [start, end] : records)
            {
                if (start - position >= need)
                    return Placement{position, false};
                // The maximum matters when records overlap: a short record inside a longer one
                // must not move the position back into the longer one.
                position = std::max(position, end);
            }
            // The spare bytes are not part of the need, so a record that just fits the present end
            // of the file does not make it grow.
            return Placement{position, fileLength - position < need};
        }

        std::uint8_t* PutInt32At(std::vector<std::uint8_t>& bytes, std::size_t position, std::int32_t value)
        {
            ChunkStoreFile::PutInt32(bytes.data() + position, value);
            return bytes.data() + position;
        }
    } // namespace

    RegionChunkStore::RegionChunkStore() = default;

    RegionChunkStore::~RegionChunkStore()
    {
        // An exception that leaves a destructor ends the process, so a failed close must stop
        // here. A caller that wants to hear of it calls Dispose itself first.
        try
        {
            Dispose();
        }
        catch (...)
        {
            // Every write was flushed when it was made; closing cannot lose data here.
        }
    }

    // Sets the paths and then repairs what an interrupted run left in the folder. For a world that
    // cannot be written only the paths are set: nothing is created, moved or deleted, and reads
    // take the region files as they are.
    void RegionChunkStore::Open(const std::string& directory, const std::string& suffix)
    {
        regionFolder = FileStorage::CombinePaths(directory, std::string(FolderName) + suffix);
        temporaryPath = FileStorage::CombinePaths(regionFolder, std::string(TemporaryFileName));
        journalPath = FileStorage::CombinePaths(regionFolder, std::string(JournalFileName));
        journalTemporaryPath = FileStorage::CombinePaths(regionFolder, std::string(JournalTemporaryFileName));
        if (!WorldStore::IsWorldWritable(directory))
            return;
        // This must come before the folder is created: if a stop left only the folder's copy, an
        // empty new folder would keep ReplaceLinks from putting that copy in place.
        ReplaceLinks();
        FileStorage::CreateDirectory(regionFolder);
        // The rewrite's and the journal's files under their temporary names were never put in
        // place: a stopped process left them.
        for (const std::string& path : {temporaryPath, journalTemporaryPath})
            if (FileStorage::FileExists(path))
                FileStorage::DeleteFile(path);
        // A rewrite puts its finished file beside the region file under the temporary extension
        // before it replaces the region file. A stop between the two moves leaves both: the old file
        // is still whole, so the new one is dropped. A stop during the second move leaves only the
        // new one, which is then put in place.
        for (const std::string& name : FileStorage::ListFileNames(regionFolder))
        {
            if (FileStorage::GetExtension(name) != TemporaryExtension)
                continue;
            std::string full = FileStorage::CombinePaths(regionFolder, name);
            std::string final = full.substr(0, full.size() - TemporaryExtension.size());
            if (!FileStorage::FileExists(final))
                FileStorage::MoveFile(full, final);
            else
                FileStorage::DeleteFile(full);
        }
    }

    namespace
    {
        namespace fs = std::filesystem;

        // Brings a file's bytes, or a folder's entries, to the device (a system path).
        void SyncPath(const fs::path& path, bool folder)
        {
            // Opened for reading only, since fsync needs no write access. O_DIRECTORY makes the
            // open fail when something other than a folder lies at the path.
            int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
            if (fd < 0)
                throw Engine::IOException("Opening '" + path.filename().string() + "' to flush it failed.");
            int result = ::fsync(fd);
            // Taken before close, which may overwrite errno.
            int code = errno;
            ::close(fd);
            // Some file systems answer EINVAL or EROFS to fsync on a folder; that is tolerated.
            // For a file every failure counts, because the caller is about to rename it over
            // something else.
            if (result != 0 && !(folder && (code == EINVAL || code == EROFS)))
                throw Engine::IOException("Flushing '" + path.filename().string() + "' failed.");
        }

        // Throws the I/O error of a failed step of the replacement.
        void Check(const std::error_code& error, const std::string& what)
        {
            if (error)
                throw Engine::IOException(what + " failed: " + error.message());
        }

        // The region of a region file's name ("Region_<x>_<z>.dat"); false for any other name.
        bool ParseRegionName(std::string_view name, Engine::Point2& region)
        {
            // The prefix ends in '_' and the suffix starts with '.', so they cannot overlap in a
            // name, and the length subtraction below cannot fall under zero. "Region_.dat" gives
            // an empty middle and is refused for want of a '_'.
            constexpr std::string_view Prefix = "Region_", Suffix = ".dat";
            if (!name.starts_with(Prefix) || !name.ends_with(Suffix))
                return false;
            std::string_view middle = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
            // "Region_-1_2.dat" has the middle "-1_2", cut at index 2 into -1 and 2. A second '_'
            // stays in the latter part and makes its parse fail.
            std::size_t cut = middle.find('_');
            if (cut == std::string_view::npos)
                return false;
            auto parse = [](std::string_view text, int& value)
            {
                auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                // The whole text must be used up, so trailing characters are refused, and a number
                // outside the int range is reported by from_chars as an error.
                return !text.empty() && error == std::errc() && end == text.data() + text.size();
            };
            return parse(middle.substr(0, cut), region.X) && parse(middle.substr(cut + 1), region.Y);
        }

        bool IsLinkAt(const fs::path& path)
        {
            // symlink_status looks at the link itself; status would follow it and report the type
            // of its target. A path that cannot be examined counts as no link.
            std::error_code error;
            return fs::symlink_status(path, error).type() == fs::file_type::symlink;
        }

        // Copies what a link names into the new file beside it when that is a regular file of a
        // region's size at most; answers whether it did.
        bool CopyLinkedFile(const fs::path& link, const fs::path& copy)
        {
            std::error_code error;
            // Both calls follow the link. A link to nothing, to a folder or to a device fails the
            // first test, and a size that cannot be read comes back as the largest value and so
            // fails the second.
            if (!fs::is_regular_file(link, error) || fs::file_size(link, error) > static_cast<std::uintmax_t>(RegionChunkStore::MaxFileLength) || error)
                return false;
            // Whatever lies at the copy's name goes first: copy_file with overwrite_existing would
            // write through a link there instead of replacing it.
            fs::remove(copy, error);
            if (!fs::copy_file(link, copy, fs::copy_options::overwrite_existing, error) || error)
                throw Engine::IOException("The region file that " + link.filename().string() + " links to could not be copied.");
            // The bytes reach the device before the caller renames the copy over the link, so that
            // the link is not given up for a file whose content could still be lost.
            SyncPath(copy, false);
            return true;
        }
    } // namespace

    void RegionChunkStore::ReplaceLinks()
    {
        // A world folder handed over from elsewhere may hold links. Writing through one would change
        // what it points to, outside the world (another world's region, any file of the player's), so
        // the region folder and its files become the world's own: what a link names is copied in
        // beside it (a regular file only, never a device or a pipe) and the copy takes the link's
        // place, as the world file does when it is saved. A stop in between leaves the link or its
        // copy, and the next open goes on from there.
        fs::path folder = FileStorage::MapPath(regionFolder, true);
        fs::path copy = folder;
        copy += std::string(TemporaryExtension);
        std::error_code error;
        // This is the state after a stop between removing the folder's link and renaming its copy.
        // The copy was complete by then, since the link is removed only after every file has been
        // copied and flushed. A dangling link still counts as existing here, so it goes to the
        // branch below.
        if (!fs::exists(fs::symlink_status(folder, error)) && fs::is_directory(fs::symlink_status(copy, error)))
        {
            fs::rename(copy, folder, error);
            Check(error, "Putting the copied region folder in place");
        }
        if (IsLinkAt(folder))
        {
            Engine::Log::Warning("The region folder " + regionFolder + " is a link: its region files are copied into the world.");
            // While the link is still there, a leftover copy may be only half filled, so it is
            // made again from nothing.
            fs::remove_all(copy, error);
            fs::create_directory(copy, error);
            Check(error, "Making the region folder's copy");
            if (fs::is_directory(folder, error))
                for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
                    if (entry.is_regular_file(error))
                        CopyLinkedFile(entry.path(), copy / entry.path().filename());
            SyncPath(copy, true);
            // remove deletes the link and not the folder it points to. It has to go before the
            // rename, which cannot put a directory over something that is not one.
            fs::remove(folder, error);
            Check(error, "Removing the link of the region folder");
            fs::rename(copy, folder, error);
            Check(error, "Putting the copied region folder in place");
            SyncPath(folder.parent_path(), true);
        }
        if (!fs::is_directory(folder, error))
            return;
        // The links are collected before any is replaced, because renaming and removing entries
        // while a directory_iterator runs leaves it unspecified whether the iterator sees the
        // changes.
        std::vector<fs::path> links;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
            if (IsLinkAt(entry.path()))
                links.push_back(entry.path());
        for (const fs::path& file : links)
        {
            fs::path replacement = file;
            replacement += std::string(TemporaryExtension);
            Engine::Log::Warning("The region file " + file.filename().string() + " is a link: it is copied into the world.");
            // The rename puts the copy over the link in one step, so the name always leads to a
            // whole file. When nothing could be copied the link is removed, and the region then
            // counts as having no file.
            if (CopyLinkedFile(file, replacement))
                fs::rename(replacement, file, error);
            else
                fs::remove(file, error);
            Check(error, "Replacing the link " + file.filename().string());
        }
        if (!links.empty())
            SyncPath(folder, true);
    }

    // Lists each chunk once, whether its blob is known from a directory, from a save still pending
    // or from both; the set drops the repeats and orders the answer by x, then z. A region file
    // with a bad header or directory makes the whole listing throw.
    std::vector<Engine::Point2> RegionChunkStore::StoredChunks()
    {
        // Beyond it the chunk coordinates of a region would leave the integer range.
        constexpr int MaxRegion = 1 << 26;
        std::set<ChunkKey> chunks;
        if (FileStorage::DirectoryExists(regionFolder))
            for (const std::string& name : FileStorage::ListFileNames(regionFolder))
            {
                Engine::Point2 region;
                // The name must come out the same when built from the parsed numbers.
                // "Region_01_0.dat" parses to (1, 0), whose file is "Region_1_0.dat", so it is
                // passed over instead of being counted as that region.
                if (!ParseRegionName(name, region) || std::abs(region.X) > MaxRegion || std::abs(region.Y) > MaxRegion ||
                    name != FileStorage::GetFileName(GetRegionPath(region)))
                    continue;
                const int x = region.X, z = region.Y;
                ChunkStoreFile* file = GetRegionStream(region, false);
                if (!file)
                    continue;
                Directory entries = ReadDirectory(*file);
                for (int i = 0; i < EntryCount; ++i)
                    if (entries[static_cast<std::size_t>(i)].Offset > 0)
                        chunks.emplace(x * 16 + (i & 15), z * 16 + (i >> 4));
            }
        for (const auto& [key, entry] : unsealed)
            chunks.insert(key);
        for (const SealedSave& sealed : sealedSaves)
            for (const auto& [key, entry] : sealed.Blobs)
                chunks.insert(key);
        std::vector<Engine::Point2> result;
        result.reserve(chunks.size());
        for (const ChunkKey& key : chunks)
            result.emplace_back(key.first, key.second);
        return result;
    }

    std::string RegionChunkStore::GetRegionPath(Engine::Point2 region) const
    {
        return FileStorage::CombinePaths(regionFolder, "Region_" + std::to_string(region.X) + "_" +
                                                           std::to_string(region.Y) + ".dat");
    }

    // Answers the region's open file, opening it when needed. Without create the answer is null
    // when there is no file; with create it is never null, and a file held open read-only is
    // closed and opened again for writing. The pointer belongs to openFiles, and a later call may
    // close the file or replace it, so it should not be kept across calls for other regions.
    ChunkStoreFile* RegionChunkStore::GetRegionStream(Engine::Point2 region, bool create)
    {
        auto key = std::make_pair(region.X, region.Y);
        auto found = openFiles.find(key);
        if (found != openFiles.end() && found->second && found->second->IsOpen() &&
            !(create && found->second->IsReadOnly()))
            return found->second.get();
        if (found != openFiles.end() && found->second)
            found->second->Close();
        std::string path = GetRegionPath(region);
        std::shared_ptr<ChunkStoreFile> file;
        if (FileStorage::FileExists(path))
        {
            // A file that cannot be written (a read-only folder) is still read; writing to it fails,
            // and a later write tries to open it for writing again.
            try
            {
                file = std::make_shared<ChunkStoreFile>(path, 1);
            }
            catch (const Engine::IOException&)
            {
                if (create)
                    throw;
                file = std::make_shared<ChunkStoreFile>(path, 0);
            }
            std::uint8_t header[4];
            // Checked before the file enters the queue or the map, so a file that is refused here
            // is kept in neither and is opened and tested again at the next request.
            if (file->ReadAt(0, header, 4) != 4 || ChunkStoreFile::GetInt32(header) != HeaderCode)
                throw Engine::InvalidOperationException("The region file " + RegionText(region) +
                                                        " does not start with the region header code.");
            openQueue.push_back(file);
        }
        else if (create)
        {
            CreateRegionFile(path);
            file = std::make_shared<ChunkStoreFile>(path, 1);
            openQueue.push_back(file);
        }
        // Null is stored too when the file does not exist; the lookups above test for it, and the
        // next request looks at the disk again.
        openFiles[key] = file;
        // The files opened longest ago are closed first, however recently they were used; the one
        // just opened is at the back. A closed file stays in openFiles until it is asked for
        // again, when IsOpen sends it through a new open.
        while (openQueue.size() > static_cast<std::size_t>(MaxOpenFiles))
        {
            openQueue.front()->Close();
            openQueue.pop_front();
        }
        return file.get();
    }

    void RegionChunkStore::CreateRegionFile(const std::string& path)
    {
        // Made whole under the temporary name and then moved in place, so that a region file never
        // exists without its full directory.
        {
            ChunkStoreFile temporary(temporaryPath, 2);
            std::uint8_t header[4];
            ChunkStoreFile::PutInt32(header, HeaderCode);
            temporary.WriteAt(0, header, 4);
            WriteDirectory(temporary, Directory{});
            temporary.Flush();
            temporary.Close();
        }
        // No region file was at this path when GetRegionStream looked. The temporary file was
        // closed first, and the caller then opens the finished file under its real name.
        FileStorage::MoveFile(temporaryPath, path);
    }

    RegionChunkStore::Directory RegionChunkStore::ReadDirectory(ChunkStoreFile& file)
    {
        // The directory follows the 4-byte header code: entry i lies at 4 + 8 * i, its offset
        // first and its length after it.
        std::uint8_t bytes[8 * EntryCount];
        if (file.ReadAt(4, bytes, sizeof(bytes)) != sizeof(bytes))
            throw Engine::InvalidOperationException("The region file's directory is cut short.");
        Directory entries;
        for (int i = 0; i < EntryCount; ++i)
        {
            entries[static_cast<std::size_t>(i)] =
                Entry{ChunkStoreFile::GetInt32(bytes + 8 * i), ChunkStoreFile::GetInt32(bytes + 8 * i + 4)};
            // Lengths are checked here because callers size buffers and add up space with them.
            // Offsets are not: 0 or less means no blob, and a wrong one shows when ReadBlobData
            // finds no marker there.
            int length = entries[static_cast<std::size_t>(i)].Length;
            if (length < 0 || length > MaxBlobLength)
                throw Engine::InvalidOperationException("A region directory entry has an invalid blob length.");
        }
        return entries;
    }

    RegionChunkStore::Entry RegionChunkStore::ReadDirectoryEntry(ChunkStoreFile& file, int index)
    {
        // Reads a single entry with the same length check as ReadDirectory, so that loading one
        // chunk does not read the whole directory.
        std::uint8_t bytes[8];
        if (file.ReadAt(4 + 8 * index, bytes, 8) != 8)
            throw Engine::InvalidOperationException("The region file's directory is cut short.");
        Entry entry{ChunkStoreFile::GetInt32(bytes), ChunkStoreFile::GetInt32(bytes + 4)};
        if (entry.Length < 0 || entry.Length > MaxBlobLength)
            throw Engine::InvalidOperationException("A region directory entry has an invalid blob length.");
        return entry;
    }

    void RegionChunkStore::WriteDirectory(ChunkStoreFile& file, const Directory& entries)
    {
        std::uint8_t bytes[8 * EntryCount];
        for (int i = 0; i < EntryCount; ++i)
        {
            ChunkStoreFile::PutInt32(bytes + 8 * i, entries[static_cast<std::size_t>(i)].Offset);
            ChunkStoreFile::PutInt32(bytes + 8 * i + 4, entries[static_cast<std::size_t>(i)].Length);
        }
        file.WriteAt(4, bytes, sizeof(bytes));
    }

    void RegionChunkStore::WriteDirectoryEntry(ChunkStoreFile& file, int index, Entry entry)
    {
        // One 8-byte write inside the first page of the file: the entry switches as a whole.
        std::uint8_t bytes[8];
        ChunkStoreFile::PutInt32(bytes, entry.Offset);
        ChunkStoreFile::PutInt32(bytes + 4, entry.Length);
        file.WriteAt(4 + 8 * index, bytes, 8);
    }

    void RegionChunkStore::ReadBlobData(ChunkStoreFile& file, std::int64_t offset, std::uint8_t* buffer, int length)
    {
        // The marker is the only check on where an entry points: an offset that leads elsewhere is
        // reported instead of handing foreign bytes to the caller. The buffer must have room for
        // the length; ReadBlob tests that first.
        std::uint8_t marker[4];
        if (file.ReadAt(offset, marker, 4) != 4 || ChunkStoreFile::GetInt32(marker) != BlobMarker)
            throw Engine::InvalidOperationException("A region blob record does not start with the blob marker.");
        if (file.ReadAt(offset + 4, buffer, static_cast<std::size_t>(length)) != static_cast<std::size_t>(length))
            throw Engine::InvalidOperationException("A region blob is cut short.");
    }

    void RegionChunkStore::WriteBlobData(ChunkStoreFile& file, std::int64_t offset, const std::uint8_t* buffer,
                                         int length)
    {
        std::uint8_t marker[4];
        ChunkStoreFile::PutInt32(marker, BlobMarker);
        file.WriteAt(offset, marker, 4);
        file.WriteAt(offset + 4, buffer, static_cast<std::size_t>(length));
    }

    void RegionChunkStore::SetFileLength(ChunkStoreFile& file, std::int64_t length)
    {
        // The limit also keeps every offset within a 32-bit directory entry.
        if (length > MaxFileLength)
            throw Engine::InvalidOperationException("A region file would grow beyond 256 MiB.");
        file.Extend(length);
    }

    // Answers the blob's length, or -1 when the chunk has none. A length of 0 is a stored empty
    // blob, since the offset and not the length tells whether there is one.
    int RegionChunkStore::ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer)
    {
        ChunkStoreFile* file = GetRegionStream(RegionOf(chunk), false);
        if (!file)
            return -1;
        // A pending record comes before the directory, which keeps the chunk's older blob until
        // its save is applied. Without this order a chunk stored and then loaded again before the
        // commit would come back in its old state.
        const Entry* uncommitted = UncommittedRecord(ChunkKey(chunk.X, chunk.Y));
        Entry entry = uncommitted ? *uncommitted : ReadDirectoryEntry(*file, DirectoryIndex(chunk));
        if (entry.Offset <= 0)
            return -1;
        if (static_cast<std::size_t>(entry.Length) > buffer.size())
            throw Engine::InvalidOperationException("A region blob is longer than the buffer that receives it.");
        ReadBlobData(*file, entry.Offset, buffer.data(), entry.Length);
        return entry.Length;
    }

    // Stores a blob without touching the one that is valid now. Before saves have begun the
    // directory entry is switched as the last write; afterwards the directory stays as it is and
    // the record is kept in unsealed until a save takes it.
    void RegionChunkStore::WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length)
    {
        if (length < 0 || length > MaxBlobLength)
            throw Engine::InvalidOperationException("A chunk blob must be 0 to 1048576 bytes long.");
        Engine::Point2 region = RegionOf(chunk);
        int index = DirectoryIndex(chunk);
        ChunkStoreFile& file = *GetRegionStream(region, true);
        Directory entries = ReadDirectory(file);
        std::int64_t fileLength = file.Length();
        // Holds the directory's records and those of every pending save, because each may still be
        // read or needed after a stop. The chunk's previous unsealed record is among them and
        // becomes free space only once this write has succeeded.
        std::vector<Entry> taken = TakenRecords(region, entries);
        Placement place = FindPlace(taken, fileLength, std::int64_t{4} + length);
        ChunkKey key(chunk.X, chunk.Y);
        if (place.Grows)
        {
            // The region packed anew: every other blob and this one, each with its spare bytes.
            std::int64_t packed = DirectoryEnd + std::int64_t{length} + 4 + SpareBytes;
            for (int k = 0; k < EntryCount; ++k)
            {
                const Entry& entry = entries[static_cast<std::size_t>(k)];
                // With saves begun the chunk's committed blob has to survive beside the new one,
                // so it is counted as well; without them the new blob takes its place.
                if ((savesBegun || k != index) && entry.Offset > 0)
                    packed += std::int64_t{entry.Length} + 4 + SpareBytes;
            }
            for (const auto& [other, record] : unsealed)
            {
                if (other != key && RegionOf(Engine::Point2(other.first, other.second)) == region)
                    packed += std::int64_t{record.Length} + 4 + SpareBytes;
            }
            std::int64_t grown = place.Offset + length + 4 + SpareBytes;
            // Bytes that a packed file would not need. With 100000 live bytes after the directory
            // the region is packed once more than 100000 are dead; with 10000 live bytes the floor
            // of 65536 applies, so small files are not rewritten for little gain.
            std::int64_t dead = grown - packed;
            // The records of a sealed save stay where its journal finds them.
            if ((grown > MaxFileLength || dead > std::max<std::int64_t>(packed - DirectoryEnd, 65536)) &&
                !RegionInSealedSave(region))
            {
                RewriteRegion(file, region, entries, index, buffer, length);
                return;
            }
            // A region that a sealed save still refers to comes here even when it is past the
            // limit, and SetFileLength then throws before anything has been written.
            SetFileLength(file, grown);
        }
        // The record first, the entry last: until the entry switches, the old blob stays whole.
        WriteBlobData(file, place.Offset, buffer, length);
        Entry record{static_cast<std::int32_t>(place.Offset), length};
        if (!savesBegun)
            WriteDirectoryEntry(file, index, record);
        // The record enters the map only after the flush. If a write throws, unsealed still names
        // the chunk's former record, which was not overwritten.
        file.Flush();
        if (savesBegun)
            unsealed[key] = record;
    }

    void RegionChunkStore::RewriteRegion(ChunkStoreFile& file, Engine::Point2 region, const Directory& entries,
                                         int index, const std::uint8_t* buffer, int length)
    {
        std::string finalPath = GetRegionPath(region);
        // Packed in index order: the directory's blobs, then (with saves begun) the blobs not yet in
        // the directory, which keep out of it. The new blob is the chunk's directory blob without
        // saves, its newest uncommitted one with them.
        struct Piece
        {
            // The place in the region's directory. Old stays empty for the new piece, whose bytes
            // come from the caller's buffer, and Packed is filled in by the layout pass below.
            int Index = 0;
            Entry Old;
            bool New = false;
            Entry Packed;
        };
        std::vector<Piece> directoryPieces;
        std::vector<Piece> uncommittedPieces;
        for (int k = 0; k < EntryCount; ++k)
        {
            const Entry& old = entries[static_cast<std::size_t>(k)];
            if (!savesBegun && k == index)
                directoryPieces.push_back(Piece{k, Entry{}, true, Entry{}});
            else if (old.Offset > 0)
                directoryPieces.push_back(Piece{k, old, false, Entry{}});
        }
        if (savesBegun)
        {
            // Only unsealed records are gathered. WriteBlob does not rewrite a region that a
            // sealed save refers to, because moving its records would make the offsets in that
            // save wrong.
            for (const auto& [key, record] : unsealed)
            {
                Engine::Point2 chunk(key.first, key.second);
                int k = DirectoryIndex(chunk);
                if (RegionOf(chunk) == region && k != index)
                    uncommittedPieces.push_back(Piece{k, record, false, Entry{}});
            }
            uncommittedPieces.push_back(Piece{index, Entry{}, true, Entry{}});
        }
        // The layout is settled before the temporary file is created, so a region too large to
        // pack throws without leaving anything behind.
        std::int64_t position = DirectoryEnd;
        int longest = 0;
        for (std::vector<Piece>* pieces : {&directoryPieces, &uncommittedPieces})
        {
            for (Piece& piece : *pieces)
            {
                int blobLength = piece.New ? length : piece.Old.Length;
                // Only blobs read from the old file pass through the copy buffer; the new one is
                // written straight from the caller's memory.
                if (!piece.New)
                    longest = std::max(longest, blobLength);
                // Tested before the cast, so that the position still fits the 32-bit offset.
                if (position > MaxFileLength)
                    throw Engine::InvalidOperationException("A region file would grow beyond 256 MiB.");
                piece.Packed = Entry{static_cast<std::int32_t>(position), blobLength};
                position += std::int64_t{blobLength} + 4 + SpareBytes;
            }
        }
        if (position > MaxFileLength)
            throw Engine::InvalidOperationException("A region file would grow beyond 256 MiB.");
        // Only directory pieces get an entry. The uncommitted blobs lie in the file without one,
        // so a process that starts after a stop sees the last committed state and treats them as
        // free space unless a journal names them.
        Directory packed{};
        for (const Piece& piece : directoryPieces)
            packed[static_cast<std::size_t>(piece.Index)] = piece.Packed;

        ChunkStoreFile temporary(temporaryPath, 2);
        SetFileLength(temporary, position);
        std::uint8_t header[4];
        ChunkStoreFile::PutInt32(header, HeaderCode);
        temporary.WriteAt(0, header, 4);
        WriteDirectory(temporary, packed);
        std::vector<std::uint8_t> copy(static_cast<std::size_t>(longest));
        for (const std::vector<Piece>* pieces : {&directoryPieces, &uncommittedPieces})
        {
            for (const Piece& piece : *pieces)
            {
                if (piece.New)
                    WriteBlobData(temporary, piece.Packed.Offset, buffer, length);
                else
                {
                    ReadBlobData(file, piece.Old.Offset, copy.data(), piece.Old.Length);
                    WriteBlobData(temporary, piece.Packed.Offset, copy.data(), piece.Old.Length);
                }
            }
        }
        temporary.Flush();
        temporary.Close();
        // The old file is needed until its last blob has been copied. Once closed it stays in
        // openFiles, and the next GetRegionStream opens the path again and so gets the new file.
        file.Close();
        // The live region file is replaced, never overwritten: see Open for what a stop between the
        // two moves leaves.
        std::string waiting = finalPath + std::string(TemporaryExtension);
        FileStorage::MoveFile(temporaryPath, waiting);
        FileStorage::MoveFile(waiting, finalPath);
        Engine::Point2 origin(region.X * 16, region.Y * 16);
        // The pending records must follow their blobs to the new offsets, the new blob's among
        // them. This comes after the moves, so if one of them throws, the map still holds the old
        // offsets.
        for (const Piece& piece : uncommittedPieces)
            unsealed[ChunkKey(origin.X + (piece.Index & 15), origin.Y + (piece.Index >> 4))] = piece.Packed;
    }

    void RegionChunkStore::Dispose()
    {
        // Every file is closed, also after one fails; the first failure is then passed on.
        std::exception_ptr failure;
        // The queue holds every file that was opened and accepted, so going through it closes them
        // all. Each is taken out before its close, so a failing one is not tried again.
        while (!openQueue.empty())
        {
            std::shared_ptr<ChunkStoreFile> file = openQueue.front();
            openQueue.pop_front();
            try
            {
                file->Close();
            }
            catch (...)
            {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        openFiles.clear();
        // Blobs of saves that never committed are free space to the next process.
        unsealed.clear();
        sealedSaves.clear();
        savesBegun = false;
        if (failure)
            std::rethrow_exception(failure);
    }

    // Finds the newest pending record of a chunk: unsealed first, then the sealed saves from the
    // latest back. If saves 5 and 6 both hold the chunk and it was not stored since, the answer is
    // the record of save 6. Null sends the caller to the directory.
    const RegionChunkStore::Entry* RegionChunkStore::UncommittedRecord(ChunkKey chunk) const
    {
        if (!savesBegun)
            return nullptr;
        if (auto found = unsealed.find(chunk); found != unsealed.end())
            return &found->second;
        for (auto sealed = sealedSaves.rbegin(); sealed != sealedSaves.rend(); ++sealed)
        {
            if (auto found = sealed->Blobs.find(chunk); found != sealed->Blobs.end())
                return &found->second;
        }
        return nullptr;
    }

    std::vector<RegionChunkStore::Entry> RegionChunkStore::TakenRecords(Engine::Point2 region,
                                                                        const Directory& entries) const
    {
        // Copies every directory entry, the empty ones too, which FindPlace passes over. A chunk
        // can appear several times, once for each save that holds a blob of it.
        std::vector<Entry> taken(entries.begin(), entries.end());
        auto add = [&](const BlobMap& blobs)
        {
            for (const auto& [key, record] : blobs)
            {
                if (RegionOf(Engine::Point2(key.first, key.second)) == region)
                    taken.push_back(record);
            }
        };
        add(unsealed);
        for (const SealedSave& sealed : sealedSaves)
            add(sealed.Blobs);
        return taken;
    }

    // While this is true the region can only grow, so a save that stays pending for long keeps its
    // files from being packed.
    bool RegionChunkStore::RegionInSealedSave(Engine::Point2 region) const
    {
        for (const SealedSave& sealed : sealedSaves)
        {
            for (const auto& entry : sealed.Blobs)
            {
                if (RegionOf(Engine::Point2(entry.first.first, entry.first.second)) == region)
                    return true;
            }
        }
        return false;
    }

    std::vector<std::uint8_t> RegionChunkStore::EncodeJournal(const SealedSave& sealed)
    {
        // The tag, the save number, the entry count, then per entry region x, region z, directory
        // index, offset and length, and the end tag: 32-bit little-endian values.
        std::vector<std::uint8_t> bytes(12 + 20 * sealed.Blobs.size() + 4);
        PutInt32At(bytes, 0, MakeTagCode(JournalTag));
        PutInt32At(bytes, 4, static_cast<std::int32_t>(sealed.Number));
        PutInt32At(bytes, 8, static_cast<std::int32_t>(sealed.Blobs.size()));
        std::size_t p = 12;
        for (const auto& [key, record] : sealed.Blobs)
        {
            Engine::Point2 chunk(key.first, key.second);
            Engine::Point2 region = RegionOf(chunk);
            PutInt32At(bytes, p, region.X);
            PutInt32At(bytes, p + 4, region.Y);
            PutInt32At(bytes, p + 8, DirectoryIndex(chunk));
            PutInt32At(bytes, p + 12, record.Offset);
            PutInt32At(bytes, p + 16, record.Length);
            p += 20;
        }
        PutInt32At(bytes, p, MakeTagCode(JournalEndTag));
        return bytes;
    }

    // Answers false for anything but a whole, plausible journal. The save may then be partly
    // filled, so a caller must test the answer before using it.
    bool RegionChunkStore::DecodeJournal(const std::vector<std::uint8_t>& bytes, SealedSave& sealed)
    {
        if (bytes.size() < 16 || ChunkStoreFile::GetInt32(bytes.data()) != MakeTagCode(JournalTag))
            return false;
        std::int32_t count = ChunkStoreFile::GetInt32(bytes.data() + 8);
        // The count is bounded before it is used in the size, and the size must match exactly: a
        // count of 2 needs 56 bytes. Together with the end tag this refuses a journal that was cut
        // short or has bytes added.
        if (count < 0 || count > 1 << 24 || bytes.size() != 12 + 20 * static_cast<std::size_t>(count) + 4 ||
            ChunkStoreFile::GetInt32(bytes.data() + bytes.size() - 4) != MakeTagCode(JournalEndTag))
            return false;
        sealed.Number = ChunkStoreFile::GetInt32(bytes.data() + 4);
        for (std::int32_t i = 0; i < count; ++i)
        {
            const std::uint8_t* e = bytes.data() + 12 + 20 * static_cast<std::size_t>(i);
            int index = ChunkStoreFile::GetInt32(e + 8);
            Entry record{ChunkStoreFile::GetInt32(e + 12), ChunkStoreFile::GetInt32(e + 16)};
            // Nothing has been applied yet, so one bad entry drops the whole journal instead of
            // putting half a save into the directories.
            if (index < 0 || index >= EntryCount || record.Offset < DirectoryEnd || record.Length < 0 ||
                record.Length > MaxBlobLength)
                return false;
            // Worked out in 64 bits so that the test below can see an overflow. Region x -1 with
            // index 17 gives -16 + 1 = -15.
            std::int64_t x = std::int64_t{ChunkStoreFile::GetInt32(e)} * 16 + (index & 15);
            std::int64_t z = std::int64_t{ChunkStoreFile::GetInt32(e + 4)} * 16 + (index >> 4);
            // A region beyond every chunk coordinate there can be.
            if (x != static_cast<std::int32_t>(x) || z != static_cast<std::int32_t>(z))
                return false;
            sealed.Blobs[ChunkKey(static_cast<int>(x), static_cast<int>(z))] = record;
        }
        return true;
    }

    // Turns on deferred directory writes and settles the journal an earlier run may have left.
    // Records still pending in memory are dropped, so it belongs before the first store of a
    // session.
    void RegionChunkStore::BeginSaves(std::int64_t committedSave)
    {
        savesBegun = true;
        unsealed.clear();
        sealedSaves.clear();
        if (!FileStorage::FileExists(journalPath))
            return;
        SealedSave journal;
        bool whole = DecodeJournal(FileStorage::ReadAllBytes(journalPath), journal);
        // The save number decides whether the journal counts. If the world file is of save 7, a
        // journal of save 7 is carried out; one of save 8 belongs to a save whose world file was
        // not put in place, and its blobs must not appear beside the older world.
        if (!whole || journal.Number != committedSave)
        {
            // The journal of a save whose world file never came (or one made unreadable): its blobs
            // are free space. Left behind where it cannot be deleted; the next save replaces it.
            if (!whole)
                Engine::Log::Warning("The region journal of '" + regionFolder + "' is damaged and is dropped.");
            try
            {
                FileStorage::DeleteFile(journalPath);
            }
            catch (const std::exception&)
            {
            }
            return;
        }
        journal.Committed = true;
        // It goes into the list before it is applied, so that if applying throws,
        // UncommittedRecord still finds its blobs and TakenRecords keeps them from being
        // overwritten.
        sealedSaves.push_back(std::move(journal));
        try
        {
            // The journal is deleted only after the entries are written and synced. A stop at any
            // point before that leaves it in place, and applying it again writes only the entries
            // that still differ.
            CloseJournal(ApplyEntries(sealedSaves.back()));
            sealedSaves.clear();
        }
        catch (const std::exception& e)
        {
            // Read as it stands; the next save puts it in the directories.
            Engine::Log::Warning("The last save's chunk entries could not be written into the region files yet: " +
                                 std::string(e.what()));
        }
    }

    void RegionChunkStore::SealSave(std::int64_t save)
    {
        if (!savesBegun)
            throw Engine::InvalidOperationException("The region store has not begun saves.");
        // Stores after this call go to the next save. The sealed record keeps the offsets as they
        // are now, which is why the region must not be packed until the save ends.
        sealedSaves.push_back(SealedSave{save, std::move(unsealed), false});
        // A moved-from map is valid, but its content is unspecified; clearing it makes it empty
        // for certain.
        unsealed.clear();
    }

    // Writes a save's records into the directories and answers the files it changed, which still
    // have to be synced. Running it twice does no harm: the second run finds the entries equal and
    // writes nothing. It can throw halfway, with some regions done, so the save must stay listed
    // until a run has gone through.
    std::vector<std::string> RegionChunkStore::ApplyEntries(const SealedSave& sealed)
    {
        std::map<ChunkKey, std::vector<std::pair<int, Entry>>> byRegion;
        for (const auto& [key, record] : sealed.Blobs)
        {
            Engine::Point2 chunk(key.first, key.second);
            Engine::Point2 region = RegionOf(chunk);
            byRegion[ChunkKey(region.X, region.Y)].emplace_back(DirectoryIndex(chunk), record);
        }
        std::vector<std::string> written;
        for (const auto& [regionKey, changes] : byRegion)
        {
            Engine::Point2 region(regionKey.first, regionKey.second);
            ChunkStoreFile* file = GetRegionStream(region, false);
            if (!file)
                throw Engine::InvalidOperationException("The region file " + RegionText(region) +
                                                        " of a saved chunk is missing.");
            // Compared first with whatever access the file has, so a region that is already up to
            // date needs no write access.
            Directory entries = ReadDirectory(*file);
            bool any = false;
            for (const auto& [index, record] : changes)
                any |= entries[static_cast<std::size_t>(index)] != record;
            if (!any)
                continue;
            // Fetched again for writing: the pointer from above may be of a read-only file, which
            // this call closes and replaces.
            file = GetRegionStream(region, true);
            for (const auto& [index, record] : changes)
            {
                if (entries[static_cast<std::size_t>(index)] != record)
                    WriteDirectoryEntry(*file, index, record);
            }
            file->Flush();
            written.push_back(GetRegionPath(region));
        }
        return written;
    }

    // Gathers what the journal has to say and which files must be on the device before it, without
    // writing the journal itself. It works on sealed saves only, so chunks stored after SealSave
    // do not get in.
    RegionChunkStore::PreparedSave RegionChunkStore::PrepareSave(std::int64_t save)
    {
        auto current = std::find_if(sealedSaves.begin(), sealedSaves.end(),
                                    [save](const SealedSave& sealed) { return sealed.Number == save; });
        if (current == sealedSaves.end())
            throw Engine::InvalidOperationException("The save to prepare was never sealed.");
        PreparedSave prepared;
        // Committed saves whose entries are not all in place yet go first: the new journal replaces
        // theirs.
        for (auto sealed = sealedSaves.begin(); sealed != current; ++sealed)
        {
            // The journal on disk may be the only lasting note of these entries. Their files join
            // the list that WriteJournal syncs before the new journal takes the old one's place.
            if (sealed->Committed)
            {
                std::vector<std::string> written = ApplyEntries(*sealed);
                prepared.Files.insert(prepared.Files.end(), written.begin(), written.end());
            }
        }
        // Earlier saves that never committed: their blobs go with this one unless it has newer ones.
        BlobMap merged;
        for (auto sealed = sealedSaves.begin(); sealed != current;)
        {
            if (sealed->Committed)
            {
                ++sealed;
                continue;
            }
            // Runs from the oldest save to the newest, so a later record replaces an earlier one.
            // If save 5 failed with chunks A and B and save 6 holds B, the journal of save 6 gets
            // A from 5 and B from 6.
            for (const auto& [key, record] : sealed->Blobs)
                merged[key] = record;
            sealed = sealedSaves.erase(sealed);
        }
        current = std::find_if(sealedSaves.begin(), sealedSaves.end(),
                               [save](const SealedSave& sealed) { return sealed.Number == save; });
        for (const auto& [key, record] : current->Blobs)
            merged[key] = record;
        current->Blobs = std::move(merged);

        std::vector<std::pair<int, int>> regions;
        for (const auto& entry : current->Blobs)
        {
            Engine::Point2 region = RegionOf(Engine::Point2(entry.first.first, entry.first.second));
            regions.emplace_back(region.X, region.Y);
        }
        // Many chunks share a region; each file has to be synced just once.
        std::sort(regions.begin(), regions.end());
        regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
        for (const auto& [x, z] : regions)
            prepared.Files.push_back(GetRegionPath(Engine::Point2(x, z)));
        // A region can come in twice, from an earlier committed save and from this one.
        std::sort(prepared.Files.begin(), prepared.Files.end());
        prepared.Files.erase(std::unique(prepared.Files.begin(), prepared.Files.end()), prepared.Files.end());
        prepared.Journal = EncodeJournal(*current);
        return prepared;
    }

    // Makes the save recoverable, and the order is the point: first the blobs reach the device,
    // then the journal's bytes, then its name. A journal that became visible before its blobs
    // could send the next start to records that were never written. Only paths and the given data
    // are used, not the open files or the maps.
    void RegionChunkStore::WriteJournal(const PreparedSave& prepared) const
    {
        for (const std::string& file : prepared.Files)
            ChunkStoreFile::SyncFile(file);
        {
            ChunkStoreFile journal(journalTemporaryPath, 2);
            journal.WriteAt(0, prepared.Journal.data(), prepared.Journal.size());
            journal.Sync();
            journal.Close();
        }
        FileStorage::MoveFile(journalTemporaryPath, journalPath);
        // Makes the rename itself lasting, so that a world file written after this call is not
        // found without its journal.
        ChunkStoreFile::SyncFolder(regionFolder);
    }

    // Belongs after the world file of the save is in place, since it switches the directories to
    // the new blobs. The answer is the list of files that CloseJournal has to sync.
    std::vector<std::string> RegionChunkStore::ApplySave(std::int64_t save)
    {
        for (SealedSave& sealed : sealedSaves)
        {
            if (sealed.Number == save)
            {
                // Set before the entries are written: if that throws, the save stays listed as
                // committed, and the next PrepareSave applies it first instead of merging it as
                // one that failed.
                sealed.Committed = true;
                return ApplyEntries(sealed);
            }
        }
        throw Engine::InvalidOperationException("The save to apply was never sealed.");
    }

    void RegionChunkStore::CloseJournal(const std::vector<std::string>& files) const
    {
        for (const std::string& file : files)
            ChunkStoreFile::SyncFile(file);
        // The directories must be on the device before the journal goes, because until then it is
        // the only lasting note of the entries.
        FileStorage::DeleteFile(journalPath);
        ChunkStoreFile::SyncFolder(regionFolder);
    }

    void RegionChunkStore::EndSave(std::int64_t save)
    {
        // Stops at the first save that is uncommitted or newer, so the order of the list is kept.
        // Once a save is removed, reads of its chunks go to the directory, so its entries must all
        // be in place by now.
        while (!sealedSaves.empty() && sealedSaves.front().Committed && sealedSaves.front().Number <= save)
            sealedSaves.pop_front();
    }

    // Counts records, not chunks: a chunk held by two sealed saves and stored again since counts
    // three times. Committed saves that EndSave has not removed yet are included.
    int RegionChunkStore::UncommittedBlobCount() const
    {
        std::size_t count = unsealed.size();
        for (const SealedSave& sealed : sealedSaves)
            count += sealed.Blobs.size();
        return static_cast<int>(count);
    }
} // namespace Game
