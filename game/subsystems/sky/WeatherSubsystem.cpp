/*
 * Runs the world's rain, snow, lightning and fog, and their marks on the terrain. Each update
 * moves the precipitation intensity along its schedule first, because the rain sound and the
 * lightning that follow read it; fog keeps a schedule of its own. Draw maintains a disc of
 * precipitation shafts around each view's camera, while chunk events lay or melt snow and ice.
 * Sound and cell changes both ask GetPrecipitationShaftInfo what falls on a column. Load connects
 * the event handlers and Dispose disconnects them, and the particle systems made here are handed
 * over to the particle subsystem, with only plain pointers kept.
 */
#include "game/subsystems/sky/WeatherSubsystem.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/audio/Sound.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/blocks/shapes/InFluidBlock.h"
#include "game/common/CollectionHelpers.h"
#include "game/generation/ContentGenerator.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockPollSubsystem.h"
#include "game/subsystems/blocks/support/SurfaceLayerBehaviourSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/PrecipitationShaftParticleSystem.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        using Engine::MathHelpers;

        // As an end time, infinity keeps "now > end" false, so no new weather is scheduled until a
        // stop method writes a finite end.
        constexpr double Never = std::numeric_limits<double>::infinity();
        constexpr int WeatherDrawOrders[] = {50};
        constexpr int RainWater = Contents::Water;
        constexpr int SnowContent = Contents::Snow;
        constexpr int IceContent = Contents::Ice;

        // The gap before the next precipitation is divided by the first; storms come with the third's
        // chance at the second's strength.
        struct SeasonWeather
        {
            float GapDivisor;
            float StormFactor;
            float StormChance;
        };
        // Indexed by the season number. Row 1 turns a gap of 5 to 45 minutes into about 3.3 to 30;
        // row 2 has no storms; in row 3 every scheduled precipitation is a storm, its strength
        // doubled and then capped at 1.
        constexpr SeasonWeather seasonWeather[4] = {
            {1.0f, 1.0f, 0.5f}, {1.5f, 1.0f, 0.5f}, {1.0f, 0.0f, 0.0f}, {1.5f, 2.0f, 1.0f}};

        namespace Keys
        {
            constexpr const char* PrecipitationStartTime = "PrecipitationStartTime";
            constexpr const char* PrecipitationEndTime = "PrecipitationEndTime";
            constexpr const char* PrecipitationRampDuration = "PrecipitationRampDuration";
            // Read at load, never written: a reopened world starts dry and ramps up again.
            constexpr const char* PrecipitationIntensity = "PrecipitationIntensity";
            // Written at save, never read.
            constexpr const char* SavedPrecipitationIntensity = "LastPrecipitationIntensity";
            constexpr const char* LightningIntensity = "LightningIntensity";
            constexpr const char* FogStartTime = "FogStartTime";
            constexpr const char* FogEndTime = "FogEndTime";
            constexpr const char* FogRampDuration = "FogRampDuration";
            constexpr const char* FogIntensity = "FogIntensity";
            constexpr const char* FogProgress = "FogProgress";
        } // namespace Keys

        // Snow lies on top of any block that carries a surface layer.
        bool SnowSupportTest(int value)
        {
            return SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(value);
        }

        // Snow buries the small plants that stand in the way: the cell itself turns to snow.
        bool SnowReplaceTest(int value)
        {
            const BlockType* block = BlockRegistry::Block(value);
            // Plants that are also InFluidBlock are left alone, as are those that can be collided
            // with.
            return dynamic_cast<const CrossSpriteBlock*>(block) != nullptr &&
                   dynamic_cast<const InFluidBlock*>(block) == nullptr && !block->IsCollidable;
        }

        // A world file is outside input: a ramp that is not a positive length takes the default, a
        // time that is not a number schedules anew, an intensity or progress that is not a number is 0.
        float StoredRamp(float value, float fallback)
        {
            return std::isfinite(value) && value > 0.0f ? value : fallback;
        }

        float StoredFraction(float value)
        {
            return std::isfinite(value) ? MathHelpers::Saturate(value) : 0.0f;
        }

        // The change of an intensity in a step: a paused step changes nothing, whatever the ramp.
        float RampStep(float dt, float ramp)
        {
            // Written as a negation so that a NaN step also changes nothing. Otherwise a step of
            // 0.5 with a ramp of 25 moves the intensity by 0.02, and a ramp of 0 or less completes
            // the change in one step.
            if (!(dt > 0.0f))
                return 0.0f;
            return ramp > 0.0f ? dt / ramp : 1.0f;
        }
    } // namespace

    WeatherSubsystem::WeatherSubsystem() = default;

    WeatherSubsystem::~WeatherSubsystem() = default;

    void WeatherSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        // The steady sweep over the loaded chunks comes with the block poll; a world without it only
        // changes the cells of chunks as they are made or loaded.
        blockPoll = container.FindSubsystem<BlockPollSubsystem>(false);
        sky = container.FindSubsystem<SkySubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        seasons = container.FindSubsystem<SeasonSubsystem>(true);
        views = container.FindSubsystem<GameViewsSubsystem>(false);
        // Views are optional, and without them there is no removal event to listen to.
        if (views != nullptr)
            viewRemovedToken = views->GameWidgetRemoved().Add([this](GameViewWidget& view) { OnViewRemoved(view); });
        precipitationStartTime = values.GetBoundedValue(Keys::PrecipitationStartTime, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        precipitationEndTime = values.GetBoundedValue(Keys::PrecipitationEndTime, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        precipitationRampDuration = StoredRamp(values.GetValue<float>(Keys::PrecipitationRampDuration, 25.0f), 25.0f);
        precipitationIntensity = StoredFraction(values.GetValue<float>(Keys::PrecipitationIntensity, 0.0f));
        // Not limited to 0..1 like the other intensities, because the first precipitation of a
        // world can set it above 1 in a season with storm factor 2.
        lightningIntensity = values.GetValue<float>(Keys::LightningIntensity, 0.0f);
        if (!std::isfinite(lightningIntensity))
            lightningIntensity = 0.0f;
        fogStartTime = values.GetBoundedValue(Keys::FogStartTime, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        fogEndTime = values.GetBoundedValue(Keys::FogEndTime, 0.0, -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        fogRampDuration = StoredRamp(values.GetValue<float>(Keys::FogRampDuration, 25.0f), 25.0f);
        fogIntensity = StoredFraction(values.GetValue<float>(Keys::FogIntensity, 0.0f));
        fogProgress = values.GetValue<float>(Keys::FogProgress, 0.0f);
        if (!std::isfinite(fogProgress))
            fogProgress = 0.0f;

        rainSound = audio->CreateSound(RainSoundName);
        if (rainSound != nullptr)
        {
            rainSound->IsLooping(true);
            // Starts silent; UpdateRainSound fades the volume in and decides when the loop plays.
            rainSound->Volume(0.0f);
        }
        auto rain = std::make_unique<RainSplashParticleSystem>();
        // The plain pointer is taken before the move below, after which the particle subsystem
        // owns the object.
        rainSplashParticles = rain.get();
        particles->AddParticleSystem(std::move(rain));
        auto snow = std::make_unique<SnowSplashParticleSystem>();
        snowSplashParticles = snow.get();
        particles->AddParticleSystem(std::move(snow));

        // Sums the volume that 15 by 15 columns of full rain would give at the listener's own
        // height. UpdateRainSound scans the same square and divides by this, so the two ranges
        // have to change together.
        rainSoundNormalizer = 0.0f;
        for (int i = -7; i <= 7; ++i)
            for (int j = -7; j <= 7; ++j)
                rainSoundNormalizer +=
                    AudioSubsystem::CalculateVolume(std::sqrt(static_cast<float>(i * i + j * j)), 1.0f, 2.0f);

        if (blockPoll != nullptr)
            chunkScannedToken = blockPoll->ChunkPolled.Add([this](TerrainChunk& chunk) { OnChunkScanned(chunk); });
        // The terrain may have no updater; then chunks get no treatment at the moment they are
        // initialized.
        if (TerrainUpdater* updater = terrain->Updater())
            chunkInitializedToken =
                updater->ChunkInitialized.Add([this](TerrainChunk& chunk) { OnChunkInitialized(chunk); });
    }

    void WeatherSubsystem::Save(Entities::ValueTree& values)
    {
        Entities::Subsystem::Save(values);
        values.SetValue(Keys::PrecipitationStartTime, precipitationStartTime);
        values.SetValue(Keys::PrecipitationEndTime, precipitationEndTime);
        values.SetValue(Keys::PrecipitationRampDuration, precipitationRampDuration);
        values.SetValue(Keys::SavedPrecipitationIntensity, precipitationIntensity);
        values.SetValue(Keys::LightningIntensity, lightningIntensity);
        values.SetValue(Keys::FogStartTime, fogStartTime);
        values.SetValue(Keys::FogEndTime, fogEndTime);
        values.SetValue(Keys::FogRampDuration, fogRampDuration);
        values.SetValue(Keys::FogIntensity, fogIntensity);
        values.SetValue(Keys::FogProgress, fogProgress);
    }

    // The handlers registered in Load capture this object, so they must be removed before it goes
    // away. The tokens are tested because Load may not have run or may have found no source to
    // register with, and resetting them makes a second call harmless to the events.
    void WeatherSubsystem::Dispose()
    {
        if (chunkScannedToken && blockPoll != nullptr)
            blockPoll->ChunkPolled.Remove(*chunkScannedToken);
        if (chunkInitializedToken && terrain != nullptr && terrain->Updater() != nullptr)
            terrain->Updater()->ChunkInitialized.Remove(*chunkInitializedToken);
        chunkScannedToken.reset();
        chunkInitializedToken.reset();
        if (viewRemovedToken && views != nullptr)
            views->GameWidgetRemoved().Remove(*viewRemovedToken);
        viewRemovedToken.reset();
        if (rainSound != nullptr)
            rainSound->Stop();
        Entities::Subsystem::Dispose();
    }

    void WeatherSubsystem::Update(float dt)
    {
        UpdatePrecipitation(dt);
        UpdateRainSound(dt);
        UpdateLightning();
        UpdateFog(dt);
    }

    void WeatherSubsystem::UpdatePrecipitation(float dt)
    {
        double now = TotalGameTime();
        // Once the current precipitation is over, the next one is drawn at once, with its start,
        // end, ramp and storm strength fixed together.
        if (now > precipitationEndTime)
        {
            int season = seasons->Season();
            // A season number outside the table gets a row of zeros: no lightning, and after the
            // first rain no further precipitation.
            SeasonWeather row = season >= 0 && season < 4 ? seasonWeather[season] : SeasonWeather{0.0f, 0.0f, 0.0f};
            // An end time of 0 is the value Load gives a world that has none stored, and marks
            // that nothing was ever scheduled.
            if (precipitationEndTime == 0.0)
            {
                // The first rain of a world comes early in a world that starts rough.
                if (worldInfo->WorldSettings->CreationModeSetting == StartingConditions::Hard)
                {
                    precipitationStartTime = now + 60.0 * random.Float(0.0f, 2.0f);
                    lightningIntensity = random.Float(0.66f, 1.0f) * row.StormFactor;
                }
                else
                {
                    precipitationStartTime = now + 60.0 * random.Float(3.0f, 6.0f);
                    lightningIntensity = random.Float(0.33f, 0.66f) * row.StormFactor;
                }
            }
            else
            {
                // A season without precipitation (divisor 0) schedules the next one never.
                precipitationStartTime =
                    now + 60.0 * static_cast<double>(random.Float(5.0f, 45.0f)) / static_cast<double>(row.GapDivisor);
                // The cap matters for factor 2: draws of 0.33 to 1 become 0.66 to 2 and are cut at
                // 1.
                lightningIntensity = random.Bool(row.StormChance)
                                         ? MathHelpers::Saturate(random.Float(0.33f, 1.0f) * row.StormFactor)
                                         : 0.0f;
            }
            // Lasts at least 180 seconds against a ramp of at most 30, so there is time to reach
            // full strength before the fade. With start 340, end 640 and ramp 20, the intensity
            // rises from 340 to 360, holds until 620 and is back at 0 by 640.
            precipitationEndTime = precipitationStartTime + 60.0 * random.Float(3.0f, 6.0f);
            precipitationRampDuration = random.Float(10.0f, 30.0f);
        }
        // Turning the weather off clears the intensity without a fade, but the schedule above
        // keeps running.
        if (!worldInfo->WorldSettings->WeatherEnabled())
            precipitationIntensity = 0.0f;
        else if (IsPrecipitationStarted())
            precipitationIntensity =
                MathHelpers::Saturate(precipitationIntensity + RampStep(dt, precipitationRampDuration));
        else
            precipitationIntensity =
                MathHelpers::Saturate(precipitationIntensity - RampStep(dt, precipitationRampDuration));
    }

    void WeatherSubsystem::UpdateRainSound(float dt)
    {
        // The scan reads 225 columns for each listener, so it runs only about three times a
        // second; the fade further down runs at every update.
        if (Engine::Time::PeriodicEvent(0.33, 0.0))
        {
            float best = 0.0f;
            // Without precipitation best stays 0 and the sound fades out, with no columns read.
            if (precipitationIntensity > 0.0f)
                for (const Engine::Vector3& p : audio->ListenerPositions())
                {
                    float sum = 0.0f;
                    int cx = Terrain::ToCell(p.X), cz = Terrain::ToCell(p.Z);
                    for (int x = cx - 7; x <= cx + 7; ++x)
                        for (int z = cz - 7; z <= cz + 7; ++z)
                        {
                            PrecipitationShaftInfo info = GetPrecipitationShaftInfo(x, z);
                            if (info.Type != PrecipitationType::Rain || info.Intensity <= 0.0f)
                                continue;
                            // Rain on a roof above the listener counts by its height, eight times over.
                            float y = MathHelpers::Max(static_cast<float>(info.YLimit), p.Y);
                            // Distance is measured to the middle of the column. A roof 2 cells
                            // above the listener adds 16 to the vertical part, which makes rain
                            // overhead much quieter than rain at ear level.
                            float d = std::sqrt(MathHelpers::Sqr(static_cast<float>(x) + 0.5f - p.X) +
                                                MathHelpers::Sqr(8.0f * (y - p.Y)) +
                                                MathHelpers::Sqr(static_cast<float>(z) + 0.5f - p.Z));
                            sum += AudioSubsystem::CalculateVolume(d, 1.0f, 2.0f) * info.Intensity;
                        }
                    // Listeners compete rather than add up, so several of them in the same rain do
                    // not make it louder.
                    best = MathHelpers::Max(best, sum);
                }
            // The factor 2 brings full volume once half of the possible sum is reached, so rain on
            // only part of the square can still sound at full strength.
            rainSoundVolume = MathHelpers::Saturate(2.0f * best / rainSoundNormalizer);
        }
        if (rainSound == nullptr)
            return;
        float master = SettingsManager::SoundsVolume();
        float v = rainSound->Volume();
        float target = master * rainSoundVolume;
        // Closes a share of 5 * dt of the gap to the target: a tenth for a step of 0.02. A step
        // above 0.2 overshoots the target, and the clamp keeps the result a valid volume.
        rainSound->Volume(MathHelpers::Saturate(v + (target - v) * 5.0f * dt));
        // The threshold scales with the master volume. At master 0 the strict comparison is 0 > 0,
        // so the sound stops instead of looping unheard.
        if (rainSound->Volume() > 0.05f * master)
            rainSound->Play();
        else
            rainSound->Stop();
    }

    void WeatherSubsystem::UpdateLightning()
    {
        // The exact comparison works because Saturate ends the ramp at exactly 1. Lightning
        // therefore strikes only at full strength, not while the precipitation builds up or fades.
        if (precipitationIntensity != 1.0f || !gameClock->PeriodicGameTimeEvent(1.0, 0.0))
            return;
        const Game::Terrain& cells = *terrain->Terrain();
        // The shared pointer is held for the whole method so that the list outlives the reference
        // taken from it.
        std::shared_ptr<const std::vector<TerrainChunk*>> all = cells.AllChunks();
        const std::vector<TerrainChunk*>& chunks = *all;
        int count = static_cast<int>(chunks.size());
        // Makes as many draws as there are chunks, with repeats possible, so the chance of a
        // strike grows with the loaded area: 500 ready chunks at intensity 1 give about 0.1 per
        // event. An empty list skips the loop and never asks for a random index.
        for (int i = 0; i < count; ++i)
        {
            TerrainChunk* chunk = chunks[static_cast<std::size_t>(random.Int(0, count - 1))];
            // A chunk below state 7 uses up its draw without a replacement.
            if (chunk->State < 7 || !random.Bool(lightningIntensity * 0.0002f))
                continue;
            // Origin is a two-dimensional point, so its Y holds the world Z of the chunk.
            int x0 = chunk->Origin.X + random.Int(0, 15);
            int z0 = chunk->Origin.Y + random.Int(0, 15);
            // Any column of height 0 or more beats the -1, and among equal heights the first one
            // scanned wins.
            int bestX = x0 - 8, bestZ = z0 - 8, bestY = -1;
            // The strike goes to the highest column around.
            for (int x = x0 - 8; x <= x0 + 7; ++x)
                for (int z = z0 - 8; z <= z0 + 7; ++z)
                {
                    int top = cells.TopHeight(x, z);
                    if (top > bestY)
                        bestX = x, bestZ = z, bestY = top;
                }
            sky->MakeLightningStrike(
                Engine::Vector3(static_cast<float>(bestX), static_cast<float>(bestY), static_cast<float>(bestZ)),
                false);
            // One strike ends the method, so an event brings at most one.
            return;
        }
    }

    void WeatherSubsystem::UpdateFog(float dt)
    {
        double now = TotalGameTime();
        if (now > fogEndTime)
        {
            int season = seasons->Season();
            // In seasons 1 and 2 fog is both more frequent and longer: gaps of 10 to 40 minutes
            // shrink to about 5.7 to 22.9, and lengths of 4 to 7 minutes grow to 7 to 12.25.
            double factor = season == 1 || season == 2 ? 1.75 : 1.0;
            if (fogEndTime == 0.0 && worldInfo->WorldSettings->CreationModeSetting == StartingConditions::Hard)
                fogStartTime = now + 60.0 * random.Float(1.0f, 10.0f) / factor;
            else
                fogStartTime = now + 60.0 * random.Float(10.0f, 40.0f) / factor;
            fogEndTime = fogStartTime + 60.0 * random.Float(4.0f, 7.0f) * factor;
            fogRampDuration = random.Float(20.0f, 40.0f);
            fogProgress = 0.0f;
        }
        // Derived from the start time at every update, so a fog keeps its seed after saving and
        // loading without the seed being stored. The fmod keeps the value small enough for the
        // integer conversion, and the fraction of a second is dropped.
        fogSeed = static_cast<int>(
            MathHelpers::Hash(static_cast<uint32_t>(static_cast<int64_t>(std::fmod(fogStartTime, 1000000.0)))));
        if (!worldInfo->WorldSettings->WeatherEnabled())
            fogIntensity = 0.0f;
        else if (IsFogStarted())
        {
            fogIntensity = MathHelpers::Saturate(fogIntensity + RampStep(dt, fogRampDuration));
            // Measures progress against the whole span, but only until the fade begins: a fog of
            // 300 seconds with a ramp of 30 stops near 0.9. For a fog started by hand the span is
            // infinite and the step adds 0.
            fogProgress += static_cast<float>(static_cast<double>(dt) / (fogEndTime - fogStartTime));
        }
        else
            fogIntensity = MathHelpers::Saturate(fogIntensity - RampStep(dt, fogRampDuration));
    }

    std::span<const int> WeatherSubsystem::DrawOrders() const
    {
        // The span refers to a constant array, so it stays valid after the return.
        return WeatherDrawOrders;
    }

    ViewShaftMap& WeatherSubsystem::GetViewShafts(const GameViewWidget* view)
    {
        // The first request for a view creates an empty map for it.
        return viewShafts[view];
    }

    void WeatherSubsystem::OnViewRemoved(const GameViewWidget& view)
    {
        auto found = viewShafts.find(&view);
        if (found != viewShafts.end())
        {
            // Only shafts that still belong to the particle subsystem are taken out of it; the
            // others are merely forgotten with the map.
            for (const auto& [column, shaft] : found->second)
                if (shaft->Owner == particles)
                    particles->RemoveParticleSystem(shaft);
            viewShafts.erase(found);
        }
        // The list keeps its pointers after Draw and may name shafts just removed. The last
        // position goes too, so that a later view at the same address starts with a fresh update.
        shaftsToRemove.clear();
        lastShaftUpdatePositions.erase(&view);
    }

    void WeatherSubsystem::Draw(Camera& camera, int)
    {
        int visibility = SettingsManager::VisibilityRange();
        int r = visibility > 128 ? 9 : visibility > 64 ? 8 : 7;
        ViewShaftMap& shafts = GetViewShafts(camera.GameWidget());
        // Full sky light gives grey 255 and none gives 38, so precipitation never turns quite
        // black. The colours are set before the early return below, so they follow the light even
        // when the camera stands still.
        float b = 0.15f + 0.85f * sky->SkyLightIntensity();
        auto g = static_cast<uint8_t>(static_cast<int>(255.0f * b) & 0xFF);
        rainColor = Engine::Color(g, g, g);
        snowColor = Engine::Color(g, g, g);
        Engine::Vector3 p = camera.ViewPosition();
        Engine::Vector2 c(p.X, p.Z);
        int cellX = Terrain::ToCell(c.X), cellZ = Terrain::ToCell(c.Y);
        std::optional<Engine::Vector2>& last = lastShaftUpdatePositions[camera.GameWidget()];
        // Shafts are rearranged only after a horizontal move of more than one cell since the last
        // rearrangement. A new visibility range therefore shows its effect with the next such
        // move.
        if (last && Engine::Vector2::Distance(*last, c) <= 1.0f)
            return;
        last = c;
        auto distanceSquared = [&](int x, int z) {
            return MathHelpers::Sqr(static_cast<float>(x) + 0.5f - c.X) +
                   MathHelpers::Sqr(static_cast<float>(z) + 0.5f - c.Y);
        };
        shaftsToRemove.clear();
        // Shafts are dropped slightly farther out than they are made: with r = 7, squared
        // distances up to 49 create one and those above 50 remove it, so small moves at the edge
        // do not keep replacing it. They are collected first because erasing inside this loop
        // would invalidate its iteration.
        for (const auto& [column, shaft] : shafts)
            if (distanceSquared(column.X, column.Y) > static_cast<float>(r * r + 1))
                shaftsToRemove.push_back(shaft);
        for (PrecipitationShaftParticleSystem* shaft : shaftsToRemove)
        {
            // The column is read before the removal, since the particle subsystem owns the shaft
            // and it must not be used afterwards.
            Engine::Point2 column = shaft->Column();
            if (shaft->Owner == particles)
                particles->RemoveParticleSystem(shaft);
            shafts.erase(column);
        }
        for (int x = cellX - r; x <= cellX + r; ++x)
            for (int z = cellZ - r; z <= cellZ + r; ++z)
            {
                if (distanceSquared(x, z) > static_cast<float>(r * r) || shafts.contains(Engine::Point2(x, z)))
                    continue;
                auto shaft = std::make_unique<PrecipitationShaftParticleSystem>(*camera.GameWidget(), *this, random,
                                                                                Engine::Point2(x, z));
                // The map stores the pointer before ownership moves on in the next line. Its entry
                // must be erased whenever the shaft is removed.
                shafts[Engine::Point2(x, z)] = shaft.get();
                particles->AddParticleSystem(std::move(shaft));
            }
    }

    void WeatherSubsystem::OnChunkScanned(TerrainChunk& chunk)
    {
        // Passes false for forceSnow, so the regular sweep adds snow only while the precipitation
        // is more than half strong.
        if (worldInfo->WorldSettings->ModeSetting1 == EnvironmentBehaviour::Living)
            ApplyCellEffects(chunk, 0.66f, 0.66f, false);
    }

    void WeatherSubsystem::OnChunkInitialized(TerrainChunk& chunk)
    {
        if (worldInfo->WorldSettings->ModeSetting1 != EnvironmentBehaviour::Living)
            return;
        bool enabled = worldInfo->WorldSettings->WeatherEnabled();
        // A new chunk gets a complete pass, then a partial one that works on the surface the first
        // has left. With weather enabled snow is forced, so cold land appears white even when none
        // is falling.
        ApplyCellEffects(chunk, 1.0f, 1.0f, enabled);
        ApplyCellEffects(chunk, 0.66f, 0.66f, enabled);
    }

    void WeatherSubsystem::ApplyCellEffects(TerrainChunk& chunk, float snowProbability, float meltProbability,
                                            bool forceSnow)
    {
        if (columnOrder.empty())
            for (int i = 0; i < 256; ++i)
                columnOrder.push_back(i);
        // Freezing looks at neighbouring columns, so a fixed order could make ice spread in one
        // direction. The list is filled once and then only reshuffled.
        CollectionHelpers::Shuffle(columnOrder, [this](int32_t n) { return random.Int(n); });
        const Game::Terrain& cells = *terrain->Terrain();
        for (int i : columnOrder)
        {
            // Splits 0..255 into a column of the 16 by 16 chunk: 37 gives x = 5, z = 2.
            int x = i & 15, z = i >> 4;
            int top = chunk.TopHeightLocal(x, z);
            int value = chunk.ReadCellLocal(x, top, z);
            int content = CellValue::Content(value);
            int wx = chunk.Origin.X + x, wz = chunk.Origin.Y + z;
            PrecipitationShaftInfo info = GetPrecipitationShaftInfo(wx, wz);
            if (info.Type == PrecipitationType::Snow)
            {
                if (!random.Bool(snowProbability))
                    continue;
                // Freezing does not look at the intensity, so cold water can turn to ice in dry
                // weather too. The continue at the end of this branch applies even when nothing
                // froze, which keeps snow from being tried on this water.
                if (content == RainWater &&
                    terrain->ContentGenerator()->ShoreDistance(static_cast<float>(wx), static_cast<float>(wz)) > -35.0f)
                {
                    // Still water freezes from a solid shore inwards.
                    for (auto [nx, nz] : {std::pair{wx + 1, wz}, {wx - 1, wz}, {wx, wz - 1}, {wx, wz + 1}})
                    {
                        int neighbour = cells.ReadCellContent(nx, top, nz);
                        // Content 0 and fluids do not count as shore; a single other neighbour at
                        // the same height is enough.
                        if (neighbour != 0 && BlockRegistry::Fluid(neighbour) == nullptr)
                        {
                            terrain->ChangeCell(wx, top, wz, IceContent);
                            break;
                        }
                    }
                    continue;
                }
                // The height test keeps the added layer below 255: the highest top that can still
                // receive snow is 253.
                if ((!forceSnow && info.Intensity <= 0.5f) || top + 1 >= 255)
                    continue;
                if (SnowSupportTest(value))
                {
                    if (content != IceContent || ShouldCoverIceWithSnow(wx, wz))
                        terrain->ChangeCell(wx, top + 1, wz, SnowContent);
                }
                else if (SnowReplaceTest(value))
                    terrain->ChangeCell(wx, top, wz, SnowContent);
            }
            else
            {
                // This branch takes every column that is not frozen, at any intensity, so melting
                // also goes on in dry weather.
                if (!random.Bool(meltProbability))
                    continue;
                // Rain takes snow and ice away from the top down.
                while (top > 0)
                {
                    if (content == SnowContent)
                        terrain->DestroyCell(0, wx, top, wz, 0, true, true);
                    else if (content == IceContent)
                        terrain->DestroyCell(0, wx, top, wz, 0, false, true);
                    else
                        break;
                    --top;
                    value = chunk.ReadCellLocal(x, top, z);
                    content = CellValue::Content(value);
                }
            }
        }
    }

    double WeatherSubsystem::TotalGameTime() const
    {
        return worldInfo->TotalGameTime();
    }

    bool WeatherSubsystem::IsPrecipitationStarted() const
    {
        double now = TotalGameTime();
        // Turns false one ramp before the end, so that the fade finishes when the end time
        // arrives.
        return now >= precipitationStartTime && now < precipitationEndTime - precipitationRampDuration;
    }

    void WeatherSubsystem::StartPrecipitation()
    {
        precipitationStartTime = TotalGameTime();
        // Holds the precipitation until StopPrecipitation is called. The storm strength stays as
        // last drawn.
        precipitationEndTime = Never;
        precipitationRampDuration = 1.0f;
    }

    void WeatherSubsystem::StopPrecipitation()
    {
        precipitationRampDuration = 1.0f;
        // End minus ramp is now, so the fade starts at once and takes a second. When that second
        // has passed, UpdatePrecipitation draws a new schedule, which also replaces a
        // precipitation that had not yet begun.
        precipitationEndTime = TotalGameTime() + 1.0;
    }

    bool WeatherSubsystem::IsFogStarted() const
    {
        double now = TotalGameTime();
        return now >= fogStartTime && now < fogEndTime - fogRampDuration;
    }

    void WeatherSubsystem::StartFog()
    {
        fogStartTime = TotalGameTime();
        fogEndTime = Never;
        fogRampDuration = 3.0f;
    }

    void WeatherSubsystem::StopFog()
    {
        fogRampDuration = 3.0f;
        // Works like StopPrecipitation, with a fade of three seconds.
        fogEndTime = TotalGameTime() + 3.0;
    }

    void WeatherSubsystem::ManualLightningStrike(const Engine::Vector3& position, const Engine::Vector3& direction)
    {
        // Aims 32 cells along the horizontal parts of the direction, so a steep direction brings
        // the strike closer to the position.
        int tx = static_cast<int>(std::floor(position.X + 32.0f * direction.X));
        int tz = static_cast<int>(std::floor(position.Z + 32.0f * direction.Z));
        bool found = false;
        int bx = 0, by = 0, bz = 0;
        // Samples the 17 by 17 columns around the target at random, with repeats, so the strike
        // hits a high column but not necessarily the highest.
        for (int i = 0; i < 300; ++i)
        {
            int x = tx + random.Int(-8, 8);
            int z = tz + random.Int(-8, 8);
            int y = terrain->Terrain()->TopHeight(x, z);
            // The first sample is taken whatever its height, so the strike has a real column to go
            // to.
            if (!found || y > by)
            {
                found = true;
                bx = x;
                by = y;
                bz = z;
            }
        }
        sky->MakeLightningStrike(
            Engine::Vector3(static_cast<float>(bx), static_cast<float>(by), static_cast<float>(bz)), true);
    }

    int WeatherSubsystem::HeightTemperatureOffset(int y)
    {
        // Lower places get warmer in a straight line, higher ones colder by the square of the
        // rise: y = 24 gives +4, y = 114 gives -2 and y = 164 gives -8. The 64-bit arithmetic
        // keeps extreme heights from overflowing.
        if (y <= 64)
            return static_cast<int>(Engine::MathHelpers::Round(0.1f * static_cast<float>(64 - int64_t(y))));
        int64_t rise = int64_t(y) - 64;
        return static_cast<int>(Engine::MathHelpers::Round(-0.0008f * static_cast<float>(rise * rise)));
    }

    PrecipitationShaftInfo WeatherSubsystem::GetPrecipitationShaftInfo(int x, int z) const
    {
        const Game::Terrain& cells = *terrain->Terrain();
        int column = cells.ReadColumn(x, z);
        int temperature = cells.SeasonalTemperatureOf(column);
        // The low eight bits of the column value hold its top height. Precipitation ends one cell
        // above it.
        int top = column & 0xFF;
        if (IsPlaceFrozen(temperature, top))
            return {PrecipitationType::Snow, precipitationIntensity, top + 1};
        int humidity = cells.SeasonalHumidityOf(column);
        if (temperature <= 8 || humidity >= 8)
            return {PrecipitationType::Rain, precipitationIntensity, top + 1};
        // A warm, dry column still reports rain, only with intensity 0: it makes no sound, but
        // ApplyCellEffects treats it as a place to melt. Temperature 10 with humidity 5 is such a
        // case.
        return {PrecipitationType::Rain, 0.0f, top + 1};
    }

    bool WeatherSubsystem::IsPlaceFrozen(int temperature, int y)
    {
        // Height can freeze a mild place: temperature 4 at y = 164 gives 4 - 8 = -4.
        return temperature + HeightTemperatureOffset(y) <= 0;
    }

    bool WeatherSubsystem::ShouldCoverIceWithSnow(int x, int z)
    {
        // Packs the low 16 bits of both coordinates into one key, negative ones included. The
        // answer depends on nothing else, so a column left bare stays bare on every pass. The
        // threshold is a tenth of the 32-bit range, which leaves about one column in ten uncovered
        // if the hash spreads evenly.
        uint32_t key = (static_cast<uint32_t>(x) & 0xFFFFu) | (static_cast<uint32_t>(z) << 16);
        return Engine::MathHelpers::Hash(key) > 429496729u;
    }
} // namespace Game
