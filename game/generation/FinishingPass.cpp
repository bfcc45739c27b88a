/*
 * Runs the last pass as a table of steps. Each version maps to a fixed array of entries, and Run
 * goes through it in order, leaving out the gated ones when the generator's finishing steps are
 * off. The two array orders are the whole difference between versions at this level; the steps
 * receive the version and may differ further inside. The two column scans find the highest filled
 * cell, with a fast path for columns inside the chunk.
 */
#include "game/generation/FinishingPass.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#define CW_FINISHING_SSE2 1
#endif

#include "game/blocks/Contents.h"
#include "game/generation/BottomLayer.h"
#include "game/generation/ClimatePatchPlants.h"
#include "game/generation/CoveredPits.h"
#include "game/generation/FreezingAndFluidSettling.h"
#include "game/generation/HangingPlants.h"
#include "game/generation/MarkerGroups.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/SeabedPlants.h"
#include "game/generation/SummitMark.h"
#include "game/generation/SurfacePlants.h"
#include "game/generation/TreePlacement.h"
#include "game/generation/WaterGrowths.h"
#include "game/generation/WaterStems.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"

namespace Game
{
    namespace
    {
        using Step = FinishingPass::Step;
        using Generator = const NoiseTerrainGenerator&;
        using Kind = ContentGeneratorKind;

        constexpr Step Trees{"PlaceTrees", &TreePlacement::PlaceTrees, true};
        // Functions that take fewer arguments are wrapped in lambdas to fit the common signature.
        // The lambdas must capture nothing, or they would not convert to the plain function
        // pointer that a step holds.
        constexpr Step Bottom{"LayBottomLayer",
                              [](Generator, Kind, TerrainChunk& c) { BottomLayer::LayBottomLayer(c); }, false};
        constexpr Step Surface{"PlaceSurfacePlants",
                               [](Generator g, Kind, TerrainChunk& c) { SurfacePlants::PlaceSurfacePlants(g, c); },
                               true};
        constexpr Step Growths{"PlaceWaterGrowths", &WaterGrowths::PlaceWaterGrowths, true};
        constexpr Step Dry{"PlaceDryClimatePlants", &ClimatePatchPlants::PlaceDryClimatePlants, true};
        constexpr Step Humid{"PlaceHumidClimatePlants", &ClimatePatchPlants::PlaceHumidClimatePlants, true};
        constexpr Step Stems{"PlaceWaterStems", &WaterStems::PlaceWaterStems, true};
        constexpr Step Seabed{"PlaceSeabedPlants", &SeabedPlants::PlaceSeabedPlants, true};
        constexpr Step Hanging{"PlaceHangingPlants", &HangingPlants::PlaceHangingPlants, true};
        constexpr Step Pits{"DigCoveredPits", &CoveredPits::DigCoveredPits, true};
        constexpr Step Markers{"PlaceMarkerGroups", &MarkerGroups::PlaceMarkerGroups, true};
        constexpr Step Summit{"MarkHighestSummit",
                              [](Generator, Kind, TerrainChunk& c) { SummitMark::MarkHighestSummit(c); }, false};
        constexpr Step Freeze{
            "FreezeSurfaces",
            [](Generator g, Kind, TerrainChunk& c) { FreezingAndFluidSettling::FreezeSurfaces(g, c); }, false};
        constexpr Step Fall{"LetFluidsFall",
                            [](Generator, Kind, TerrainChunk& c) { FreezingAndFluidSettling::LetFluidsFall(c); },
                            false};
        constexpr Step Mark{"MarkFluidSurfaces",
                            [](Generator, Kind, TerrainChunk& c) { FreezingAndFluidSettling::MarkFluidSurfaces(c); },
                            false};

        // The two newest versions stand their trees first and mark the highest summit.
        constexpr std::array<Step, 15> NewerSteps{Trees,   Bottom, Surface, Growths, Dry,    Humid, Stems, Seabed,
                                                  Hanging, Pits,   Markers, Summit,  Freeze, Fall,  Mark};
        // The two oldest plant their trees in the third pass and have no summit mark.
        constexpr std::array<Step, 13> OlderSteps{Bottom,  Surface, Growths, Dry,    Humid, Stems, Seabed,
                                                  Hanging, Pits,    Markers, Freeze, Fall,  Mark};
    } // namespace

    // The spans point at constants that live as long as the program, so a caller may keep them.
    std::span<const FinishingPass::Step> FinishingPass::Steps(ContentGeneratorKind version)
    {
        switch (version)
        {
        case ContentGeneratorKind::C:
        case ContentGeneratorKind::D:
            return NewerSteps;
        case ContentGeneratorKind::A:
        case ContentGeneratorKind::B:
            return OlderSteps;
        default:
            return {};
        }
    }

    int FinishingPass::TopBelowWorldTop(const TerrainChunk& chunk, int x, int z)
    {
        int y = 254;
        if (!TerrainChunk::IsLocalColumnValid(x, z))
        {
            // Read cell by cell: the checked reads reject what lies outside the cells.
            while (y >= 0 && chunk.ReadCellContentLocal(x, y, z) == Contents::Air)
                --y;
            return y;
        }
        // The cells of a column lie one after another by rising y, so the scan can start from a
        // pointer to the cell at y = 0.
        return TopOfColumn(chunk.Cells.data() + TerrainChunk::CellIndex(x, 0, z), y);
    }

    // Empty blocks of 16 cells, then of 8, then single cells are passed over, and a block that
    // holds content is left to the finer loop. From 254 with the top at 70, the wide loop stops at
    // y = 78, the next one skips 71 to 78, and the last finds 70 at once. Without SSE2 the result
    // is the same, only reached in smaller steps.
    int FinishingPass::TopOfColumn(const int* column, int from)
    {
        int y = from;
#if CW_FINISHING_SSE2
        // Only the content bits count: a cell of content 0 is empty whatever its other bits hold.
        const __m128i mask = _mm_set1_epi32(CellValue::ContentMask);
        // The bound keeps the 16 cells y - 15 to y within the column; a lower rest falls to the
        // loops below.
        while (y >= 15)
        {
            const int* p = column + (y - 15);
            // OR never loses a set bit, so after masking the four lanes are all zero only when all
            // 16 cells have content 0.
            __m128i any = _mm_or_si128(
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4))),
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12))));
            any = _mm_and_si128(any, mask);
            // The byte mask is 0xFFFF only when all four lanes compared equal to zero; anything
            // else means content in this block.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF)
                break;
            y -= 16;
        }
#endif
        while (y >= 7)
        {
            int any = 0;
            for (int k = 0; k < 8; ++k)
                any |= column[y - k];
            if ((any & CellValue::ContentMask) != 0)
                break;
            y -= 8;
        }
        // Either the eight cells from y down hold content or fewer than eight are left, so this
        // takes at most seven steps. An empty column ends at -1.
        while (y >= 0 && CellValue::Content(column[y]) == Contents::Air)
            --y;
        return y;
    }

    void FinishingPass::Run(const NoiseTerrainGenerator& generator, ContentGeneratorKind version, TerrainChunk& chunk)
    {
        // The bottom layer, the summit mark, the freezing and the two fluid steps are not gated
        // and run even with the finishing steps off. Freezing and fluids come last so that they
        // work on what the earlier steps have placed or dug.
        for (const Step& step : Steps(version))
            if (!step.Gated || generator.FinishingStepsEnabled)
                step.Run(generator, version, chunk);
    }
} // namespace Game
