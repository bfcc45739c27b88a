#include "game/terrain/RegionChunkStore.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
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
            std::int64_t Offset = 0;
            // The file must be lengthened to hold the record and its spare bytes.
            bool Grows = false;
        };

        // First fit among the gaps that no record covers, from the end of the directory on; else the
        // space after the last record. Every record counts as taken, the chunk's own current one too,
        // and overlapping or out-of-file records of a damaged directory are taken as they claim.
        Placement FindPlace(const RegionChunkStore::Directory& entries, std::int64_t fileLength, std::int64_t need)
        {
            std::vector<std::pair<std::int64_t, std::int64_t>> records;
            for (const auto& entry : entries)
            {
                if (entry.Offset > 0)
                    records.emplace_back(entry.Offset, std::int64_t{entry.Offset} + 4 + entry.Length);
            }
            std::sort(records.begin(), records.end());
            std::int64_t position = RegionChunkStore::DirectoryEnd;
            for (const auto& [start, end] : records)
            {
                if (start - position >= need)
                    return Placement{position, false};
                position = std::max(position, end);
            }
            return Placement{position, fileLength - position < need};
        }
    } // namespace

    RegionChunkStore::RegionChunkStore() = default;

    RegionChunkStore::~RegionChunkStore()
    {
        try
        {
            Dispose();
        }
        catch (...)
        {
            // Every write was flushed when it was made; closing cannot lose data here.
        }
    }

    void RegionChunkStore::Open(const std::string& directory, const std::string& suffix)
    {
        regionFolder = FileStorage::CombinePaths(directory, std::string(FolderName) + suffix);
        temporaryPath = FileStorage::CombinePaths(regionFolder, std::string(TemporaryFileName));
        readOnly = !WorldStore::IsWorldWritable(directory);
        if (readOnly)
            return;
        FileStorage::CreateDirectory(regionFolder);
        if (FileStorage::FileExists(temporaryPath))
            FileStorage::DeleteFile(temporaryPath);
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

    std::string RegionChunkStore::GetRegionPath(Engine::Point2 region) const
    {
        return FileStorage::CombinePaths(regionFolder, "Region_" + std::to_string(region.X) + "_" +
                                                           std::to_string(region.Y) + ".dat");
    }

    ChunkStoreFile* RegionChunkStore::GetRegionStream(Engine::Point2 region, bool create)
    {
        auto key = std::make_pair(region.X, region.Y);
        auto found = openFiles.find(key);
        if (found != openFiles.end() && found->second && found->second->IsOpen())
            return found->second.get();
        std::string path = GetRegionPath(region);
        std::shared_ptr<ChunkStoreFile> file;
        if (FileStorage::FileExists(path))
        {
            file = std::make_shared<ChunkStoreFile>(path, 1);
            std::uint8_t header[4];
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
        openFiles[key] = file;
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
        FileStorage::MoveFile(temporaryPath, path);
    }

    RegionChunkStore::Directory RegionChunkStore::ReadDirectory(ChunkStoreFile& file)
    {
        std::uint8_t bytes[8 * EntryCount];
        if (file.ReadAt(4, bytes, sizeof(bytes)) != sizeof(bytes))
            throw Engine::InvalidOperationException("The region file's directory is cut short.");
        Directory entries;
        for (int i = 0; i < EntryCount; ++i)
        {
            entries[static_cast<std::size_t>(i)] =
                Entry{ChunkStoreFile::GetInt32(bytes + 8 * i), ChunkStoreFile::GetInt32(bytes + 8 * i + 4)};
            int length = entries[static_cast<std::size_t>(i)].Length;
            if (length < 0 || length > MaxBlobLength)
                throw Engine::InvalidOperationException("A region directory entry has an invalid blob length.");
        }
        return entries;
    }

    RegionChunkStore::Entry RegionChunkStore::ReadDirectoryEntry(ChunkStoreFile& file, int index)
    {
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
        if (length > MaxFileLength)
            throw Engine::InvalidOperationException("A region file would grow beyond 256 MiB.");
        file.Extend(length);
    }

    int RegionChunkStore::ReadBlob(Engine::Point2 chunk, std::span<std::uint8_t> buffer)
    {
        ChunkStoreFile* file = GetRegionStream(RegionOf(chunk), false);
        if (!file)
            return -1;
        Entry entry = ReadDirectoryEntry(*file, DirectoryIndex(chunk));
        if (entry.Offset <= 0)
            return -1;
        if (static_cast<std::size_t>(entry.Length) > buffer.size())
            throw Engine::InvalidOperationException("A region blob is longer than the buffer that receives it.");
        ReadBlobData(*file, entry.Offset, buffer.data(), entry.Length);
        return entry.Length;
    }

    void RegionChunkStore::WriteBlob(Engine::Point2 chunk, const std::uint8_t* buffer, int length)
    {
        if (length < 0 || length > MaxBlobLength)
            throw Engine::InvalidOperationException("A chunk blob must be 0 to 1048576 bytes long.");
        Engine::Point2 region = RegionOf(chunk);
        int index = DirectoryIndex(chunk);
        ChunkStoreFile& file = *GetRegionStream(region, true);
        Directory entries = ReadDirectory(file);
        std::int64_t fileLength = file.Length();
        Placement place = FindPlace(entries, fileLength, std::int64_t{4} + length);
        if (place.Grows)
        {
            // The region packed anew: every other blob and this one, each with its spare bytes.
            std::int64_t packed = DirectoryEnd + std::int64_t{length} + 4 + SpareBytes;
            for (int k = 0; k < EntryCount; ++k)
            {
                const Entry& entry = entries[static_cast<std::size_t>(k)];
                if (k != index && entry.Offset > 0)
                    packed += std::int64_t{entry.Length} + 4 + SpareBytes;
            }
            std::int64_t grown = place.Offset + length + 4 + SpareBytes;
            std::int64_t dead = grown - packed;
            if (grown > MaxFileLength || dead > std::max<std::int64_t>(packed - DirectoryEnd, 65536))
            {
                RewriteRegion(file, region, entries, index, buffer, length);
                return;
            }
            SetFileLength(file, grown);
        }
        // The record first, the entry last: until the entry switches, the old blob stays whole.
        WriteBlobData(file, place.Offset, buffer, length);
        WriteDirectoryEntry(file, index, Entry{static_cast<std::int32_t>(place.Offset), length});
        file.Flush();
    }

    void RegionChunkStore::RewriteRegion(ChunkStoreFile& file, Engine::Point2 region, const Directory& entries,
                                         int index, const std::uint8_t* buffer, int length)
    {
        std::string finalPath = GetRegionPath(region);
        Directory packed{};
        std::int64_t position = DirectoryEnd;
        int longest = 0;
        for (int k = 0; k < EntryCount; ++k)
        {
            const Entry& old = entries[static_cast<std::size_t>(k)];
            int blobLength;
            if (k == index)
                blobLength = length;
            else if (old.Offset > 0)
            {
                blobLength = old.Length;
                longest = std::max(longest, old.Length);
            }
            else
                continue;
            if (position > MaxFileLength)
                break;
            packed[static_cast<std::size_t>(k)] = Entry{static_cast<std::int32_t>(position), blobLength};
            position += std::int64_t{blobLength} + 4 + SpareBytes;
        }
        if (position > MaxFileLength)
            throw Engine::InvalidOperationException("A region file would grow beyond 256 MiB.");

        ChunkStoreFile temporary(temporaryPath, 2);
        SetFileLength(temporary, position);
        std::uint8_t header[4];
        ChunkStoreFile::PutInt32(header, HeaderCode);
        temporary.WriteAt(0, header, 4);
        WriteDirectory(temporary, packed);
        std::vector<std::uint8_t> copy(static_cast<std::size_t>(longest));
        for (int k = 0; k < EntryCount; ++k)
        {
            const Entry& target = packed[static_cast<std::size_t>(k)];
            if (k == index)
                WriteBlobData(temporary, target.Offset, buffer, length);
            else if (target.Offset > 0)
            {
                const Entry& old = entries[static_cast<std::size_t>(k)];
                ReadBlobData(file, old.Offset, copy.data(), old.Length);
                WriteBlobData(temporary, target.Offset, copy.data(), old.Length);
            }
        }
        temporary.Flush();
        temporary.Close();
        file.Close();
        // The live region file is replaced, never overwritten: see Open for what a stop between the
        // two moves leaves.
        std::string waiting = finalPath + std::string(TemporaryExtension);
        FileStorage::MoveFile(temporaryPath, waiting);
        FileStorage::MoveFile(waiting, finalPath);
    }

    void RegionChunkStore::Dispose()
    {
        // Every file is closed, also after one fails; the first failure is then passed on.
        std::exception_ptr failure;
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
        if (failure)
            std::rethrow_exception(failure);
    }
} // namespace Game
