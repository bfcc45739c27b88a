/*
 * Reads temperatures straight from the terrain on each call and caches nothing but the terrain
 * pointer found in Load. The environment query builds a weighted average: the air goes in first,
 * then each hot block in a small cube around the cell, and the body's insulation joins last as the
 * weight of its own temperature. Without terrain both queries still give usable answers.
 */
#include "game/subsystems/blocks/TemperatureSubsystem.h"

#include <algorithm>

#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void TemperatureSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
    }

    // The height plays no part, so every cell of a column gets the same value; 0 stands in when
    // there is no terrain.
    int TemperatureSubsystem::GetTemperature(int x, int, int z) const
    {
        const Game::Terrain* cells = terrain ? terrain->Terrain() : nullptr;
        return cells ? cells->SeasonalTemperature(x, z) : 0;
    }

    void TemperatureSubsystem::QueryEnvironmentTemperature(int x, int y, int z, float baseTemperature, float insulation,
                                                           float& temperature, float& rate, float& surroundings) const
    {
        float w = 0.0f;
        float m = 0.0f;
        const Game::Terrain* cells = terrain ? terrain->Terrain() : nullptr;
        // Without terrain or a chunk here both sums stay 0, so the results fall back to the base
        // temperature and the lowest rate, 0.01.
        if (cells != nullptr && cells->ChunkAtCell(x, z) != nullptr)
        {
            // The air: the share of the cell's own and four neighbouring columns whose top lies no
            // higher than the cell (a snow layer under the feet counts as open ground) weighs the
            // column's temperature as open air, the rest as sheltered air.
            static constexpr int offsets[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            int open = 0;
            for (const auto& o : offsets)
                if (cells->TopHeight(x + o[0], z + o[1]) <= y)
                    ++open;
            // With 3 of 5 columns open the share is 0.6 and the air weighs 0.3 + 1.7 x 0.6 = 1.32.
            float share = static_cast<float>(open) / 5.0f;
            float airWeight = ShelteredAirWeight + (OpenAirWeight - ShelteredAirWeight) * share;
            w += airWeight;
            m += airWeight * static_cast<float>(cells->SeasonalTemperature(x, z));
            // Hot blocks nearby, each weighted by its nearness.
            for (int dx = -HeatRadius; dx <= HeatRadius; ++dx)
                for (int dy = -HeatRadius; dy <= HeatRadius; ++dy)
                    for (int dz = -HeatRadius; dz <= HeatRadius; ++dz)
                    {
                        int cy = y + dy;
                        if (cy < 0 || cy > 255)
                            continue;
                        int value = cells->ReadCell(x + dx, cy, z + dz);
                        if (CellValue::Content(value) == 0)
                            continue;
                        float heat = BlockRegistry::Block(value)->GetHeatLevel(value);
                        if (heat <= 0.0f)
                            continue;
                        // The 1 keeps the divisor above 0 in the body's own cell (weight 0.5); a
                        // block one step away weighs 0.25, a corner of the cube 0.5 / 13.
                        float weight = 0.5f / static_cast<float>(1 + dx * dx + dy * dy + dz * dz);
                        w += weight;
                        m += weight * heat;
                    }
        }
        // Example: w = 2.25, m = 21, insulation 1 and base 37 give 58 / 3.25, about 17.8, while
        // the surroundings are 21 / 2.25, about 9.3.
        float denominator = w + insulation;
        temperature = denominator > 0.0f ? (m + insulation * baseTemperature) / denominator : baseTemperature;
        rate = 0.01f + 0.004f * std::max(w, 0.0f);
        surroundings = w > 0.0f ? m / w : baseTemperature;
    }
} // namespace Game
