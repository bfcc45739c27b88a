/*
 * Turns a climate into a tint: each map is filled once, at construction, by blending four corner
 * colours over a 16 x 16 grid, and is only read afterwards. Every query ends in the two-index
 * Lookup, which clamps, so callers may pass sums outside the table. Terrain queries first reduce a
 * cell to its column value, then to the season's temperature and humidity, with height shifting
 * the temperature alone. Queries without a terrain or draw context fall back to the registry's
 * default draw context.
 */
#include "game/blocks/BlockTintMap.h"

#include <algorithm>

#include "engine/math/MathHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        Engine::Color Rgb(int r, int g, int b)
        {
            return Engine::Color(r, g, b);
        }
    } // namespace

    // The corners of each map: cold and dry, warm and dry, cold and humid, warm and humid.
    const BlockTintMap BlockTintMap::FluidTintMap(Rgb(0, 0, 120), Rgb(0, 80, 100), Rgb(0, 40, 85), Rgb(0, 113, 97));
    // The cold corners are equal, so at temperature 0 humidity changes nothing; its influence
    // grows with warmth up to temperature 8.
    const BlockTintMap BlockTintMap::TintMap1(Rgb(151, 184, 195), Rgb(210, 201, 93), Rgb(151, 184, 195),
                                              Rgb(79, 225, 56));
    const BlockTintMap BlockTintMap::TintMap2(Rgb(96, 161, 123), Rgb(174, 164, 42), Rgb(96, 161, 123),
                                              Rgb(30, 191, 1));
    const BlockTintMap BlockTintMap::TintMap3(Rgb(76, 181, 96), Rgb(174, 109, 42), Rgb(66, 215, 116),
                                              Rgb(77, 235, 96));
    const BlockTintMap BlockTintMap::TintMap4(Rgb(146, 191, 176), Rgb(160, 191, 176), Rgb(146, 191, 166),
                                              Rgb(150, 201, 141));
    const BlockTintMap BlockTintMap::TintMap5(Rgb(76, 181, 96), Rgb(174, 109, 42), Rgb(56, 205, 106),
                                              Rgb(67, 215, 86));
    const BlockTintMap BlockTintMap::TintMap6(Rgb(96, 161, 155), Rgb(129, 174, 42), Rgb(96, 161, 155),
                                              Rgb(1, 191, 53));
    const BlockTintMap BlockTintMap::TintMap7(Rgb(90, 141, 165), Rgb(119, 152, 51), Rgb(86, 141, 165),
                                              Rgb(1, 158, 65));
    const BlockTintMap BlockTintMap::TintMap8(Rgb(106, 161, 143), Rgb(174, 164, 42), Rgb(106, 161, 143),
                                              Rgb(30, 191, 1));
    // Dry and humid corners are the same pairwise here and in the next map, so these two vary with
    // temperature alone.
    const BlockTintMap BlockTintMap::TintMap9(Rgb(80, 110, 90), Rgb(110, 110, 50), Rgb(80, 110, 90),
                                              Rgb(110, 110, 50));
    const BlockTintMap BlockTintMap::TintMap10(Rgb(50, 120, 110), Rgb(80, 120, 70), Rgb(50, 120, 110),
                                               Rgb(80, 120, 70));

    BlockTintMap::BlockTintMap(Engine::Color coldDry, Engine::Color warmDry, Engine::Color coldHumid,
                               Engine::Color warmHumid)
    {
        // Warmth is complete at temperature 8, humidity runs from 4 to 14; the second blend works on
        // the truncated colours of the first.
        for (int t = 0; t < 16; ++t)
            for (int h = 0; h < 16; ++h)
            {
                // Temperature 4 gives f = 0.5, and 8 to 15 all give 1, so the upper half of the
                // temperature range shares one colour per humidity.
                float f = Engine::MathHelpers::Saturate(static_cast<float>(t) / 8.0f);
                // Humidity 0 to 4 saturates to 0, 9 gives 0.5, and 14 and 15 give 1. In
                // FluidTintMap, temperature 4 and humidity 9 blend a dry green of 40 with a humid
                // green of 76 into 58.
                float g = Engine::MathHelpers::Saturate(static_cast<float>(h - 4) / 10.0f);
                Engine::Color dry = Engine::Color::Lerp(coldDry, warmDry, f);
                Engine::Color humid = Engine::Color::Lerp(coldHumid, warmHumid, f);
                Colors[static_cast<std::size_t>(t + 16 * h)] = Engine::Color::Lerp(dry, humid, g);
            }
    }

    // The clamp keeps the flat index honest: unclamped, temperature 16 at humidity 2 would be
    // entry 48, which belongs to temperature 0 at humidity 3.
    Engine::Color BlockTintMap::Lookup(int temperature, int humidity) const
    {
        int t = std::clamp(temperature, 0, 15);
        int h = std::clamp(humidity, 0, 15);
        return Colors[static_cast<std::size_t>(t + 16 * h)];
    }

    // The sum may leave 0..15, for example 14 + 3 = 17; Lookup then reads it as 15.
    Engine::Color BlockTintMap::LookupColumn(const Terrain& terrain, int column, int heightOffset) const
    {
        return Lookup(terrain.SeasonalTemperatureOf(column) + heightOffset, terrain.SeasonalHumidityOf(column));
    }

    Engine::Color BlockTintMap::Lookup(const Terrain& terrain, int x, int y, int z) const
    {
        return LookupColumn(terrain, terrain.ReadColumn(x, z), WeatherSubsystem::HeightTemperatureOffset(y));
    }

    std::array<Engine::Color, 4> BlockTintMap::LookupCorners(const Terrain& terrain, int x, int y, int z) const
    {
        // Inside a chunk all four columns are its own: found once, read from its columns.
        const TerrainChunk* chunk = (x & 15) < 15 && (z & 15) < 15 ? terrain.ChunkAtCell(x, z) : nullptr;
        // Reached at a chunk's last row or column, where x + 1 or z + 1 lies in the next chunk,
        // and when no chunk was found. Each corner then finds its own column.
        if (!chunk)
            return {Lookup(terrain, x, y, z), Lookup(terrain, x + 1, y, z), Lookup(terrain, x + 1, y, z + 1),
                    Lookup(terrain, x, y, z + 1)};
        const int heightOffset = WeatherSubsystem::HeightTemperatureOffset(y);
        // Columns lie x first, 16 to a row, so +1 steps in x and +16 in z. For x = 30, z = 5 the
        // start is 14 + 80 = 94, and the corners are 94, 95, 111 and 110, the same order as the
        // fallback above.
        const int* columns = chunk->Columns.data() + (x & 15) + 16 * (z & 15);
        return {LookupColumn(terrain, columns[0], heightOffset), LookupColumn(terrain, columns[1], heightOffset),
                LookupColumn(terrain, columns[17], heightOffset), LookupColumn(terrain, columns[16], heightOffset)};
    }

    Engine::Color BlockTintMap::Lookup(const BlockDrawContext& context) const
    {
        return Lookup(context.Temperature, context.Humidity);
    }

    Engine::Color BlockTintMap::LookupAtCell(const Terrain* terrain, int x, int y, int z) const
    {
        return terrain ? Lookup(*terrain, x, y, z) : Lookup(BlockRegistry::DefaultDrawContext);
    }

    Engine::Color BlockTintMap::LookupForDrawContext(const BlockDrawContext* context) const
    {
        return Lookup(context ? *context : BlockRegistry::DefaultDrawContext);
    }
} // namespace Game
