/*
 * Upgrades a world folder by writing a new world file and a new chunk file beside the old ones.
 * ConvertWorld passes both conversions to ReplaceFiles as one callback. Terrain cells and the cell
 * values stored in the world file go through the same RemapCellContent, so both follow the same
 * content changes.
 */
#include "game/worlds/TallChunkConverter.h"

#include <fstream>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "entity/EntityNames.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/Contents.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"
#include "game/worlds/WorldSettings.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        constexpr int OldHeight = 128;
        constexpr int NewHeight = 256;
    } // namespace

    void TallChunkConverter::CheckFreeSpace(std::int64_t needed)
    {
        needed += 52428800;
        // The message counts the reserve and rounds down to whole MiB: a request for 10 MiB is
        // reported as 60 MB.
        if (FileStorage::GetFreeSpace() < needed)
            throw Engine::InvalidOperationException("Upgrading the world needs " + std::to_string(needed / 1048576) +
                                                    " MB of free space.");
    }

    int TallChunkConverter::RemapCellContent(int value)
    {
        // A cell value holds the content in bits 0 to 9, the light in bits 10 to 13 and the data
        // from bit 14 up. For example, 18462 splits into content 30, light 2 and data 1; the
        // content becomes rubble while light and data are packed back unchanged.
        int content = value & 0x3FF;
        int light = (value >> 10) & 0xF;
        int data = value >> 14;
        RemapContent(content, light, data);
        return MakeCellValue(content, light, data);
    }

    // Light and data are unnamed because this step leaves them alone. The merge cannot be undone:
    // five contents share one result.
    void TallChunkConverter::RemapContent(int& content, int&, int&)
    {
        if (content == 30 || content == 32 || content == 33 || content == 34 || content == 35)
            content = Contents::Rubble;
        else if (content == 170)
            content = Contents::OldBoards;
    }

    void TallChunkConverter::ConvertValues(pugi::xml_node root)
    {
        for (pugi::xml_node tree : TreesNamed(SubsystemsSection(root), WorldFile::GameInfoName))
            for (pugi::xml_node value : ValuesNamed(tree, WorldSettings::Keys::TerrainGenerationMode))
                if (std::string_view(value.attribute(Entities::Names::ValueAttribute).as_string()) ==
                    WorldFormatNames::OldTerrainModeText2)
                    Entities::XmlHelpers::SetAttributeText(value, Entities::Names::ValueAttribute,
                                                           WorldFormatNames::NewTerrainModeText2);
        // The function is passed as a pointer, so the stored values change by the same rule as the
        // chunk cells.
        ConvertStoredCellValues(root, &RemapCellContent);
    }

    void TallChunkConverter::ConvertWorldFile(const std::string& directory)
    {
        ConvertWorldFileTo(directory, FileStorage::CombinePaths(directory, WorldFile::FileName) +
                                          WorldFormatNames::TemporaryExtension);
    }

    void TallChunkConverter::ConvertChunkFile(const std::string& directory)
    {
        std::string sourcePath = FileStorage::CombinePaths(directory, std::string(ChunkFileV1::FileName));
        // Columns double in height, so the new file is estimated at twice the old size. The check
        // comes before the target is opened, so a lack of space stops the step before any chunk
        // data is written.
        CheckFreeSpace(2 * FileStorage::GetFileSize(sourcePath));
        {
            // The inner block closes both streams before the old file is renamed; some platforms
            // refuse to rename an open file.
            std::unique_ptr<std::fstream> source = FileStorage::OpenFile(sourcePath, 0);
            std::unique_ptr<std::fstream> target =
                FileStorage::OpenFile(FileStorage::CombinePaths(directory, std::string(ChunkFileV3::FileName)) +
                                          WorldFormatNames::TemporaryExtension,
                                      2);
            // The whole directory is written first with -1 as the unused mark, which also places
            // the first record right behind it.
            for (int i = 0; i < ChunkFile::DirectoryEntryCount; ++i)
                ChunkFile::WriteDirectoryEntry(*target, 0, 0, -1);
            std::vector<std::uint8_t> oldCells(16 * 16 * OldHeight * 4);
            std::vector<std::uint8_t> newCells(16 * 16 * NewHeight * 4);
            for (int q = 0; q < ChunkFile::DirectoryEntryCount; ++q)
            {
                // A stream left in a failed state would ignore the seek, so its flags are reset
                // for each entry.
                source->clear();
                source->seekg(12 * static_cast<std::int64_t>(q));
                ChunkFile::DirectoryEntry entry = ChunkFile::ReadDirectoryEntry(*source);
                // The first negative value marks the end of the used entries; later ones are not
                // looked at.
                if (entry.Value < 0)
                    break;
                target->seekp(12 * static_cast<std::int64_t>(q));
                // Records are appended in directory order, so entry q points to record q, even
                // where the old file stored its records in another order.
                ChunkFile::WriteDirectoryEntry(*target, entry.X, entry.Z, q);
                source->seekg(ChunkFile::DirectorySize +
                              static_cast<std::int64_t>(entry.Value) * ChunkFileV1::RecordSize);
                target->seekp(0, std::ios::end);
                // The old header is read only to get past it; the new one takes its coordinates
                // from the directory entry.
                ChunkFileV1::ReadHeader(*source);
                ChunkFileV3::WriteHeader(*target, entry.X, entry.Z);
                ReadExactly(*source, oldCells.data(), oldCells.size());
                // The loop below fills only cells 0 to 127 of each column, so cells 128 to 255
                // stay zero.
                std::fill(newCells.begin(), newCells.end(), std::uint8_t{0});
                // Cells of a column lie together, so the taller column shifts every later one.
                // Column 1 at y 5 moves from cell 133 (byte 532) to cell 261 (byte 1044).
                for (int column = 0; column < 256; ++column)
                    for (int y = 0; y < OldHeight; ++y)
                        ChunkStoreFile::PutInt32(
                            newCells.data() + 4 * (column * NewHeight + y),
                            RemapCellContent(ChunkStoreFile::GetInt32(oldCells.data() + 4 * (column * OldHeight + y))));
                WriteRecordTail(*source, *target, newCells);
            }
            // Stream errors stay set until cleared, so one test after the flush also catches
            // earlier failed writes. The throw leaves the old chunk file under its own name.
            target->flush();
            if (!*target)
                throw Engine::IOException("Writing the chunk file failed.");
        }
        FileStorage::MoveFile(sourcePath, sourcePath + WorldFormatNames::BackupExtension);
    }

    void TallChunkConverter::ConvertWorld(const std::string& directory)
    {
        // The world file goes first: if that throws, ConvertChunkFile does not run and the old
        // chunk file is not renamed.
        ReplaceFiles(directory, std::string(ChunkFileV1::FileName),
                     [&]
                     {
                         ConvertWorldFile(directory);
                         ConvertChunkFile(directory);
                     });
    }
} // namespace Game
