/*
 * Keeps the offset and turn orders that callers set for the held item and zeroes both in Update,
 * so an order holds only until the next update and has to be given afresh each frame. Load looks
 * up the terrain, the player and the miner and fetches the hand's model by the name in the
 * template; Draw has one draw order to answer to and leaves the picture unchanged.
 */
#include "game/components/player/HeadMountedItemComponent.h"

#include <string>

#include "engine/graphics/Model.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int HeadMountedItemDrawOrders[] = {1};
    } // namespace

    void HeadMountedItemComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        miner = Entity()->FindComponent<MinerComponent>(true);
        handModel =
            Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(values.GetValue<std::string>(HandModelParameter));
    }

    void HeadMountedItemComponent::Update(float)
    {
        inHandItemOffsetOrder = Engine::Vector3(0.0f, 0.0f, 0.0f);
        inHandItemRotationOrder = Engine::Vector3(0.0f, 0.0f, 0.0f);
    }

    std::span<const int> HeadMountedItemComponent::DrawOrders() const
    {
        return HeadMountedItemDrawOrders;
    }

    void HeadMountedItemComponent::Draw(Camera&, int) {}
} // namespace Game
