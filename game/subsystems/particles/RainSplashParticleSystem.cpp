/*
 * Runs three fixed-size particle pools: rain splashes, settled snowflakes and rising particles.
 * The adding methods take the first inactive record and fill it in; Simulate ages the active ones,
 * fades them by their remaining life and frees a record by clearing IsActive. The splash and snow
 * pools skip their loop through hasActiveParticles while nothing is alive and always return false,
 * whereas the buoyant pool reports its end once it is empty. Records are reused without being
 * cleared, so an adding method must set each field that its Simulate reads.
 */
#include "game/subsystems/particles/RainSplashParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/shapes/EighthLayerBlock.h"
#include "game/blocks/shapes/FluidLikeBlock.h"

namespace Game
{
    namespace
    {
        // The colour times f, alpha included.
        Engine::Color Faded(Engine::Color c, float f)
        {
            // Callers pass rate times remaining life, which can exceed 1 or, in principle, go
            // below 0; clamping keeps the channels between zero and the base colour. Results are
            // truncated, so 255 at 0.5 becomes 127.
            f = std::clamp(f, 0.0f, 1.0f);
            auto channel = [f](int v) { return static_cast<int>(static_cast<float>(v) * f); };
            return Engine::Color(channel(c.R()), channel(c.G()), channel(c.B()), channel(c.A()));
        }

        std::shared_ptr<Engine::Texture> Sheet(const char* name)
        {
            return Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(name);
        }
    } // namespace

    RainSplashParticleSystem::RainSplashParticleSystem() : ParticleSystem(Count)
    {
        Texture(Sheet(TextureName));
        TextureSlotsCount(1);
    }

    // Picks the kind of splash from the block hit. Nothing happens when the pool is full, nor for
    // about two in three hits on blocks that are neither fluid nor collidable.
    void RainSplashParticleSystem::AddSplash(int cellValue, Engine::Color color, const Engine::Vector3& position)
    {
        auto free = std::find_if(Particles().begin(), Particles().end(), [](const Particle& p) { return !p.IsActive; });
        // Raised before it is known whether a splash starts; if none does, the next Simulate finds
        // no active record and lowers it again.
        hasActiveParticles = true;
        if (free == Particles().end())
            return;
        Particle& splash = *free;
        const BlockType* block = BlockRegistry::Block(cellValue);
        // The record is claimed inside the chosen branch, so a hit that yields no splash leaves it
        // free.
        auto start = [&]
        {
            splash.IsActive = true;
            splash.Position = position;
            splash.BaseColor = color;
        };
        // Fluids are tested first so that they get a ripple whatever their IsCollidable says.
        if (dynamic_cast<const Fluid18Block*>(block))
        {
            // A ripple on the water.
            start();
            splash.Position.Y += 0.05f;
            splash.StartSize = 0.02f;
            splash.EndSize = 0.09f;
            splash.Duration = splash.TimeLeft = Random.Float(0.3f, 0.5f);
            splash.Velocity = Engine::Vector3(0.0f, 0.0f, 0.0f);
            splash.Gravity = 0.0f;
            splash.Billboarding = ParticleBillboarding::Horizontal;
            // Opacity is FadeRate times the seconds left: a ripple lasting 0.5 s starts at 0.8 and
            // one lasting 0.3 s at 0.48.
            splash.FadeRate = 1.6f;
        }
        else if (block->IsCollidable)
        {
            // A droplet thrown up.
            start();
            splash.StartSize = 0.03f;
            splash.EndSize = 0.08f;
            splash.Duration = splash.TimeLeft = Random.Float(0.25f, 0.3f);
            // Against a gravity of -10 the droplet turns back within 0.09 s at most, then falls
            // for the rest of its life.
            splash.Velocity = Engine::Vector3(0.0f, Random.Float(0.7f, 0.9f), 0.0f);
            splash.Gravity = -10.0f;
            splash.Billboarding = ParticleBillboarding::CameraFacing;
            splash.FadeRate = 2.8f;
        }
        else if (Random.Bool(0.33f))
        {
            // A flat spray.
            start();
            splash.StartSize = splash.EndSize = Random.Float(0.015f, 0.025f);
            splash.Duration = splash.TimeLeft = Random.Float(0.25f, 0.3f);
            Engine::Vector3 v = Random.ScaledVector3(0.0f, 1.5f);
            // The vertical part is dropped so that the spray sets off sideways; gravity bends it
            // down afterwards.
            splash.Velocity = Engine::Vector3(v.X, 0.0f, v.Z);
            splash.Gravity = -10.0f;
            splash.Billboarding = ParticleBillboarding::CameraFacing;
            splash.FadeRate = 2.8f;
        }
    }

    bool RainSplashParticleSystem::Simulate(float dt)
    {
        if (!hasActiveParticles)
            return false;
        // A long frame counts as 0.1 s at most, so splashes slow down instead of jumping.
        dt = std::clamp(dt, 0.0f, 0.1f);
        // Raising the factor to dt makes the slowdown independent of the frame rate: 0.0005 of the
        // speed would be left after a second, and about 0.47 after 0.1 s.
        float drag = std::pow(0.0005f, dt);
        bool any = false;
        for (Particle& splash : Particles())
        {
            if (!splash.IsActive)
                continue;
            splash.Position += splash.Velocity * dt;
            splash.Velocity.Y += splash.Gravity * dt;
            splash.Velocity *= drag;
            // Goes linearly from StartSize to EndSize as TimeLeft runs out; a ripple halfway
            // through is 0.055. Duration must not be zero, and the branches in AddSplash that
            // start a splash set it to at least 0.25.
            float s = splash.StartSize + (splash.EndSize - splash.StartSize) * (splash.Duration - splash.TimeLeft) / splash.Duration;
            splash.Size = Engine::Vector2(s, s);
            splash.Color = Faded(splash.BaseColor, splash.FadeRate * splash.TimeLeft);
            splash.TimeLeft -= dt;
            // The flips are redrawn at each step, which makes the splash flicker.
            splash.FlipX = Random.Bool();
            splash.FlipY = Random.Bool();
            if (splash.TimeLeft <= 0.0f)
                splash.IsActive = false;
            else
                any = true;
        }
        hasActiveParticles = any;
        return false;
    }

    SnowSplashParticleSystem::SnowSplashParticleSystem() : ParticleSystem(Count)
    {
        Texture(Sheet(TextureName));
        // Counts slots along one side of the sheet, so 4 gives the 16 slots that the falling snow
        // chooses from.
        TextureSlotsCount(4);
    }

    // Lays a flake down with the picture and size it had while falling. Blocks that are neither
    // fluid, collidable nor a thin layer get none.
    void SnowSplashParticleSystem::AddFlake(int cellValue, Engine::Color color, int textureSlot,
                                            const Engine::Vector3& position, const Engine::Vector2& size)
    {
        auto free = std::find_if(Particles().begin(), Particles().end(), [](const Particle& p) { return !p.IsActive; });
        hasActiveParticles = true;
        if (free == Particles().end())
            return;
        Particle& flake = *free;
        const BlockType* block = BlockRegistry::Block(cellValue);
        // The lifetime is settled before the record is touched, so the early return leaves the
        // record free.
        float timeLeft;
        if (dynamic_cast<const Fluid18Block*>(block))
            timeLeft = Random.Float(0.2f, 0.3f);
        else if (block->IsCollidable || dynamic_cast<const EighthLayerBlock*>(block))
            timeLeft = Random.Float(0.8f, 1.2f);
        else
            return;
        flake.IsActive = true;
        flake.Position = position;
        flake.BaseColor = color;
        flake.Billboarding = ParticleBillboarding::Horizontal;
        flake.Size = size;
        flake.TextureSlot = textureSlot;
        flake.TimeLeft = timeLeft;
        // At a rate of 1 a flake with 1.2 s to live stays at full colour for 0.2 s and then fades,
        // while one on water starts at 0.3 or less.
        flake.FadeRate = 1.0f;
    }

    bool SnowSplashParticleSystem::Simulate(float dt)
    {
        if (!hasActiveParticles)
            return false;
        dt = std::clamp(dt, 0.0f, 0.1f);
        bool any = false;
        for (Particle& flake : Particles())
        {
            if (!flake.IsActive)
                continue;
            flake.Color = Faded(flake.BaseColor, flake.FadeRate * flake.TimeLeft);
            flake.TimeLeft -= dt;
            if (flake.TimeLeft <= 0.0f)
                flake.IsActive = false;
            else
                any = true;
        }
        hasActiveParticles = any;
        return false;
    }

    BuoyantParticleSystem::BuoyantParticleSystem(const Engine::Vector3& position, const Engine::Vector3& direction)
        : ParticleSystem(Count), Position(position), Direction(direction)
    {
        Texture(Sheet(TextureName));
        TextureSlotsCount(2);
    }

    // Position and Direction are read at this moment, so moving the emitter affects later
    // particles and not those already released.
    void BuoyantParticleSystem::AddParticle(Engine::Color color)
    {
        auto free = std::find_if(Particles().begin(), Particles().end(), [](const Particle& p) { return !p.IsActive; });
        if (free == Particles().end())
            return;
        Particle& bubble = *free;
        bubble.IsActive = true;
        bubble.Position = Position;
        bubble.Color = Engine::Color(255, 255, 255, 255);
        bubble.Size = Engine::Vector2(0.1f, 0.1f);
        bubble.TimeToLive = Random.Float(1.0f, 1.5f);
        // The random part is added before scaling, so it widens the spread in proportion to the
        // launch speed of 3.
        bubble.Velocity = 3.0f * (Direction + Random.ScaledVector3(0.5f));
        bubble.BaseColor = color;
        // The sheet is square, so a side of 2 gives slots 0 to 3.
        bubble.TextureSlot = Random.Int(0, TextureSlotsCount() * TextureSlotsCount() - 1);
        bubble.Billboarding = ParticleBillboarding::Upright;
    }

    bool BuoyantParticleSystem::Simulate(float dt)
    {
        dt = std::clamp(dt, 0.0f, 0.1f);
        float drag = std::pow(0.02f, dt);
        bool any = false;
        for (Particle& bubble : Particles())
        {
            if (!bubble.IsActive)
                continue;
            // Set before ageing, so the step in which the last particle dies still returns false
            // and the next one ends the system. An empty pool ends at once, which means the first
            // particle has to be added before the first step.
            any = true;
            bubble.TimeToLive -= dt;
            if (bubble.TimeToLive > 0.0f)
            {
                // The upward pull and the drag balance at roughly 1.3 units per second for short
                // steps, so a particle ends up rising whatever its Direction was.
                bubble.Velocity += Engine::Vector3(0.0f, 5.0f, 0.0f) * dt;
                bubble.Velocity *= drag;
                bubble.Position += bubble.Velocity * dt;
                // Full colour holds until the last half second; with 0.25 s left the factor is
                // 0.5.
                bubble.Color = Faded(bubble.BaseColor, 2.0f * bubble.TimeToLive);
            }
            else
                bubble.IsActive = false;
        }
        return !any;
    }
} // namespace Game
