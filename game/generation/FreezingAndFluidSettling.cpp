#include "game/generation/FreezingAndFluidSettling.h"

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/common/SimplexNoise.h"
#include "game/generation/ContentGenerator.h"
#include "game/generation/FinishingPass.h"
#include "game/subsystems/blocks/support/SurfaceLayerBehaviourSubsystem.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        bool IsWater(int content)
        {
            return dynamic_cast<const Fluid18Block*>(BlockRegistry::Block(content)) != nullptr;
        }

        bool IsFluid(int content)
        {
            return BlockRegistry::Fluid(content) != nullptr;
        }
    } // namespace

    void FreezingAndFluidSettling::FreezeSurfaces(const ContentGenerator& generator, TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int wx = chunk.Origin.X + x, wz = chunk.Origin.Y + z;
                int y = FinishingPass::TopBelowWorldTop(chunk, x, z);
                if (y < 0)
                    continue;
                int value = chunk.ReadCellLocal(x, y, z);
                int content = CellValue::Content(value);
                if (!WeatherSubsystem::IsPlaceFrozen(chunk.TemperatureLocal(x, z), y))
                    continue;
                if (IsWater(content))
                {
                    if (generator.ShoreDistance(static_cast<float>(wx), static_cast<float>(wz)) > -20.0f)
                    {
                        float n = SimplexNoise::OctavedNoise2(1, static_cast<float>(wx), static_cast<float>(wz), 0.2f,
                                                              2.0f, 1.0f, false);
                        int depth = static_cast<int>(2.0f * n * n) + 1;
                        for (int i = 0; i < depth; ++i)
                        {
                            if (y - i <= 0)
                                continue;
                            if (!IsWater(chunk.ReadCellContentLocal(x, y - i, z)))
                                break;
                            chunk.WriteCellLocal(x, y - i, z, 62);
                        }
                        if (WeatherSubsystem::ShouldCoverIceWithSnow(wx, wz))
                            chunk.WriteCellLocal(x, y + 1, z, 61);
                    }
                }
                else if (SurfaceLayerBehaviourSubsystem::CanCarrySurfaceLayer(value))
                    chunk.WriteCellLocal(x, y + 1, z, 61);
                if (content == 8)
                    chunk.WriteCellLocal(x, y, z, CellValue::Make(Contents::Grass, 0, 1));
            }
    }

    void FreezingAndFluidSettling::LetFluidsFall(TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                int above = 0;
                for (int y = 255; y >= 0; --y)
                {
                    int c = CellValue::Content(column[y]);
                    if (c == 0 && above != 0 && IsFluid(above))
                        column[y] = above;
                    else
                        above = c;
                }
            }
    }

    void FreezingAndFluidSettling::MarkFluidSurfaces(TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                int above = 0;
                for (int y = 255; y >= 0; --y)
                {
                    int value = column[y];
                    int c = CellValue::Content(value);
                    if (c != above && IsFluid(c) && !IsFluid(above))
                        column[y] = CellValue::Make(c, 0, CellValue::Data(value) | 16);
                    above = c;
                }
            }
    }
} // namespace Game
