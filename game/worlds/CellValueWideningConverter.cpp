/*
 * Rewrites a world's 16-bit cells as 32-bit values. Cells of the chunk file and values of the
 * world file go through the same UpgradeCellValue, which splits a value, remaps content and data,
 * and packs it again, so both files agree on what a cell means. The old chunk directory finds a
 * record by its byte offset and the new one by its number, which ties the order of the records to
 * the order of the directory entries. Both results are built beside the old files before anything
 * is swapped.
 */
#include "game/worlds/CellValueWideningConverter.h"

#include <fstream>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        constexpr int ColumnHeight = 128;
        // 16 * 16 * 128 cells make 65536 bytes at two bytes a cell, and 131072 in the new record.
        constexpr int OldCellBytes = 16 * 16 * ColumnHeight * 2;
        constexpr int NewCellBytes = 16 * 16 * ColumnHeight * 4;

    } // namespace

    int CellValueWideningConverter::UpgradeCellValue(int old)
    {
        // 0x3F12 splits into content 0x12 = 18, light 15 and data 3. The old value must have no
        // bits above 16, or they would end up in data.
        int content = old & 0xFF;
        int light = (old >> 8) & 0xF;
        int data = old >> 12;
        RemapContentAndData(content, light, data);
        return MakeCellValue(content, light, data);
    }

    void CellValueWideningConverter::RemapContentAndData(int& content, int& light, int& data)
    {
        (void)light;
        // The low three bits keep one part of the data and h goes above them. Content 152 with
        // data 5 gives low 2 and h 5, so 2 | 5 << 3 = 42.
        auto withHeight = [&](int low, int h) { data = low | h << 3; };
        if (content >= 133 && content <= 136)
        {
            // Four contents become one, and which of them it was moves to data bits 4 and 5, above
            // the old four bits: content 135 with data 3 becomes 133 with 3 | 2 << 4 = 35.
            data = data | (content - 133) << 4;
            content = 133;
        }
        else if (content == 152)
            withHeight((data >> 1) & 7, (data & 1) != 0 ? 5 : 2);
        else if (content == 182)
            withHeight((data >> 1) & 7, (data & 1) != 0 ? 0 : 3);
        else if (content == 185)
        {
            // Here the low two data bits choose h and the next two are kept: data 6 gives low 1
            // and h 3, so 25.
            static constexpr int Heights[4] = {2, 5, 3, 0};
            withHeight((data >> 2) & 3, Heights[data & 3]);
        }
        else if (content == 139)
            withHeight((data >> 1) & 7, (data & 1) != 0 ? 15 : 0);
        else
        {
            // No merge target is itself a source in this table, so a cell is remapped at most
            // once. The data shifts up by one and gets its lowest bit set: 4 becomes 9.
            static constexpr int Merges[4][2] = {{128, 21}, {163, 3}, {164, 73}, {165, 67}};
            for (const auto& merge : Merges)
            {
                if (content == merge[0])
                {
                    content = merge[1];
                    data = data * 2 + 1;
                }
            }
        }
    }

    void CellValueWideningConverter::ConvertValues(pugi::xml_node root)
    {
        ConvertStoredCellValues(root, &UpgradeCellValue);
    }

    void CellValueWideningConverter::ConvertChunkFile(const std::string& directory)
    {
        std::unique_ptr<std::fstream> source =
            FileStorage::OpenFile(FileStorage::CombinePaths(directory, std::string(ChunkFileV2::FileName)), 0);
        std::unique_ptr<std::fstream> target =
            FileStorage::OpenFile(FileStorage::CombinePaths(directory, std::string(ChunkFileV1::FileName) +
                                                                           WorldFormatNames::TemporaryExtension),
                                  2);
        // The directory is filled with unused entries first, so that records appended at the end
        // start behind it. Entries past the last chunk keep their -1.
        for (int i = 0; i < ChunkFile::DirectoryEntryCount; ++i)
            ChunkFile::WriteDirectoryEntry(*target, 0, 0, -1);
        std::vector<std::uint8_t> oldCells(OldCellBytes);
        std::vector<std::uint8_t> newCells(NewCellBytes);
        for (int q = 0; q < ChunkFile::DirectoryEntryCount; ++q)
        {
            // A stream in a failed state refuses to seek, so whatever the previous record left
            // behind is dropped first.
            source->clear();
            source->seekg(12 * static_cast<std::int64_t>(q));
            ChunkFile::DirectoryEntry entry = ChunkFile::ReadDirectoryEntry(*source);
            // Offset 0 ends the list, as no record can start inside the directory.
            if (entry.Value == 0)
                break;
            if (entry.Value < ChunkFile::DirectorySize)
                throw Engine::InvalidOperationException("A chunk record lies outside the chunk file.");
            target->seekp(12 * static_cast<std::int64_t>(q));
            // The number q stands for the record's place only because one record is appended for
            // every entry, in order. Skipping an entry here would shift the later ones.
            ChunkFile::WriteDirectoryEntry(*target, entry.X, entry.Z, q);
            source->seekg(entry.Value);
            target->seekp(0, std::ios::end);
            ChunkFileV2::ReadHeader(*source);
            ChunkFileV1::WriteHeader(*target, entry.X, entry.Z);
            ReadExactly(*source, oldCells.data(), oldCells.size());
            for (int i = 0; i < 16 * 16 * ColumnHeight; ++i)
            {
                int old = oldCells[2 * i] | oldCells[2 * i + 1] << 8;
                int value = UpgradeCellValue(old);
                int y = i % ColumnHeight;
                int content = old & 0xFF;
                // A column's cells lie together from the bottom up, so the next two bytes are the
                // cell above. The top cell is excluded because its successor starts another
                // column. 0x40000 is data bit 4, which the old four bits leave free.
                if (y < ColumnHeight - 1 && (content == 18 || content == 92) && oldCells[2 * i + 2] != content)
                    value |= 0x40000;
                ChunkStoreFile::PutInt32(newCells.data() + 4 * i, value);
            }
            WriteRecordTail(*source, *target, newCells);
        }
        // Buffered writes can fail as late as the flush, so the check comes after it and before
        // the files are swapped.
        target->flush();
        if (!*target)
            throw Engine::IOException("Writing the chunk file failed.");
    }

    void CellValueWideningConverter::ConvertWorld(const std::string& directory)
    {
        ReplaceFiles(directory, std::string(ChunkFileV2::FileName),
                     [&]
                     {
                         ConvertChunkFile(directory);
                         ConvertWorldFileTo(directory, FileStorage::CombinePaths(directory, WorldFile::FileName) +
                                                           WorldFormatNames::TemporaryExtension);
                         // The old file goes aside with the others: the commit deletes it, and a
                         // process killed after the commit leaves it as a leftover that the next
                         // upgrade clears (deleted after the commit, it could stay for good).
                         std::string source = FileStorage::CombinePaths(directory, std::string(ChunkFileV2::FileName));
                         FileStorage::MoveFile(source, source + WorldFormatNames::BackupExtension);
                     });
    }
} // namespace Game
