// Reads a community listing of about 5 MB (made here: entries like the community service's) with the
// game's JSON reader and, on the same text in the same run, with nlohmann-json's DOM parse. Counters
// report bytes per second.
//   build/release/bench/bench_online --benchmark_filter=JsonListing
#include "game/online/JsonLibrary.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <random>
#include <string>

namespace JsonReaderBenchTests
{
    namespace
    {
        // Measures how fast two JSON readers turn the same text into a tree of values. The text is
        // generated once, on first use and outside the timing, then shared by both benchmarks.
        // Each iteration builds a new tree and destroys it, so freeing the values is timed as
        // well. Throughput is counted in bytes of input text.
        constexpr std::size_t ListingSize = 5 * 1024 * 1024;

        // A listing of shared worlds, texture packs and skins: names with escapes and non-ASCII letters,
        // addresses, user ids, sizes, ratings, times and a few tags per entry.
        std::string MakeListing()
        {
            // The sequence of std::mt19937 is fixed by the standard, so this seed gives the same
            // draws everywhere.
            std::mt19937 random(29);
            const char* types[] = {"World", "BlockTexture", "CharacterSkin", "FurniturePack"};
            // The doubled backslashes leave JSON escapes in the text for the reader to decode,
            // while \xC3\xBC puts raw UTF-8 bytes there. A hex escape takes in every hex digit
            // that follows; this one ends only because h is not one, so a word going on with a
            // letter from a to f would need its literal split.
            const char* words[] = {"Castle", "Valley",       "Caf\\u00e9",   "Tower \\\"Old\\\"",
                                   "Bridge", "Isle\\tNorth", "M\xC3\xBChle", "Harbour",
                                   "Forest", "Mine",         "\\u6751",      "Sky"};
            std::string text = "{\"Result\":\"Ok\",\"NextCursor\":\"c-1000\",\"Entries\":[";
            // The size is tested only between entries, so the last entry is always complete and
            // the text ends slightly above ListingSize.
            for (int index = 0; text.size() < ListingSize; ++index)
            {
                if (index > 0)
                    text += ',';
                text += "{\"Type\":\"";
                text += types[random() % 4];
                text += "\",\"Name\":\"";
                text += words[random() % 12];
                text += ' ';
                text += words[random() % 12];
                text += ' ' + std::to_string(index);
                text += "\",\"Address\":\"https://content.example.invalid/files/" + std::to_string(random()) +
                        "/entry" + std::to_string(index) + ".scworld\"";
                text += ",\"UserId\":\"user-" + std::to_string(random() % 100000) + "\"";
                text += ",\"Size\":" + std::to_string(random() % 50000000);
                // The compiler chooses the order of the two draws in this expression, so the
                // digits can differ between compilers. Both readers still get the same string.
                text += ",\"ExtraText\":\"Generated on version 2." + std::to_string(random() % 10) + ", seed " +
                        std::to_string(random()) + "\\nShared for everyone\"";
                // Gives 0 to 4.999, written with six decimals: a draw of 4321 becomes 4.321000.
                // This makes it the fractional number in each entry, beside the integers.
                text += ",\"RatingsAverage\":" + std::to_string((random() % 5000) / 1000.0);
                text += ",\"RatingsCount\":" + std::to_string(random() % 3000);
                text += ",\"Downloads\":" + std::to_string(random() % 1000000);
                text += ",\"Time\":\"2026-" + std::to_string(1 + random() % 12) + "-" +
                        std::to_string(10 + random() % 18) + "T10:20:30Z\"";
                text += ",\"Featured\":";
                text += random() % 7 == 0 ? "true" : "false";
                // Adds a null and a nested array, so that together with the fields above an entry
                // holds every kind of JSON value.
                text += ",\"Moderated\":null,\"Tags\":[\"survival\",\"creative\",\"" + std::to_string(random() % 100) +
                        "\"]}";
            }
            text += "]}";
            return text;
        }

        // Built on the first call, which both benchmarks make before their loops.
        const std::string& Listing()
        {
            static const std::string listing = MakeListing();
            return listing;
        }

        void JsonListingCellworld(benchmark::State& state)
        {
            const std::string& text = Listing();
            for (auto _ : state)
            {
                // Declared inside the loop so that each pass fills an empty value, as the other
                // benchmark does.
                Game::JsonValue value;
                if (!Game::JsonLibrary::TryDeserializeObject(text, value))
                    state.SkipWithError("the listing did not read");
                benchmark::DoNotOptimize(value);
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(text.size()));
        }

        void JsonListingNlohmann(benchmark::State& state)
        {
            const std::string& text = Listing();
            for (auto _ : state)
            {
                // parse throws on malformed text, so there is no result to test here.
                nlohmann::json value = nlohmann::json::parse(text);
                benchmark::DoNotOptimize(value);
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                    static_cast<std::int64_t>(text.size()));
        }
    } // namespace

    BENCHMARK(JsonListingCellworld)->Unit(benchmark::kMillisecond);
    BENCHMARK(JsonListingNlohmann)->Unit(benchmark::kMillisecond);
} // namespace JsonReaderBenchTests
