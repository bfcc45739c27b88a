/*
 * Works on one chunk column by column, in three passes that share nothing but the chunk's cells.
 * Freezing looks at the top cell of a column and reaches at most a few cells down. Falling and
 * marking walk from the top of the column to the bottom and use the two eight-cell helpers to jump
 * over stretches where nothing can happen. Marking belongs after falling: a fluid that fell onto
 * another one covers a cell that had air above it, and that cell is then no longer a surface.
 */
#include "game/generation/FreezingAndFluidSettling.h"

#include <bit>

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

#if defined(__SSE2__)
#include <emmintrin.h>
// Both helpers below also have a scalar form with the same result. Where this macro is not
// defined, #if reads it as 0 and the scalar form is built.
#define CW_SETTLING_SSE2 1
#endif

namespace Game
{
    namespace
    {
        bool IsWater(int content)
        {
            // The cast also accepts classes derived from Fluid18Block, so the test goes by block
            // type and not by a single content number.
            return dynamic_cast<const Fluid18Block*>(BlockRegistry::Block(content)) != nullptr;
        }

        bool IsFluid(int content)
        {
            return BlockRegistry::Fluid(content) != nullptr;
        }

        // Bit k set where the content of cell p[k] differs from that of p[k + 1] (k = 0..7).
        unsigned ChangesAmongEight(const int* p)
        {
#if CW_SETTLING_SSE2
            // The mask drops light and data, so cells that differ only in those count as equal.
            const __m128i mask = _mm_set1_epi32(CellValue::ContentMask);
            auto load = [&mask](const int* q)
            { return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), mask); };
            // The second operand is shifted by one cell, so p[8] is read too: nine cells must be
            // readable from p on.
            __m128i low = _mm_cmpeq_epi32(load(p), load(p + 1));
            __m128i high = _mm_cmpeq_epi32(load(p + 4), load(p + 5));
            // Each movemask gives one bit per cell, set where the contents are equal. If only p[3]
            // and p[4] differ, low gives 0111 and high 1111, so same is 0xF7 and the result is
            // 0x08.
            unsigned same = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(low))) |
                            (static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(high))) << 4);
            return ~same & 0xFFu;
#else
            unsigned changes = 0;
            for (int k = 0; k < 8; ++k)
                if (CellValue::Content(p[k]) != CellValue::Content(p[k + 1]))
                    changes |= 1u << k;
            return changes;
#endif
        }

        // Whether one of the eight cells from p on holds air.
        bool AnyOfEightIsAir(const int* p)
        {
#if CW_SETTLING_SSE2
            // Air is tested as content 0 here and as Contents::Air in the scalar form; the two
            // agree only while that constant is 0, which LetFluidsFall relies on as well.
            const __m128i mask = _mm_set1_epi32(CellValue::ContentMask), zero = _mm_setzero_si128();
            __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), mask);
            __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)), mask);
            return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi32(a, zero), _mm_cmpeq_epi32(b, zero))) != 0;
#else
            bool air = false;
            for (int k = 0; k < 8; ++k)
                air |= CellValue::Content(p[k]) == Contents::Air;
            return air;
#endif
        }
    } // namespace

    void FreezingAndFluidSettling::FreezeSurfaces(const ContentGenerator& generator, TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // Origin has two components: its Y is the world's z. The noise and the shore
                // distance need world coordinates, or the ice pattern would repeat in every chunk.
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
                    // Water farther out fails this test and gets neither ice nor snow; it does not
                    // fall through to the surface-layer branch either.
                    if (generator.ShoreDistance(static_cast<float>(wx), static_cast<float>(wz)) > -20.0f)
                    {
                        float n = SimplexNoise::OctavedNoise2(1, static_cast<float>(wx), static_cast<float>(wz), 0.2f,
                                                              2.0f, 1.0f, false);
                        // The cast truncates: n = 0.5 gives 0.5 and depth 1, n = 0.8 gives 1.28
                        // and depth 2, n = 1 gives depth 3.
                        int depth = static_cast<int>(2.0f * n * n) + 1;
                        for (int i = 0; i < depth; ++i)
                        {
                            // Cell 0 of a column is never turned to ice.
                            if (y - i <= 0)
                                continue;
                            // Shallow water freezes only down to its bed; the ground below is left
                            // as it is.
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
                // The content was read before snow was written above it, so grass changes its look
                // with or without a snow cover.
                if (content == Contents::Grass)
                    chunk.WriteCellLocal(x, y, z, CellValue::Make(Contents::Grass, 0, 1));
            }
    }

    void FreezingAndFluidSettling::LetFluidsFall(TerrainChunk& chunk)
    {
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                // The cells of a column lie next to each other in memory with y rising, so
                // column[y] is the cell at height y.
                int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                // Nothing falls through the air above the ground.
                int above = 0;
                int y = FinishingPass::TopOfColumn(column, 255);
                while (y >= 0)
                {
                    // A full group covers y - 7 to y. Below height 7 no full group is left, and
                    // the rest is walked singly down to cell 0.
                    int end = y >= 7 ? y - 8 : -1;
                    if (y >= 7)
                    {
                        // Eight cells with no air among them: nothing falls into them.
                        if (!AnyOfEightIsAir(column + (y - 7)))
                        {
                            // The lowest cell of the skipped group is what lies above the next
                            // cell, so a fluid there can still fall into air further down.
                            above = CellValue::Content(column[y - 7]);
                            y = end;
                            continue;
                        }
                    }
                    for (; y > end; --y)
                    {
                        int c = CellValue::Content(column[y]);
                        // The filled cell gets the bare content, with light and data 0, and above
                        // stays the fluid. Water over three air cells therefore fills all three in
                        // one walk and stops at the first cell that is not air.
                        if (c == 0 && above != 0 && IsFluid(above))
                            column[y] = above;
                        else
                            above = c;
                    }
                }
            }
    }

    void FreezingAndFluidSettling::MarkFluidSurfaces(TerrainChunk& chunk)
    {
        // A cell is a surface where its fluid differs from the content above it (none above the
        // top cell); marking changes no content, so each cell is decided by the two contents alone.
        auto mark = [](int* column, int y, int above)
        {
            int value = column[y];
            int c = CellValue::Content(value);
            // The comparison of the two numbers comes first to spare the block lookups inside a
            // fluid body. A fluid lying under a different fluid is not marked. Data keeps its
            // other bits, while light becomes 0.
            if (c != above && IsFluid(c) && !IsFluid(above))
                column[y] = CellValue::Make(c, 0, CellValue::Data(value) | 16);
        };
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
            {
                int* column = chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z);
                // The air above the ground holds no surface.
                int y = FinishingPass::TopOfColumn(column, 255);
                // The world's top cell has no cell above it in the column, so it is decided
                // against 0 before the loop, which reads column[y + 1].
                if (y == 255)
                    mark(column, y--, 0);
                while (y >= 0)
                {
                    if (y >= 7)
                    {
                        // Only where one of the eight cells differs from the cell above it.
                        unsigned changes = ChangesAmongEight(column + (y - 7));
                        while (changes != 0)
                        {
                            // Bit k stands for cell y - 7 + k. With y = 20 and bit 3 set, cell 16
                            // is checked against cell 17.
                            int cell = y - 7 + std::countr_zero(changes);
                            mark(column, cell, CellValue::Content(column[cell + 1]));
                            // Clears the lowest set bit, so the loop runs once per change.
                            changes &= changes - 1;
                        }
                        y -= 8;
                        continue;
                    }
                    mark(column, y, CellValue::Content(column[y + 1]));
                    --y;
                }
            }
    }
} // namespace Game
