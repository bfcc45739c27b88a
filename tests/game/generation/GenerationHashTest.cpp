#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/worlds/WorldSettings.h"
#include "tests/game/generation/GenerationWorld.h"
#include "tests/game/support/ContentChecks.h"
#include "tests/game/support/TestWorld.h"

namespace GenerationHashTests
{
    using Game::ContentGenerator;
    using Game::ContentGeneratorKind;
    using Game::TerrainChunk;

    namespace
    {
        // One world of each generator, and the hash of a fixed block of its chunks after all four passes.
        // Any change to the terrain changes these: update the table only for a change meant to alter
        // the land of existing worlds (the failure message prints the new line).
        struct PinnedTerrain
        {
            const char* Name;
            Game::TerrainGenerationMode Mode;
            const char* Version;
            int Seed;
            int ChunkX, ChunkZ;
            std::uint64_t Hash;
        };
        const PinnedTerrain Pinned[] = {
            {"D", Game::TerrainGenerationMode::Continent, "1.32", 1234, -14, -14, 0x4E00BD7EC46E98AEull},
            {"D island", Game::TerrainGenerationMode::Island, "1.32", -99, -13, -13, 0xB67F581CD2E5756Cull},
            // A forest whose trees reach across the edges of their chunks.
            {"D forest", Game::TerrainGenerationMode::Continent, "1.32", 90210, 1, -5, 0xE9ED75EA3984EBD0ull},
            {"C", Game::TerrainGenerationMode::Continent, "1.31", 1234, -14, -14, 0xC488A8620C8E191Aull},
            {"B", Game::TerrainGenerationMode::Continent, "1.30", 1234, -14, -14, 0xE6E95C28ED287B51ull},
            {"A, format 29", Game::TerrainGenerationMode::Continent, "1.29", 1234, -8, -8, 0x3136771F5D4DBC2Dull},
            {"A, older formats", Game::TerrainGenerationMode::Continent, "1.10", 1234, 180, 180, 0x484711F30B481035ull},
            {"A, no version", Game::TerrainGenerationMode::Continent, "", 77, 180, 180, 0x624F54E1EE464731ull},
            {"flat", Game::TerrainGenerationMode::FlatContinent, "1.32", 1234, -14, -14, 0x7BE9518378CD3DADull},
        };

        void Mix(std::uint64_t& hash, std::uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
            {
                hash ^= (value >> (8 * i)) & 0xFFu;
                hash *= 0x100000001B3ull;
            }
        }

        // The settings of a pinned world.
        Game::WorldSettings SettingsOf(const PinnedTerrain& p)
        {
            Game::WorldSettings settings;
            settings.TerrainGenerationMode = p.Mode;
            settings.CreationFormatVersion = p.Version;
            return settings;
        }

        // All four passes over a fresh chunk.
        void Generate(const ContentGenerator& generator, TerrainChunk& chunk)
        {
            generator.GenerateChunkPass1(chunk);
            generator.GenerateChunkPass2(chunk);
            generator.GenerateChunkPass3(chunk);
            generator.GenerateChunkPass4(chunk);
        }

        // FNV-1a of the cells and columns of a freshly generated chunk.
        std::uint64_t ChunkHash(const ContentGenerator& generator, int cx, int cz)
        {
            TerrainChunk chunk(nullptr, cx, cz);
            Generate(generator, chunk);
            std::uint64_t hash = 0xCBF29CE484222325ull;
            for (int value : chunk.Cells)
                Mix(hash, static_cast<std::uint32_t>(value));
            for (int value : chunk.Columns)
                Mix(hash, static_cast<std::uint32_t>(value));
            return hash;
        }

        constexpr int BlockSize = 2;

        // The chunks of the block in the given order, hashes combined in block order.
        std::uint64_t BlockHash(const ContentGenerator& generator, const PinnedTerrain& p, bool backward)
        {
            std::vector<std::uint64_t> hashes(BlockSize * BlockSize);
            for (int n = 0; n < BlockSize * BlockSize; ++n)
            {
                int i = backward ? BlockSize * BlockSize - 1 - n : n;
                hashes[static_cast<std::size_t>(i)] =
                    ChunkHash(generator, p.ChunkX + i % BlockSize, p.ChunkZ + i / BlockSize);
            }
            std::uint64_t hash = 0xCBF29CE484222325ull;
            for (std::uint64_t h : hashes)
            {
                Mix(hash, static_cast<std::uint32_t>(h));
                Mix(hash, static_cast<std::uint32_t>(h >> 32));
            }
            return hash;
        }
    } // namespace

    TEST(GenerationHash, EveryGeneratorMakesItsPinnedChunksInAnyOrderAndOnAnyThread)
    {
        GameTests::InitializeBlocks();
        for (const PinnedTerrain& p : Pinned)
        {
            Game::WorldSettings settings = SettingsOf(p);
            ContentGeneratorKind kind = ContentGenerator::SelectKind(settings);
            auto first = GenerationTests::MakeGenerationWorld(p.Seed, settings);
            auto second = GenerationTests::MakeGenerationWorld(p.Seed, settings);
            auto a = GenerationTests::MakeGenerator(first, kind);
            auto b = GenerationTests::MakeGenerator(second, kind);

            std::uint64_t forward = BlockHash(*a, p, false);
            EXPECT_EQ(BlockHash(*b, p, true), forward) << p.Name << ": another run, backward";
            // Two threads sharing one generator, in opposite orders.
            std::uint64_t threaded[2] = {};
            std::thread one([&] { threaded[0] = BlockHash(*a, p, true); });
            std::thread two([&] { threaded[1] = BlockHash(*a, p, false); });
            one.join();
            two.join();
            EXPECT_EQ(threaded[0], forward) << p.Name;
            EXPECT_EQ(threaded[1], forward) << p.Name;
            char line[64];
            std::snprintf(line, sizeof line, "0x%016llXull", static_cast<unsigned long long>(forward));
            EXPECT_EQ(forward, p.Hash) << p.Name << ": now " << line;
        }
    }

    TEST(GenerationHash, EveryGeneratedCellIsARegisteredBlock)
    {
        // A cell whose content is registered to nothing reads as air: every generator's chunks of the
        // pinned worlds hold only blocks of the table.
        GameTests::InitializeBlocks();
        for (const PinnedTerrain& p : Pinned)
        {
            Game::WorldSettings settings = SettingsOf(p);
            auto world = GenerationTests::MakeGenerationWorld(p.Seed, settings);
            auto generator = GenerationTests::MakeGenerator(world, ContentGenerator::SelectKind(settings));
            BlockTests::ContentChecks checks;
            std::set<int> reported;
            for (int n = 0; n < BlockSize * BlockSize; ++n)
            {
                TerrainChunk chunk(nullptr, p.ChunkX + n % BlockSize, p.ChunkZ + n / BlockSize);
                Generate(*generator, chunk);
                for (int value : chunk.Cells)
                {
                    const int content = Game::CellValue::Content(value);
                    if (content != 0 && reported.insert(content).second)
                        checks.Check(value, p.Name);
                }
            }
            EXPECT_TRUE(checks.Failures().empty()) << checks.Report();
        }
    }
} // namespace GenerationHashTests
