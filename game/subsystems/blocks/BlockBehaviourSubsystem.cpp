/*
 * Supplies the neutral defaults that concrete block handlers inherit, so that each overrides just
 * the events it cares about. Event methods do nothing and the yes-or-no ones answer false. A
 * handler that overrides Load should still call this one, as it is what fills the pointer returned
 * by TerrainSubsystem().
 */
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    std::shared_ptr<Entities::Entity> BlockBehaviourSubsystem::CreateEntityFromTemplate(const std::string& name) const
    {
        const Entities::TemplateTypeSet& types = Container()->TypeSet();
        auto values = std::make_shared<Entities::ValueTree>();
        // The template's values go into a new tree made for this entity. The final true makes an
        // unknown name an error, which is why the result can be dereferenced without a null test.
        values->FillFrom(*types.Database()->FindObjectByName(name, types.EntityTemplateType(), true));
        return Entities::EntityContainer::CreateEntity(*Container(), values);
    }

    void BlockBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        terrainSubsystem = Container()->FindSubsystem<Game::TerrainSubsystem>(true);
    }

    // Goes together with the capacity method below: a handler that reports a capacity above 0 must
    // override this one too, or processing ends in this exception.
    void BlockBehaviourSubsystem::ProcessInventoryItem(InventorySlots&, int, int, int, int, int&, int&)
    {
        throw Engine::InvalidOperationException("This block handler cannot process inventory items.");
    }

    int BlockBehaviourSubsystem::GetProcessInventoryItemCapacity(InventorySlots&, int, int)
    {
        return 0;
    }

    void BlockBehaviourSubsystem::OnHitByProjectile(const CellFace&, WorldItem&) {}
    bool BlockBehaviourSubsystem::OnHitAsProjectile(const std::optional<CellFace>&, BodyComponent*, WorldItem&)
    {
        return false;
    }
    void BlockBehaviourSubsystem::OnFiredAsProjectile(Projectile&) {}
    void BlockBehaviourSubsystem::OnExplosion(int, int, int, int, float) {}
    void BlockBehaviourSubsystem::OnCollide(const CellFace&, float, BodyComponent&) {}
    // The drop and the new value come by reference, so doing nothing keeps what the caller put
    // there, and an override changes the harvest by writing to them.
    void BlockBehaviourSubsystem::OnItemHarvested(int, int, int, int, BlockDropEntry&, int&) {}
    void BlockBehaviourSubsystem::OnItemPlaced(int, int, int, BlockPlacement&, int) {}
    bool BlockBehaviourSubsystem::OnEditInventoryItem(InventorySlots&, int, PlayerComponent&)
    {
        return false;
    }
    bool BlockBehaviourSubsystem::OnEditBlock(int, int, int, int, PlayerComponent&)
    {
        return false;
    }
    bool BlockBehaviourSubsystem::OnAim(const Engine::Ray3&, MinerComponent&, AimState)
    {
        return false;
    }
    bool BlockBehaviourSubsystem::OnInteract(const TerrainRaycastHit&, MinerComponent&)
    {
        return false;
    }
    bool BlockBehaviourSubsystem::OnUse(const Engine::Ray3&, MinerComponent&)
    {
        return false;
    }
    void BlockBehaviourSubsystem::OnNeighborBlockChanged(int, int, int, int, int, int) {}
    void BlockBehaviourSubsystem::OnBlockModified(int, int, int, int, int) {}
    // The first value is the one that goes and the second the one that replaces it; the modified
    // and added events pass the current value first and the old one second.
    void BlockBehaviourSubsystem::OnBlockRemoved(int, int, int, int, int) {}
    void BlockBehaviourSubsystem::OnBlockAdded(int, int, int, int, int) {}
    void BlockBehaviourSubsystem::OnBlockGenerated(int, int, int, int, bool) {}
    void BlockBehaviourSubsystem::OnChunkDiscarding(TerrainChunk&) {}
    void BlockBehaviourSubsystem::OnChunkInitialized(TerrainChunk&) {}
}
