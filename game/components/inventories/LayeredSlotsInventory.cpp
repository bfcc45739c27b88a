#include "game/components/inventories/LayeredSlotsInventory.h"

#include <exception>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "entity/Entity.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/FollowerModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/SkinPackManager.h"
#include "game/subsystems/world/PlayerData.h"

namespace Game
{
    LayeredSlotsInventory::LayeredSlotsInventory() = default;
    LayeredSlotsInventory::~LayeredSlotsInventory() = default;

    void LayeredSlotsInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        innerModel = Entity()->FindComponent<CreatureModelComponent>(true);
        outerModel = Entity()->FindComponent<FollowerModelComponent>(false);
        player = Entity()->FindComponent<PlayerComponent>(true);
    }

    void LayeredSlotsInventory::Update(float)
    {
        UpdateTextures();
    }

    void LayeredSlotsInventory::UpdateTextures()
    {
        // Without a record (a player entity outside the players' registry) the model keeps the
        // texture its template gives it.
        const PlayerData* record = player->PlayerData();
        if (record == nullptr || record->AppearanceName().empty())
            return;
        if (skinTexture && record->AppearanceName() == skinName)
            return;
        skinName = record->AppearanceName();
        try
        {
            skinTexture = skins.GetTexture(skinName);
        }
        catch (const std::exception& e)
        {
            // A skin file removed or spoilt since it was chosen: the player is shown in the default
            // skin instead of failing every frame.
            Engine::Log::Warning("The skin " + skinName + " cannot be loaded: " + e.what());
            skinTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SkinPackManager::DefaultSkinName);
        }
        innerModel->ReplacementTexture(skinTexture);
    }

    void LayeredSlotsInventory::Dispose()
    {
        innerModel->ReplacementTexture(nullptr);
        skinTexture.reset();
        skins.Clear();
    }
} // namespace Game
