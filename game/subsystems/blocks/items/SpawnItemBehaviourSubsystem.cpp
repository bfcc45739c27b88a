/*
 * Puts a new creature at the point where the ray meets the terrain, provided the surroundings are
 * not already crowded with its kind. OnUse goes from the ray to the hit point, counts the bodies
 * around it by template name, and only then creates, places and adds the entity. The item is used
 * up and the sound played last, so a refused use costs nothing. Both subsystem pointers come from
 * Load, which has to run first.
 */
#include "game/subsystems/blocks/items/SpawnItemBehaviourSubsystem.h"

#include <numbers>
#include <vector>

#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateObject.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void SpawnItemBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
    }

    bool SpawnItemBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        if (CellValue::Content(miner.ActiveBlockValue()) != Index)
            return false;
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::InteractRaycastMode);
        if (!hit)
            return false;
        Engine::Vector3 point = hit->HitPoint();
        std::vector<BodyComponent*> bodies;
        // The area is a square in X and Z, 16 on a side with the point in its middle; height is
        // not passed on, so creatures on other levels above or below can count too.
        bodyTracking->FindBodiesInArea(Engine::Vector2(point.X - NearbyDistance, point.Z - NearbyDistance),
                                       Engine::Vector2(point.X + NearbyDistance, point.Z + NearbyDistance), bodies);
        int count = 0;
        for (BodyComponent* body : bodies)
        {
            const Entities::TemplateObject* object = body->Entity()->Values().Template();
            if (object != nullptr && object->Name() == TemplateName)
                ++count;
        }
        // The limit is tested before the new one is added: with five nearby a sixth is still
        // placed, and with six the use is refused.
        if (count > MaxNearbyCreatures)
        {
            // The message needs a player with a gui; without one the use is still taken, silently.
            if (PlayerComponent* player = miner.Player(); player != nullptr && player->PlayerGui() != nullptr)
                player->PlayerGui()->DisplaySmallMessage(TooManyMessage, Engine::Color::White, true, true);
            return true;
        }
        std::shared_ptr<Entities::Entity> entity = CreateEntityFromTemplate(TemplateName);
        auto* frame = entity->FindComponent<FrameComponent>(true);
        // The frame is set before the entity joins the container, so it enters at its final place,
        // turned by a random angle of up to a full circle about the vertical axis.
        frame->Position(point);
        frame->Rotation(Engine::Quaternion::CreateFromAxisAngle(
            Engine::Vector3(0.0f, 1.0f, 0.0f), random.Float(0.0f, 2.0f * std::numbers::pi_v<float>)));
        // The cow is there at once, without fading in.
        entity->FindComponent<SpawnComponent>(true)->SpawnDuration(0.0f);
        Container()->AddEntity(entity);
        // A miner without an inventory places the creature without paying for it.
        if (InventorySlots* inventory = miner.Inventory())
            inventory->RemoveSlotItems(inventory->ActiveSlotIndex(), 1);
        audio->PlayPositionedSound(PlaceSound, 1.0f, 0.0f, point, 3.0f, true);
        return true;
    }
} // namespace Game
