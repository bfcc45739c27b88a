/*
 * Runs the drops that derived classes configure. Those pass the sheet and drag to the constructor,
 * launch the drops through StartDrops and decide in FloatsOn which fluid carries them. Simulate
 * takes each drop through flight, fading and expiry first, and only then looks up its cell to see
 * whether it floats.
 */
#include "game/subsystems/particles/FloatingDropsParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/subsystems/particles/TerrainParticles.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    FloatingDropsParticleSystem::FloatingDropsParticleSystem(int count, TerrainSubsystem* terrainSubsystem,
                                                             const Engine::Vector3& position, const char* textureName,
                                                             float dragBase)
        : ParticleSystem(count), terrainSubsystem(terrainSubsystem), origin(position), dragBase(dragBase)
    {
        Texture(Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(textureName));
        TextureSlotsCount(2);
    }

    void FloatingDropsParticleSystem::StartDrops(const DropStart& start, bool large)
    {
        // The light is read once, at the origin, and shared by all drops; Simulate does not light
        // them again as they move.
        float brightness = TerrainParticles::StartingBrightness(terrainSubsystem, origin);
        Engine::Color color = TerrainParticles::LitColor(Engine::Color(255, 255, 255, 255), brightness, 255);
        float scale = large ? 1.5f : 1.0f;
        for (Particle& drop : Particles())
        {
            drop.IsActive = true;
            drop.Position = origin;
            drop.Color = color;
            drop.Size = Engine::Vector2(start.Size * scale, start.Size * scale);
            drop.Duration = drop.TimeToLive = Random.Float(start.MinLife, start.MaxLife);
            float a = start.Out * Random.Float(start.OutMin, 1.0f);
            float hx = Random.Float(-1.0f, 1.0f);
            float hz = Random.Float(-1.0f, 1.0f);
            // Normalizing leaves the outward speed to a alone: with Out 2 and OutMin 0.5 it lies
            // between 1 and 2, or between 1.5 and 3 for a large splash.
            Engine::Vector3 h = Engine::Vector3::Normalize(Engine::Vector3(hx, 0.0f, hz));
            float up = Random.Float(0.0f, start.MaxUp);
            drop.Velocity = scale * (a * h + Engine::Vector3(0.0f, up, 0.0f));
        }
    }

    bool FloatingDropsParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        float drag = std::pow(dragBase, dt);
        elapsedTime += dt;
        bool alive = false;
        // Without a terrain the drops still fly, fade and expire, but none can float.
        const Terrain* terrain = terrainSubsystem ? terrainSubsystem->Terrain() : nullptr;
        for (Particle& drop : Particles())
        {
            if (!drop.IsActive)
                continue;
            alive = true;
            drop.Position += drop.Velocity * dt;
            drop.Velocity.Y += -10.0f * dt;
            drop.Velocity *= drag;
            // Stays at 1 until the last second. It then multiplies the already faded colour, so
            // the steps compound: factors of 0.9 and 0.8 take 255 to 229 and then to 183.
            float fade = std::clamp(drop.TimeToLive, 0.0f, 1.0f);
            drop.Color =
                Engine::Color(static_cast<int>(drop.Color.R() * fade), static_cast<int>(drop.Color.G() * fade),
                              static_cast<int>(drop.Color.B() * fade), static_cast<int>(drop.Color.A() * fade));
            drop.TimeToLive -= dt;
            // Runs from frame 3 down to 0 as the life is used up; 3.99 in place of 4 keeps a full
            // life from giving frame 4. Duration must be above zero.
            drop.TextureSlot = static_cast<int>(3.99f * std::max(drop.TimeToLive, 0.0f) / drop.Duration);
            drop.FlipX = Random.Sign() > 0;
            drop.FlipY = Random.Sign() > 0;
            // Time and size taken off while afloat at the end of a step are caught here in the
            // next one.
            if (drop.TimeToLive <= 0.0f || drop.Size.X <= 0.0f)
            {
                drop.IsActive = false;
                continue;
            }
            if (!terrain)
                continue;
            Engine::Point3 cell = Terrain::ToCell(drop.Position);
            int value = terrain->ReadCell(cell.X, cell.Y, cell.Z);
            const BlockType* block = BlockRegistry::Block(value);
            const auto* fluid = dynamic_cast<const FluidLikeBlock*>(block);
            // There is no collision: over any cell that fails this test the drop simply keeps
            // falling.
            if (CellValue::Content(value) == Contents::Air || block->IsCollidable || fluid == nullptr ||
                !FloatsOn(*block))
                continue;
            // The bottom of the cell plus the fluid's height in it: with a height of 0.9, a drop
            // at 64.3 is afloat under the surface at 64.9, while one at 64.95 still falls.
            float surface =
                std::floor(drop.Position.Y) + fluid->GetLevelHeight(FluidLikeBlock::GetLevel(CellValue::Data(value)));
            if (drop.Position.Y > surface)
                continue;
            // Afloat: bob in rings that run outwards, and fade and shrink twice as fast.
            drop.Velocity.Y = 0.0f;
            // The sideways speed is kept, so a floating drop drifts on until drag stops it.
            float dx = drop.Position.X - origin.X, dz = drop.Position.Z - origin.Z;
            float d = std::sqrt(dx * dx + dz * dz);
            // All drops share one clock, so those at equal distance from the origin rise and sink
            // together, by 0.02 at most.
            drop.Position.Y = surface + 0.02f * std::sin(2.0f * d + 10.0f * elapsedTime);
            drop.TimeToLive -= dt;
            // A half-size of 0.1 is gone after 2.5 seconds afloat, which can end a drop before its
            // time runs out.
            drop.Size -= Engine::Vector2(0.04f * dt, 0.04f * dt);
        }
        return !alive;
    }
} // namespace Game
