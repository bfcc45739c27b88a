/*
 * Moves chunks one at a time from the raw file into a new store, so that only one of them is held
 * here at once. The world file is converted first and the raw file steps aside last, once the
 * store is complete. A chunk that fails to load or to store throws, since leaving it out would
 * lose it.
 */
#include "game/worlds/CompressedStoreConverter.h"

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/terrain/ChunkFile.h"
#include "game/terrain/CompressedChunkStore.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/TallChunkConverter.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"

using Engine::FileStorage;

namespace Game
{
    void CompressedStoreConverter::ConvertWorldFile(const std::string& directory)
    {
        ConvertWorldFileTo(directory, FileStorage::CombinePaths(directory, WorldFile::FileName) +
                                          WorldFormatNames::TemporaryExtension);
    }

    void CompressedStoreConverter::ConvertChunksToStore(const std::string& directory)
    {
        std::string sourcePath = FileStorage::CombinePaths(directory, std::string(ChunkFileV3::FileName));
        // A tenth of the raw file's size stands for the room the compressed store will need: 50 MB
        // for a raw file of 500 MB, and 0 when there is no raw file.
        TallChunkConverter::CheckFreeSpace(
            FileStorage::FileExists(sourcePath) ? FileStorage::GetFileSize(sourcePath) / 10 : 0);
        {
            ChunkFileV3 reader(directory);
            CompressedChunkStore store(directory, WorldFormatNames::TemporaryExtension);
            for (Engine::Point2 point : std::vector<Engine::Point2>(reader.ChunkPoints()))
            {
                TerrainChunk chunk(nullptr, point.X, point.Y);
                if (!reader.LoadChunkData(chunk))
                    throw Engine::InvalidOperationException("A chunk of the world could not be read.");
                if (!store.SaveChunkData(chunk))
                    throw Engine::InvalidOperationException("A chunk of the world could not be stored.");
            }
            // Both are closed before the raw file is renamed, because some platforms refuse to
            // move a file that is still open.
            store.Dispose();
            reader.Dispose();
        }
        FileStorage::MoveFile(sourcePath, sourcePath + WorldFormatNames::BackupExtension);
    }

    void CompressedStoreConverter::ConvertWorld(const std::string& directory)
    {
        ReplaceFiles(directory, std::string(ChunkFileV3::FileName),
                     [&]
                     {
                         ConvertWorldFile(directory);
                         ConvertChunksToStore(directory);
                     });
    }
} // namespace Game
