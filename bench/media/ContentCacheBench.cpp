// Loading 500 small items of one scrambled package through the content cache: 250 texts and 250
// 16 x 16 PNG images, each read, unscrambled and decoded by its reader, then unloaded again.
#include "engine/media/ContentCache.h"
#include "engine/media/ContentPackageWriter.h"
#include "engine/media/ContentReaders.h"
#include "engine/media/ImageContent.h"
#include "engine/media/data/Image.h"
#include "engine/serialization/EngineBinaryWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ContentCacheBenchTests
{
    using namespace Engine;

    namespace
    {
        // Times three uses of the content cache: getting items that are not loaded, getting items
        // that are, and registering a package. MakePackage builds the package in memory, and each
        // benchmark hands the cache a function that opens a new stream over those bytes. The cache
        // is reached through static functions and so is shared by the whole process. Each
        // benchmark therefore puts its own prefix in the item names, which keeps its items apart
        // from those of the others.
        const std::vector<std::uint8_t> DirectoryKey{0x5C, 0x1E, 0x83, 0xA7, 0xF2, 0x09, 0x4B, 0xD6};
        // The writer and AddPackage must be given the same pair of keys, in the same order.
        const std::vector<std::uint8_t> DataKey{0xA9, 0x3F, 0x07, 0xE1, 0xC4, 0x5B, 0x28, 0xD6, 0xE0};

        // Appends the item names to names in package order, without clearing it first. The bytes
        // come back in a shared pointer so that the opening function can keep them alive after the
        // benchmark has returned.
        std::shared_ptr<const std::string> MakePackage(const std::string& prefix, std::vector<std::string>& names)
        {
            std::vector<ContentPackageWriter::Item> items;
            for (int i = 0; i < 500; ++i)
            {
                std::ostringstream bytes;
                ContentPackageWriter::Item item;
                item.Name = prefix + "/Item" + std::to_string(i);
                if (i % 2 == 0)
                {
                    // The writer's scope closes before the stream's bytes are taken further down.
                    EngineBinaryWriter writer(bytes, true);
                    writer.Write("A line of text of item " + std::to_string(i) + ", long enough to be a real label.");
                    item.TypeName = std::string(ContentReaders::Text);
                }
                else
                {
                    Image image(16, 16);
                    // The masks keep the components within 0 to 255, and p needs none because it
                    // stops at 255. Pixel 100 of item 3 gets 100, 3, 300 & 255 = 44 and 255.
                    for (int p = 0; p < 256; ++p)
                        image.Pixels[static_cast<std::size_t>(p)] = Color(p, i & 255, (p * i) & 255, 255);
                    ImageContent::WriteImageContent(bytes, image, ImageFileFormat::Png);
                    item.TypeName = std::string(ContentReaders::Image);
                }
                item.Bytes = std::move(bytes).str();
                // The name must be copied before the item is moved from on the next line.
                names.push_back(item.Name);
                items.push_back(std::move(item));
            }
            std::ostringstream package;
            ContentPackageWriter::Write(package, items, DirectoryKey, DataKey);
            return std::make_shared<const std::string>(std::move(package).str());
        }

        void BM_Load500Items(benchmark::State& state)
        {
            std::vector<std::string> names;
            auto package = MakePackage("Load", names);
            // The captured pointer keeps the package alive for as long as the cache holds this
            // function. Each call copies the whole package into a new stream, so that copy is
            // timed whenever the cache opens the package inside the loop.
            ContentCache::AddPackage([package] { return std::make_unique<std::istringstream>(*package); }, DirectoryKey,
                                     DataKey);
            for (auto _ : state)
            {
                for (const std::string& name : names)
                    benchmark::DoNotOptimize(ContentCache::Get(name).HasValue());
                // Without the unloading, only the first iteration would load anything. The pause
                // keeps its cost out of the figure.
                state.PauseTiming();
                for (const std::string& name : names)
                    ContentCache::Unload(name);
                state.ResumeTiming();
            }
            state.SetItemsProcessed(state.iterations() * 500);
        }
        BENCHMARK(BM_Load500Items)->Unit(benchmark::kMillisecond);

        // Cached gets: the cost of the lock and the lookup.
        void BM_Get500Loaded(benchmark::State& state)
        {
            std::vector<std::string> names;
            auto package = MakePackage("Loaded", names);
            ContentCache::AddPackage([package] { return std::make_unique<std::istringstream>(*package); }, DirectoryKey,
                                     DataKey);
            // Loads every item before the timing starts, so the loop below finds them all in the
            // cache.
            for (const std::string& name : names)
                ContentCache::Get(name);
            for (auto _ : state)
                for (const std::string& name : names)
                    benchmark::DoNotOptimize(ContentCache::Get(name).HasValue());
            state.SetItemsProcessed(state.iterations() * 500);
        }
        BENCHMARK(BM_Get500Loaded)->Unit(benchmark::kMicrosecond);

        // Registering the package: the signature and the 500-record directory.
        void BM_Register500Items(benchmark::State& state)
        {
            std::vector<std::string> names;
            auto package = MakePackage("Register", names);
            // Earlier registrations are not undone between iterations, so from the second one on
            // the same names are registered again. The names list is filled only because
            // MakePackage needs it.
            for (auto _ : state)
                ContentCache::AddPackage([package] { return std::make_unique<std::istringstream>(*package); },
                                         DirectoryKey, DataKey);
        }
        BENCHMARK(BM_Register500Items)->Unit(benchmark::kMicrosecond);
    } // namespace
} // namespace ContentCacheBenchTests
