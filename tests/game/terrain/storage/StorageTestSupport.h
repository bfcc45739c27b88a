/*
 * Gives storage tests a throwaway data folder, raw access to the files beneath a store, and sample
 * content to save and compare. Blobs and chunks are computed from a seed alone, so a test can
 * rebuild the expected bytes after a reopen instead of keeping a copy. The byte helpers read and
 * change files without going through a store, which lets a test check or alter the layout on disk.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathHelpers.h"
#include "engine/platform/FileStorage.h"
#include "engine/platform/Log.h"
#include "game/terrain/TerrainChunk.h"
#include "tests/support/TempFolder.h"

namespace StorageTests
{
    // The user data folder in a fresh temporary folder; worlds live in "data:World".
    class StorageTest : public ::testing::Test
    {
    protected:
        // The folder member already exists when this runs. A fixture that overrides SetUp must
        // call this one before it opens a store, or the store's paths are resolved without the
        // temporary folder.
        void SetUp() override { setenv("XDG_DATA_HOME", folder.Path().c_str(), 1); }
        void TearDown() override { unsetenv("XDG_DATA_HOME"); }

        static std::filesystem::path SystemPath(const std::string& storagePath)
        {
            return Engine::FileStorage::MapPath(storagePath, false);
        }

        // The whole file, or its first bytes.
        static std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path,
                                                       std::uintmax_t limit = UINTMAX_MAX)
        {
            std::ifstream in(path, std::ios::binary);
            // The buffer takes the smaller of file size and limit, so a file shorter than the
            // limit gives fewer bytes; check the size before indexing. A missing file makes
            // file_size throw.
            std::vector<std::uint8_t> bytes(std::min(std::filesystem::file_size(path), limit));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            return bytes;
        }

        static void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }

        static void PatchFile(const std::filesystem::path& path, std::int64_t offset,
                              const std::vector<std::uint8_t>& bytes)
        {
            // Opening for both input and output keeps the existing content, where output alone
            // would truncate it. The file must already exist.
            std::fstream io(path, std::ios::binary | std::ios::in | std::ios::out);
            io.seekp(offset);
            io.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }

        // Little-endian, and at + 3 must lie inside the vector. The top byte is shifted as
        // unsigned to keep it out of the int sign bit: FE FF FF FF gives -2.
        static std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
        {
            return static_cast<std::int32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                             (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
        }

        static std::vector<std::uint8_t> Int32Bytes(std::int32_t value)
        {
            auto v = static_cast<std::uint32_t>(value);
            return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                    static_cast<std::uint8_t>(v >> 24)};
        }

        const std::string World = "data:World";
        Tests::TempFolder folder;
    };

    // Collects the log's messages while it lives.
    class LogCapture : public Engine::ILogSink
    {
    public:
        // Keep the returned pointer: Stop needs it to unregister the sink, and Messages stays
        // readable through it afterwards.
        static std::shared_ptr<LogCapture> Start()
        {
            auto sink = std::make_shared<LogCapture>();
            Engine::Log::AddLogSink(sink);
            return sink;
        }
        ~LogCapture() override = default;
        void Stop(const std::shared_ptr<LogCapture>& self) { Engine::Log::RemoveLogSink(self); }
        void Log(Engine::LogType, const std::string& message) override { Messages.push_back(message); }
        std::vector<std::string> Messages;
    };

    inline std::uint32_t Mix(std::uint32_t x)
    {
        return Engine::MathHelpers::Hash(x);
    }

    // Bytes of a blob that tell one seed from another.
    inline std::vector<std::uint8_t> TestBlob(int length, int seed)
    {
        std::vector<std::uint8_t> blob(static_cast<std::size_t>(length));
        // The same seed with a smaller length gives a prefix of the longer blob. The product is
        // computed in int, so seeds must stay below about 271,000.
        for (int i = 0; i < length; ++i)
            blob[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(Mix(static_cast<std::uint32_t>(seed * 7919 + i)));
        return blob;
    }

    // A copy of the bytes with others written over them at a position.
    inline std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t at,
                                             const std::vector<std::uint8_t>& patch)
    {
        // The patch must fit inside the bytes, since copying does not grow the vector.
        std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(at));
        return bytes;
    }

    // Ground of stone, dirt and grass under air, with scattered ore and a pond: many runs of many
    // lengths, cells with data bits, light in every cell and all column fields set.
    inline void FillSample(Game::TerrainChunk& chunk, std::uint32_t seed)
    {
        for (int x = 0; x < 16; ++x)
        {
            for (int z = 0; z < 16; ++z)
            {
                // Heights run from 60 to 67, varying by column and seed.
                int height = 60 + static_cast<int>(Mix(seed ^ static_cast<std::uint32_t>(x * 16 + z)) % 8);
                for (int y = 0; y < 256; ++y)
                {
                    int content = y < height - 4 ? 3 : y < height ? 2 : y == height ? 8 : 0;
                    int data = 0;
                    std::uint32_t h =
                        Mix(seed * 31u + static_cast<std::uint32_t>(Game::TerrainChunk::CellIndex(x, y, z)));
                    if (content == 3 && h % 97 == 0)
                        content = 16;
                    // Only air at or below 64 is filled, so a column of height 61 gets cells 62 to
                    // 64 and one of height 64 or more gets none.
                    if (content == 0 && y <= 64 && x > 8 && z > 8)
                        content = 18, data = static_cast<int>(h % 8);
                    if (content == 8)
                        data = static_cast<int>(h % 3) << 4;
                    int light = content == 0 ? 15 : static_cast<int>(h % 16);
                    // Chosen after the pond, so its cells get varied light too. Content fills bits
                    // 0 to 9, light 10 to 13 and data starts at 14: content 18, light 7 and data 5
                    // make 89106.
                    chunk.WriteCellLocal(x, y, z, (content | (light << 10)) | (data << 14));
                }
                chunk.WriteColumnLocal(x, z,
                                       height | (static_cast<int>(Mix(seed + 7u * x) % 16) << 8) |
                                           (static_cast<int>(Mix(seed + 13u * z) % 16) << 12) | (5 << 16) |
                                           ((height + 1) << 24));
            }
        }
    }

    // The cells without light and the columns with climate only: what a stored chunk loads as.
    inline void ExpectStoredForm(const Game::TerrainChunk& original, const Game::TerrainChunk& loaded)
    {
        for (int i = 0; i < Game::TerrainChunk::CellCount; ++i)
        {
            // Only the original is masked, so light left in a loaded cell also fails: 89106 must
            // load as 81938. Stopping at the first difference avoids a flood of failures.
            if (loaded.Cells[static_cast<std::size_t>(i)] != (original.Cells[static_cast<std::size_t>(i)] & ~0x3C00))
            {
                ADD_FAILURE() << "cell " << i << " differs";
                return;
            }
        }
        // The mask keeps bits 8 to 15, the two four-bit fields; both heights and the value between
        // them must load as zero. A failed ASSERT leaves only this function, and the calling test
        // goes on.
        for (int i = 0; i < Game::TerrainChunk::ColumnCount; ++i)
            ASSERT_EQ(loaded.Columns[static_cast<std::size_t>(i)],
                      original.Columns[static_cast<std::size_t>(i)] & 0xFF00)
                << "column " << i;
    }
} // namespace StorageTests
