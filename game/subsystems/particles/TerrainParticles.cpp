/*
 * Gives the flying particle systems their light, their ray tests and a common step of motion. A
 * system takes its brightness where its particles start and mixes it into their colour with
 * LitColor, then calls FlyAndBounce for each particle with one of the two predicates. The
 * functions keep no state but the two predicates, which are built on first use and live until the
 * program ends, so references to them stay valid.
 */
#include "game/subsystems/particles/TerrainParticles.h"

#include <algorithm>
#include <cmath>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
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
        // The brightest neighbour wins: levels 0, 4 and 11 give 11. The leading 0 keeps the table
        // index from going negative.
        int light = std::max({0, cells.ReadCellLight(i + 1, j, k), cells.ReadCellLight(i - 1, j, k),
                              cells.ReadCellLight(i, j + 1, k), cells.ReadCellLight(i, j - 1, k),
                              cells.ReadCellLight(i, j, k + 1), cells.ReadCellLight(i, j, k - 1)});
        return LightingTables::LightIntensity(light);
    }

    Engine::Color LitColor(Engine::Color color, float brightness, std::uint8_t alpha)
    {
        Engine::Color lit = Engine::Color::MultiplyRgb(color, brightness);
        // Set last, so the result has the caller's alpha whatever the multiplication did to it.
        lit.A(alpha);
        return lit;
    }

    const std::function<bool(int, float)>& CollidablePredicate()
    {
        static const std::function<bool(int, float)> predicate = [](int value, float)
        { return BlockRegistry::Block(value)->IsCollidable; };
        return predicate;
    }

    // Debris meets every collidable cell but the leaves (the tinted cubes of the foliage), through
    // which it falls.
    const std::function<bool(int, float)>& DebrisPredicate()
    {
        static const std::function<bool(int, float)> predicate = [](int value, float)
        {
            const BlockType* block = BlockRegistry::Block(value);
            return block->IsCollidable && dynamic_cast<const TintedCubeBlock*>(block) == nullptr;
        };
        return predicate;
    }

    void FlyAndBounce(const TerrainSubsystem* terrain, const std::function<bool(int, float)>& predicate,
                      FlyingParticle& particle, float dt, float bounce, float gravity, float drag)
    {
        Engine::Vector3 p0 = particle.Position;
        Engine::Vector3 p1 = p0 + particle.Velocity * dt;
        if (terrain)
            if (auto hit = terrain->Raycast(p0, p1, false, true, predicate))
            {
                // A face normal lies along one axis, so just one of the three cases applies. With
                // a bounce of 0.5, a velocity of (4, -2, 0) that meets an X face becomes (-2, -1,
                // 0).
                Engine::Vector3 n = CellFace::FaceToVector3(hit->CellFace.Face);
                if (n.X != 0.0f)
                    particle.Velocity = particle.Velocity * Engine::Vector3(-bounce, bounce, bounce);
                if (n.Y != 0.0f)
                    particle.Velocity = particle.Velocity * Engine::Vector3(bounce, -bounce, bounce);
                if (n.Z != 0.0f)
                    particle.Velocity = particle.Velocity * Engine::Vector3(bounce, bounce, -bounce);
                // Staying at the start point keeps the particle outside the cell it met, so the
                // next ray does not begin inside it.
                p1 = p0;
            }
        particle.Position = p1;
        particle.Velocity.Y += gravity * dt;
        // drag is the factor for this one step, so callers must derive it from dt, for instance as
        // pow(0.6, dt).
        particle.Velocity = particle.Velocity * drag;
    }
} // namespace Game::TerrainParticles
