#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameClockSubsystem;
    class WorldSettings;

    // The open world's settings, seed and total game time, for the parts of the world that read them
    // (the terrain generators and the day cycle among them). Starts with the settings of a new world,
    // seed 0 and no time played. The time of day is not advanced here: it follows the game time
    // through the time of day subsystem, by the world's time of day mode and offset.
    // A piece of downloaded community content that a world uses: where it came from, its name to show,
    // and its kind (2 world, 3 block atlas, 4 character appearance).
    struct ContentReference
    {
        std::string Address;
        std::string DisplayName;
        std::int32_t Kind = 0;
    };

    // A community user who has played the world: their identifier and the name the community shows.
    struct WorldUserEntry
    {
        std::string Id;
        std::string DisplayName;

        friend bool operator==(const WorldUserEntry&, const WorldUserEntry&) = default;
    };

    class WorldInfoSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        // The keys of the world's folder and seed beside the settings.
        static constexpr const char* DirectoryKey = "DirectoryName";
        static constexpr const char* SeedKey = "WorldSeed";

        WorldInfoSubsystem();
        ~WorldInfoSubsystem() override;

        // Finds the game clock (not required: bare test worlds have none), reads the settings (when the
        // values hold a world's settings), the directory, the seed and the total game time. The
        // directory is not written back by Save.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        int UpdateOrder() const override { return 0; }
        // Adds the step to the total game time; once, when the clock's game time passes ten minutes,
        // sends the world's community feedback.
        void Update(float dt) override;

        GameClockSubsystem* GameClock() const { return gameClock; }

        // Seconds of game time played in this world, saved with it.
        double TotalGameTime() const { return totalGameTime; }
        void TotalGameTime(double value) { totalGameTime = value; }
        // The total game time that passed since the previous update; 0 at the first update after
        // loading.
        float TimeSinceLastUpdate() const { return timeSinceLastUpdate; }
        void TimeSinceLastUpdate(float value) { timeSinceLastUpdate = value; }
        // How often the community feedback was sent while this world was open.
        int CommunityFeedbackCount() const { return communityFeedbackCount; }
        // The downloaded community content the world uses, in order: the world itself, its block
        // atlas, then the custom appearances of its players; only content with a source address.
        std::vector<ContentReference> ContentReferences() const;

        // The community users who have played the world, each once, in the order they first came;
        // saved with the world, so a shared world carries the users who played it before.
        const std::vector<WorldUserEntry>& Users() const { return users; }
        // Adds the user unless their identifier is listed already; an empty identifier is ignored.
        void AddUser(const std::string& id, const std::string& displayName);
        // The key of the user list among the world's values.
        static constexpr const char* UsersKey = "Users";

        // Never null.
        std::shared_ptr<Game::WorldSettings> WorldSettings;
        // The world seed, made from the settings' seed text when the world was created.
        int32_t StoredInt = 0;
        // The folder of the world's files (a storage path); the chunk store keeps its regions there.
        std::string DirectoryName;

    private:
        // Game time after which a world counts as played.
        static constexpr double FeedbackGameTime = 600.0;

        // With a current community user: one feedback report for each content reference.
        void SendCommunityFeedback();

        GameClockSubsystem* gameClock = nullptr;
        std::vector<WorldUserEntry> users;
        int communityFeedbackCount = 0;
        double totalGameTime = 0.0;
        std::optional<double> lastUpdateTime;
        float timeSinceLastUpdate = 0.0f;
    };
} // namespace Game
