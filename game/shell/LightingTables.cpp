/*
 * Fills the brightness tables from the player's setting and uses them to light single points.
 * Initialization ties the rebuild to the setting's change event and then builds once directly.
 * Smooth lighting interpolates the raw cell levels first and turns the result into brightness
 * last, so it needs filled tables.
 */
#include "game/shell/LightingTables.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "game/shell/SettingsManager.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/Terrain.h"

namespace Game
{
    namespace
    {
        std::once_flag subscribed;
    }

    void LightingTables::Initialize()
    {
        // A repeated call adds no second handler but still rebuilds the tables below.
        std::call_once(subscribed, [] {
            SettingsManager::SettingChanged.Add([](const std::string& name) {
                if (name == "Brightness")
                    Build();
            });
        });
        Build();
    }

    void LightingTables::Build()
    {
        // The darkest level keeps a tenth of the brightness setting, so that caves are never black at
        // high brightness.
        float m = 0.1f * SettingsManager::Brightness();
        for (int i = 0; i < 16; ++i)
        {
            // The exponent above 1 darkens the middle levels. With a setting of 0.5, m is 0.05:
            // level 0 gives 0.05, level 7 about 0.42 and level 15 gives 1.
            float t = std::pow(static_cast<float>(i) / 15.0f, 1.25f);
            LightIntensityByLightValue[static_cast<std::size_t>(i)].store(std::clamp(m + (1.0f - m) * t, 0.0f, 1.0f),
                                                                          std::memory_order_relaxed);
        }
        for (int face = 0; face < 6; ++face)
        {
            float k = CalculateLighting(CellFace::FaceToVector3(face));
            // Reads the table filled by the loop above, so that loop must run first.
            for (int i = 0; i < 16; ++i)
                LightIntensityByLightValueAndFace[static_cast<std::size_t>(16 * face + i)].store(
                    LightIntensity(i) * k, std::memory_order_relaxed);
        }
    }

    // The two lights mirror each other in X and Z, so opposite sides get equal shade. Normal (0,
    // 1, 0) gives 0.5 + 0.25 + 0.25 = 1, (1, 0, 0) gives 0.62 and (0, -1, 0) only the ambient 0.5.
    float LightingTables::CalculateLighting(const Engine::Vector3& normal)
    {
        return Ambient + std::max(0.0f, Engine::Vector3::Dot(normal, FirstLightDirection)) +
               std::max(0.0f, Engine::Vector3::Dot(normal, SecondLightDirection));
    }

    std::optional<float> LightingTables::CalculateSmoothLight(const Terrain& terrain, const Engine::Vector3& position)
    {
        // Cell centres lie at half coordinates; after the shift, 10.5 becomes 10 and falls exactly
        // on cell 10.
        float vx = position.X - 0.5f;
        float vy = position.Y - 0.5f;
        float vz = position.Z - 0.5f;
        float fx0 = std::floor(vx);
        float fy0 = std::floor(vy);
        float fz0 = std::floor(vz);
        // Far outside the world the conversions below would overflow; such points have no light.
        if (!(fy0 >= 0.0f) || !(std::ceil(vy) <= 255.0f) || !(std::fabs(fx0) < 1.0e9f) || !(std::fabs(fz0) < 1.0e9f))
            return std::nullopt;
        // The negated comparisons above also turn away NaN, so these casts get only values that
        // fit an int.
        int x0 = static_cast<int>(fx0);
        int y0 = static_cast<int>(fy0);
        int z0 = static_cast<int>(fz0);
        int x1 = static_cast<int>(std::ceil(vx));
        int y1 = static_cast<int>(std::ceil(vy));
        int z1 = static_cast<int>(std::ceil(vz));

        // The eight cells stand in at most four columns, so each column's chunk is looked up and
        // checked once, before any light is read.
        const TerrainChunk* chunks[2][2];
        for (int i = 0; i < 2; ++i)
        {
            for (int k = 0; k < 2; ++k)
            {
                const TerrainChunk* chunk = terrain.ChunkAtCell(i ? x1 : x0, k ? z1 : z0);
                if (!chunk || chunk->State <= 6)
                    return std::nullopt;
                chunks[i][k] = chunk;
            }
        }
        auto light = [&](int i, int y, int k) {
            int x = i ? x1 : x0;
            int z = k ? z1 : z0;
            // The mask also works for negative cells: -1 & 15 is 15, the last cell of the chunk
            // before.
            return static_cast<float>(chunks[i][k]->ReadCellLightLocal(x & 15, y, z & 15));
        };
        float fx = vx - fx0;
        float fy = vy - fy0;
        float fz = vz - fz0;
        float along[2][2];
        for (int j = 0; j < 2; ++j)
        {
            for (int k = 0; k < 2; ++k)
            {
                int y = j ? y1 : y0;
                float a = light(0, y, k);
                along[j][k] = a + (light(1, y, k) - a) * fx;
            }
        }
        float z0Value = along[0][0] + (along[1][0] - along[0][0]) * fy;
        float z1Value = along[0][1] + (along[1][1] - along[0][1]) * fy;
        float l = z0Value + (z1Value - z0Value) * fz;
        // A level of 7.25 gives the brightness of level 7 plus a quarter of the step to level 8; a
        // whole level makes i and j equal.
        int i = static_cast<int>(std::floor(l));
        int j = static_cast<int>(std::ceil(l));
        float ti = LightIntensity(i);
        return ti + (LightIntensity(j) - ti) * (l - static_cast<float>(i));
    }
}
