#include "game/subsystems/blocks/items/BoatItemBehaviourSubsystem.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/fluids/Fluid18BehaviourSubsystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    void BoatItemBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        water = Container()->FindSubsystem<Fluid18BehaviourSubsystem>(false);
    }

    std::optional<float> BoatItemBehaviourSubsystem::WaterSurfaceAt(int x, int y, int z) const
    {
        if (water == nullptr || BlockRegistry::Fluid(TerrainSubsystem()->Terrain()->ReadCell(x, y, z)) == nullptr)
            return std::nullopt;
        return water->GetSurfaceHeight(x, y, z);
    }

    bool BoatItemBehaviourSubsystem::Fits(const Engine::Vector3& point, float yaw, bool onWater) const
    {
        const Terrain& cells = *TerrainSubsystem()->Terrain();
        // The hull: a unit wide and two long along its bow, from the water line to its gunwales.
        const Engine::Vector3 along(-std::sin(yaw), 0.0f, -std::cos(yaw));
        const Engine::Vector3 across(along.Z, 0.0f, -along.X);
        for (float a : {-HullLength / 2.0f, -HullLength / 4.0f, 0.0f, HullLength / 4.0f, HullLength / 2.0f})
            for (float b : {-HullWidth / 2.0f, 0.0f, HullWidth / 2.0f})
            {
                // Set on water, the hull lies over water from bow to stern, not over a dry pit.
                if (onWater)
                {
                    Engine::Vector3 p = point + a * along + b * across - Engine::Vector3(0.0f, 0.2f, 0.0f);
                    if (WaterSurfaceAt(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z)) == std::nullopt)
                        return false;
                }
                for (float h : {0.05f, 0.45f})
                {
                    Engine::Vector3 p = point + a * along + b * across + Engine::Vector3(0.0f, h, 0.0f);
                    int x = Terrain::ToCell(p.X), y = Terrain::ToCell(p.Y), z = Terrain::ToCell(p.Z);
                    if (y < 0 || y > 255 || cells.ChunkAtCell(x, z) == nullptr)
                        return false;
                    if (BlockRegistry::Block(cells.ReadCellContent(x, y, z))->IsCollidable)
                        return false;
                }
            }
        return true;
    }

    bool BoatItemBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        if (CellValue::Content(miner.ActiveBlockValue()) != Index)
            return false;
        // The gathering ray stops at water too.
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::GatherRaycastMode);
        if (!hit)
            return false;
        // The bow points where the player looks; the whole hull goes clear of the shore and of
        // anything else solid, moved out along the look as far as it must.
        float yaw = std::atan2(-ray.Direction.X, -ray.Direction.Z);
        Engine::Vector3 ahead(-std::sin(yaw), 0.0f, -std::cos(yaw));
        Engine::Vector3 point;
        float firstStep = 0.0f;
        bool onWater = false;
        if (std::optional<float> surface = WaterSurfaceAt(hit->CellFace.X, hit->CellFace.Y, hit->CellFace.Z))
        {
            // Water met anywhere (its top, its side, or the cell the eyes are in while swimming): the
            // boat goes on the surface of its column. Met where the ray starts, the boat goes ahead
            // of the swimmer rather than onto them.
            point = hit->HitPoint();
            point.Y = *surface;
            onWater = true;
            if (hit->Distance == 0.0f)
                firstStep = HullLength / 2.0f + 0.5f;
        }
        else if (hit->CellFace.Face == 4)
        {
            point = hit->HitPoint(0.01f);
            // The ground at the shore with the water a hull's length ahead: the boat goes onto that
            // water, for on the ground it would rest there and never row.
            for (float step = 0.25f; step <= HullLength && !onWater; step += 0.25f)
            {
                Engine::Vector3 p = point + step * ahead;
                int x = Terrain::ToCell(p.X), z = Terrain::ToCell(p.Z);
                for (int y : {hit->CellFace.Y, hit->CellFace.Y - 1})
                    if (std::optional<float> surface = WaterSurfaceAt(x, y, z); surface && !onWater)
                    {
                        Engine::Vector3 afloat(p.X, *surface, p.Z);
                        for (float shift = 0.0f; shift <= MaxShift && !onWater; shift += 0.25f)
                            if (Fits(afloat + shift * ahead, yaw, true))
                            {
                                point = afloat + shift * ahead;
                                onWater = true;
                            }
                    }
            }
        }
        else
            return false;
        std::optional<Engine::Vector3> place;
        for (float step = firstStep; step <= firstStep + MaxShift && !place; step += 0.25f)
            if (Fits(point + step * ahead, yaw, onWater))
                place = point + step * ahead;
        if (!place)
        {
            if (PlayerComponent* player = miner.Player(); player != nullptr && player->PlayerGui() != nullptr)
                player->PlayerGui()->DisplaySmallMessage(NoRoomText, Engine::Color::White, true, true);
            return true;
        }
        std::shared_ptr<Entities::Entity> entity = CreateEntityFromTemplate(TemplateName);
        auto* body = entity->FindComponent<BodyComponent>(true);
        body->Position(*place);
        body->Rotation(Engine::Quaternion::CreateFromAxisAngle(Engine::Vector3(0.0f, 1.0f, 0.0f), yaw));
        Container()->AddEntity(entity);
        if (InventorySlots* inventory = miner.Inventory())
            inventory->RemoveSlotItems(inventory->ActiveSlotIndex(), 1);
        audio->PlayPositionedSound(PlaceSound, 1.0f, 0.0f, *place, 3.0f, true);
        return true;
    }
} // namespace Game
