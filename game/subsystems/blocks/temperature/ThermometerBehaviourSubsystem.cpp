/*
 * Works out how warm a place is from its surroundings and keeps a rounded reading for each
 * thermometer cell. Block events feed OnCellChanged, which adds or drops a cell and takes the
 * first reading at once; Update then measures the listed cells again in turn, one at a time. Every
 * changed reading goes to the mesher's cell levels before the chunk is sent back for meshing. The
 * calculation reuses two member buffers, so calls on one object must not overlap.
 */
#include "game/subsystems/blocks/temperature/ThermometerBehaviourSubsystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellLevels.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"

namespace Game
{
    namespace
    {
        // The packed form of offset (0, 0, 0), as each axis is stored with 32 added.
        constexpr int Start = 32 | 32 << 6 | 32 << 12;
        // Tested before a cell adds its up to six neighbours, so the queue can reach 4089 + 6 =
        // 4095 entries at most.
        constexpr std::size_t MaxQueued = 4090;

        // Packs an offset into 18 bits, six for each axis. An axis can hold -32 to 31; beyond that
        // it would spill into the next one, which the fill prevents by stopping at 30 cells either
        // way.
        int Pack(int dx, int dy, int dz)
        {
            return (dx + 32) | (dy + 32) << 6 | (dz + 32) << 12;
        }
    } // namespace

    // One bit for each packed offset: 2^18 = 262144 bits make 8192 words of 32.
    ThermometerBehaviourSubsystem::ThermometerBehaviourSubsystem() : fillVisited(8192) {}

    ThermometerBehaviourSubsystem::~ThermometerBehaviourSubsystem() = default;

    void ThermometerBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        weather = Container()->FindSubsystem<WeatherSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        // Called for its effect: it attaches the levels if there is a mesher already. Otherwise a
        // later call does so.
        ShownLevels();
    }

    void ThermometerBehaviourSubsystem::Dispose()
    {
        // Detached before the base class is disposed of, while the terrain subsystem is still
        // reached through it.
        if (CellLevels* levels = ShownLevels())
            levels->Detach();
        BlockBehaviourSubsystem::Dispose();
    }

    // Gives the mesher's levels, attached on demand, or null without a terrain subsystem or
    // mesher; callers test for null and then keep the reading without showing it.
    CellLevels* ThermometerBehaviourSubsystem::ShownLevels()
    {
        TerrainMesher* mesher = TerrainSubsystem() != nullptr ? TerrainSubsystem()->Mesher() : nullptr;
        if (mesher == nullptr)
            return nullptr;
        if (!mesher->Levels().IsAttached())
            mesher->Levels().Attach();
        return &mesher->Levels();
    }

    void ThermometerBehaviourSubsystem::Update(float)
    {
        // At the end of a pass the queue is rebuilt from the current readings, and measuring
        // resumes with the next update. Cells added during a pass wait for the next one, and cells
        // removed meanwhile are skipped by UpdateReading.
        if (readingIndex >= readingQueue.size())
        {
            if (!readings.empty())
            {
                readingIndex = 0;
                readingQueue.clear();
                for (const auto& [cell, reading] : readings)
                    readingQueue.push_back(cell);
            }
            return;
        }
        // The division is between integers: one thermometer gives a period of 4, two give 2, three
        // or four give 1, and from five on it is 0 and the minimum of 0.5 applies. The queue
        // cannot be empty here, so the divisor is at least 1.
        double period = std::max(0.5, static_cast<double>(4 / static_cast<int>(readingQueue.size())));
        if (gameClock->PeriodicGameTimeEvent(period, 0.0))
        {
            Engine::Point3 cell = readingQueue[readingIndex++];
            UpdateReading(cell.X, cell.Y, cell.Z, true);
        }
    }

    int ThermometerBehaviourSubsystem::GetReading(int x, int y, int z) const
    {
        auto it = readings.find(Engine::Point3(x, y, z));
        return it != readings.end() ? it->second : 0;
    }

    // Gathers weighted sums for heat, sky and walls by a flood fill, adds heat radiating from
    // blocks in sight, and blends them into one mean. The caller's own temperature joins with its
    // weight only at the end, so the environment temperature stays free of it.
    ThermometerBehaviourSubsystem::Result
    ThermometerBehaviourSubsystem::CalculateTemperature(int x, int y, int z, float ownTemperature, float ownWeight)
    {
        const Terrain& terrain = *TerrainSubsystem()->Terrain();
        float heatSum = 0.0f, heatWeight = 0.0f, skySum = 0.0f, skyWeight = 0.0f, wallSum = 0.0f, wallWeight = 0.0f;
        // Through the open cells around the point, as far as walls, heat and the open sky.
        fillQueue.clear();
        std::fill(fillVisited.begin(), fillVisited.end(), 0u);
        fillQueue.push_back(Start);
        for (std::size_t i = 0; i < fillQueue.size(); ++i)
        {
            // Copied out of the queue, because the pushes below may move its storage.
            int entry = fillQueue[i];
            uint32_t& word = fillVisited[static_cast<std::size_t>(entry >> 5)];
            uint32_t bit = 1u << (entry & 31);
            // A cell can be queued by several neighbours before its turn comes, so it is marked
            // and tested when taken out, not when put in.
            if ((word & bit) != 0)
                continue;
            word |= bit;
            int dx = (entry & 63) - 32, dy = ((entry >> 6) & 63) - 32, dz = ((entry >> 12) & 63) - 32;
            int cx = x + dx, cy = y + dy, cz = z + dz;
            TerrainChunk* chunk = terrain.ChunkAtCell(cx, cz);
            if (chunk == nullptr || cy < 0 || cy > 255)
                continue;
            int m = std::abs(dx) + std::abs(dy) + std::abs(dz);
            // Weight falls quickly with the number of steps m: 1 at the point itself, 1/6 one step
            // away, 1/18 two steps away.
            float w = m < 1 ? 1.0f : 1.0f / static_cast<float>(4 * m * m + 2);
            int value = chunk->ReadCellLocal(cx & 15, cy, cz & 15);
            const BlockType* block = BlockRegistry::Block(value);
            float heat = block->GetHeatLevel(value);
            int column = chunk->ReadColumnLocal(cx & 15, cz & 15);
            int columnTemperature = std::max(ColumnValue::Temperature(column) + terrain.TemperatureOffset, 0);
            float height = static_cast<float>(WeatherSubsystem::HeightTemperatureOffset(cy));
            if (heat > 0.0f)
            {
                // A heat source ends the fill in its direction, since no neighbours are queued
                // from it.
                heatSum += w * 36.0f * heat;
                heatWeight += w;
            }
            // Fluids bound the space like walls, though bodies pass through them; an open door or
            // a raised flag does not.
            else if (!block->IsFloodBarrier(value) && BlockRegistry::Fluid(value) == nullptr)
            {
                // Where the column's top lies above the point the fill goes on; the other columns
                // count as open sky, and it stops there.
                if (y < ColumnValue::TopHeight(column))
                {
                    if (fillQueue.size() < MaxQueued)
                    {
                        if (dx > -30)
                            fillQueue.push_back(Pack(dx - 1, dy, dz));
                        if (dx < 30)
                            fillQueue.push_back(Pack(dx + 1, dy, dz));
                        if (dy > -30)
                            fillQueue.push_back(Pack(dx, dy - 1, dz));
                        if (dy < 30)
                            fillQueue.push_back(Pack(dx, dy + 1, dz));
                        if (dz > -30)
                            fillQueue.push_back(Pack(dx, dy, dz - 1));
                        if (dz < 30)
                            fillQueue.push_back(Pack(dx, dy, dz + 1));
                    }
                }
                else
                {
                    // The open sky: colder in rain below the clouds and at night.
                    PrecipitationShaftInfo info = weather->GetPrecipitationShaftInfo(x, z);
                    float rain = y < info.YLimit ? 0.0f : -2.0f * info.Intensity;
                    // Full sky light takes nothing off, half light takes off 3 and darkness 6.
                    float night = -6.0f + 6.0f * sky->SkyLightIntensity();
                    skySum += w * (static_cast<float>(columnTemperature) + rain + night + height);
                    skyWeight += w;
                }
            }
            else
            {
                float wall = static_cast<float>(columnTemperature) + height;
                if (dynamic_cast<const Fluid18Block*>(block) != nullptr)
                {
                    wall -= 4.0f;
                    // The weight doubles from 1 to 2 only when the point itself lies in this
                    // fluid.
                    if (m == 0)
                        w *= 2.0f;
                }
                wallSum += w * wall;
                wallWeight += w;
            }
        }

        // Heat that shines on the point from blocks in sight.
        float radiant = 0.0f;
        for (int i = -7; i <= 7; ++i)
            for (int k = -7; k <= 7; ++k)
            {
                TerrainChunk* chunk = terrain.ChunkAtCell(x + i, z + k);
                // Chunks up to state 4 are left out of the radiant search, though the fill above
                // reads them.
                if (chunk == nullptr || chunk->State <= 4)
                    continue;
                for (int j = -7; j <= 7; ++j)
                {
                    int d2 = i * i + j * j + k * k;
                    // Leaves out the point's own cell and cuts the cube down to a ball: 7 cells
                    // straight along an axis give 49 and count, 5 and 5 along two axes give 50 and
                    // do not.
                    if (d2 <= 0 || d2 >= 50 || y + j < 0 || y + j > 255)
                        continue;
                    int value = chunk->ReadCellLocal((x + i) & 15, y + j, (z + k) & 15);
                    float heat = BlockRegistry::Block(value)->GetHeatLevel(value);
                    if (heat <= 0.0f)
                        continue;
                    Engine::Vector3 from(x + 0.5f, y + 0.75f, z + 0.5f);
                    Engine::Vector3 to(x + i + 0.5f, y + j + 0.75f, z + k + 0.5f);
                    auto blocking = [](int cell, float)
                    {
                        const BlockType* b = BlockRegistry::Block(cell);
                        return b->IsCollidable && !b->IsTransparent;
                    };
                    // Adds the heat when the ray meets no opaque, collidable block. Heat 1 at a
                    // distance of 2 cells adds 3 / (4 + 2) = 0.5.
                    if (!TerrainSubsystem()->Raycast(from, to, false, true, blocking))
                        radiant += 3.0f * heat / static_cast<float>(d2 + 2);
                }
            }

        float sum = 0.0f, weight = 0.0f;
        if (radiant > 0.0f)
        {
            // The radiant heat sets how much a fixed 35 degrees counts, not the temperature
            // itself; 0.5 gives it a weight of 1.5.
            float w = 3.0f * radiant;
            sum += 35.0f * w;
            weight += w;
        }
        if (wallWeight > 0.0f)
        {
            sum += wallSum;
            weight += wallWeight;
        }
        if (skyWeight > 0.0f)
        {
            // The fourth root flattens the share of the sky: a gathered weight of 1 counts as 4,
            // and one sixteenth of that still counts as 2. Heat is treated alike with a factor of
            // 1.5, while walls enter with their plain sums.
            float w = 4.0f * std::pow(skyWeight, 0.25f);
            sum += skySum / skyWeight * w;
            weight += w;
        }
        if (heatWeight > 0.0f)
        {
            float w = 1.5f * std::pow(heatWeight, 0.25f);
            sum += heatSum / heatWeight * w;
            weight += w;
        }
        Result result;
        // Taken before the own temperature is mixed in. When nothing at all was gathered, the own
        // temperature stands in, which also avoids a division by zero.
        result.EnvironmentTemperature = weight > 0.0f ? sum / weight : ownTemperature;
        if (ownWeight > 0.0f)
        {
            sum += ownTemperature * ownWeight;
            weight += ownWeight;
        }
        result.Temperature = weight > 0.0f ? sum / weight : ownTemperature;
        // Taking the own weight off again leaves that of the surroundings: a weight of 5 gives 5 *
        // 0.004 + 0.01 = 0.03, and the result is never below 0.01.
        result.Flux = std::max(weight - ownWeight, 0.0f) * 0.004f + 0.01f;
        return result;
    }

    void ThermometerBehaviourSubsystem::UpdateReading(int x, int y, int z, bool refreshChunk)
    {
        auto it = readings.find(Engine::Point3(x, y, z));
        if (it == readings.end())
            return;
        // An own weight of 0 leaves the thermometer itself out of the measurement, and with no
        // surroundings found the reading is 0.
        int reading = static_cast<int>(
            Engine::MathHelpers::Round(CalculateTemperature(x, y, z, 0.0f, 0.0f).EnvironmentTemperature));
        // An unchanged reading ends here, which spares the chunk a needless new mesh.
        if (reading == it->second)
            return;
        it->second = reading;
        // Before the chunk is meshed again, so that the gauge shows the new reading.
        if (CellLevels* levels = ShownLevels())
            levels->Set(Engine::Point3(x, y, z), reading);
        if (refreshChunk && TerrainSubsystem()->Terrain()->ChunkAtCell(x, z) != nullptr &&
            TerrainSubsystem()->Updater())
            TerrainSubsystem()->Updater()->DowngradeChunkNeighborhoodState(Terrain::ToChunk(x, z), 0, 7, true);
    }

    void ThermometerBehaviourSubsystem::OnCellChanged(int value, int x, int y, int z)
    {
        CellLevels* levels = ShownLevels();
        if (CellValue::Content(value) == ThermometerContent)
        {
            // The entry has to exist first, because UpdateReading ignores cells that are not
            // listed. A measured 0 then equals the starting value and asks for no new mesh.
            readings[Engine::Point3(x, y, z)] = 0;
            if (levels)
                levels->Set(Engine::Point3(x, y, z), 0);
            UpdateReading(x, y, z, true);
        }
        else
        {
            readings.erase(Engine::Point3(x, y, z));
            if (levels)
                levels->Erase(Engine::Point3(x, y, z));
        }
    }

    void ThermometerBehaviourSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        OnCellChanged(value, x, y, z);
    }

    void ThermometerBehaviourSubsystem::OnBlockModified(int value, int, int x, int y, int z)
    {
        OnCellChanged(value, x, y, z);
    }

    void ThermometerBehaviourSubsystem::OnBlockRemoved(int, int newValue, int x, int y, int z)
    {
        // Passes the value that takes the block's place, so the cell is dropped unless that is a
        // thermometer too.
        OnCellChanged(newValue, x, y, z);
    }

    void ThermometerBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        OnCellChanged(value, x, y, z);
    }

    void ThermometerBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // The cells are collected first, because OnCellChanged erases from the very map this loop
        // walks.
        std::vector<Engine::Point3> gone;
        // The chunk covers 16 by 16 columns, and Origin.Y holds its start along z.
        for (const auto& [cell, reading] : readings)
            if (cell.X >= chunk.Origin.X && cell.X < chunk.Origin.X + 16 && cell.Z >= chunk.Origin.Y &&
                cell.Z < chunk.Origin.Y + 16)
                gone.push_back(cell);
        for (const Engine::Point3& cell : gone)
            OnCellChanged(0, cell.X, cell.Y, cell.Z);
    }
} // namespace Game
