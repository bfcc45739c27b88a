/*
 * Gives each block with an inventory an entity of its own: created when the block is added, looked
 * up by cell when a player opens it or an item hits it, and emptied into the world and removed
 * when the block goes. The base class runs these steps, and derived classes supply the panel, the
 * inventory that collects items and the condition for opening. The furnace alters the steps so
 * that its unlit and lit forms share one entity, and it tracks a flame per lit cell. Load has to
 * run first, because the handlers use the subsystems it finds without checking them.
 */
#include "game/subsystems/blocks/containers/InventoryBlockBehaviourSubsystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/inventories/CraftingGridInventory.h"
#include "game/components/inventories/DispenserComponent.h"
#include "game/components/inventories/FurnaceInventory.h"
#include "game/components/inventories/SlotInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/blocks/BlockEntitiesSubsystem.h"
#include "game/subsystems/blocks/fire/CellFlames.h"
#include "game/subsystems/blocks/ChunkCells.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/inventory/ContainerPanelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/FurnaceWidget.h"
#include "game/ui/inventory/TwoModeStorageWidget.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    namespace
    {
        Engine::Vector3 CellCentre(int x, int y, int z)
        {
            return Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                   static_cast<float>(z) + 0.5f);
        }
    } // namespace

    void InventoryBlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        blockEntities = Container()->FindSubsystem<BlockEntitiesSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
    }

    Entities::Entity& InventoryBlockBehaviourSubsystem::CreateBlockEntity(int x, int y, int z)
    {
        const Entities::TemplateTypeSet& types = Container()->TypeSet();
        // The lookup is told not to insist on a result, so that the exception below can name the
        // missing template.
        const auto* object = types.Database()->FindObjectByName(templateName, types.EntityTemplateType(), false);
        if (object == nullptr)
            throw Engine::InvalidOperationException("The entity template \"" + std::string(templateName) +
                                                    "\" of a block with an inventory is missing.");
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*object);
        std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(*Container(), values);
        // Bound to the cell before it joins the world, where the block entities look it up.
        entity->FindComponent<BlockEntityComponent>(true)->Coordinates(Engine::Point3(x, y, z));
        // The local pointer ends with this method, so the returned reference is good only while
        // the container holds the entity.
        Container()->AddEntity(entity);
        return *entity;
    }

    void InventoryBlockBehaviourSubsystem::RemoveBlockEntity(int x, int y, int z)
    {
        // A cell without an entity is left as it is, so removal may be asked for more than once.
        BlockEntityComponent* block = blockEntities->GetBlockEntity(x, y, z);
        if (block == nullptr)
            return;
        Entities::Entity& entity = *block->Entity();
        // The contents are dropped before the entity is removed, since the inventories are its
        // components and go with it. The cast picks out every component that is an inventory, so
        // this works for all the block kinds here without knowing their types.
        for (const auto& component : entity.Components())
            if (auto* inventory = dynamic_cast<InventorySlots*>(component.get()))
                inventory->DropAllItems(CellCentre(x, y, z));
        (void)Container()->RemoveEntity(entity, true);
    }

    bool InventoryBlockBehaviourSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner)
    {
        // Each early false leaves the interface untouched; true is returned only once a panel has
        // been put up.
        if (!MayOpen())
            return false;
        const CellFace& face = hit.CellFace;
        BlockEntityComponent* block = blockEntities->GetBlockEntity(face.X, face.Y, face.Z);
        if (block == nullptr)
            return false;
        PlayerComponent* player = miner.Player();
        // Checked before CreatePanel, because the miner's inventory is passed on as a reference
        // and the panel needs a player interface to appear in.
        if (player == nullptr || player->PlayerGui() == nullptr || miner.Inventory() == nullptr)
            return false;
        std::shared_ptr<WidgetBase> panel = CreatePanel(*miner.Inventory(), *block->Entity());
        if (panel == nullptr)
            return false;
        player->PlayerGui()->ModalPanelWidget(panel);
        // Played last, so a refused opening makes no sound.
        audio->PlaySound(ClickSound, 1.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }

    void InventoryBlockBehaviourSubsystem::OnBlockAdded(int, int, int x, int y, int z)
    {
        CreateBlockEntity(x, y, z);
    }

    void InventoryBlockBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        RemoveBlockEntity(x, y, z);
    }

    InventorySlots* InventoryBlockBehaviourSubsystem::CollectingInventory(const CellFace&) const
    {
        // By default a block collects nothing and OnHitByProjectile leaves the item alone; the
        // chest and the dispenser override this.
        return nullptr;
    }

    void InventoryBlockBehaviourSubsystem::OnHitByProjectile(const CellFace& cellFace, WorldItem& worldItem)
    {
        // An item already marked for removal may have been collected in full; taking it again
        // would duplicate it.
        if (worldItem.ToRemove)
            return;
        InventorySlots* inventory = CollectingInventory(cellFace);
        if (inventory == nullptr)
            return;
        auto* dropped = dynamic_cast<DroppedItem*>(&worldItem);
        // Only a dropped item carries a count; any other world item stands for a single one.
        const int count = dropped != nullptr ? dropped->Count : 1;
        // The result is what did not fit. Example: of 10 dropped items with 3 left over, 7 were
        // taken, the sound plays and the drop stays in the world with a count of 3. With 0 left
        // the item is marked for removal.
        const int left = SlotInventory::AcquireItems(*inventory, worldItem.Value, count);
        if (left < count)
            audio->PlayPositionedSound(PickupSound, 1.0f, 0.0f, worldItem.Position, 3.0f, true);
        if (left < 1)
            worldItem.ToRemove = true;
        else if (dropped != nullptr)
            dropped->Count = left;
    }

    // The chest.

    InventorySlots* ChestBehaviourSubsystem::CollectingInventory(const CellFace& cellFace) const
    {
        // Only the cell's coordinates are used, so a chest collects through whichever face is hit.
        // Without an entity there is nowhere to put the item, and the result is null.
        BlockEntityComponent* block = BlockEntities()->GetBlockEntity(cellFace.X, cellFace.Y, cellFace.Z);
        return block != nullptr ? block->Entity()->FindComponent<PlainSlotInventory>(true) : nullptr;
    }

    std::shared_ptr<WidgetBase> ChestBehaviourSubsystem::CreatePanel(InventorySlots& playerInventory,
                                                                     Entities::Entity& entity)
    {
        return std::make_shared<ContainerPanelWidget>(playerInventory, *entity.FindComponent<PlainSlotInventory>(true));
    }

    // The crafting table.

    std::shared_ptr<WidgetBase> CraftingTableBehaviourSubsystem::CreatePanel(InventorySlots& playerInventory,
                                                                             Entities::Entity& entity)
    {
        return std::make_shared<CraftingTablePanelWidget>(playerInventory,
                                                          *entity.FindComponent<CraftingGridInventory>(true));
    }

    // The dispenser.

    void DispenserBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        // The base goes first: it finds the block entities and the audio that the inherited
        // handlers use.
        InventoryBlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
    }

    InventorySlots* DispenserBehaviourSubsystem::CollectingInventory(const CellFace& cellFace) const
    {
        BlockEntityComponent* block = BlockEntities()->GetBlockEntity(cellFace.X, cellFace.Y, cellFace.Z);
        if (block == nullptr)
            return nullptr;
        // Only while the block's data bit 4 asks for it.
        const int value = TerrainSubsystem()->Terrain()->ReadCell(cellFace.X, cellFace.Y, cellFace.Z);
        // 16 is data bit 4. Example: data 20 (binary 10100) collects, while data 4 (00100)
        // doesn't.
        if ((CellValue::Data(value) & 16) == 0)
            return nullptr;
        return block->Entity()->FindComponent<DispenserComponent>(true);
    }

    bool DispenserBehaviourSubsystem::MayOpen() const
    {
        // Opening is refused only in Checkpoint mode; missing world settings count as permission.
        // Collecting doesn't ask this, so a dispenser that can't be opened may still take in
        // items.
        return worldInfo->WorldSettings == nullptr || worldInfo->WorldSettings->GameMode != GameMode::Checkpoint;
    }

    std::shared_ptr<WidgetBase> DispenserBehaviourSubsystem::CreatePanel(InventorySlots& playerInventory,
                                                                         Entities::Entity& entity)
    {
        return std::make_shared<TwoModeStorageWidget>(playerInventory, *entity.FindComponent<DispenserComponent>(true));
    }

    // The furnace.

    bool FurnaceBehaviourSubsystem::IsFurnace(int value)
    {
        // Both contents count as one furnace, which lets the handlers below tell lighting or going
        // out from a real placement or removal.
        const int content = CellValue::Content(value);
        return content == FurnaceContent || content == LitFurnaceContent;
    }

    void FurnaceBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        InventoryBlockBehaviourSubsystem::Load(values);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    void FurnaceBehaviourSubsystem::OnBlockAdded(int value, int oldValue, int x, int y, int z)
    {
        // When one furnace form replaces the other, the entity already there is kept, and with it
        // the inventory. A second one would leave two entities for the same cell.
        if (!IsFurnace(oldValue))
            CreateBlockEntity(x, y, z);
        // The flame depends on the new value alone, so it is added for a furnace placed lit as
        // well as for one that has just been lit.
        if (CellValue::Content(value) == LitFurnaceContent)
            AddFlame(value, x, y, z);
    }

    void FurnaceBehaviourSubsystem::OnBlockRemoved(int value, int newValue, int x, int y, int z)
    {
        // Counterpart of the test in OnBlockAdded: the two must agree, or lighting a furnace would
        // throw out its contents and leave the cell without an entity.
        if (!IsFurnace(newValue))
            RemoveBlockEntity(x, y, z);
        // Decided apart from the entity: a furnace going out loses its flame but keeps its
        // inventory.
        if (CellValue::Content(value) == LitFurnaceContent)
            RemoveFlame(x, y, z);
    }

    void FurnaceBehaviourSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool)
    {
        // Only the flame is set up here; unlike OnBlockAdded, this creates no entity.
        if (CellValue::Content(value) == LitFurnaceContent)
            AddFlame(value, x, y, z);
    }

    void FurnaceBehaviourSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // Only the flames of this chunk go; the furnaces' entities aren't touched.
        // OnBlockGenerated can add the flames again.
        for (const Engine::Point3& cell : CellsInChunk(flames, chunk))
            RemoveFlame(cell.X, cell.Y, cell.Z);
    }

    void FurnaceBehaviourSubsystem::AddFlame(int, int x, int y, int z)
    {
        // One flame a cell: a second add replaces the first rather than leaving it burning.
        RemoveFlame(x, y, z);
        // Centred in the cell horizontally but only 0.2 above its bottom: cell (3, 64, 5) gives
        // (3.5, 64.2, 5.5).
        const Engine::Vector3 position(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.2f,
                                       static_cast<float>(z) + 0.5f);
        auto flame = std::make_unique<FlameParticleSystem>(position, FlameSize, 16.0f);
        // Taken before the move, which leaves flame empty. The particle subsystem owns the system
        // from then on and the map keeps a plain pointer only to find it again, so an entry must
        // not outlive its flame.
        FlameParticleSystem* pointer = flame.get();
        particles->AddParticleSystem(std::move(flame));
        flames[Engine::Point3(x, y, z)] = pointer;
    }

    void FurnaceBehaviourSubsystem::RemoveFlame(int x, int y, int z)
    {
        // AddFlame also calls this for cells that have no flame yet, so a missing entry is an
        // ordinary case.
        RemoveCellFlame(*particles, flames, Engine::Point3(x, y, z));
    }

    std::shared_ptr<WidgetBase> FurnaceBehaviourSubsystem::CreatePanel(InventorySlots& playerInventory,
                                                                       Entities::Entity& entity)
    {
        return std::make_shared<FurnaceWidget>(playerInventory, *entity.FindComponent<FurnaceInventory>(true));
    }
} // namespace Game
