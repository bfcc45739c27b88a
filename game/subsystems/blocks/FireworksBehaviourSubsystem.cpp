/*
 * Bursts fireworks in the air, reading shape, flicker, size and colour from the data bits. Explode
 * first checks the space below, then adds the particles, the sound and the noise through the
 * subsystems found in Load, which must have run before.
 */
#include "game/subsystems/blocks/FireworksBehaviourSubsystem.h"

#include <memory>

#include "entity/EntityContainer.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/FireworkParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    void FireworksBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
    }

    Engine::Color FireworksBehaviourSubsystem::BurstColor(int data)
    {
        // Three bits give an index of 0..7, so the colour table needs at least eight entries: data
        // 160 gives 5.
        return CompositeModelItemBlock::Colours[static_cast<std::size_t>((data >> 5) & 7)];
    }

    bool FireworksBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&, BodyComponent*, WorldItem&)
    {
        return true;
    }

    bool FireworksBehaviourSubsystem::Explode(int data, const Engine::Vector3& position)
    {
        // Each ray ends 15 below and up to 3 aside on X and Z. One hit is enough to cancel the
        // burst before anything is shown or heard.
        for (int i = 0; i < 3; ++i)
        {
            Engine::Vector3 end = position + Engine::Vector3(random.Float(-3.0f, 3.0f), -ClearanceBelow,
                                                             random.Float(-3.0f, 3.0f));
            if (TerrainSubsystem()->Raycast(position, end, false, true, nullptr))
                return false;
        }
        // Data 90 (64 + 16 + 8 + 2) gives shape 2, flicker 0.66, size 1.1 and colour index 2.
        particles->AddParticleSystem(std::make_unique<FireworkParticleSystem>(
            position, BurstColor(data), data & 7, (data & 16) != 0 ? 0.66f : 0.0f, (data & 8) != 0 ? 1.1f : 1.0f));
        audio->PlayRandomPositionedSound(BurstSoundDirectory, 1.0f, random.Float(-0.4f, 0.0f), position, 80.0f, true);
        noise->MakeNoise(position, 1.0f, 60.0f);
        return true;
    }
} // namespace Game
