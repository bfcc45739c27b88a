/*
 * Builds the brush libraries by feeding one seeded random source through a fixed series of
 * builders: walks, two kinds of pools, then tunnels. Each builder assembles brushes from boxes
 * around the origin, compiles them and appends them to a list of the set. Every draw shifts all
 * later ones, so adding, dropping or reordering a draw anywhere changes the shapes that follow it.
 * The finished sets live in function statics and are handed out by const reference.
 */
#include "game/generation/TerrainBrushSet.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "game/generation/GenerationRandom.h"
#include "game/terrain/TerrainBrush.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // Rounds towards minus infinity, where a bare cast rounds towards zero: -0.5 must give
        // cell -1. Otherwise the cells on both sides of the origin would merge into one and
        // distort the shape.
        int Floor(float x)
        {
            return static_cast<int>(MathHelpers::Floor(x));
        }

        // One row describes 16 brushes. The first row gives content 16, with 4 to 12 strands per
        // brush and 3 to 8 steps per strand.
        struct WalkShape
        {
            // A pointer to member, so the constant table can name a list before any set exists;
            // AddWalks applies it to the set being filled.
            TerrainBrushSet::BrushList TerrainBrushSet::*List;
            int Content;
            int StrandsMin, StrandsMax;
            // Bounds the vertical part of a direction, while the horizontal parts range over
            // -1..1: 0.1 gives nearly flat shapes, 2.0 steep ones.
            float Spread;
            int StepsMin, StepsMax;
        };

        // In build order (which is part of every shape: one source serves the whole library).
        constexpr WalkShape WalkShapes[] = {
            {&TerrainBrushSet::ClusterBrushes16, 16, 4, 12, 1.0f, 3, 8},
            {&TerrainBrushSet::ClusterBrushes39, 39, 3, 7, 1.0f, 3, 6},
            {&TerrainBrushSet::ClusterBrushes41, 41, 4, 10, 2.0f, 3, 6},
            {&TerrainBrushSet::ClusterBrushes100, 100, 8, 16, 0.25f, 4, 8},
            {&TerrainBrushSet::ClusterBrushes101, 101, 4, 10, 1.0f, 3, 6},
            {&TerrainBrushSet::ClusterBrushes112, 112, 2, 6, 1.0f, 3, 6},
            {&TerrainBrushSet::ClusterBrushes148, 148, 4, 10, 1.0f, 3, 6},
            {&TerrainBrushSet::PocketBrushes2, 2, 16, 32, 0.75f, 6, 12},
            {&TerrainBrushSet::PocketBrushes6, 6, 16, 32, 0.75f, 6, 12},
            {&TerrainBrushSet::PocketBrushes66, 66, 16, 32, 0.75f, 6, 12},
            {&TerrainBrushSet::PocketBrushes72, 72, 16, 32, 0.1f, 6, 12},
            {&TerrainBrushSet::PocketBrushes7, 7, 16, 32, 0.75f, 6, 12},
            {&TerrainBrushSet::PocketBrushes67, 67, 16, 32, 0.75f, 6, 12},
            {&TerrainBrushSet::PocketBrushes3, 3, 16, 32, 1.0f, 5, 10},
        };

        // Takes over the brush, compiles it while it is still mutable, and from then on shares it
        // as const only.
        std::shared_ptr<const TerrainBrush> Compiled(std::unique_ptr<TerrainBrush> brush)
        {
            brush->Compile();
            return std::shared_ptr<const TerrainBrush>(std::move(brush));
        }

        template <typename Random> void AddWalks(TerrainBrushSet& set, Random& random)
        {
            for (const WalkShape& shape : WalkShapes)
                for (int b = 0; b < 16; ++b)
                {
                    auto brush = std::make_unique<TerrainBrush>();
                    int strands = random.Int(shape.StrandsMin, shape.StrandsMax);
                    for (int s = 0; s < strands; ++s)
                    {
                        // Each draw has its own statement because C++ leaves the evaluation order
                        // of function arguments open; drawn inside the constructor call, the
                        // components could swap between compilers.
                        float dx = random.Float(-1.0f, 1.0f);
                        float dy = random.Float(-shape.Spread, shape.Spread);
                        float dz = random.Float(-1.0f, 1.0f);
                        // Normalising makes every step half a cell long whatever the direction, so
                        // a strand leaves no gaps along an axis: straight along x it visits cells
                        // 0, 0, 1, 1. Eight steps reach at most 3.5 cells from the origin.
                        Engine::Vector3 step = 0.5f * Engine::Vector3::Normalize(Engine::Vector3(dx, dy, dz));
                        int steps = random.Int(shape.StepsMin, shape.StepsMax);
                        Engine::Vector3 p(0.0f, 0.0f, 0.0f);
                        for (int i = 0; i < steps; ++i)
                        {
                            brush->AddBox(Floor(p.X), Floor(p.Y), Floor(p.Z), 1, 1, 1, shape.Content);
                            p = p + step;
                        }
                    }
                    // The first cluster of content 16 holds a single cell of 150 at its heart.
                    if (shape.List == &TerrainBrushSet::ClusterBrushes16 && b == 0)
                        brush->AddCell(0, 0, 0, 150);
                    (set.*shape.List).push_back(Compiled(std::move(brush)));
                }
        }

        // Makes four variants per radius: 0 is the plain one, 1 has half as many columns, 2 has
        // half the peak height, and 2 and 3 use the other form of PoolOffset. With radii 4, 6, 8,
        // i = 6 means radius 6, variant 2, 72 columns and scale 0.5.
        template <typename Random, std::size_t N>
        void AddPools(TerrainBrushSet::BrushList& list, Random& random, const std::array<int, N>& radii, int fluid)
        {
            for (int i = 0; i < static_cast<int>(4 * N); ++i)
            {
                auto brush = std::make_unique<TerrainBrush>();
                int n = radii[static_cast<std::size_t>(i / 4)];
                int variant = i % 4;
                float scale = variant == 2 ? 0.5f : 1.0f;
                int columns = variant == 1 ? n * n : 2 * n * n;
                // Even variants get a fluid floor one cell thick, odd ones two; for content 92
                // this is replaced per column below.
                int floor = i % 2 + 1;
                for (int c = 0; c < columns; ++c)
                {
                    Engine::Vector2 o = random.PoolOffset(static_cast<float>(n), variant >= 2);
                    // Relative distance from the centre, 0 in the middle and 1 at the radius;
                    // heights shrink with it, which gives the bowl its shape.
                    float t = o.Length() / static_cast<float>(n);
                    int w = random.Int(3, 4);
                    // The integer division comes first, so radius 8 gives 2 and is raised to 2.5;
                    // of the radii in use only 9 gets past that, with 3.
                    float peak = MathHelpers::Max(static_cast<float>(n / 3), 2.5f) * scale;
                    int height = 1 + static_cast<int>(MathHelpers::Lerp(peak, 0.0f, t)) + random.Int(0, 1);
                    // The second fluid deepens towards the centre: radius 9 gives 1 + 11 cells
                    // there and 1 at the rim, plus the draw. This extra draw happens for 92 only.
                    if (fluid == 92)
                        floor = 1 + static_cast<int>(MathHelpers::Lerp(static_cast<float>(n + 2), 0.0f, t)) +
                                random.Int(0, 1);
                    brush->AddBox(Floor(o.X), 0, Floor(o.Y), w, height, w, 0);
                    // Starts at -floor and is floor cells high, so the fluid ends at y -1,
                    // directly under the hollow that starts at y 0.
                    brush->AddBox(Floor(o.X), -floor, Floor(o.Y), w, floor, w, fluid);
                }
                list.push_back(Compiled(std::move(brush)));
            }
        }

        // Strands, thickness and length grow with the class: class 0 has 6 strands, sizes up to 3
        // and a step limit of 9; class 6 has 30, 5 and 15.
        template <typename Random> void AddTunnels(TerrainBrushSet& set, Random& random)
        {
            for (int c = 0; c < 7; ++c)
            {
                TerrainBrushSet::BrushList& list = set.TunnelBrushes.emplace_back();
                int strands = 4 * c + 6;
                int sizeMax = c / 3 + 3;
                int stepsMax = c + 9;
                for (int b = 0; b < 3; ++b)
                {
                    auto brush = std::make_unique<TerrainBrush>();
                    for (int s = 0; s < strands; ++s)
                    {
                        int size = random.Int(2, sizeMax);
                        // Thick strands are shortened. Size 4 with a draw of 8 leaves 0 steps, so
                        // that strand adds no box, yet its direction is still drawn.
                        int steps = random.Int(8, stepsMax) - 2 * size;
                        float dx = random.Float(-1.0f, 1.0f);
                        // Never negative, so the centre line of a strand runs level or rises.
                        float dy = random.Float(0.0f, 1.0f);
                        float dz = random.Float(-1.0f, 1.0f);
                        // Not normalised, unlike in the walks: a step is at most about 0.87 long,
                        // and boxes of size 2 or more still overlap.
                        Engine::Vector3 step = 0.5f * Engine::Vector3(dx, dy, dz);
                        Engine::Vector3 p(0.0f, 0.0f, 0.0f);
                        for (int i = 0; i < steps; ++i)
                        {
                            // Centres the box on the point: size 3 covers -1..1, size 2 covers
                            // -1..0.
                            int h = size / 2;
                            brush->AddBox(Floor(p.X) - h, Floor(p.Y) - h, Floor(p.Z) - h, size, size, size, 0);
                            p = p + step;
                        }
                    }
                    list.push_back(Compiled(std::move(brush)));
                }
            }
        }

        template <typename Random> TerrainBrushSet CreateBrushes(int seed)
        {
            TerrainBrushSet set;
            Random random(seed);
            AddWalks(set, random);
            AddPools(set.PoolBrushes18, random, TerrainBrushSet::PoolRadii3, 18);
            AddPools(set.PoolBrushes92, random, TerrainBrushSet::PoolRadii4, 92);
            AddTunnels(set, random);
            return set;
        }
    } // namespace

    const TerrainBrushSet& TerrainBrushSet::Of(ContentGeneratorKind kind)
    {
        // Each built once, on first use, by whichever thread gets there first.
        switch (kind)
        {
        case ContentGeneratorKind::A:
        {
            // The same seed as for B and C, but another random type, hence different shapes.
            static const TerrainBrushSet setA = CreateBrushes<LegacyGenerationRandom>(17);
            return setA;
        }
        case ContentGeneratorKind::B:
        case ContentGeneratorKind::C:
        {
            static const TerrainBrushSet setBC = CreateBrushes<GenerationRandom>(17);
            return setBC;
        }
        // Takes every kind not named above, so a new kind lands here unless it gets its own case.
        default:
        {
            static const TerrainBrushSet setD = CreateBrushes<GenerationRandom>(24);
            return setD;
        }
        }
    }
} // namespace Game
