/*
 * Keeps fixed-size chunk records in one file behind a directory that maps chunk points to records.
 * The constructor creates the file if it is missing and reads the directory into a map, so loads
 * and saves find a record without searching the file. Both go through one stream and one cell
 * buffer shared by the whole object, so calls on the same object must not overlap. Each load or
 * save seeks first, moves the cells and columns through byte buffers, and turns exceptions into a
 * log entry and a false answer. The three variants at the end supply only a layout and, where
 * columns go through it, the terrain.
 */
#include "game/terrain/ChunkFile.h"

#include <algorithm>
#include <fstream>

#include "engine/core/Exceptions.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/shell/ExceptionReporter.h"
#include "game/terrain/ChunkStoreFile.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"

using Engine::FileStorage;

namespace Game
{
    namespace
    {
        std::string PointText(Engine::Point2 point)
        {
            return "(" + std::to_string(point.X) + ", " + std::to_string(point.Y) + ")";
        }

        Engine::Point2 ChunkPoint(const TerrainChunk& chunk)
        {
            // The shift divides by 16 and rounds down, so an origin of (-16, 32) gives chunk point
            // (-1, 2). The Y of a Point2 carries z here.
            return Engine::Point2(chunk.Origin.X >> 4, chunk.Origin.Y >> 4);
        }

        std::int32_t GetInt32(const std::uint8_t* b)
        {
            return ChunkStoreFile::GetInt32(b);
        }

        void PutInt32(std::uint8_t* b, std::int32_t value)
        {
            ChunkStoreFile::PutInt32(b, value);
        }

        // Reads exactly count bytes; a record that ends early is damaged.
        void ReadBlock(std::fstream& stream, std::uint8_t* data, std::size_t count)
        {
            stream.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(count));
            bool complete = static_cast<std::size_t>(stream.gcount()) == count;
            // The stream is reused by later calls, so the end-of-file and fail bits are dropped
            // before the error is raised.
            stream.clear();
            if (!complete)
                throw Engine::InvalidOperationException("A chunk record is cut short by the end of the file.");
        }

        void CheckWritten(std::fstream& stream)
        {
            // Stream errors stick, so one check after several writes catches a failure in
            // whichever of them it happened.
            if (!stream)
            {
                stream.clear();
                throw Engine::IOException("Writing the chunk file failed.");
            }
        }
    } // namespace

    // The buffer's size comes from CellBlockSize(), which reads the layout member; layout must
    // therefore stay declared before cellBuffer in the class. Only the directory is read here, so
    // a damaged record shows up when its chunk is loaded.
    ChunkFile::ChunkFile(const Layout& layout, Game::Terrain* terrain, const std::string& directory)
        : layout(layout), terrain(terrain), path(FileStorage::CombinePaths(directory, std::string(layout.FileName))),
          cellBuffer(static_cast<std::size_t>(CellBlockSize()))
    {
        if (!FileStorage::FileExists(path))
        {
            auto created = FileStorage::OpenFile(path, 2);
            std::vector<std::uint8_t> empty(static_cast<std::size_t>(DirectorySize));
            // Index 0 names the first record, so index layouts mark an empty entry with -1. A
            // record can never start at offset 0, where the directory lies, so offset layouts can
            // use 0.
            int emptyValue = layout.OffsetEntries ? 0 : -1;
            for (int i = 0; i < DirectoryEntryCount; ++i)
                PutInt32(empty.data() + 12 * i + 8, emptyValue);
            created->write(reinterpret_cast<const char*>(empty.data()), static_cast<std::streamsize>(empty.size()));
            created->flush();
            CheckWritten(*created);
            created->close();
        }
        stream = FileStorage::OpenFile(path, 1);

        // The directory in blocks of entries up to the first empty one; bytes past the end of the
        // file read as -1, as the byte reader would.
        constexpr int BlockEntries = 1024;
        std::vector<std::uint8_t> block(12 * BlockEntries);
        for (int i = 0; i < MaxChunks; ++i)
        {
            int k = i % BlockEntries;
            if (k == 0)
            {
                std::fill(block.begin(), block.end(), std::uint8_t{0xFF});
                // Reading past the end sets the fail bit, and a seek on a failed stream does
                // nothing. The state is cleared before the seek and again after a read that may
                // come up short.
                stream->clear();
                stream->seekg(12 * std::int64_t{i});
                stream->read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
                stream->clear();
            }
            const std::uint8_t* entry = block.data() + 12 * k;
            int x = GetInt32(entry);
            int z = GetInt32(entry + 4);
            int value = GetInt32(entry + 8);
            if (layout.OffsetEntries ? value == 0 : value < 0)
                break;
            // Counted before the point is checked, so a skipped entry keeps its slot and a later
            // save does not overwrite it.
            usedSlots = i + 1;
            if (!IsChunkPointValid(x, z))
                continue;
            // In the first variant index 2 becomes 786444 + 2 * 132112 = 1050668. RecordSize() is
            // 64-bit, which keeps the product from overflowing for high indexes.
            std::int64_t offset = layout.OffsetEntries ? std::int64_t{value} : DirectorySize + value * RecordSize();
            // When a point occurs twice the later entry's offset wins, while points lists it once,
            // at its first position.
            auto [found, added] = records.insert_or_assign({x, z}, offset);
            if (added)
                points.emplace_back(x, z);
        }
    }

    ChunkFile::~ChunkFile()
    {
        // An exception that left a destructor would end the program, so a failing close is
        // swallowed.
        try
        {
            Dispose();
        }
        catch (...)
        {
            // Every save was flushed when it was made.
        }
    }

    void ChunkFile::Dispose()
    {
        if (stream)
        {
            // The member is emptied before closing, so a second call does nothing even if close
            // throws. Loads of known chunks and all saves then fail with the closed-file error.
            auto closing = std::move(stream);
            closing->close();
        }
    }

    std::int32_t ChunkFile::ReadInt32(std::istream& stream)
    {
        std::uint32_t value = 0;
        for (int k = 0; k < 4; ++k)
        {
            int b = stream.get();
            if (b == std::char_traits<char>::eof())
            {
                stream.clear();
                b = -1;
            }
            // A missing byte is -1 and sets its own bits and all higher ones: a stream that ends
            // after the bytes 34 12 (hex) gives 0xFFFF1234, and one already at its end gives -1.
            value |= static_cast<std::uint32_t>(b) << (8 * k);
        }
        return static_cast<std::int32_t>(value);
    }

    void ChunkFile::WriteInt32(std::ostream& stream, std::int32_t value)
    {
        std::uint8_t bytes[4];
        PutInt32(bytes, value);
        stream.write(reinterpret_cast<const char*>(bytes), 4);
    }

    ChunkFile::DirectoryEntry ChunkFile::ReadDirectoryEntry(std::istream& stream)
    {
        DirectoryEntry entry;
        entry.X = ReadInt32(stream);
        entry.Z = ReadInt32(stream);
        entry.Value = ReadInt32(stream);
        return entry;
    }

    void ChunkFile::WriteDirectoryEntry(std::ostream& stream, int x, int z, int value)
    {
        WriteInt32(stream, x);
        WriteInt32(stream, z);
        WriteInt32(stream, value);
    }

    void ChunkFile::ReadHeader(std::istream& stream, int tag)
    {
        std::int32_t magic = ReadInt32(stream);
        std::int32_t readTag = ReadInt32(stream);
        // The chunk point is read only to step over it, leaving the stream at the first cell.
        ReadInt32(stream);
        ReadInt32(stream);
        if (magic != RecordMagic || readTag != tag)
            throw Engine::InvalidOperationException("A chunk record has a wrong magic number or tag.");
    }

    void ChunkFile::WriteHeader(std::ostream& stream, int tag, int x, int z)
    {
        WriteInt32(stream, RecordMagic);
        WriteInt32(stream, tag);
        WriteInt32(stream, x);
        WriteInt32(stream, z);
    }

    void ChunkFile::SeekRecord(std::int64_t offset)
    {
        // A damaged directory may point into itself or far beyond any record the file can hold.
        std::int64_t end = layout.OffsetEntries ? std::int64_t{0x7FFFFFFF} : DirectorySize + MaxChunks * RecordSize();
        // With index entries the limit exceeds 32 bits: 786444 + 65536 * 132112 = 8658878476 in
        // the first variant, hence the 64-bit offsets.
        if (offset < DirectorySize || offset >= end)
            throw Engine::InvalidOperationException("A chunk record lies outside the chunk file.");
        Seek(offset);
    }

    void ChunkFile::Seek(std::int64_t position)
    {
        // An earlier failure would make both seeks do nothing. Seeking is also what a file stream
        // needs when it switches between reading and writing, so every record access starts here.
        stream->clear();
        if (position >= 0)
        {
            stream->seekg(position);
            stream->seekp(position);
        }
        if (position < 0 || !*stream)
        {
            stream->clear();
            throw Engine::InvalidOperationException("A chunk record lies outside the chunk file.");
        }
    }

    bool ChunkFile::LoadChunk(TerrainChunk& chunk)
    {
        return LoadChunkData(chunk);
    }

    bool ChunkFile::LoadChunkData(TerrainChunk& chunk)
    {
        Engine::Point2 point = ChunkPoint(chunk);
        // A chunk that was never saved is an ordinary case and is not logged.
        auto found = records.find({point.X, point.Y});
        if (found == records.end())
            return false;
        try
        {
            if (!stream)
                throw Engine::InvalidOperationException("The chunk file is closed.");
            SeekRecord(found->second);
            ReadHeader(*stream, layout.Tag);
            ReadBlock(*stream, cellBuffer.data(), cellBuffer.size());
            std::uint8_t columns[ColumnBlockSize];
            ReadBlock(*stream, columns, sizeof(columns));
            // The header, both blocks and the chunk's sizes are all checked before the first cell
            // changes, so a bad record cannot leave a half-loaded chunk.
            if (chunk.Cells.size() != TerrainChunk::CellCount || chunk.Columns.size() != TerrainChunk::ColumnCount)
                throw Engine::InvalidOperationException("The chunk has no cells to load into.");

            const std::uint8_t* cell = cellBuffer.data();
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    // The cells of a column lie next to each other in y, so one pointer serves the
                    // whole column.
                    int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                    for (int y = 0; y < layout.Height; ++y)
                    {
                        // Two-byte cells come back with their upper 16 bits zero: the bytes 34 12
                        // (hex) give 0x1234.
                        if (layout.BytesPerCell == 2)
                            column[y] = cell[0] | (cell[1] << 8);
                        else
                            column[y] = GetInt32(cell);
                        cell += layout.BytesPerCell;
                    }
                }
            }
            // The file runs through z fastest but the chunk through x: the value at position 16 in
            // the file is x = 1, z = 0 and goes to Columns[1].
            const std::uint8_t* value = columns;
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z, value += 4)
                {
                    if (layout.ColumnsThroughTerrain)
                        terrain->WriteColumn(chunk.Origin.X + x, chunk.Origin.Y + z, GetInt32(value));
                    else
                        chunk.Columns[static_cast<std::size_t>(x + 16 * z)] = GetInt32(value);
                }
            }
            return true;
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(ExceptionReporter::MakeFullErrorMessage(
                "Could not load the chunk " + PointText(point) + " from the chunk file.", e));
            return false;
        }
    }

    void ChunkFile::SaveChunk(TerrainChunk& chunk)
    {
        if (chunk.State >= 5 && chunk.ModificationCounter >= 1)
        {
            // After a failed save the counter keeps its value, so the next call tries again.
            if (SaveChunkData(chunk))
                chunk.ModificationCounter = 0;
        }
    }

    bool ChunkFile::SaveChunkData(TerrainChunk& chunk)
    {
        Engine::Point2 point = ChunkPoint(chunk);
        try
        {
            if (!stream)
                throw Engine::InvalidOperationException("The chunk file is closed.");
            if (chunk.Cells.size() != TerrainChunk::CellCount || chunk.Columns.size() != TerrainChunk::ColumnCount)
                throw Engine::InvalidOperationException("The chunk has no cells to store.");
            auto found = records.find({point.X, point.Y});
            bool isNew = found == records.end();
            std::int64_t offset;
            int slot = usedSlots;
            // All records of a file have the same size, so a known chunk is overwritten in place
            // and its directory entry stays as it is.
            if (!isNew)
                offset = found->second;
            else
            {
                // The directory has one entry more than this limit, so even a full file ends with
                // an empty one.
                if (slot >= MaxChunks)
                    throw Engine::InvalidOperationException("The chunk file holds 65536 chunks, all it can.");
                if (layout.OffsetEntries)
                {
                    stream->clear();
                    stream->seekg(0, std::ios::end);
                    offset = static_cast<std::int64_t>(stream->tellg());
                    // An entry stores the offset as a signed 32-bit integer. The lower bound
                    // catches a file shorter than its directory and a tellg that failed with -1.
                    if (offset < DirectorySize || offset > 0x7FFFFFFF)
                        throw Engine::InvalidOperationException("The chunk file is too long for another record.");
                }
                else
                {
                    // The record goes where its index says, which is the file's end as long as
                    // records were only ever appended whole.
                    offset = DirectorySize + slot * RecordSize();
                }
            }
            SeekRecord(offset);
            WriteHeader(*stream, layout.Tag, point.X, point.Y);
            std::uint8_t* cell = cellBuffer.data();
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z)
                {
                    const int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                    for (int y = 0; y < layout.Height; ++y)
                    {
                        if (layout.BytesPerCell == 2)
                        {
                            // Only the low 16 bits are kept: 0x12345 is stored as 0x2345.
                            cell[0] = static_cast<std::uint8_t>(column[y]);
                            cell[1] = static_cast<std::uint8_t>(column[y] >> 8);
                        }
                        else
                            PutInt32(cell, column[y]);
                        cell += layout.BytesPerCell;
                    }
                }
            }
            stream->write(reinterpret_cast<const char*>(cellBuffer.data()),
                          static_cast<std::streamsize>(cellBuffer.size()));
            std::uint8_t columns[ColumnBlockSize];
            std::uint8_t* value = columns;
            for (int x = 0; x < 16; ++x)
            {
                for (int z = 0; z < 16; ++z, value += 4)
                {
                    int c = layout.ColumnsThroughTerrain ? terrain->ReadColumn(chunk.Origin.X + x, chunk.Origin.Y + z)
                                                         : chunk.Columns[static_cast<std::size_t>(x + 16 * z)];
                    PutInt32(value, c);
                }
            }
            stream->write(reinterpret_cast<const char*>(columns), sizeof(columns));
            CheckWritten(*stream);
            if (isNew)
            {
                // The record is whole in the file before the directory points at it.
                stream->flush();
                CheckWritten(*stream);
                Seek(12 * std::int64_t{slot});
                // The cast loses nothing, because SeekRecord has already refused offsets of
                // 0x7FFFFFFF and above in this layout.
                WriteDirectoryEntry(*stream, point.X, point.Y, layout.OffsetEntries ? static_cast<int>(offset) : slot);
                records[{point.X, point.Y}] = offset;
                points.push_back(point);
                usedSlots = slot + 1;
            }
            stream->flush();
            CheckWritten(*stream);
            return true;
        }
        catch (const std::exception& e)
        {
            Engine::Log::Error(ExceptionReporter::MakeFullErrorMessage(
                "Could not save the chunk " + PointText(point) + " into the chunk file.", e));
            return false;
        }
    }

    ChunkFileV1::ChunkFileV1(Game::Terrain& terrain, const std::string& directory)
        : ChunkFile(Layout{FileName, Tag, 128, 4, false, true}, &terrain, directory)
    {
    }

    ChunkFileV2::ChunkFileV2(Game::Terrain& terrain, const std::string& directory)
        : ChunkFile(Layout{FileName, Tag, 256, 2, true, true}, &terrain, directory)
    {
    }

    ChunkFileV3::ChunkFileV3(const std::string& directory)
        : ChunkFile(Layout{FileName, Tag, 256, 4, false, false}, nullptr, directory)
    {
    }
} // namespace Game
