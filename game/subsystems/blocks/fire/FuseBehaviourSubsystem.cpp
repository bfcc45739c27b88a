/*
 * Keeps a countdown for each lit fuse, keyed by cell, and asks the explosion subsystem to blow up
 * the block when it runs out. Fuses are lit through Ignite, whether by a direct call, a
 * neighbouring fire or an explosion, and loaded ones enter through AddFuse. Update counts them
 * down, gives slow fuses their sparks and drives one sound shared by all of them. It never erases
 * an entry itself: that happens when the block is removed, its chunk is discarded or the fuses are
 * loaded anew.
 */
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/FusedBlocks.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/particles/FuseSparksParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/ExplosionSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    // Constructor and destructor are defined here, where Engine::Sound is a complete type, as the
    // unique_ptr to it needs for deletion.
    FuseBehaviourSubsystem::FuseBehaviourSubsystem() = default;
    FuseBehaviourSubsystem::~FuseBehaviourSubsystem() = default;

    std::span<const int> FuseBehaviourSubsystem::HandledBlocks() const
    {
        // The list is built on the first call and then kept, so the block registry must be filled
        // by then. The separate flag lets an empty list count as known too. A block's index in the
        // registry serves as its content number.
        if (!handledKnown)
        {
            handled.clear();
            auto blocks = BlockRegistry::GetBlocks();
            for (std::size_t i = 0; i < blocks.size(); ++i)
                if (dynamic_cast<const SlowFuseBlock*>(blocks[i]) != nullptr ||
                    dynamic_cast<const QuickFuseBlock*>(blocks[i]) != nullptr)
                    handled.push_back(static_cast<int>(i));
            handledKnown = true;
        }
        return handled;
    }

    // The result says whether the cell holds a block with a fuse, not whether a new fuse was lit:
    // a cell already burning also gives true.
    bool FuseBehaviourSubsystem::Ignite(int x, int y, int z)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        if (terrain == nullptr || terrain->Terrain() == nullptr)
            return false;
        const BlockType* block = BlockRegistry::Block(terrain->Terrain()->ReadCell(x, y, z));
        const Engine::Point3 point(x, y, z);
        if (dynamic_cast<const SlowFuseBlock*>(block) != nullptr)
        {
            AddFuse(point, Random.Float(6.0f, 7.0f));
            return true;
        }
        if (dynamic_cast<const QuickFuseBlock*>(block) != nullptr)
        {
            AddFuse(point, Random.Float(0.8f, 1.2f));
            return true;
        }
        return false;
    }

    bool FuseBehaviourSubsystem::AddFuse(const Engine::Point3& point, float time)
    {
        // try_emplace leaves an existing entry alone, so lighting a fuse again neither restarts
        // nor shortens its countdown. The result is true only for a new entry.
        return fuses.try_emplace(point, FuseState{point, time, nullptr, false}).second;
    }

    void FuseBehaviourSubsystem::RemoveFuse(const Engine::Point3& point)
    {
        auto found = fuses.find(point);
        if (found == fuses.end())
            return;
        // The entry holds just a plain pointer to the sparks, so they are taken out of the
        // particle subsystem before the entry that knows them is erased.
        if (found->second.Sparks != nullptr && particles != nullptr)
            particles->RemoveParticleSystem(found->second.Sparks);
        fuses.erase(found);
    }

    void FuseBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        // Repeated notices while the fire burns are harmless, because AddFuse ignores a cell that
        // is already lit.
        if (fire != nullptr && fire->IsCellBurning(x, y, z))
            Ignite(x, y, z);
    }

    void FuseBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveFuse(Engine::Point3(x, y, z));
    }

    void FuseBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // The cells are collected first because RemoveFuse erases from the map, which would
        // invalidate the iterator of a loop over it.
        std::vector<Engine::Point3> gone;
        // Origin.Y holds the chunk's Z coordinate. The upper bounds are exclusive: origin (32,
        // -16) covers X 32 to 47 and Z -16 to -1.
        for (const auto& [point, state] : fuses)
            if (point.X >= chunk.Origin.X && point.X < chunk.Origin.X + 16 && point.Z >= chunk.Origin.Y &&
                point.Z < chunk.Origin.Y + 16)
                gone.push_back(point);
        for (const Engine::Point3& point : gone)
            RemoveFuse(point);
    }

    void FuseBehaviourSubsystem::OnExplosion(int value, int x, int y, int z, float pressure)
    {
        const BlockType* block = BlockRegistry::Block(value);
        // Only blocks that can explode react. The pressure must exceed a hundredth of the block's
        // resilience, and then half of the cases light the fuse: with resilience 10, pressure 0.5
        // gives 0.05 and passes, while 0.05 gives 0.005 and does not.
        if (block->GetExplosionPressure(value) > 0.0f &&
            Engine::MathHelpers::Saturate(pressure / block->ExplosionResilience) > 0.01f && Random.Float(0.0f, 1.0f) < 0.5f)
            Ignite(x, y, z);
    }

    void FuseBehaviourSubsystem::Update(float dt)
    {
        float nearest = std::numeric_limits<float>::max();
        if (!fuses.empty())
        {
            // A fuse may go off (and its block be removed) during the walk: walk a copy of the cells.
            std::vector<Engine::Point3> points;
            points.reserve(fuses.size());
            for (const auto& [point, state] : fuses)
                points.push_back(point);
            const Terrain& terrain = *TerrainSubsystem()->Terrain();
            for (const Engine::Point3& point : points)
            {
                // Looked up afresh for each cell, since an earlier step of this walk may have
                // erased the entry.
                auto found = fuses.find(point);
                if (found == fuses.end())
                    continue;
                FuseState& state = found->second;
                int value = terrain.ReadCell(point.X, point.Y, point.Z);
                // Sparks are made here and not in AddFuse, so fuses read from a save get theirs
                // too. A quick fuse never gets any, and its pointer stays null.
                if (state.Sparks == nullptr)
                {
                    const auto* slow = dynamic_cast<const SlowFuseBlock*>(BlockRegistry::Block(value));
                    if (slow != nullptr)
                    {
                        auto sparks = std::make_unique<FuseSparksParticleSystem>(
                            Engine::Vector3(static_cast<float>(point.X), static_cast<float>(point.Y),
                                            static_cast<float>(point.Z)) +
                            slow->FuseOffset);
                        // The pointer is taken before the move hands ownership to the particle
                        // subsystem.
                        state.Sparks = sparks.get();
                        particles->AddParticleSystem(std::move(sparks));
                    }
                }
                state.TimeLeft -= dt;
                // A block that does not explode is tried again every frame; one that did waits for its
                // queued blast (other blasts may hold the queue for frames) without asking again.
                if (state.TimeLeft <= 0.0f && !state.HasGoneOff)
                    state.HasGoneOff = explosions->TryExplodeBlock(point.X, point.Y, point.Z, value);
                Engine::Vector3 centre(static_cast<float>(point.X) + 0.5f, static_cast<float>(point.Y) + 0.5f,
                                       static_cast<float>(point.Z) + 0.5f);
                // One sound serves all fuses, so only the distance to the nearest one counts.
                nearest = std::min(nearest, audio->CalculateListenerDistance(centre));
            }
        }
        float s = SettingsManager::SoundsVolume();
        fuseVolume = fuses.empty() ? 0.0f : s * AudioSubsystem::CalculateVolume(nearest, 2.0f, 2.0f);
        // The threshold scales with the volume setting, so the cut-off distance does not depend on
        // it: at a setting of 0.5 the sound needs more than 0.025. At 0 the strict comparison
        // keeps it silent.
        fuseSoundPlaying = fuseVolume > 0.05f * s;
        // Null when no mixer was available at loading; the fuses burn all the same. Play and Stop
        // are called only on a change of state, so a running sound is not started again every
        // frame.
        if (fuseSound)
        {
            fuseSound->Volume(fuseVolume);
            if (fuseSoundPlaying)
            {
                if (fuseSound->State() != Engine::SoundState::Playing)
                    fuseSound->Play();
            }
            else if (fuseSound->State() == Engine::SoundState::Playing)
            {
                fuseSound->Stop();
            }
        }
    }

    void FuseBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        explosions = container.FindSubsystem<ExplosionSubsystem>(true);
        fire = container.FindSubsystem<FireBehaviourSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        if (Engine::Mixer::IsAvailable())
        {
            auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(FuseSoundName);
            fuseSound = std::make_unique<Engine::Sound>(buffer, 0.0f, 1.0f, 0.0f, true, false);
        }
        // Cleared before reading, so a save without a fuse tree leaves none burning.
        fuses.clear();
        Entities::ValueTree* saved = values.FindTree(FusesKey);
        if (saved == nullptr)
            return;
        for (const Entities::ValueTree::Entry& entry : *saved)
        {
            Entities::ValueTree* child = entry.Value.Tree();
            if (child == nullptr)
                continue;
            // Only the cell and the time come back; sparks and HasGoneOff start afresh. If two
            // entries name the same cell, the first one wins.
            AddFuse(child->GetValue<Engine::Point3>(PointKey), child->GetBoundedValue(TimeLeftKey, 0.0f, WorldLimits::MaxDuration));
        }
    }

    void FuseBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Save(values);
        auto saved = std::make_shared<Entities::ValueTree>();
        int index = 0;
        for (const auto& [point, state] : fuses)
        {
            auto child = std::make_shared<Entities::ValueTree>();
            child->SetValue(PointKey, point);
            child->SetValue(TimeLeftKey, state.TimeLeft);
            // The running number only keeps the keys distinct; Load reads the entries without
            // looking at their names.
            saved->SetValue(std::to_string(index++), std::move(child));
        }
        values.SetValue(FusesKey, std::move(saved));
    }

    void FuseBehaviourSubsystem::Dispose()
    {
        // The sound is released before the base class is disposed, and the reset makes a second
        // call skip it.
        if (fuseSound)
        {
            fuseSound->Dispose();
            fuseSound.reset();
        }
        BlockBehaviourSubsystem::Dispose();
    }
} // namespace Game
