/*
 * Turns a use of the fire starter into one ray cast and, by what the ray meets, into a lit fuse,
 * fire around a block or a burning creature. Load must run first, as OnUse works through the
 * subsystems it looks up. OnUse returns true only for a strike that counted, and both such paths
 * go through Struck, which plays the sound and takes one item.
 */
#include "game/subsystems/blocks/fire/FireStarterBehaviourSubsystem.h"

#include <any>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fire/FireBehaviourSubsystem.h"
#include "game/subsystems/blocks/fire/FuseBehaviourSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    std::span<const int> FireStarterBehaviourSubsystem::HandledBlocks() const
    {
        static constexpr int contents[] = {FireStarterContent};
        return contents;
    }

    void FireStarterBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        Entities::EntityContainer& container = *Container();
        audio = container.FindSubsystem<AudioSubsystem>(true);
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        fire = container.FindSubsystem<FireBehaviourSubsystem>(true);
        fuses = container.FindSubsystem<FuseBehaviourSubsystem>(true);
    }

    void FireStarterBehaviourSubsystem::Struck(const Engine::Ray3& ray, MinerComponent& miner)
    {
        audio->PlayPositionedSound(StrikeSoundName, 1.0f, Random.Float(-0.1f, 0.1f), ray.Position, 1.0f, true);
        miner.ConsumeActiveItems(1);
    }

    bool FireStarterBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        // The result is type-erased; the pointer form of any_cast gives null for another type or
        // an empty result, so a miss falls through to the final false.
        std::any hit = miner.UntypedRaycast(ray, 0, true, true, true);
        if (const auto* cell = std::any_cast<TerrainRaycastHit>(&hit))
        {
            const CellFace& c = cell->CellFace;
            // The order matters: a block with a fuse short-circuits the test, so it is lit without
            // fire also being set around it.
            if (fuses->Ignite(c.X, c.Y, c.Z) || fire->SetCellOnFire(c.X, c.Y, c.Z, 1.0f))
            {
                Struck(ray, miner);
                return true;
            }
            return false;
        }
        if (const auto* body = std::any_cast<BodyRaycastHit>(&hit))
        {
            if (body->Body == nullptr || body->Body->Entity() == nullptr)
                return false;
            auto* burning = body->Body->Entity()->FindComponent<BurningComponent>();
            if (burning == nullptr)
                return false;
            // Without world settings the mode counts as Normal.
            GameMode mode = worldInfo->WorldSettings ? worldInfo->WorldSettings->GameMode : GameMode::Normal;
            // Modes numbered below 3 skip the roll; from 3 upwards a draw of 0.2 ignites and one
            // of 0.5 does not.
            if (static_cast<int>(mode) < 3 || Random.Float(0.0f, 1.0f) < 0.33f)
                burning->SetOnFire(miner.Creature(), Random.Float(6.0f, 8.0f));
            // Reached after a failed roll too, so that strike still costs an item.
            Struck(ray, miner);
            return true;
        }
        return false;
    }
} // namespace Game
