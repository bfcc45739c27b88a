// Loads a world of 10,000 entities (5 templates of 6 components each) from its saved XML and saves
// it again. Run: tools/bench bench_entity
#include "bench/BenchRuns.h"
#include "engine/math/Vector3.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace EntityContainerBenchTests
{
    using namespace Entities;

    namespace
    {
        // A tenth of them in a run once each (CW_BENCH_ONCE): the test build loads 10,000 in eight seconds.
        const int EntityCount = Bench::Count(10000, 1000);
        // DatabaseXml appends the kind number as a single digit to finish each template's GUID, so
        // this can go no higher than ten without making the last group too long.
        constexpr int TemplateCount = 5;
        // Register and the casts in GetWorld each spell out one type per component, so raising
        // this needs another BenchComponent there as well.
        constexpr int ComponentCount = 6;

        // A component with a position, a speed and a name, saved whole.
        template <int N> class BenchComponent : public Component
        {
        public:
            // The keys must match those in Save, or a value would not survive the round trip that
            // the benchmarks measure. The entity index goes unused because none of the three
            // fields refers to another entity.
            void Load(ValueTree& values, IdEntityIndex&) override
            {
                Position = values.GetValue<Engine::Vector3>("Position");
                Speed = values.GetValue<float>("Speed");
                Count = values.GetValue<std::int32_t>("Count");
            }
            void Save(ValueTree& values, EntityIdIndex&) override
            {
                values.SetValue("Position", Position);
                values.SetValue("Speed", Speed);
                values.SetValue("Count", Count);
            }
            Engine::Vector3 Position;
            float Speed = 0;
            std::int32_t Count = 0;
        };

        // The World container template names one subsystem by its registered type name; this empty
        // class is what that name stands for, so it adds no work of its own.
        class BenchSubsystem : public Subsystem
        {
        };

        // The registered names are the strings that DatabaseXml writes into the TypeName
        // parameters, so both places must change together.
        void Register()
        {
            // The initializer of a function-local static runs once, so repeated calls register
            // nothing twice.
            static bool done = []
            {
                EntityTypes::RegisterSubsystem<BenchSubsystem>("Bench::BenchSubsystem");
                EntityTypes::RegisterComponent<BenchComponent<0>>("Bench::Component0");
                EntityTypes::RegisterComponent<BenchComponent<1>>("Bench::Component1");
                EntityTypes::RegisterComponent<BenchComponent<2>>("Bench::Component2");
                EntityTypes::RegisterComponent<BenchComponent<3>>("Bench::Component3");
                EntityTypes::RegisterComponent<BenchComponent<4>>("Bench::Component4");
                EntityTypes::RegisterComponent<BenchComponent<5>>("Bench::Component5");
                return true;
            }();
            (void)done;
        }

        // Builds one Type element for the database. The arguments go into the attributes
        // unescaped, so they must not contain quotes, ampersands or angle brackets.
        std::string Type(const char* name, int order, bool holdsValue, const char* parents, const char* bases,
                         const char* valueType)
        {
            // Starting from a std::string makes every following + a string concatenation instead
            // of pointer arithmetic on literals. The conditional needs its parentheses because +
            // binds tighter than ?:.
            return std::string("<Type Name=\"") + name + "\" ExtraText1=\"\" ExtraText2=\"\" SaveOrder=\"" +
                   std::to_string(order) + "\" CanHoldValue=\"" + (holdsValue ? "true" : "false") +
                   "\" ExtraFlag=\"false\" MaxNameLength=\"64\" SaveSeparately=\"false\" " + "NestingParentTypes=\"" +
                   parents + "\" InheritanceParentTypes=\"" + bases + "\" ValueObjectType=\"" + valueType + "\"/>";
        }

        // As in Type, nothing is escaped here. The value is a std::string because some callers
        // build it from a number.
        std::string Parameter(const char* name, const std::string& value, const char* type)
        {
            return std::string("<Parameter Name=\"") + name + "\" Value=\"" + value + "\" Type=\"" + type + "\"/>";
        }

        std::string DatabaseXml()
        {
            std::string xml = "<Templates><Types>";
            // The second argument is the SaveOrder, which rises from 0 to 9 without repeats down
            // this list.
            xml += Type("Root", 0, false, "", "", "Parameter");
            xml += Type("Folder", 1, false, "Root", "", "");
            xml += Type("ContainerTemplate", 2, false, "Root", "", "Parameter");
            xml += Type("SubsystemTemplate", 3, false, "ContainerTemplate", "", "Parameter");
            xml += Type("Category", 4, false, "Root", "", "");
            // EntityTemplate lists itself as its inheritance parent, which is what the
            // InheritsFrom attributes between the kinds below rely on.
            xml += Type("EntityTemplate", 5, false, "Root", "EntityTemplate", "Parameter");
            xml += Type("ComponentTemplate", 6, false, "EntityTemplate", "ComponentTemplate", "Parameter");
            xml += Type("ParameterSet", 7, false, "ComponentTemplate", "", "Parameter");
            // Parameter and Annotation are the two types declared as holding a value. Parameter
            // names three nesting parents, and the objects below use it under two of them,
            // SubsystemTemplate and ComponentTemplate.
            xml += Type("Parameter", 8, true, "ComponentTemplate, SubsystemTemplate, ParameterSet", "", "");
            xml += Type("Annotation", 9, true, "EntityTemplate", "", "");
            xml += "</Types><Modules/><Objects RootGuid=\"00000000-0000-0000-0000-000000000001\">";
            // GetWorld looks this object up by the name World to set up its container, so the two
            // names must stay the same.
            xml += "<ContainerTemplate Name=\"World\"><SubsystemTemplate Name=\"Sub\">" +
                   Parameter("TypeName", "Bench::BenchSubsystem", "string") + Parameter("Optional", "false", "bool") +
                   "</SubsystemTemplate></ContainerTemplate>";
            // A base template with the six components; four more inherit from it and override values.
            for (int t = 0; t < TemplateCount; ++t)
            {
                // The digit completes the last GUID group: Kind0 ends in 100 and Kind3 in 103.
                xml += "<EntityTemplate Name=\"Kind" + std::to_string(t) +
                       "\" Guid=\"00000000-0000-0000-0000-00000000010" + std::to_string(t) + "\"";
                // Kind0 is the base and inherits from nothing; the others point at its GUID, which
                // ends in 100.
                if (t > 0)
                    xml += " InheritsFrom=\"00000000-0000-0000-0000-000000000100\"";
                xml += ">";
                for (int c = 0; c < ComponentCount; ++c)
                {
                    // All kinds use the same component names, C0 to C5, so a derived kind's entry
                    // lines up with the one in Kind0.
                    xml += "<ComponentTemplate Name=\"C" + std::to_string(c) + "\">";
                    // Only the base carries the full parameter set, including the TypeName. The
                    // other kinds write Speed alone and depend on inheritance for the rest.
                    if (t == 0)
                        xml += Parameter("TypeName", "Bench::Component" + std::to_string(c), "string") +
                               Parameter("Optional", "false", "bool") + Parameter("Order", std::to_string(c), "int") +
                               Parameter("Position", "0,0,0", "Vector3") + Parameter("Count", "0", "int") +
                               Parameter("Label", "component", "string");
                    // Speed differs by kind and component: for Kind2 and C3 it is 2 + 3 followed
                    // by .5, giving 5.5.
                    xml += Parameter("Speed", std::to_string(t + c) + ".5", "float");
                    xml += "</ComponentTemplate>";
                }
                xml += "</EntityTemplate>";
            }
            xml += "</Objects></Templates>";
            return xml;
        }

        struct World
        {
            // Shared by the container that GetWorld builds and by those that LoadWorld and
            // LoadParts make later.
            std::shared_ptr<TemplateTypeSet> TypeSet;
            // Input of the load benchmarks, and the length against which SaveContainer checks its
            // own output.
            std::string SavedXml;
        };

        // Builds the world on the first call and returns the same one afterwards. The benchmarks
        // call it before their timing loops, so this costly setup stays out of their figures.
        const World& GetWorld()
        {
            static World world = []
            {
                // The component and subsystem types are registered before the database that names
                // them is loaded.
                Register();
                World w;
                auto document = XmlHelpers::LoadXmlFromString(DatabaseXml(), false);
                w.TypeSet = std::make_shared<TemplateTypeSet>(TemplateDatabaseXml::Load(document.Root()));
                // The lookup result is dereferenced directly, so the database must contain an
                // object called World.
                ContainerData data(*w.TypeSet->Database()->FindObjectByName("World", nullptr, true), nullptr);
                EntityContainer container(w.TypeSet, data);
                for (int i = 0; i < EntityCount; ++i)
                {
                    // Kinds are dealt out in turn: entity 7 becomes Kind2, and 10,000 entities
                    // give 2,000 of each kind.
                    std::string kind = "Kind" + std::to_string(i % TemplateCount);
                    // Each entity gets a value tree of its own, filled from the template of its
                    // kind.
                    auto values = std::make_shared<ValueTree>();
                    values->FillFrom(
                        *w.TypeSet->Database()->FindObjectByName(kind, w.TypeSet->EntityTemplateType(), true));
                    auto entity = EntityContainer::CreateEntity(container, values);
                    int c = 0;
                    for (auto* component : entity->FindComponents<Component>())
                    {
                        // The fields live in the BenchComponent instantiations, not in Component,
                        // so each one is tried in turn. These types are unrelated to each other,
                        // so at most one cast yields a pointer and the others pass null, which the
                        // lambda ignores.
                        auto set = [&](auto* typed)
                        {
                            if (typed)
                            {
                                // Gives each component its own data, so the saved text is not just
                                // repeated defaults. Entity 8 with c at 3 gets position (2, 3, -4)
                                // and a count of 11.
                                typed->Position = Engine::Vector3(i * 0.25f, static_cast<float>(c), -i * 0.5f);
                                typed->Count = i + c;
                            }
                        };
                        set(dynamic_cast<BenchComponent<0>*>(component));
                        set(dynamic_cast<BenchComponent<1>*>(component));
                        set(dynamic_cast<BenchComponent<2>*>(component));
                        set(dynamic_cast<BenchComponent<3>*>(component));
                        set(dynamic_cast<BenchComponent<4>*>(component));
                        set(dynamic_cast<BenchComponent<5>*>(component));
                        ++c;
                    }
                    container.AddEntity(entity);
                }
                XmlDocument saved;
                // The first Save returns a ContainerData snapshot, and the second writes that
                // snapshot as elements under the new World node.
                container.Save().Save(saved.Document().append_child("World"));
                // SaveContainer passes the same flag, which has to match for the two text lengths
                // to be comparable.
                w.SavedXml = XmlHelpers::SaveXmlToString(saved.Document(), true);
                container.Dispose();
                return w;
            }();
            return world;
        }

        // Runs in one go the three steps that LoadParts times separately: parse the text, fill the
        // ContainerData, build the container. The caller owns the result and so chooses when it is
        // torn down.
        std::unique_ptr<EntityContainer> LoadWorld(const World& world)
        {
            auto document = XmlHelpers::LoadXmlFromString(world.SavedXml, false);
            ContainerData data;
            data.Load(*world.TypeSet, document.Root(), nullptr, false);
            return std::make_unique<EntityContainer>(world.TypeSet, data);
        }

        void LoadContainer(benchmark::State& state)
        {
            const World& world = GetWorld();
            for (auto _ : state)
            {
                auto container = LoadWorld(world);
                benchmark::DoNotOptimize(container->Entities().Count());
                // Destroying the container is kept out of the load time. Without the explicit
                // reset it would happen at the end of the loop body, with the timer running.
                state.PauseTiming();
                container.reset();
                state.ResumeTiming();
            }
            state.counters["entities"] = EntityCount;
            state.counters["xml_bytes"] = static_cast<double>(world.SavedXml.size());
        }
        BENCHMARK(LoadContainer)->Unit(benchmark::kMillisecond);

        void SaveContainer(benchmark::State& state)
        {
            const World& world = GetWorld();
            // Loaded once, outside the timing; every iteration saves this same container again.
            auto container = LoadWorld(world);
            for (auto _ : state)
            {
                // A fresh document per iteration, since a reused one would gain another World
                // element each time and the text would keep growing.
                XmlDocument document;
                container->Save().Save(document.Document().append_child("World"));
                std::string text = XmlHelpers::SaveXmlToString(document.Document(), true);
                benchmark::DoNotOptimize(text.data());
                // Compares lengths only, which costs almost nothing inside the timed loop.
                if (text.size() != world.SavedXml.size())
                    state.SkipWithError("the saved world differs from the loaded one");
            }
        }
        BENCHMARK(SaveContainer)->Unit(benchmark::kMillisecond);
    } // namespace

    namespace
    {
        // The parts of a save: the container's data, its element tree, the text.
        void SaveParts(benchmark::State& state)
        {
            const World& world = GetWorld();
            auto container = LoadWorld(world);
            // Milliseconds summed over all iterations, turned into averages after the loop.
            double data = 0, tree = 0, text = 0;
            for (auto _ : state)
            {
                // Neighbouring stages share a time stamp, so t0 to t3 cover the three parts
                // without gaps.
                auto t0 = std::chrono::steady_clock::now();
                ContainerData saved = container->Save();
                auto t1 = std::chrono::steady_clock::now();
                XmlDocument document;
                saved.Save(document.Document().append_child("World"));
                auto t2 = std::chrono::steady_clock::now();
                std::string result = XmlHelpers::SaveXmlToString(document.Document(), true);
                auto t3 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(result.data());
                data += std::chrono::duration<double, std::milli>(t1 - t0).count();
                tree += std::chrono::duration<double, std::milli>(t2 - t1).count();
                text += std::chrono::duration<double, std::milli>(t3 - t2).count();
            }
            // Each total is divided by the iteration count: 50 ms over 10 iterations shows as 5.
            // Together they stay below the reported time, which also includes destroying the
            // locals of each pass.
            state.counters["data_ms"] = data / state.iterations();
            state.counters["tree_ms"] = tree / state.iterations();
            state.counters["text_ms"] = text / state.iterations();
        }
        BENCHMARK(SaveParts)->Unit(benchmark::kMillisecond);

        // Repeats the steps of LoadWorld inline so that a time stamp fits between them; a change
        // to one should be carried over to the other.
        void LoadParts(benchmark::State& state)
        {
            const World& world = GetWorld();
            double parse = 0, data = 0, build = 0;
            for (auto _ : state)
            {
                auto t0 = std::chrono::steady_clock::now();
                auto document = XmlHelpers::LoadXmlFromString(world.SavedXml, false);
                auto t1 = std::chrono::steady_clock::now();
                ContainerData loaded;
                loaded.Load(*world.TypeSet, document.Root(), nullptr, false);
                auto t2 = std::chrono::steady_clock::now();
                auto container = std::make_unique<EntityContainer>(world.TypeSet, loaded);
                auto t3 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(container.get());
                parse += std::chrono::duration<double, std::milli>(t1 - t0).count();
                data += std::chrono::duration<double, std::milli>(t2 - t1).count();
                build += std::chrono::duration<double, std::milli>(t3 - t2).count();
                // Only the container's teardown is left out of the timing. The document and the
                // loaded data are destroyed at the end of the body, after timing resumes, so they
                // count in the total but in none of the three parts.
                state.PauseTiming();
                container.reset();
                state.ResumeTiming();
            }
            state.counters["parse_ms"] = parse / state.iterations();
            state.counters["data_ms"] = data / state.iterations();
            state.counters["build_ms"] = build / state.iterations();
        }
        BENCHMARK(LoadParts)->Unit(benchmark::kMillisecond);
    } // namespace
} // namespace EntityContainerBenchTests
