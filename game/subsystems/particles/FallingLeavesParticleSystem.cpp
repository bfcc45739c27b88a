/*
 * Drops a fixed number of leaves from one cell, all started in the constructor, and steps them
 * until the last is gone. Simulate takes each leaf through motion, light and colour, then the test
 * for water or ground, and finally its age. The billboarding mode doubles as the leaf's state:
 * Explicit while it falls, Horizontal once it lies, when it no longer moves or looks for ground
 * but is still lit and faded. The terrain subsystem may be null; the leaves then fall without
 * light updates or landing.
 */
#include "game/subsystems/particles/FallingLeavesParticleSystem.h"

#include <cmath>
#include <numbers>

#include "engine/math/MathHelpers.h"
#include "engine/math/Ray3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/terrain/CellValue.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // The chunk state from which its light is computed.
        constexpr int LitChunkState = 6;
    } // namespace

    FallingLeavesParticleSystem::FallingLeavesParticleSystem(TerrainSubsystem* terrainSubsystem,
                                                             const Engine::Point3& cell, int count, bool fadeIn,
                                                             std::function<void(const Engine::Point3&)> onFirstLanding,
                                                             int cellValue)
        : ParticleSystem(count), Cell(cell), FadeIn(fadeIn), terrainSubsystem(terrainSubsystem),
          onFirstLanding(std::move(onFirstLanding))
    {
        // The leaves are cut from the leaves' own tile of the block atlas, drawn in greys for the
        // colour to tint.
        const BlockType* block = BlockRegistry::Block(cellValue);
        if (terrainSubsystem && terrainSubsystem->BlockTextures())
            Texture(terrainSubsystem->BlockTextures()->Texture());
        TextureSlotsCount(16);
        int slot = block->GetAtlasSlotOfFace(4, cellValue);
        // Stays transparent unless the block is a TintedCubeBlock, which supplies its colour for
        // this cell.
        Engine::Color blockColor = Engine::Color::Transparent;
        if (const auto* leaves = dynamic_cast<const TintedCubeBlock*>(block))
            blockColor = leaves->GetTerrainColor(cellValue, terrainSubsystem ? terrainSubsystem->Terrain() : nullptr,
                                                 cell.X, cell.Y, cell.Z);
        const Engine::Vector3 centre(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 0.5f,
                                     static_cast<float>(cell.Z) + 0.5f);
        constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
        for (Particle& leaf : Particles())
        {
            // Sets both height and fall speed: 0 is 0.45 above the cell's centre at speed 1.5, and
            // 1 is 0.45 below it at speed 3.5. Lower leaves thus pull ahead and the group spreads
            // out as it falls.
            float t = Random.Float();
            Engine::Color tint = Engine::Color::Lerp(Engine::Color(180, 120, 120), Engine::Color(200, 255, 255),
                                                     Random.Float(0.0f, 1.0f));
            leaf.IsActive = true;
            leaf.Duration = FallDuration;
            float dx = Random.Float(-1.0f, 1.0f);
            float dz = Random.Float(-1.0f, 1.0f);
            leaf.Position = centre + 0.45f * Engine::Vector3(dx, 1.0f - 2.0f * t, dz);
            // Used until the leaf is over a chunk whose light has been computed.
            leaf.LightLevel = 7;
            leaf.BaseColor = blockColor * tint;
            // Simulate works out the real colour from BaseColor, so a leaf does not show before
            // its first step.
            leaf.Color = Engine::Color::Transparent;
            leaf.Billboarding = ParticleBillboarding::Explicit;
            leaf.Size = Engine::Vector2(0.18f, 0.18f) * Random.Float(0.75f, 1.0f);
            leaf.TextureSlot = slot;
            // Leaves that start lower fall faster.
            leaf.FallSpeed = 2.0f * t + 1.5f;
            leaf.Phase = Random.Float(0.0f, twoPi);
            // Tied to the fall speed, so faster leaves also rock faster.
            leaf.PhaseSpeed = 2.0f * leaf.FallSpeed * Random.Float(0.75f, 1.25f);
            leaf.Yaw = Random.Float(0.0f, twoPi);
            leaf.YawSpeed = static_cast<float>(Random.Sign()) * Random.Float(1.0f, 3.0f);
            leaf.FlipX = Random.Bool();
            leaf.FlipY = Random.Bool();
        }
    }

    bool FallingLeavesParticleSystem::Simulate(float dt)
    {
        Terrain* terrain = terrainSubsystem ? terrainSubsystem->Terrain() : nullptr;
        bool anyActive = false;
        for (Particle& leaf : Particles())
        {
            if (!leaf.IsActive)
                continue;
            if (leaf.Billboarding == ParticleBillboarding::Explicit)
            {
                // The card stands in the vertical plane through its yaw and rocks there by half a radian.
                leaf.Phase += leaf.PhaseSpeed * dt;
                leaf.Rotation = std::numbers::pi_v<float> / 2.0f - 0.5f * std::sin(leaf.Phase);
                leaf.Yaw += leaf.YawSpeed * dt;
                // Here t and n are perpendicular directions within the card's plane, and w is the
                // horizontal direction of that plane. At phase 0 the rotation is a quarter turn,
                // so AxisA points straight up and AxisB lies along w.
                Engine::Vector2 t(std::cos(leaf.Rotation), std::sin(leaf.Rotation));
                Engine::Vector2 n(-t.Y, t.X);
                Engine::Vector2 w(-std::sin(leaf.Yaw), std::cos(leaf.Yaw));
                leaf.AxisA = leaf.Size.X * Engine::Vector3(t.X * w.X, t.Y, t.X * w.Y);
                leaf.AxisB = leaf.Size.Y * Engine::Vector3(n.X * w.X, n.Y, n.X * w.Y);
                // The fall speeds up over the first quarter second.
                float f = Engine::MathHelpers::Saturate(4.0f * leaf.Age);
                leaf.Position += Engine::Vector3(0.0f, -1.0f, 0.0f) * (0.8f * leaf.FallSpeed * f * dt);
                // The sideways swing is fastest as the card passes upright and stops at the ends
                // of its rocking.
                leaf.Position +=
                    Engine::Vector3(w.X, 0.0f, w.Y) * (0.4f * leaf.FallSpeed * f * dt * std::cos(leaf.Phase));
                // Together with the steady fall this gives 0.5 to 1.1 times the fall speed, so a
                // leaf slows at the ends of a swing but never rises. At a fall speed of 2 it sinks
                // by 1 to 2.2 units a second.
                leaf.Position +=
                    Engine::Vector3(0.0f, -1.0f, 0.0f) * (0.3f * leaf.FallSpeed * f * dt * std::cos(2.0f * leaf.Phase));
            }
            // Floor is needed for negative coordinates: -0.3 lies in cell -1, while a bare cast
            // would give 0.
            int x = static_cast<int>(std::floor(leaf.Position.X));
            int y = static_cast<int>(std::floor(leaf.Position.Y));
            int z = static_cast<int>(std::floor(leaf.Position.Z));
            if (terrain)
            {
                TerrainChunk* chunk = terrain->ChunkAtCell(x, z);
                // Elsewhere the leaf keeps the last level it read.
                if (chunk && chunk->State > LitChunkState)
                    leaf.LightLevel = terrain->ReadCellLight(x, y, z);
            }
            // Rebuilt from BaseColor on every step, so light and fade do not pile up from one step
            // to the next.
            leaf.Color = Engine::Color::MultiplyRgb(leaf.BaseColor, LightingTables::LightIntensity(leaf.LightLevel));
            // Fades out over the last two seconds. Landing moves Duration, so a lying leaf fades
            // at the end of its new time.
            float fade = Engine::MathHelpers::Saturate(0.5f * (leaf.Duration - leaf.Age));
            if (FadeIn)
                fade *= Engine::MathHelpers::Saturate(leaf.Age);
            leaf.Color = leaf.Color * fade;
            if (terrain && leaf.Billboarding == ParticleBillboarding::Explicit)
            {
                int value = terrain->ReadCell(x, y, z);
                const BlockType* block = BlockRegistry::Block(value);
                // Setting Duration to the current age makes the check at the end of this pass
                // retire the leaf at once, with no fade.
                if (CellValue::Content(value) == WaterContent && BlockRegistry::Fluid(value) != nullptr)
                    leaf.Duration = leaf.Age;
                else if (block->GetIsCollidable(value) && dynamic_cast<const TintedCubeBlock*>(block) == nullptr)
                {
                    const Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    // The ray works in the cell's own coordinates and starts half a unit above the
                    // leaf, so a hit nearer than 0.5 means the leaf has sunk below a surface. A
                    // leaf at 10.9 in a full cube at 10 starts the ray at 1.4 and hits the top at
                    // 0.4; it is laid at 11.03, just clear of the face.
                    Engine::Ray3 ray(leaf.Position - corner + Engine::Vector3(0.0f, 0.5f, 0.0f),
                                     Engine::Vector3(0.0f, -1.0f, 0.0f));
                    int boxIndex = 0;
                    Engine::BoundingBox box;
                    std::optional<float> d = block->RaycastBoxes(ray, terrainSubsystem, value, false, boxIndex, box);
                    if (d && *d < 0.5f)
                    {
                        leaf.Billboarding = ParticleBillboarding::Horizontal;
                        leaf.Position = ray.Position + *d * ray.Direction + corner + Engine::Vector3(0.0f, 0.03f, 0.0f);
                        leaf.Duration = leaf.Age + LieDuration;
                        if (onFirstLanding)
                        {
                            // Taken out and cleared before the call, so it runs at most once, even
                            // if the callback leads back here. It receives the cell the leaves
                            // came from, not the one they landed in, and is never called if no
                            // leaf lands.
                            auto notify = std::move(onFirstLanding);
                            onFirstLanding = nullptr;
                            notify(Cell);
                        }
                    }
                }
            }
            leaf.Age += dt;
            // Checked after ageing, so the system finishes in the very step in which its last leaf
            // ends.
            if (leaf.Age < leaf.Duration)
                anyActive = true;
            else
                leaf.IsActive = false;
        }
        return !anyActive;
    }
} // namespace Game
