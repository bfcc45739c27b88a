/*
 * Runs the life cycle of particle systems: adding sets the owner, Update steps each system and
 * removes the finished ones, and removal clears the owner again. Drawing has two phases. First the
 * systems queue their geometry into batches of the shared renderer, then the batches are flushed
 * with the camera's matrix and the sky's fog. Systems hold plain pointers to those batches, so the
 * renderer has to outlive them.
 */
#include "game/subsystems/particles/ParticleSubsystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "game/subsystems/particles/ParticleSystemBase.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/TerrainShaders.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int particleDrawOrders[] = {300};
    }

    ParticleSubsystem::ParticleSubsystem() : batchRenderer(std::make_unique<Engine::BatchRenderer3D>()) {}

    // Members are destroyed in reverse order of declaration, so without the explicit clear the
    // batch renderer would be gone before the systems. OnRemoved is not called here.
    ParticleSubsystem::~ParticleSubsystem()
    {
        // A system may reach its owner while it is destroyed; it goes first.
        systems.clear();
    }

    const std::shared_ptr<Engine::SamplerState>& ParticleSubsystem::SamplerState()
    {
        return Engine::SamplerState::PointClamp();
    }

    void ParticleSubsystem::Load(Entities::ValueTree&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
    }

    void ParticleSubsystem::AddParticleSystem(std::unique_ptr<ParticleSystemBase> system)
    {
        if (!system)
            throw Engine::ArgumentNullException("system");
        if (system->Owner)
        {
            // The caller has given the pointer away: it must not delete a system that another
            // subsystem still holds.
            (void)system.release();
            throw Engine::InvalidOperationException("The particle system already belongs to a particle subsystem.");
        }
        systems.push_back(std::move(system));
        ParticleSystemBase* added = systems.back().get();
        // Set before OnAdded, so that the hook can already reach the subsystem.
        added->Owner = this;
        added->OnAdded();
    }

    std::unique_ptr<ParticleSystemBase> ParticleSubsystem::RemoveParticleSystem(ParticleSystemBase* system)
    {
        if (!system || system->Owner != this)
            throw Engine::InvalidOperationException("The particle system does not belong to this particle subsystem.");
        // The hook runs while the system is still listed and owned.
        system->OnRemoved();
        auto it = std::find_if(systems.begin(), systems.end(), [&](const auto& s) { return s.get() == system; });
        // The search result needs no check, because Owner is set on adding and cleared on removal.
        // The pointer is moved out first, or erase would delete the system.
        std::unique_ptr<ParticleSystemBase> removed = std::move(*it);
        systems.erase(it);
        removed->Owner = nullptr;
        return removed;
    }

    bool ParticleSubsystem::ContainsParticleSystem(const ParticleSystemBase* system) const
    {
        // Reads the system's Owner, so the pointer must be null or refer to a living system; for
        // one that may be gone use HoldsParticleSystem.
        return system && system->Owner == this;
    }

    bool ParticleSubsystem::HoldsParticleSystem(const void* system) const
    {
        // Compares addresses without following the pointer. A later system placed at the same
        // address would match too.
        return system != nullptr && std::any_of(systems.begin(), systems.end(),
                                                [system](const auto& held) { return held.get() == system; });
    }

    void ParticleSubsystem::Update(float)
    {
        if (!IsUpdatingEnabled)
            return;
        finished.clear();
        // Without a clock the systems are still stepped, by zero seconds.
        float step = gameClock ? gameClock->FrameDelta() : 0.0f;
        // Finished systems are only noted here, since erasing would invalidate the running loop.
        // For the same reason Simulate must not add systems to this subsystem or remove them.
        for (const auto& system : systems)
            if (system->Simulate(step))
                finished.push_back(system.get());
        // The returned pointer is discarded, which destroys the system.
        for (ParticleSystemBase* system : finished)
            RemoveParticleSystem(system);
        finished.clear();
    }

    std::span<const int> ParticleSubsystem::DrawOrders() const
    {
        // The span refers to a static array, so it stays valid after the return.
        return particleDrawOrders;
    }

    void ParticleSubsystem::Draw(Camera& camera, int)
    {
        if (!IsDrawingEnabled)
            return;
        // Has to precede the flushes below, which draw what is queued here.
        for (const auto& system : systems)
            system->Draw(camera);

        auto shader = Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(ShaderName);
        namespace names = TerrainShaders;
        shader->GetParameter(names::OriginOffset)->SetValue(Engine::Vector2(0.0f, 0.0f));
        shader->GetParameter(names::Transform)->SetValue(camera.ViewProjectionMatrix());
        shader->GetParameter(names::ViewPosition)->SetValue(camera.ViewPosition());
        // Needs a sky, from Load or the setter.
        shader->GetParameter(names::FogScale)->SetValue(sky->FogYMultiplier());
        shader->GetParameter(names::FogColor)->SetValue(Engine::Vector3(sky->ViewFogColor()));
        shader->GetParameter(names::FogRange)->SetValue(Engine::Vector2(sky->ViewHazeStart(), sky->ViewHazeDensity()));
        shader->GetParameter(names::FogLayer)
            ->SetValue(Engine::Vector3(sky->ViewFogBottom(), sky->ViewFogTop(), sky->ViewFogDensity()));
        shader->GetParameter(names::AlphaThreshold)->SetValue(0.0f);
        Engine::ShaderParameter* texture = shader->GetParameter(names::Texture);
        Engine::ShaderParameter* sampler = shader->GetParameter(names::SamplerState);
        // Texture and sampler differ from batch to batch; the parameters above are shared and set
        // once.
        for (Engine::TexturedBatch3D* batch : batchRenderer->TexturedBatches())
        {
            texture->SetValue(batch->Texture);
            sampler->SetValue(batch->SamplerState);
            batch->Flush(*shader, true);
        }
        // The renderer's own flush is not given the particle shader; text queued by the floating
        // texts goes out here.
        batchRenderer->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }
}
