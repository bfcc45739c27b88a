// Writes and reads back a graph of 10,000 objects (value fields, a list, references to other objects)
// through the binary and the XML archives. Counters report objects per second.
//   build/<name>-release/bench/bench_serialization
#include "engine/math/Vector3.h"
#include "engine/serialization/BinaryReadArchive.h"
#include "engine/serialization/BinaryWriteArchive.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/XmlReadArchive.h"
#include "engine/serialization/XmlWriteArchive.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace SerializationBenchTests
{
    namespace
    {
        // Both the size of the graph and the factor in each objects/s counter, so the rates stay
        // per object when it changes. The read benchmarks look at element 5, so it must be at
        // least 6.
        constexpr int ObjectCount = 10000;

        struct Entity
        {
            std::int32_t Id = 0;
            float Health = 0;
            Engine::Vector3 Position;
            std::string Kind;
            std::vector<std::int32_t> Tags;
            std::shared_ptr<Entity> Target;
            std::shared_ptr<Entity> Owner;

            // One field list serves both directions: E is Entity when reading and const Entity
            // when writing. A field added here is written and read under the same name and in the
            // same place.
            template <typename A, typename E> static void Members(A& a, E& e)
            {
                a.Serialize("Id", e.Id);
                a.Serialize("Health", e.Health);
                a.Serialize("Position", e.Position);
                a.Serialize("Kind", e.Kind);
                a.Serialize("Tags", e.Tags);
                a.Serialize("Target", e.Target);
                a.Serialize("Owner", e.Owner);
            }

            void Serialize(Engine::ReadArchive& a) { Members(a, *this); }
            void Serialize(Engine::WriteArchive& a) const { Members(a, *this); }
        };

        // The seed is fixed, so each call builds the same graph and the four benchmarks work on
        // equal data.
        std::vector<std::shared_ptr<Entity>> MakeGraph()
        {
            // A function-local static, so the type is registered once per process however often
            // the benchmarks call this.
            static bool registered = []
            { return Engine::TypeRegistration<Entity>("Bench::Entity").Commit() != nullptr; }();
            (void)registered;
            const char* kinds[] = {"zombie", "cow", "player", "arrow"};
            std::vector<std::shared_ptr<Entity>> all;
            std::uint32_t seed = 1;
            for (int i = 0; i < ObjectCount; ++i)
            {
                auto e = std::make_shared<Entity>();
                e->Id = i;
                e->Health = static_cast<float>(i % 100) * 0.5f;
                // X equals the object's index, which the read benchmarks rely on when they expect
                // 5.0 in element 5.
                e->Position = Engine::Vector3(static_cast<float>(i), 64.5f, static_cast<float>(-i));
                e->Kind = kinds[i % 4];
                e->Tags = {i % 7, i % 11, 3};
                // The first object keeps null links: the list is still empty then, and the modulo
                // below would divide by zero.
                if (i > 0)
                {
                    // Unsigned arithmetic wraps at 32 bits, as the generator needs. For i = 1 the
                    // list holds one object, so Target is object 0; for i = 2 the seed is odd, so
                    // Target is object 1.
                    seed = seed * 1664525u + 1013904223u;
                    e->Target = all[seed % all.size()];
                    // Shifting out the low 8 bits gives Owner an index of its own rather than a
                    // repeat of Target's. Objects 3, 6, 9 and so on get one.
                    if (i % 3 == 0)
                        e->Owner = all[(seed >> 8) % all.size()];
                }
                // Added only after its links are chosen, so links point to earlier objects alone.
                // Without cycles, the shared pointers free the whole graph.
                all.push_back(e);
            }
            return all;
        }

        void BinaryWrite(benchmark::State& state)
        {
            auto graph = MakeGraph();
            for (auto _ : state)
            {
                std::ostringstream out;
                Engine::BinaryWriteArchive archive(out);
                archive.Serialize("Graph", graph);
                benchmark::DoNotOptimize(out.tellp());
            }
            // The library divides this total by the measured time: 20 iterations are 200,000
            // objects, which in 0.5 s gives 400,000 per second.
            state.counters["objects/s"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount, benchmark::Counter::kIsRate);
        }

        void BinaryRead(benchmark::State& state)
        {
            auto graph = MakeGraph();
            std::ostringstream out;
            {
                // The block ends the archive's life before the bytes are taken from the stream.
                // This writing is outside the loop and not timed.
                Engine::BinaryWriteArchive archive(out);
                archive.Serialize("Graph", graph);
            }
            std::string bytes = out.str();
            for (auto _ : state)
            {
                std::istringstream in(bytes);
                Engine::BinaryReadArchive archive(in);
                auto back = archive.Serialize<std::vector<std::shared_ptr<Entity>>>("Graph");
                // A spot check of the count and one field. The size is compared first, so a
                // shorter result is not indexed.
                if (back.size() != graph.size() || back[5]->Position.X != 5.0f)
                    state.SkipWithError("graph differs");
                benchmark::DoNotOptimize(back.data());
            }
            state.counters["objects/s"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount, benchmark::Counter::kIsRate);
            state.counters["bytes"] = static_cast<double>(bytes.size());
        }

        void XmlWrite(benchmark::State& state)
        {
            auto graph = MakeGraph();
            for (auto _ : state)
            {
                Engine::XmlWriteArchive archive("World");
                archive.Serialize("Graph", graph);
                std::ostringstream out;
                // The raw format leaves out indentation and line breaks. Building the document and
                // turning it into text are both timed.
                archive.Document().save(out, "", pugi::format_raw);
                benchmark::DoNotOptimize(out.tellp());
            }
            state.counters["objects/s"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount, benchmark::Counter::kIsRate);
        }

        void XmlRead(benchmark::State& state)
        {
            auto graph = MakeGraph();
            std::ostringstream out;
            {
                Engine::XmlWriteArchive archive("World");
                archive.Serialize("Graph", graph);
                archive.Document().save(out, "", pugi::format_raw);
            }
            std::string text = out.str();
            for (auto _ : state)
            {
                // Parsing the text is part of the timed work. The document must outlive the
                // archive, whose node is only a handle into it.
                pugi::xml_document document;
                document.load_string(text.c_str());
                // By default pugixml drops the XML declaration when parsing, so the first child is
                // the root element.
                Engine::XmlReadArchive archive(document.first_child());
                auto back = archive.Serialize<std::vector<std::shared_ptr<Entity>>>("Graph");
                if (back.size() != graph.size() || back[5]->Position.X != 5.0f)
                    state.SkipWithError("graph differs");
                benchmark::DoNotOptimize(back.data());
            }
            state.counters["objects/s"] =
                benchmark::Counter(static_cast<double>(state.iterations()) * ObjectCount, benchmark::Counter::kIsRate);
            state.counters["bytes"] = static_cast<double>(text.size());
        }
    } // namespace

    // The unit changes only how the times are shown, not the counters.
    BENCHMARK(BinaryWrite)->Unit(benchmark::kMillisecond);
    BENCHMARK(BinaryRead)->Unit(benchmark::kMillisecond);
    BENCHMARK(XmlWrite)->Unit(benchmark::kMillisecond);
    BENCHMARK(XmlRead)->Unit(benchmark::kMillisecond);
} // namespace SerializationBenchTests
