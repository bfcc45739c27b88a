/*
 * Prepares what a particle needs before and during flight: one light sample turned into a
 * brightness, a tint made from it, and predicates that look a cell value up in the block registry.
 * The brightness is meant to be taken once and passed on to the tint.
 */
#include "game/subsystems/TerrainParticles.h"

#include <algorithm>
#include <cmath>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game::TerrainParticles
{
    float StartingBrightness(const TerrainSubsystem* terrain, const Engine::Vector3& position)
    {
        if (!terrain)
            return LightingTables::LightIntensity(15);
        const Game::Terrain& cells = *terrain->Terrain();
        int i = Terrain::ToCell(position.X);
        int j = Terrain::ToCell(position.Y);
        int k = Terrain::ToCell(position.Z);
        // The leading 0 is a floor for the table index. Neighbours lit 3, 9 and 4 with the rest
        // dark give 9.
        int light = std::max({0, cells.ReadCellLight(i + 1, j, k), cells.ReadCellLight(i - 1, j, k),
                              cells.ReadCellLight(i, j + 1, k), cells.ReadCellLight(i, j - 1, k),
                              cells.ReadCellLight(i, j, k + 1), cells.ReadCellLight(i, j, k - 1)});
        return LightingTables::LightIntensity(light);
    }

    Engine::Color LitColor(Engine::Color color, float brightness, std::uint8_t alpha)
    {
        Engine::Color lit = Engine::Color::MultiplyRgb(color, brightness);
        // Alpha is set after the multiplication, so brightness dims the colour without changing
        // its opacity.
        lit.A(alpha);
        return lit;
    }

    const std::function<bool(int, float)>& CollidablePredicate()
    {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const std::function<bool(int, float)> predicate = [](int value, float)
        { return BlockRegistry::Block(value)->IsCollidable; };
        return predicate;
    }

    // Foliage blocks, which debris passes through, do not exist yet: until they do, debris meets
    // every collidable cell.
    const std::function<bool(int, float)>& DebrisPredicate()
    {
        static const std::function<bool(int, float)> predicate = [](int value, float)
        { return BlockRegistry::Block(value)->IsCollidable; };
        return predicate;
    }
} // namespace Game::TerrainParticles
