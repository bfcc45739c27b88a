#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Point2.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class Sound;
    struct Vector3;
} // namespace Engine

namespace Game
{
    class AudioSubsystem;
    class BlockPollSubsystem;
    class GameClockSubsystem;
    class GameViewWidget;
    class GameViewsSubsystem;
    class ParticleSubsystem;
    class PrecipitationShaftParticleSystem;
    class RainSplashParticleSystem;
    class SeasonSubsystem;
    class SkySubsystem;
    class SnowSplashParticleSystem;
    class TerrainChunk;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    enum class PrecipitationType
    {
        Rain = 0,
        Snow = 1,
    };

    // The weather over one column: rain or snow, how strongly it falls there (0 where it is too warm
    // and dry) and the first height above the column's highest non-empty cell.
    struct PrecipitationShaftInfo
    {
        PrecipitationType Type = PrecipitationType::Rain;
        float Intensity = 0.0f;
        int YLimit = 0;
    };

    // Orders columns by x, then z.
    struct ColumnLess
    {
        bool operator()(const Engine::Point2& a, const Engine::Point2& b) const
        {
            return a.X != b.X ? a.X < b.X : a.Y < b.Y;
        }
    };
    using ViewShaftMap = std::map<Engine::Point2, PrecipitationShaftParticleSystem*, ColumnLess>;

    // The weather of a world. It schedules periods of precipitation and of fog in the world's game
    // time, with lengths and gaps by season, ramps their intensities, tells per column whether it rains
    // or snows there, keeps a looping rain sound at the loudness of the rain around the listeners and
    // sends lightning in storms. Under freezing weather it freezes still water from its shores and lays
    // snow; rain melts them again. Around every view's camera it keeps one falling shaft of rain or
    // snow per column. Its static climate rules are shared with the terrain generators, so that
    // generated snow, ice and plants agree with the weather.
    class WeatherSubsystem : public Entities::Subsystem, public Updatable, public Drawable
    {
    public:
        static constexpr const char* RainSoundName = "Audio/Weather/Rain";

        WeatherSubsystem();
        ~WeatherSubsystem() override;

        // Finds the world information, the terrain, the sky, the particles, the game clock, the audio
        // and the seasons (required) and the block poll where the world has it, reads the periods,
        // creates the rain sound and the splash pools and subscribes to the chunk events.
        void Load(Entities::ValueTree& values) override;
        // The periods; the current precipitation intensity under a key Load does not read, so that a
        // reopened world ramps up again.
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        // The precipitation schedule and ramp with the rain sound, the lightning and the fog.
        void Update(float dt) override;
        std::span<const int> DrawOrders() const override;
        // The rain and snow colours by the sky light, and the view's shafts around its camera.
        void Draw(Camera& camera, int drawOrder) override;

        // A precipitation (fog) period counts as started from its start until its ramp before its end.
        bool IsPrecipitationStarted() const;
        // A period without end, now; stopping ends it a second later.
        void StartPrecipitation();
        void StopPrecipitation();
        bool IsFogStarted() const;
        // As precipitation, with three seconds of ramp.
        void StartFog();
        void StopFog();
        // A lightning strike on the highest of 300 columns around the point 32 units ahead of the
        // position along the direction.
        void ManualLightningStrike(const Engine::Vector3& position, const Engine::Vector3& direction);

        // Snow where the column's top is frozen, else rain; an unloaded column reads as a column of
        // value 0.
        PrecipitationShaftInfo GetPrecipitationShaftInfo(int x, int z) const;

        // Freezes, covers with snow or melts the top of every column of the chunk under its weather;
        // each column takes its chance (snowProbability where it snows, meltProbability where it
        // rains). forceSnow lays snow even while it is not snowing hard.
        void ApplyCellEffects(TerrainChunk& chunk, float snowProbability, float meltProbability, bool forceSnow);
        // The chunk events: a chunk the block poll has gone through, and a chunk just made or loaded.
        void OnChunkScanned(TerrainChunk& chunk);
        void OnChunkInitialized(TerrainChunk& chunk);

        // The view's shafts by column; made empty on first use.
        ViewShaftMap& GetViewShafts(const GameViewWidget* view);
        // How many views have shafts kept for them.
        int ShaftViewCount() const { return static_cast<int>(viewShafts.size()); }

        TerrainSubsystem* Terrain() const { return terrain; }
        SkySubsystem* Sky() const { return sky; }
        GameClockSubsystem* GameClock() const { return gameClock; }
        RainSplashParticleSystem* RainSplashParticles() const { return rainSplashParticles; }
        SnowSplashParticleSystem* SnowSplashParticles() const { return snowSplashParticles; }
        // The weather's own random numbers, shared by its shafts.
        Engine::RandomGenerator& Random() { return random; }

        // The colour of the falling rain and snow, by the sky light.
        Engine::Color RainColor() const { return rainColor; }
        void RainColor(Engine::Color value) { rainColor = value; }
        Engine::Color SnowColor() const { return snowColor; }
        void SnowColor(Engine::Color value) { snowColor = value; }
        // 0..1: how strongly it rains or snows now.
        float PrecipitationIntensity() const { return precipitationIntensity; }
        void PrecipitationIntensity(float value) { precipitationIntensity = value; }
        // Fixed for one fog period: the sky shapes the fog layer from it.
        int FogSeed() const { return fogSeed; }
        void FogSeed(int value) { fogSeed = value; }
        // The fraction of the current fog period that has passed.
        float FogProgress() const { return fogProgress; }
        void FogProgress(float value) { fogProgress = value; }
        // 0..1: how thick the fog is now.
        float FogIntensity() const { return fogIntensity; }
        void FogIntensity(float value) { fogIntensity = value; }

        // The schedule, in the world's total game time; an end of 0 means nothing is scheduled yet.
        double PrecipitationStartTime() const { return precipitationStartTime; }
        double PrecipitationEndTime() const { return precipitationEndTime; }
        float PrecipitationRampDuration() const { return precipitationRampDuration; }
        // 0..2: how strong the storm of the current period is (0: no lightning).
        float LightningIntensity() const { return lightningIntensity; }
        void LightningIntensity(float value) { lightningIntensity = value; }
        double FogStartTime() const { return fogStartTime; }
        double FogEndTime() const { return fogEndTime; }
        float FogRampDuration() const { return fogRampDuration; }
        // 0..1: the loudness the rain sound moves toward.
        float RainSoundVolume() const { return rainSoundVolume; }
        // The sum of the attenuation over the 15 x 15 columns around a listener.
        float RainSoundNormalizer() const { return rainSoundNormalizer; }
        Engine::Sound* RainSound() const { return rainSound; }

        // The change of temperature with height: warmer below y 64, colder above, faster the higher.
        static int HeightTemperatureOffset(int y);
        // Whether a place of this column temperature freezes at height y.
        static bool IsPlaceFrozen(int temperature, int y);
        // Whether snow may lie on ice in this column: about nine columns in ten, fixed per column.
        static bool ShouldCoverIceWithSnow(int x, int z);

    private:
        double TotalGameTime() const;
        void UpdatePrecipitation(float dt);
        void UpdateRainSound(float dt);
        void UpdateLightning();
        void UpdateFog(float dt);
        // Drops the shafts of a view that leaves, and what was kept about its camera.
        void OnViewRemoved(const GameViewWidget& view);

        WorldInfoSubsystem* worldInfo = nullptr;
        TerrainSubsystem* terrain = nullptr;
        BlockPollSubsystem* blockPoll = nullptr;
        SkySubsystem* sky = nullptr;
        ParticleSubsystem* particles = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        SeasonSubsystem* seasons = nullptr;
        Engine::RandomGenerator random;
        std::unordered_map<const GameViewWidget*, ViewShaftMap> viewShafts;
        std::vector<PrecipitationShaftParticleSystem*> shaftsToRemove;
        std::unordered_map<const GameViewWidget*, std::optional<Engine::Vector2>> lastShaftUpdatePositions;
        Engine::Sound* rainSound = nullptr;
        std::vector<int> columnOrder;
        RainSplashParticleSystem* rainSplashParticles = nullptr;
        SnowSplashParticleSystem* snowSplashParticles = nullptr;
        std::optional<uint64_t> chunkScannedToken;
        std::optional<uint64_t> chunkInitializedToken;
        GameViewsSubsystem* views = nullptr;
        std::optional<uint64_t> viewRemovedToken;
        float rainSoundVolume = 0.0f;
        double precipitationStartTime = 0.0;
        double precipitationEndTime = 0.0;
        float precipitationRampDuration = 25.0f;
        float lightningIntensity = 0.0f;
        double fogStartTime = 0.0;
        double fogEndTime = 0.0;
        float fogRampDuration = 25.0f;
        float rainSoundNormalizer = 0.0f;
        Engine::Color rainColor;
        Engine::Color snowColor;
        float precipitationIntensity = 0.0f;
        int fogSeed = 0;
        float fogProgress = 0.0f;
        float fogIntensity = 0.0f;
    };
} // namespace Game
