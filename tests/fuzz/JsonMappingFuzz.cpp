// Feeds arbitrary text to the typed JSON reader with a record of members of many kinds: the reading
// must end in a record or one of the engine's exceptions, never a crash, and a record that was read
// must write again.
#include "game/online/MemberMappingStrategy.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/DateTime.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/TypeRegistration.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace
{
    // Registered below under the names "Off" and "On", so a new enumerator needs a pair in that
    // list as well.
    enum class Mode : std::uint8_t
    {
        Off = 0,
        On = 1,
    };

    // Nested record, reached through Entry::Parts, so one input can exercise a list of records
    // that each hold a list of strings.
    struct Part
    {
        std::int16_t Level = 0;
        std::string Label;
        std::vector<std::string> Tags;
    };

    struct Entry
    {
        std::int32_t Count = 0;
        std::uint64_t Size = 0;
        float Ratio = 0.0f;
        double Score = 0.0;
        bool Flag = false;
        std::string Name;
        std::optional<std::int64_t> Maybe;
        Mode Switch = Mode::Off;
        Engine::Guid Id;
        Engine::DateTime When;
        std::vector<Part> Parts;
        std::map<std::string, std::vector<double>> Series;
        Game::JsonValue Anything;
    };

    // Binds each JSON member name to a field by member pointer. A field added to Part or Entry
    // takes part only once it has a Property line here.
    void Register()
    {
        Game::JsonReflection::EnsureTypes();
        Engine::TypeRegistration<Mode>("FuzzJson::Mode").Members({{"Off", Mode::Off}, {"On", Mode::On}});
        Engine::TypeRegistration<Part>("FuzzJson::Part").Property("Level", &Part::Level).Property("Label", &Part::Label).Property("Tags", &Part::Tags);
        Engine::TypeRegistration<Entry>("FuzzJson::Entry")
            .Property("Count", &Entry::Count)
            .Property("Size", &Entry::Size)
            .Property("Ratio", &Entry::Ratio)
            .Property("Score", &Entry::Score)
            .Property("Flag", &Entry::Flag)
            .Property("Name", &Entry::Name)
            .Property("Maybe", &Entry::Maybe)
            .Property("Switch", &Entry::Switch)
            .Property("Id", &Entry::Id)
            .Property("When", &Entry::When)
            .Property("Parts", &Entry::Parts)
            .Property("Series", &Entry::Series)
            .Property("Anything", &Entry::Anything);
        // Container types are registered one by one, apart from the records using them: in order,
        // those of Tags, Parts, Series and Maybe.
        Game::JsonReflection::RegisterContainer<std::vector<std::string>>();
        Game::JsonReflection::RegisterContainer<std::vector<Part>>();
        Game::JsonReflection::RegisterContainer<std::map<std::string, std::vector<double>>>();
        Game::JsonReflection::RegisterContainer<std::optional<std::int64_t>>();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The comma expression turns the void call into a true value, so registration runs as the
    // static's initialiser: on the first input, before any reading, and not again.
    static bool registered = (Register(), true);
    (void)registered;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try
    {
        Entry entry = Game::DeserializeJson<Entry>(text);
        // Non-finite floats are refused by the writer; anything else that was read writes again.
        auto written = Game::JsonLibrary::SerializeObject(Game::JsonReflection::BoxTyped(entry));
        // An empty result is legitimate if a float is not finite. With Ratio infinite the check
        // ends here; with both scalars finite, Series must still be searched.
        if (!written && std::isfinite(entry.Ratio) && std::isfinite(entry.Score))
        {
            // Starts true, so an empty Series counts as finite and a refused write then aborts.
            // One NaN or infinity in any list clears it for good.
            bool finiteSeries = true;
            for (const auto& [key, values] : entry.Series)
                for (double v : values)
                    finiteSeries = finiteSeries && std::isfinite(v);
            if (finiteSeries)
                std::abort();
        }
        // A refused write leaves no text to dereference, so only a written record is read a second
        // time.
        if (written)
            Game::DeserializeJson<Entry>(*written);
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
