/*
 * Turns the use of a held pail into a change of the world and of the active inventory slot. OnUse
 * picks the action by the content of the held item and hands over to Scoop, Milk, Pour or Paint,
 * each of which checks its target before it changes anything. The result tells whether the use
 * counts as done, which is not the same as whether something changed: several paths return true
 * with no effect. Load must come first, as milking and painting use the audio and particle
 * subsystems it finds.
 */
#include "game/subsystems/blocks/fluids/BucketBehaviourSubsystem.h"

#include <any>
#include <memory>
#include <optional>

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/PaintableBlockInterface.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/MilkableComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SplatterParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/PaletteSubsystem.h"

namespace Game
{
    namespace
    {
        // Without the sanitizer's dynamic type check: it needs the block types' type information in
        // every program that links this file.
        template <typename T>
        __attribute__((no_sanitize("vptr"))) const T* BlockAs(int value)
        {
            // The cast gives null when the block is not a T, and the callers use that as their
            // test of the block's kind.
            return dynamic_cast<const T*>(BlockRegistry::Block(value));
        }

        // A still source: the fluid's level (data bits 0-3) is 0.
        bool IsSource(int value) { return (CellValue::Data(value) & 0xF) == 0; }
    } // namespace

    void BucketBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        particles = Container()->FindSubsystem<ParticleSubsystem>(true);
    }

    // Decides by content alone; the data matters only for the paint pail, whose colour it carries,
    // which is why the whole value goes on to Paint.
    bool BucketBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        int value = miner.ActiveBlockValue();
        switch (CellValue::Content(value))
        {
        case EmptyContent:
        {
            // One raycast serves both uses of the empty pail: the result holds either a terrain
            // cell or a body, and the any_cast that succeeds tells which was hit. Any other result
            // falls through to false.
            std::any hit = miner.UntypedRaycast(ray, MinerComponent::GatherRaycastMode, true, true, true);
            if (const auto* cell = std::any_cast<TerrainRaycastHit>(&hit))
            {
                // The fluid is recognised by its block class, and the matching full pail is passed
                // on, so Scoop itself need not know the fluid.
                if (BlockAs<Fluid18Block>(cell->Value) != nullptr)
                    return Scoop(miner, *cell, WaterContent);
                if (BlockAs<Fluid92Block>(cell->Value) != nullptr)
                    return Scoop(miner, *cell, MagmaContent);
            }
            else if (const auto* body = std::any_cast<BodyRaycastHit>(&hit); body != nullptr && body->Body != nullptr)
                return Milk(miner, *body->Body, ray);
            return false;
        }
        case WaterContent:
            return Pour(miner, ray, WaterFluid);
        case MagmaContent:
            return Pour(miner, ray, MagmaFluid);
        case MilkContent:
        case Contents::PailOfSourMilk:
        case Contents::PailOfGourdSoup:
        case Contents::PailOfSpoiltSoup:
            // These count as used although nothing happens.
            return true;
        case PaintRemoverContent:
        case PaintContent:
            return Paint(miner, ray, value);
        default:
            return false;
        }
    }

    bool BucketBehaviourSubsystem::Scoop(MinerComponent& miner, const TerrainRaycastHit& hit, int fullContent)
    {
        InventorySlots* inventory = miner.Inventory();
        // Both checks come before the first change, so a flowing cell or a miner without an
        // inventory leaves pail and fluid as they were.
        if (!IsSource(hit.Value) || inventory == nullptr)
            return false;
        int slot = inventory->ActiveSlotIndex();
        // Read before the slot is emptied, because the full pail is built from this value with
        // only its content replaced.
        int value = inventory->GetSlotValue(slot);
        // The whole stack of empty pails becomes one full pail.
        inventory->RemoveSlotItems(slot, inventory->GetSlotCount(slot));
        // The full pail is added only if the slot really emptied; should the inventory keep its
        // items, the slot stays as it is and the fluid is still taken.
        if (inventory->GetSlotCount(slot) == 0)
            inventory->AddSlotItems(slot, CellValue::WithContent(value, fullContent), 1);
        const CellFace& cell = hit.CellFace;
        TerrainSubsystem()->DestroyCell(0, cell.X, cell.Y, cell.Z, 0, false, false);
        return true;
    }

    bool BucketBehaviourSubsystem::Milk(MinerComponent& miner, BodyComponent& body, const Engine::Ray3& ray)
    {
        InventorySlots* inventory = miner.Inventory();
        auto* milkable = body.Entity() != nullptr ? body.Entity()->FindComponent<MilkableComponent>() : nullptr;
        // The order matters: milkable->Milk comes last, so the creature is asked for its milk only
        // once there is an inventory to receive it. A body without an entity or without the
        // component ends here too.
        if (inventory == nullptr || milkable == nullptr || !milkable->Milk(miner))
            return false;
        int slot = inventory->ActiveSlotIndex();
        int value = inventory->GetSlotValue(slot);
        // The whole stack of empty pails becomes one pail of milk.
        inventory->RemoveSlotItems(slot, inventory->GetSlotCount(slot));
        if (inventory->GetSlotCount(slot) == 0)
            inventory->AddSlotItems(slot, CellValue::WithContent(value, MilkContent), 1);
        // Reached only after a successful milking, and played from the ray's origin, not from the
        // creature.
        audio->PlayPositionedSound(MilkingSound, 1.0f, 0.0f, ray.Position, 2.0f, true);
        return true;
    }

    bool BucketBehaviourSubsystem::Pour(MinerComponent& miner, const Engine::Ray3& ray, int fluidContent)
    {
        // With no terrain in reach the result is false for magma as well; the exception at the end
        // covers only a failed placement.
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::InteractRaycastMode);
        if (!hit)
            return false;
        InventorySlots* inventory = miner.Inventory();
        // Data 0 means level 0, so what is poured is a still source that Scoop could take up
        // again. The placement comes before the slot is touched, so a refused one costs no pail. A
        // miner without an inventory can still pour.
        if (miner.PlaceValue(*hit, CellValue::Make(fluidContent, 0, 0)))
        {
            if (inventory != nullptr)
            {
                int slot = inventory->ActiveSlotIndex();
                int value = inventory->GetSlotValue(slot);
                inventory->RemoveSlotItems(slot, 1);
                // The empty pail goes into the slot only when the last full one has left it, since
                // a slot still holding full pails is not free for another content.
                if (inventory->GetSlotCount(slot) == 0)
                    inventory->AddSlotItems(slot, CellValue::WithContent(value, EmptyContent), 1);
            }
            return true;
        }
        // Magma that could not go there still counts as used, so that nothing else is tried with it.
        return fluidContent == MagmaFluid;
    }

    bool BucketBehaviourSubsystem::Paint(MinerComponent& miner, const Engine::Ray3& ray, int itemValue)
    {
        std::optional<TerrainRaycastHit> hit = miner.RaycastTerrain(ray, MinerComponent::DigRaycastMode);
        if (!hit)
            return false;
        const CellFace& cell = hit->CellFace;
        int cellValue = TerrainSubsystem()->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        const auto* paintable = BlockAs<PaintableBlockInterface>(cellValue);
        // A block that cannot be painted still counts as used, unlike a ray that hits no terrain.
        if (paintable == nullptr)
            return true;
        // Stays empty for the paint cleaner, and that absence is what asks Paint to strip the
        // colour. The pail's colour is the low four bits of its data, 0..15: data 0x13 gives
        // colour 3.
        std::optional<int> color;
        if (CellValue::Content(itemValue) == PaintContent)
            color = CellValue::Data(itemValue) & 0xF;
        int newValue = paintable->Paint(TerrainSubsystem(), cellValue, color);
        // Painting a block in the colour it already has, or cleaning a bare one, ends here, so it
        // costs no wear and makes neither sound nor splash.
        if (newValue == cellValue)
            return true;
        TerrainSubsystem()->ChangeCell(cell.X, cell.Y, cell.Z, newValue, true);
        miner.WearActiveTool(1);
        Engine::Vector3 soundPosition = ray.Position;
        // The sound comes from the painter's body when there is one, otherwise from the ray's
        // origin.
        if (CreatureHub* creature = miner.Creature(); creature != nullptr && creature->Body() != nullptr)
            soundPosition = creature->Body()->Position();
        audio->PlayRandomPositionedSound(PaintSoundDirectory, 0.4f, random.Float(-0.1f, 0.1f), soundPosition, 2.0f,
                                         true);
        // Paint splashes in its palette colour; the cleaner has no colour and splashes grey.
        Engine::Color splash = color ? PaletteSubsystem::PaletteColourFromTerrain(TerrainSubsystem(), *color)
                                     : Engine::Color(128, 128, 128, 128);
        // The splash starts at the point hit and is given the direction of the face that was
        // struck.
        particles->AddParticleSystem(std::make_unique<SplatterParticleSystem>(
            TerrainSubsystem(), hit->HitPoint(), CellFace::FaceToVector3(cell.Face), splash));
        return true;
    }
} // namespace Game
