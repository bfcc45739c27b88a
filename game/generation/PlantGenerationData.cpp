#include "game/generation/PlantGenerationData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/common/GameRandom.h"
#include "game/generation/TreeShapeProfile.h"
#include "game/subsystems/sky/WeatherSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainBrush.h"

namespace Game
{
    using Engine::MathHelpers;

    namespace
    {
        // The wood of each kind: the oak-like, birch-like, spruce-like, tall pine, acacia-like and
        // palm-like trees.
        constexpr std::array<int, PlantGenerationData::TreeKindCount> TrunkValues{Contents::OakWood, Contents::BirchWood, Contents::SpruceWood, Contents::PineWood, Contents::AcaciaWood, Contents::PalmWood};
        constexpr std::array<int, PlantGenerationData::TreeKindCount> LeafValues{
            CellValue::Make(Contents::OakLeaves, 0, 24),    CellValue::Make(Contents::BirchLeaves, 0, 24),
            Contents::SpruceLeaves,                         Contents::PineLeaves,
            CellValue::Make(Contents::AcaciaLeaves, 0, 24), CellValue::Make(Contents::PalmLeaves, 0, 24)};

        using ShapeList = std::vector<std::shared_ptr<const TerrainBrush>>;

        std::shared_ptr<const TerrainBrush> Shared(TerrainBrush brush)
        {
            return std::make_shared<const TerrainBrush>(std::move(brush));
        }

        std::array<ShapeList, PlantGenerationData::TreeKindCount> BuildShapes()
        {
            std::array<ShapeList, PlantGenerationData::TreeKindCount> shapes;
            GameRandom random(33);
            for (int kind = 0; kind < PlantGenerationData::TreeKindCount; ++kind)
            {
                ShapeList& list = shapes[static_cast<std::size_t>(kind)];
                int trunk = TrunkValues[static_cast<std::size_t>(kind)];
                int leaf = LeafValues[static_cast<std::size_t>(kind)];
                for (int i = 0; i < PlantGenerationData::ShapesPerKind; ++i)
                {
                    float t = static_cast<float>(i) / 16.0f;
                    switch (kind)
                    {
                    case 0:
                    {
                        int h = PlantGenerationData::TreeHeights0[i];
                        float fh = static_cast<float>(h);
                        auto leafChance = [fh](int y, int)
                        {
                            float fy = static_cast<float>(y);
                            if (fy < 0.2f * fh)
                                return 0.0f;
                            return fy <= fh ? 0.4f * 1.5f : 0.4f;
                        };
                        auto branchLength = [fh, &random](int y)
                        {
                            float fy = static_cast<float>(y);
                            if (fy < 0.3f * fh || fy > 0.9f * fh)
                                return 0.0f;
                            float length = fy < 0.7f * fh ? 0.5f * fh : 0.35f * fh;
                            return random.Float(0.33f, 1.0f) * length;
                        };
                        int branches = static_cast<int>(10.0f + (22.0f - 10.0f) * t);
                        list.push_back(Shared(PlantGenerationData::BuildBranchedTree(random, trunk, leaf, h, branches,
                                                                                     3, leafChance, branchLength)));
                        break;
                    }
                    case 1:
                    {
                        int h = PlantGenerationData::TreeHeights1[i];
                        float fh = static_cast<float>(h);
                        auto leafChance = [h](int y, int)
                        {
                            if (y < h / 2 - 1)
                                return 0.0f;
                            if (y <= h / 2)
                                return 0.66f;
                            return y <= h ? 0.66f * 1.5f : 0.66f;
                        };
                        auto branchLength = [fh, &random](int y)
                        {
                            float fy = static_cast<float>(y);
                            if (fy < 0.35f * fh || fy > 0.75f * fh)
                                return 0.0f;
                            return random.Float(0.0f, 0.33f * fh);
                        };
                        int branches = static_cast<int>(0.0f + (20.0f - 0.0f) * t);
                        list.push_back(Shared(PlantGenerationData::BuildBranchedTree(random, trunk, leaf, h, branches,
                                                                                     3, leafChance, branchLength)));
                        break;
                    }
                    case 2:
                    {
                        TreeKind2Profile profile;
                        profile.Height = PlantGenerationData::TreeHeights2[i];
                        list.push_back(Shared(PlantGenerationData::BuildBranchedTree(
                            random, trunk, leaf, profile.Height, 3 * profile.Height, 3,
                            [&profile](int y, int layer) { return profile.LeafChance(y, layer); },
                            [&profile](int y) { return profile.BranchLength(y); })));
                        break;
                    }
                    case 3:
                    {
                        TreeKind3Profile profile;
                        profile.Height = PlantGenerationData::TreeHeights3[i];
                        profile.CrownStart =
                            (0.3f + static_cast<float>(i % 4) * 0.05f) * static_cast<float>(profile.Height);
                        list.push_back(Shared(PlantGenerationData::BuildBranchedTree(
                            random, trunk, leaf, profile.Height, 3 * profile.Height, 3,
                            [&profile](int y, int layer) { return profile.LeafChance(y, layer); },
                            [&profile](int y) { return profile.BranchLength(y); })));
                        break;
                    }
                    case 4:
                    {
                        float size = 6.0f + (9.0f - 6.0f) * (static_cast<float>(i) / 15.0f);
                        list.push_back(Shared(PlantGenerationData::BuildUmbrellaTree(random, size)));
                        break;
                    }
                    default:
                    {
                        TreeKind5Profile profile;
                        profile.Height = PlantGenerationData::TreeHeights5[i];
                        list.push_back(Shared(PlantGenerationData::BuildBranchedTree(
                            random, trunk, leaf, profile.Height, 3 * profile.Height, 2,
                            [&profile](int y, int layer) { return profile.LeafChance(y, layer); },
                            &TreeKind5Profile::BranchLength)));
                        break;
                    }
                    }
                }
            }
            return shapes;
        }

        const std::array<ShapeList, PlantGenerationData::TreeKindCount>& Shapes()
        {
            // Built once; a second thread waits for the first to finish.
            static const std::array<ShapeList, PlantGenerationData::TreeKindCount> shapes = BuildShapes();
            return shapes;
        }

        float Tz(int x, float x1, float x2, float x3, float x4)
        {
            return PlantGenerationData::Trapezoid(static_cast<float>(x), x1, x2, x3, x4);
        }
    } // namespace

    const int PlantGenerationData::TreeHeights0[16] = {5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 10, 10, 11};
    const int PlantGenerationData::TreeHeights1[16] = {6, 6, 7, 7, 8, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13};
    const int PlantGenerationData::TreeHeights2[16] = {8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 15, 16, 17};
    const int PlantGenerationData::TreeHeights3[18] = {14, 15, 16, 16, 17, 18, 18, 19, 20,
                                                       20, 21, 22, 22, 23, 24, 25, 26, 27};
    const int PlantGenerationData::TreeHeights5[17] = {8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 16, 17, 18};

    int PlantGenerationData::TrunkValue(int kind)
    {
        Shapes();
        return TrunkValues[static_cast<std::size_t>(kind)];
    }

    int PlantGenerationData::LeafValue(int kind)
    {
        Shapes();
        return LeafValues[static_cast<std::size_t>(kind)];
    }

    std::span<const std::shared_ptr<const TerrainBrush>> PlantGenerationData::TreeShapes(int kind)
    {
        return Shapes()[static_cast<std::size_t>(kind)];
    }

    TerrainBrush PlantGenerationData::BuildBranchedTree(GameRandom& random, int trunkValue, int leafValue, int height,
                                                        int branchCount, int leafLayers,
                                                        const LeafChanceFunction& leafChance,
                                                        const BranchLengthFunction& branchLength)
    {
        TerrainBrush brush;
        brush.AddRay(0, -1, 0, 0, height, 0, 1, 1, 1, trunkValue);
        for (int b = 0; b < branchCount; ++b)
        {
            int by = random.Int(0, height);
            float length = branchLength(by);
            float dx = random.Float(-1.0f, 1.0f);
            float dy = random.Float(0.0f, 0.33f);
            float dz = random.Float(-1.0f, 1.0f);
            Engine::Vector3 d = Engine::Vector3::Normalize(Engine::Vector3(dx, dy, dz)) * length;
            int ex = static_cast<int>(MathHelpers::Round(d.X));
            int ey = by + static_cast<int>(MathHelpers::Round(d.Y));
            int ez = static_cast<int>(MathHelpers::Round(d.Z));
            float ax = std::fabs(d.X), ay = std::fabs(d.Y), az = std::fabs(d.Z);
            float m = std::max(ax, std::max(ay, az));
            int data = ax == m ? 2 : (ay == m ? 0 : 1);
            int wood = CellValue::Make(trunkValue & CellValue::ContentMask, 0, data);
            brush.AddRay(0, by, 0, ex, ey, ez, 1, 1, 1,
                         std::function<std::optional<int>(std::optional<int>)>(
                             [wood](std::optional<int> placed) -> std::optional<int>
                             {
                                 if (placed)
                                     return std::nullopt;
                                 return wood;
                             }));
        }

        TerrainBrush::Counter isLeaf(leafValue);
        TerrainBrush::Counter isTrunk(std::function<int(std::optional<int>)>(
            [trunkValue](std::optional<int> v) { return v && (*v & CellValue::ContentMask) == trunkValue ? 1 : 0; }));
        for (int layer = 0; layer < leafLayers; ++layer)
        {
            Engine::Point3 min, max;
            brush.CalculateBounds(min, max);
            for (int x = min.X - 1; x <= max.X + 1; ++x)
                for (int z = min.Z - 1; z <= max.Z + 1; ++z)
                    for (int y = 1; y <= max.Y + 1; ++y)
                    {
                        float p = leafChance(y, layer);
                        float r = random.Float(0.0f, 1.0f);
                        if (!(r < p) || brush.GetValue(x, y, z))
                            continue;
                        // Marks of this layer (value 0) count as neighbours only once they are leaves.
                        if (brush.CountNeighbors(x, y, z, isLeaf) > 0 || brush.CountNeighbors(x, y, z, isTrunk) > 0)
                            brush.AddCell(x, y, z, 0);
                    }
            brush.Replace(0, leafValue);
        }
        brush.AddCell(0, height, 0, leafValue);
        brush.Compile();
        return brush;
    }

    TerrainBrush PlantGenerationData::BuildUmbrellaTree(GameRandom& random, float size)
    {
        int trunk = TrunkValues[4], leaf = LeafValues[4];
        TerrainBrush brush;
        brush.AddRay(0, -1, 0, 0, 0, 0, 1, 1, 1, trunk);
        float a0 = random.Float(0.0f, 6.2831855f);
        std::array<Engine::Point3, 3> ends;
        for (int i = 0; i < 3; ++i)
        {
            float angle = a0 + static_cast<float>(i) * ((120.0f / 180.0f) * 3.1415927f);
            Engine::Vector3 v = Engine::Vector3::Normalize(Engine::Vector3(1.0f, random.Float(1.0f, 1.5f), 0.0f));
            Engine::Vector3 w = Engine::Vector3::Transform(v, Engine::Matrix::CreateRotationY(angle));
            int n = random.Int(static_cast<int>(0.7f * size), static_cast<int>(size));
            Engine::Vector3 end = Engine::Vector3::Round(w * static_cast<float>(n));
            ends[static_cast<std::size_t>(i)] =
                Engine::Point3(static_cast<int>(end.X), static_cast<int>(end.Y), static_cast<int>(end.Z));
            const Engine::Point3& e = ends[static_cast<std::size_t>(i)];
            brush.AddRay(0, 0, 0, e.X, e.Y, e.Z, 1, 1, 1, trunk);
        }
        for (const Engine::Point3& c : ends)
        {
            float r = random.Float(0.3f * size, 0.45f * size);
            int k = static_cast<int>(MathHelpers::Ceiling(r));
            for (int x = c.X - k; x <= c.X + k; ++x)
                for (int y = c.Y - k; y <= c.Y + k; ++y)
                    for (int z = c.Z - k; z <= c.Z + k; ++z)
                    {
                        int m = std::abs(x - c.X) + std::abs(y - c.Y) + std::abs(z - c.Z);
                        float dist = Engine::Vector3(static_cast<float>(x - c.X), 1.7f * static_cast<float>(y - c.Y),
                                                     static_cast<float>(z - c.Z))
                                         .Length();
                        if (!(dist <= r))
                            continue;
                        bool taken = r - dist > 1.0f || m <= 2 || random.Bool(0.7f);
                        if (taken && !brush.GetValue(x, y, z))
                            brush.AddCell(x, y, z, leaf);
                    }
        }
        brush.Compile();
        return brush;
    }

    float PlantGenerationData::Trapezoid(float x, float x1, float x2, float x3, float x4)
    {
        if (!(x >= x1))
            return 0.0f;
        if (x < x2)
            return (x - x1) / (x2 - x1);
        if (x <= x3)
            return 1.0f;
        if (x <= x4)
            return 1.0f - (x - x3) / (x4 - x3);
        return 0.0f;
    }

    float PlantGenerationData::TreeSuitability(int kind, int temperature, int humidity, int y)
    {
        int t = temperature, h = humidity;
        switch (kind)
        {
        case 0:
            return Tz(t, 4, 10, 15, 15) * Tz(h, 6, 8, 15, 15) * Tz(y, 0, 0, 82, 87);
        case 1:
            return Tz(t, 5, 9, 11, 15) * Tz(h, 3, 15, 15, 15) * Tz(y, 0, 0, 82, 87);
        case 2:
            return Tz(t, 0, 0, 6, 10) * Tz(h, 3, 10, 11, 12);
        case 3:
            return 0.25f * Tz(t, 0, 0, 6, 10) * Tz(h, 9, 11, 15, 15) * Tz(y, 0, 0, 95, 100);
        case 4:
            return Tz(t, 2, 4, 12, 15) * Tz(h, 0, 0, 4, 6);
        case 5:
            return Tz(t, 4, 8, 12, 15) * Tz(h, 3, 15, 15, 15) * Tz(y, 0, 0, 85, 92);
        default:
            return 0.0f;
        }
    }

    float PlantGenerationData::TreeFrequency(int kind, int /*temperature*/, int humidity, int /*y*/)
    {
        if (kind == 4)
            return 0.04f;
        if (kind >= 0 && kind <= 5)
            return Tz(humidity, 4, 15, 15, 15);
        return 0.0f;
    }

    float PlantGenerationData::TreeProbability(int kind, int temperature, int humidity, int y)
    {
        return TreeSuitability(kind, temperature, humidity, y) * TreeFrequency(kind, temperature, humidity, y);
    }

    std::optional<int> PlantGenerationData::ChooseTreeKind(GameRandom& random, int temperature, int humidity, int y,
                                                           float densityFactor)
    {
        std::array<float, TreeKindCount> weights{};
        for (int k = 0; k < TreeKindCount; ++k)
        {
            float draw = random.Float();
            weights[static_cast<std::size_t>(k)] = draw * TreeSuitability(k, temperature, humidity, y);
        }
        float m = weights[0];
        for (float w : weights)
            m = std::max(m, w);
        if (!(m > 0.0f))
            return std::nullopt;
        int kind = 0;
        for (int k = 0; k < TreeKindCount; ++k)
            if (weights[static_cast<std::size_t>(k)] == m)
                kind = k;
        if (random.Bool(densityFactor * TreeFrequency(kind, temperature, humidity, y)))
            return kind;
        return std::nullopt;
    }

    int PlantGenerationData::ChoosePlantValue(GameRandom& random, int groundValue, int temperature, int humidity, int y)
    {
        int g = groundValue & CellValue::ContentMask;
        if (g == 2 || g == 8)
        {
            if (humidity < 6)
            {
                if (random.Float(0.0f, 1.0f) < 0.025f)
                    return random.Float(0.0f, 1.0f) < 0.2f ? 99 : 28;
                return 0;
            }
            if (random.Float(0.0f, 1.0f) < static_cast<float>(humidity) / 60.0f)
            {
                if (WeatherSubsystem::IsPlaceFrozen(temperature, y))
                    return 19;
                float r = random.Float(0.0f, 1.0f);
                if (r < 0.04f)
                    return 20;
                if (r < 0.07f)
                    return Contents::YellowFlower;
                if (r < 0.09f)
                    return Contents::BlueFlower;
                if (r < 0.17f)
                    return CellValue::Make(Contents::WildRye, 0, 15);
                if (r < 0.19f)
                    return CellValue::Make(Contents::Wheat, 0, 10);
                return Contents::TallGrass;
            }
            return 0;
        }
        if (g == 7)
        {
            if (humidity >= 8)
                return 0;
            if (random.Float(0.0f, 1.0f) < 0.01f)
                return random.Float(0.0f, 1.0f) < 0.05f ? 99 : 28;
            return 0;
        }
        return 0;
    }
} // namespace Game
