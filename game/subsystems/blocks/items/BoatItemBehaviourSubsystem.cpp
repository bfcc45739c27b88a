#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void BoatItemBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
    }

    bool BoatItemBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        if (CellValue::Content(miner.ActiveBlockValue()) != Index)
            return false;
        // The gathering ray stops at water too.
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::GatherRaycastMode);
        if (!hit || hit->CellFace.Face != 4)
            return false;
        Engine::Vector3 point = hit->HitPoint(0.01f);
        std::shared_ptr<Entities::Entity> entity = CreateEntityFromTemplate(TemplateName);
        auto* body = entity->FindComponent<BodyComponent>(true);
        body->Position(point);
        // The bow points where the player looks.
        float yaw = std::atan2(-ray.Direction.X, -ray.Direction.Z);
        body->Rotation(Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(0.0f, 1.0f, 0.0f), yaw));
        Container()->AddEntity(entity);
        if (InventorySlots* inventory = miner.Inventory())
            inventory->RemoveSlotItems(inventory->ActiveSlotIndex(), 1);
        audio->PlayPositionedSound(PlaceSound, 1.0f, 0.0f, point, 3.0f, true);
        return true;
    }
} // namespace Game
