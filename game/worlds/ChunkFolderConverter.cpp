/*
 * Turns a folder of single chunk files into one file with a directory in front. Space for the
 * directory is written first, then each usable chunk is appended and its entry filled in, so the
 * entries stay dense from the start. A bad chunk file costs only that chunk, while a failing
 * output stream ends the whole step. The folder is moved aside only once the new files are
 * complete.
 */
#include "game/worlds/ChunkFolderConverter.h"

#include <charconv>
#include <fstream>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/common/CollectionHelpers.h"
#include "game/terrain/ChunkFile.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldFormatNames.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        // The whole text must be a number: "-12" is taken, while an empty text, "5a", "+5" or a
        // number beyond 32 bits throws. GatherChunkFiles catches that for the single file, so one
        // bad name doesn't end the step.
        int ParseCoordinate(std::string_view text)
        {
            int32_t value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || error != std::errc() || end != text.data() + text.size())
                throw Engine::FormatException("A chunk file name holds no coordinate.");
            return value;
        }

        // A stream keeps its failed state, so one call after several writes covers them all.
        void CheckStream(std::fstream& stream)
        {
            if (!stream)
                throw Engine::IOException("Writing the chunks file failed.");
        }
    } // namespace

    int ChunkFolderConverter::GatherChunkFiles(const std::string& directory, const std::string& target)
    {
        std::string folder = FileStorage::CombinePaths(directory, WorldFormatNames::OldChunkFolderName);
        std::vector<std::string> names = FileStorage::ListFileNames(folder);
        std::unique_ptr<std::fstream> chunks = FileStorage::OpenFile(target, 2);
        {
            // An entry of zeros marks the end of the directory for readers, so the part that is
            // never filled in needs no further care.
            std::vector<char> zeros(static_cast<std::size_t>(ChunkFile::DirectorySize));
            chunks->write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
            CheckStream(*chunks);
        }
        int count = 0;
        for (const std::string& name : names)
        {
            try
            {
                if (count >= ChunkFile::MaxChunks)
                    throw Engine::InvalidOperationException("The chunk folder holds too many chunks.");
                std::string stem = FileStorage::GetFileNameWithoutExtension(name);
                std::vector<std::string_view> parts = CollectionHelpers::SplitText(stem, '_');
                // "Chunk_3_-7.dat" gives x = 3 and z = -7. The first part may be anything, and
                // parts after the third are ignored.
                if (parts.size() < 3)
                    throw Engine::IndexOutOfRangeException("A chunk file name has too few parts.");
                int x = ParseCoordinate(parts[1]);
                int z = ParseCoordinate(parts[2]);
                // The file is read in full before anything is written, so one that can't be read
                // leaves no half record behind.
                std::vector<std::uint8_t> body = FileStorage::ReadAllBytes(FileStorage::CombinePaths(folder, name));
                chunks->seekp(0, std::ios::end);
                std::int64_t offset = static_cast<std::int64_t>(chunks->tellp());
                // The directory stores offsets as 32-bit integers, so a record must start at
                // 0x7FFFFFFF at the latest. An offset below the directory's size would point into
                // the directory.
                if (offset < ChunkFile::DirectorySize || offset > 0x7FFFFFFF)
                    throw Engine::InvalidOperationException("The chunks file is too long for another chunk.");
                ChunkFileV2::WriteHeader(*chunks, x, z);
                chunks->write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
                // The entry is written after its record, and the count rises only once both went
                // through. A file that was left out therefore leaves no gap: the next one takes
                // the same entry of 12 bytes.
                chunks->seekp(12 * static_cast<std::int64_t>(count));
                ChunkFile::WriteDirectoryEntry(*chunks, x, z, static_cast<int>(offset));
                CheckStream(*chunks);
                ++count;
            }
            catch (const Engine::IOException&)
            {
                // The chunks file itself cannot be written: the step fails and runs again later.
                if (!*chunks)
                    throw;
                Engine::Log::Error("The chunk file " + name + " was left out: it could not be read.");
            }
            catch (const std::exception& e)
            {
                Engine::Log::Error("The chunk file " + name + " was left out: " + e.what());
            }
        }
        // Bytes still in the buffer may fail only now. This last check keeps an incomplete file
        // from being put in place.
        chunks->flush();
        CheckStream(*chunks);
        chunks->close();
        Engine::Log::Information("Chunks gathered into the chunks file: " + std::to_string(count));
        return count;
    }

    void ChunkFolderConverter::ConvertWorld(const std::string& directory)
    {
        // The chunks file and the world file are written under temporary names and the old folder
        // takes its backup name; the world file goes in place last, then the old folder is deleted.
        // A stop before that leaves the world in format 0, ready to be gathered again.
        ReplaceFiles(directory, WorldFormatNames::OldChunkFolderName,
                     [&]
                     {
                         std::string chunks = FileStorage::CombinePaths(directory, std::string(ChunkFileV2::FileName));
                         GatherChunkFiles(directory, chunks + WorldFormatNames::TemporaryExtension);
                         ConvertWorldFileTo(directory, FileStorage::CombinePaths(directory, WorldFile::FileName) +
                                                           WorldFormatNames::TemporaryExtension);
                         std::string folder =
                             FileStorage::CombinePaths(directory, WorldFormatNames::OldChunkFolderName);
                         // This has to come last, since the gathering reads the folder under its
                         // old name.
                         FileStorage::MoveDirectory(folder, folder + WorldFormatNames::BackupExtension);
                     });
    }
} // namespace Game
