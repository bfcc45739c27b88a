/*
 * Keeps voxel designs in numbered slots, so that a cell value or an item value can name its design
 * by slot number. Block events move each design's use count up and down and place or stop the
 * particle effects of its cell. Collection works by marking: used designs and those named by
 * scanned items are marked, marks spread along chains, and unmarked designs outside a set leave
 * their slots. Load must fill the slots before it reads the sets, because sets refer to designs by
 * slot. The same tree form serves design sets kept apart from a world, which are read completely
 * before the target changes.
 */
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_set>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/models/DesignBlock.h"
#include "game/blocks/VoxelDesign.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/particles/EffectParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        constexpr int maxNameLength = 20;
        // The positions a connected switch examines at most.
        constexpr int maxSwitchPositions = 4096;

        // Ten bits from bit 16 up, so the result is 0 to 1023 and fits the slots exactly. A value
        // with 5 << 16 in it, 327680, gives slot 5.
        int SlotOf(int value) { return (value >> 16) & 0x3FF; }
        bool IsDesignBlock(int value) { return CellValue::Content(value) == DesignBlock::Index; }
    } // namespace

    VoxelDesignSubsystem::VoxelDesignSubsystem() = default;
    VoxelDesignSubsystem::~VoxelDesignSubsystem()
    {
        // Dispose clears registeredTerrain, so this acts when the subsystem is destroyed without
        // it. Otherwise the design block would keep a pointer to a destroyed subsystem.
        if (registeredTerrain)
            DesignBlock::SetDesignsOf(registeredTerrain, nullptr);
    }

    std::shared_ptr<VoxelDesign> VoxelDesignSubsystem::GetDesign(int index) const
    {
        // Out-of-range numbers answer null like an empty slot, so callers such as Load can pass
        // saved ids unchecked and test the result once.
        if (index < 0 || index >= SlotsCount)
            return nullptr;
        std::lock_guard lock(slotsMutex);
        // The pointer is copied while the lock is held. The caller's copy keeps the design alive
        // even if the slot is freed right afterwards.
        return designs[static_cast<std::size_t>(index)];
    }

    std::span<const int> VoxelDesignSubsystem::HandledBlocks() const
    {
        static constexpr int handled[] = {DesignBlock::Index};
        return handled;
    }

    std::shared_ptr<VoxelDesign> VoxelDesignSubsystem::FindDesign(const VoxelDesign& design) const
    {
        // Reads the slots without the lock: they are written on the main thread, where this runs
        // too, and the worker merely reads them.
        for (const auto& d : designs)
            if (d && d->Equals(design))
                return d;
        return nullptr;
    }

    std::shared_ptr<VoxelDesign> VoxelDesignSubsystem::FindDesignWithEqualChain(const VoxelDesign& design) const
    {
        std::shared_ptr<VoxelDesign> found = FindDesign(design);
        return found && design.ChainEquals(*found) ? found : nullptr;
    }

    int VoxelDesignSubsystem::FreeSlotsCount() const
    {
        return static_cast<int>(std::count(designs.begin(), designs.end(), nullptr));
    }

    std::shared_ptr<VoxelDesign> VoxelDesignSubsystem::AddDesign(const std::shared_ptr<VoxelDesign>& design)
    {
        if (std::shared_ptr<VoxelDesign> existing = FindDesign(*design))
            return existing;
        // The first pass tries the slots as they are and collects unused designs if all are taken.
        // The second pass tries once more and then gives up, so a full table costs one collection
        // and not an endless loop.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int i = 0; i < SlotsCount; ++i)
                if (!designs[static_cast<std::size_t>(i)])
                {
                    // The design starts with no uses and no mark from this call. Until a block, an
                    // item, a used chain or a set holds it, the next collection frees it again.
                    SetDesignAtIndex(i, design);
                    return design;
                }
            if (pass == 0)
                CollectUnusedDesigns();
        }
        return nullptr;
    }

    std::shared_ptr<VoxelDesign> VoxelDesignSubsystem::AddDesignChain(const std::shared_ptr<VoxelDesign>& design,
                                                                       bool collect)
    {
        if (std::shared_ptr<VoxelDesign> existing = FindDesignWithEqualChain(*design))
            return existing;
        std::vector<std::shared_ptr<VoxelDesign>> chain = design->GetChain();
        int needed = static_cast<int>(chain.size());
        if (collect && FreeSlotsCount() < needed)
            CollectUnusedDesigns();
        // Checked before the first slot is written, so a chain that does not fit leaves the slots
        // without a partial chain.
        if (FreeSlotsCount() < needed)
            return nullptr;
        std::size_t next = 0;
        // Members take the free slots in ascending order and need not be neighbours: with slots 2,
        // 5 and 9 free, a chain of two lands in 2 and 5.
        for (int i = 0; i < SlotsCount && next < chain.size(); ++i)
            if (!designs[static_cast<std::size_t>(i)])
                SetDesignAtIndex(i, chain[next++]);
        if (next < chain.size())
            throw Engine::InvalidOperationException("The design chain did not fit into the free slots.");
        return design;
    }

    void VoxelDesignSubsystem::SetDesignAtIndex(int index, const std::shared_ptr<VoxelDesign>& design)
    {
        if (index < 0 || index >= SlotsCount)
            throw Engine::IndexOutOfRangeException("A design slot is 0 to 1023.");
        {
            // The lock covers just the slot itself, the one thing GetDesign reads from another
            // thread.
            std::lock_guard lock(slotsMutex);
            designs[static_cast<std::size_t>(index)] = design;
        }
        design->Index = index;
        // Counting starts afresh with the blocks placed from now on. Load writes its slots
        // directly and so does not pass through this reset.
        design->UseCount = 0;
    }

    void VoxelDesignSubsystem::CollectUnusedDesigns()
    {
        std::vector<ScannedItemData> items;
        // Before Load there is no scanner and the item list stays empty. Designs then survive by
        // use count, chain or set alone.
        if (itemScanner)
            items = itemScanner->GatherItems();
        CollectUnusedDesigns(items);
    }

    void VoxelDesignSubsystem::CollectUnusedDesigns(std::span<const ScannedItemData> items)
    {
        // Every mark is rewritten here, so nothing left from an earlier collection can keep a
        // design.
        for (const auto& d : designs)
            if (d)
                d->IsMarked = d->UseCount > 0;
        // Items do not enter the use count, so a design that exists only as an item in a chest or
        // a hand would be lost without this step.
        for (const ScannedItemData& item : items)
            if (IsDesignBlock(item.Value))
                if (std::shared_ptr<VoxelDesign> d = GetDesign(SlotOf(item.Value)))
                    d->IsMarked = true;
        // A chain stays whole while any member is kept.
        for (const auto& d : designs)
        {
            if (!d || !d->IsMarked)
                continue;
            // Follows the chain forward until its end or a marked member. Stopping there also ends
            // circular chains: with A used and A, B, C in a ring, B and C get marked and the walk
            // halts at A. A marked member that stops the walk has its own turn in the outer loop,
            // so nothing behind it is missed.
            for (std::shared_ptr<VoxelDesign> n = d->Next(); n && !n->IsMarked; n = n->Next())
                n->IsMarked = true;
        }
        // Declared outside the locked block, so the last references are dropped after the lock is
        // released and no design is destroyed while the worker waits for it.
        std::vector<std::shared_ptr<VoxelDesign>> freed;
        {
            std::lock_guard lock(slotsMutex);
            // Set members stay without being marked. Moving the pointer out empties the slot in
            // the same step. The index of -1 given below tells SwitchToNextDesign that a design
            // still reachable through a chain has no slot to put into a cell.
            for (auto& d : designs)
                if (d && !d->IsMarked && !d->DesignSet)
                    freed.push_back(std::move(d));
        }
        // A freed design may still be drawn by the worker, which holds its own reference.
        for (const auto& d : freed)
            d->Index = -1;
    }

    DesignSet* VoxelDesignSubsystem::AddDesignSet(const std::string& name, const std::string* info)
    {
        // The cut counts bytes and comes before any number is appended, so a numbered name can be
        // longer than the limit.
        std::string base = name.substr(0, maxNameLength);
        std::string candidate = base;
        auto taken = [this](const std::string& n)
        { return std::any_of(designSets.begin(), designSets.end(), [&n](const auto& s) { return s->Name == n; }); };
        // Each try starts from the base and not from the previous candidate: with "Chairs" and
        // "Chairs1" taken, the result is "Chairs2", not "Chairs12".
        for (int i = 1; taken(candidate); ++i)
            candidate = base + std::to_string(i);
        auto set = std::make_unique<DesignSet>();
        set->Name = candidate;
        if (info)
        {
            set->Info = *info;
            // Recorded separately because an info text may be present yet empty, and saving must
            // tell that from no info.
            set->HasInfo = true;
        }
        designSets.push_back(std::move(set));
        // The list owns the set. The pointer stays valid while the list grows or is reordered,
        // since only the owning pointers move, and ends with RemoveDesignSet.
        return designSets.back().get();
    }

    void VoxelDesignSubsystem::RemoveDesignSet(DesignSet* set)
    {
        // The designs point back at their set without owning it, so these pointers must go before
        // the set is destroyed. Designs that only the set kept become collectable from here on.
        for (const auto& d : designs)
            if (d && d->DesignSet == set)
                d->DesignSet = nullptr;
        std::erase_if(designSets, [set](const auto& s) { return s.get() == set; });
    }

    void VoxelDesignSubsystem::MoveDesignSet(DesignSet* set, int delta)
    {
        auto it = std::find_if(designSets.begin(), designSets.end(), [set](const auto& s) { return s.get() == set; });
        if (it == designSets.end())
            return;
        int64_t i = it - designSets.begin();
        std::unique_ptr<DesignSet> moved = std::move(*it);
        designSets.erase(it);
        // The size is taken after the erase, so it equals the last valid insert position. With
        // four sets, moving index 1 by 5 gives 6, clamped to 3, the end; moving it by -3 gives 0,
        // the front.
        int64_t target = std::clamp<int64_t>(i + delta, 0, static_cast<int64_t>(designSets.size()));
        designSets.insert(designSets.begin() + static_cast<std::ptrdiff_t>(target), std::move(moved));
    }

    void VoxelDesignSubsystem::SetChainDesignSet(VoxelDesign& design, DesignSet* set)
    {
        // The whole chain joins or, with a null set, leaves together. Collection spares set
        // members one by one, so a chain member left out could be freed while the others stay.
        for (const auto& d : design.GetChain())
            d->DesignSet = set;
    }

    std::vector<std::shared_ptr<VoxelDesign>> VoxelDesignSubsystem::DesignsOfSet(const DesignSet* set) const
    {
        std::vector<std::shared_ptr<VoxelDesign>> result;
        for (const auto& d : designs)
            if (d && d->DesignSet == set)
                result.push_back(d);
        return result;
    }

    void VoxelDesignSubsystem::SwitchToNextDesign(int x, int y, int z, bool playSound)
    {
        std::set<Engine::Point3, CellOrder> visited;
        std::vector<Engine::Point3> pending{Engine::Point3(x, y, z)};
        // The list grows while it is walked, which spreads the switch outward breadth first. It
        // goes by index because push_back may move the elements. Repeated positions count towards
        // the limit as well.
        for (std::size_t i = 0; i < pending.size() && i < static_cast<std::size_t>(maxSwitchPositions); ++i)
        {
            Engine::Point3 p = pending[i];
            // Neighbours push each other's positions again. Without this check a cell already
            // switched would be switched a second time and skip a design.
            if (!visited.insert(p).second)
                continue;
            int v = TerrainSubsystem()->Terrain()->ReadCell(p.X, p.Y, p.Z);
            if (!IsDesignBlock(v))
                continue;
            std::shared_ptr<VoxelDesign> d = GetDesign(SlotOf(v));
            std::shared_ptr<VoxelDesign> e = d ? d->Next() : nullptr;
            // No next design, or one whose slot was freed: the cell stays as it is and the switch
            // does not spread from it.
            if (!e || e->Index < 0)
                continue;
            // The list has one entry only while the starting cell is examined, so that cell
            // switches whatever its mode. Cells reached through neighbours switch only in the
            // connected mode.
            if (pending.size() != 1 && d->InteractionMode() != VoxelDesign::InteractionConnectedSwitch)
                continue;
            // The cell's data hold more than the slot: height coverage and the effect flag belong
            // to the design too and must be taken from the next one along with its slot.
            int data = DesignBlock::SetDesignData(CellValue::Data(v), e->Index, e->GetHeightCoverage(), e->HasEffectBoxes());
            TerrainSubsystem()->ChangeCell(p.X, p.Y, p.Z, CellValue::WithData(v, data));
            // The mode of the design before the switch decides whether it spreads. Spreading goes
            // through the six faces, not across edges or corners.
            if (d->InteractionMode() == VoxelDesign::InteractionConnectedSwitch)
                for (Engine::Point3 step : {Engine::Point3(-1, 0, 0), Engine::Point3(1, 0, 0), Engine::Point3(0, -1, 0),
                                            Engine::Point3(0, 1, 0), Engine::Point3(0, 0, -1), Engine::Point3(0, 0, 1)})
                    pending.push_back(p + step);
        }
        // One sound at the starting cell, however many blocks were switched.
        if (playSound && audio)
            audio->PlayPositionedSound(SwitchSoundName, 1.0f, 0.0f, Engine::Vector3(static_cast<float>(x), static_cast<float>(y),
                                                                                 static_cast<float>(z)), 2.0f, true);
    }

    bool VoxelDesignSubsystem::IsDesignMaterial(int value)
    {
        // Judged by content alone, whatever the cell's data. Contents not listed are refused, so a
        // new block type stays out until it is added here. Still and flowing fluids both pass;
        // IsFlowingFluid tells them apart.
        switch (CellValue::Content(value))
        {
        case Contents::Bricks:
        case Contents::Granite:
        case Contents::Basalt:
        case Contents::Sand:
        case Contents::Mud:
        case Contents::Planks:
        case Contents::Cobblestone:
        case Contents::Sandstone:
        case Contents::Marble:
        case Contents::StoneBricks:
        case Contents::Amber:
        case Contents::Felt:
        case Contents::Brushwood:
        case Contents::GraniteStairs:
        case Contents::DirtStairs:
        case Contents::Glass:
        case Contents::Carpet:
        case Contents::Torch:
        case Contents::LightCell:
        case Contents::Water:
        case Contents::Magma:
            return true;
        default:
            return false;
        }
    }

    bool VoxelDesignSubsystem::IsFlowingFluid(int value)
    {
        int content = CellValue::Content(value);
        int data = CellValue::Data(value);
        // Both conditions on the data must hold: some of the low four bits set, and bit 4 set.
        // Data 18 (16 + 2) passes, while 16 alone and 2 alone do not.
        return (content == Contents::Water || content == Contents::Magma) && (data & 15) != 0 && (data & 16) != 0;
    }

    void VoxelDesignSubsystem::ChangeUseCount(int value, int delta)
    {
        if (!IsDesignBlock(value))
            return;
        // Never below zero: from -1, the next placed block would bring the count to 0 and its
        // design would look unused. An empty slot is ignored.
        if (std::shared_ptr<VoxelDesign> d = GetDesign(SlotOf(value)))
            d->UseCount = std::max(0, d->UseCount + delta);
    }

    void VoxelDesignSubsystem::AddEffects(int value, int x, int y, int z)
    {
        if (!IsDesignBlock(value) || !particles)
            return;
        std::shared_ptr<VoxelDesign> d = GetDesign(SlotOf(value));
        if (!d)
            return;
        std::vector<EffectParticleSystem*> list;
        // The two bits just below the slot, a number from 0 to 3, select which arrangement of the
        // boxes is asked for.
        for (const Engine::BoundingBox& box : d->GetEffectBoxes((value >> 14) & 3))
        {
            Engine::Vector3 size = box.Max - box.Min;
            // One and a half times the mean edge, held between 0.1 and 1: a cube of 0.2 gives 0.3,
            // a full block gives 1.5 and is cut to 1.
            float s = std::clamp((size.X + size.Y + size.Z) / 3.0f * 1.5f, 0.1f, 1.0f);
            Engine::Vector3 position = Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
                                       box.Center();
            auto system = std::make_unique<EffectParticleSystem>(position, s, 32.0f);
            // The plain pointer is taken before ownership passes to the particle subsystem. It
            // serves later to stop the system, not to delete it.
            list.push_back(system.get());
            particles->AddParticleSystem(std::move(system));
        }
        // Cells without effects get no entry. An existing entry would be replaced without stopping
        // its systems, so effects at a cell must be removed before new ones are added.
        if (!list.empty())
            effectSystems[Engine::Point3(x, y, z)] = std::move(list);
    }

    void VoxelDesignSubsystem::RemoveEffects(int x, int y, int z)
    {
        auto it = effectSystems.find(Engine::Point3(x, y, z));
        if (it == effectSystems.end())
            return;
        // Stopping is a flag on the system, which belongs to the particle subsystem. The entry is
        // erased right after, so the pointers are not used again.
        for (EffectParticleSystem* system : it->second)
            system->IsStopped = true;
        effectSystems.erase(it);
    }

    void VoxelDesignSubsystem::OnBlockAdded(int value, int, int x, int y, int z)
    {
        ChangeUseCount(value, 1);
        AddEffects(value, x, y, z);
    }

    void VoxelDesignSubsystem::OnBlockRemoved(int value, int, int x, int y, int z)
    {
        ChangeUseCount(value, -1);
        RemoveEffects(x, y, z);
    }

    void VoxelDesignSubsystem::OnBlockModified(int value, int oldValue, int x, int y, int z)
    {
        // The old value is undone completely before the new one is applied. If both name the same
        // design, its count dips by one and returns, which is harmless because changing a count
        // does not itself free anything.
        ChangeUseCount(oldValue, -1);
        RemoveEffects(x, y, z);
        ChangeUseCount(value, 1);
        AddEffects(value, x, y, z);
    }

    void VoxelDesignSubsystem::OnBlockGenerated(int value, int x, int y, int z, bool isLoaded)
    {
        // A chunk read from the store counted its blocks when they were placed.
        if (!isLoaded)
            ChangeUseCount(value, 1);
        // Effects exist in memory only, so loaded chunks need them placed again just like newly
        // generated ones.
        AddEffects(value, x, y, z);
    }

    void VoxelDesignSubsystem::OnChunkDiscarding(TerrainChunk& chunk)
    {
        // The origin is a point in the plane: its Y is the world's Z. An origin of 32 covers 32 to
        // 47.
        int x0 = chunk.Origin.X, z0 = chunk.Origin.Y;
        // The cells are gathered first because RemoveEffects erases from the map being walked. Use
        // counts stay untouched: the blocks leave memory, not the world, and are not counted again
        // when loaded.
        std::vector<Engine::Point3> inside;
        for (const auto& [p, list] : effectSystems)
            if (p.X >= x0 && p.X < x0 + 16 && p.Z >= z0 && p.Z < z0 + 16)
                inside.push_back(p);
        for (const Engine::Point3& p : inside)
            RemoveEffects(p.X, p.Y, p.Z);
    }

    bool VoxelDesignSubsystem::OnInteract(const TerrainRaycastHit& hit, MinerComponent&)
    {
        const CellFace& cell = hit.CellFace;
        int v = TerrainSubsystem()->Terrain()->ReadCell(cell.X, cell.Y, cell.Z);
        if (!IsDesignBlock(v))
            return false;
        std::shared_ptr<VoxelDesign> d = GetDesign(SlotOf(v));
        if (!d || (d->InteractionMode() != VoxelDesign::InteractionSwitch &&
                   d->InteractionMode() != VoxelDesign::InteractionConnectedSwitch))
            return false;
        SwitchToNextDesign(cell.X, cell.Y, cell.Z, true);
        return true;
    }

    std::vector<std::shared_ptr<VoxelDesign>> VoxelDesignSubsystem::LoadDesigns(Game::TerrainSubsystem* terrain,
                                                                                 const Entities::ValueTree& tree)
    {
        std::vector<std::shared_ptr<VoxelDesign>> list;
        for (const Entities::ValueTree::Entry& entry : tree)
        {
            // The key is the slot the design had when saved, and other entries refer to it by that
            // number.
            int index = Engine::TextForms::ParseInteger<int>(entry.Key);
            const Entities::ValueTree* design = entry.Value.Tree();
            if (!design)
                throw Engine::InvalidCastException("A saved design is not a tree of values.");
            list.push_back(std::make_shared<VoxelDesign>(index, terrain, *design));
        }
        // Linking needs a second pass, since a design may name a next one that comes later in the
        // tree. A negative number means no next design; a number not found in the list ends the
        // chain there.
        for (const auto& d : list)
        {
            if (d->NextIndex < 0)
                continue;
            auto next = std::find_if(list.begin(), list.end(), [&d](const auto& o) { return o->Index == d->NextIndex; });
            d->Next(next != list.end() ? *next : nullptr);
        }
        return list;
    }

    void VoxelDesignSubsystem::SaveDesigns(Entities::ValueTree& tree, std::span<const std::shared_ptr<VoxelDesign>> list)
    {
        // The index serves as the key, so the designs passed in must hold distinct slots; an
        // unregistered design has none to be found by.
        for (const auto& d : list)
            tree.SetValue(std::to_string(d->Index), d->Save());
    }

    void VoxelDesignSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        Entities::EntityContainer* container = Container();
        // The design cells of this world find their designs through its terrain.
        registeredTerrain = TerrainSubsystem();
        // From here on the design block can ask for designs through this terrain, so the slots
        // filled below are written under the lock.
        DesignBlock::SetDesignsOf(registeredTerrain, this);
        audio = container->FindSubsystem<AudioSubsystem>(true);
        blockSounds = container->FindSubsystem<BlockSoundSubsystem>(true);
        itemScanner = container->FindSubsystem<ItemScannerSubsystem>(true);
        gameInfo = container->FindSubsystem<WorldInfoSubsystem>(true);
        droppedItems = container->FindSubsystem<DroppedItemSubsystem>(true);
        particles = container->FindSubsystem<ParticleSubsystem>(true);
        if (const Entities::ValueTree* saved = values.FindTree(DesignsKey))
            for (const std::shared_ptr<VoxelDesign>& d : LoadDesigns(TerrainSubsystem(), *saved))
            {
                if (d->Index < 0 || d->Index >= SlotsCount)
                    throw Engine::IndexOutOfRangeException("A saved design's slot lies outside 0 to 1023.");
                std::lock_guard lock(slotsMutex);
                // Each design returns to its saved slot, because the cells stored in the terrain
                // name it by that number.
                designs[static_cast<std::size_t>(d->Index)] = d;
            }
        if (const Entities::ValueTree* sets = values.FindTree(DesignSetsKey))
            for (const Entities::ValueTree::Entry& entry : *sets)
            {
                const Entities::ValueTree* e = entry.Value.Tree();
                // Reading a world's own sets is lenient: a malformed entry is passed over, and ids
                // of empty slots are ignored below. ReadDesignSets throws in both cases.
                if (!e)
                    continue;
                auto set = std::make_unique<DesignSet>();
                set->Name = e->GetValue<std::string>(SetNameKey);
                if (const Entities::AnyValue* info = e->Find(SetInfoKey))
                {
                    set->Info = info->Get<std::string>();
                    set->HasInfo = true;
                }
                for (int id : ParseSetIds(e->GetValue<std::string>(SetIdsKey)))
                    if (std::shared_ptr<VoxelDesign> d = GetDesign(id))
                        d->DesignSet = set.get();
                designSets.push_back(std::move(set));
            }
        // Each finished scan also triggers a collection with the items it found. The handler holds
        // this subsystem's pointer, so the token is kept for Dispose to remove it.
        itemsScannedToken =
            itemScanner->ItemsScanned.Add([this](std::span<const ScannedItemData> items) { CollectUnusedDesigns(items); });
        subscribed = true;
    }

    void VoxelDesignSubsystem::Dispose()
    {
        // Both parts reset their own condition, so a second call, or the destructor afterwards,
        // does nothing more.
        if (registeredTerrain)
        {
            DesignBlock::SetDesignsOf(registeredTerrain, nullptr);
            registeredTerrain = nullptr;
        }
        if (subscribed)
        {
            itemScanner->ItemsScanned.Remove(itemsScannedToken);
            subscribed = false;
        }
    }

    void VoxelDesignSubsystem::Save(Entities::ValueTree& values)
    {
        // Collecting first keeps unused designs out of the saved state. It also has to precede
        // JoinSetIds, which writes the slots as they stand.
        CollectUnusedDesigns();
        auto saved = std::make_shared<Entities::ValueTree>();
        std::vector<std::shared_ptr<VoxelDesign>> registered;
        for (const auto& d : designs)
            if (d)
                registered.push_back(d);
        SaveDesigns(*saved, registered);
        values.SetValue(DesignsKey, saved);
        auto sets = std::make_shared<Entities::ValueTree>();
        int k = 0;
        for (const auto& set : designSets)
        {
            auto e = std::make_shared<Entities::ValueTree>();
            e->SetValue(SetNameKey, set->Name);
            // The entry is left out when there is no info; its mere presence sets HasInfo on
            // loading.
            if (set->HasInfo)
                e->SetValue(SetInfoKey, set->Info);
            e->SetValue(SetIdsKey, JoinSetIds(DesignsOfSet(set.get())));
            sets->SetValue(std::to_string(k++), e);
        }
        values.SetValue(DesignSetsKey, sets);
    }

    std::vector<int> VoxelDesignSubsystem::ParseSetIds(std::string_view ids)
    {
        std::vector<int> result;
        std::size_t start = 0;
        // Equality is allowed so that an empty rest is still handled, and the last part moves
        // start past the size to end the loop. "3;17;" yields the parts 3, 17 and an empty one,
        // which is skipped; empty text yields no ids.
        while (start <= ids.size())
        {
            std::size_t end = ids.find(';', start);
            std::string_view part = ids.substr(start, end == std::string_view::npos ? end : end - start);
            start = end == std::string_view::npos ? ids.size() + 1 : end + 1;
            if (!part.empty())
                result.push_back(Engine::TextForms::ParseInteger<int>(part));
        }
        return result;
    }

    std::string VoxelDesignSubsystem::JoinSetIds(std::span<const std::shared_ptr<VoxelDesign>> list)
    {
        std::string ids;
        for (const auto& d : list)
        {
            if (!ids.empty())
                ids += ';';
            ids += std::to_string(d->Index);
        }
        return ids;
    }

    void VoxelDesignSubsystem::SaveDesignSets(Entities::ValueTree& tree, std::span<DesignSet* const> sets) const
    {
        // Shared by all sets, so a design reached through several members or sets is written once.
        std::vector<std::shared_ptr<VoxelDesign>> saved;
        auto setsTree = std::make_shared<Entities::ValueTree>();
        int k = 0;
        for (DesignSet* set : sets)
        {
            std::vector<std::shared_ptr<VoxelDesign>> members = DesignsOfSet(set);
            // A chain's later members are written too, so that the chain reads back whole.
            for (const auto& d : members)
                for (const auto& c : d->GetChain())
                    if (std::find(saved.begin(), saved.end(), c) == saved.end())
                        saved.push_back(c);
            auto e = std::make_shared<Entities::ValueTree>();
            e->SetValue(SetNameKey, set->Name);
            if (set->HasInfo)
                e->SetValue(SetInfoKey, set->Info);
            // Lists the members alone, while the designs tree also holds their chain mates. For a
            // member 4 with the chain 4, 9, both designs are written but the ids read "4".
            e->SetValue(SetIdsKey, JoinSetIds(members));
            setsTree->SetValue(std::to_string(k++), e);
        }
        auto designsTree = std::make_shared<Entities::ValueTree>();
        SaveDesigns(*designsTree, saved);
        tree.SetValue(DesignsKey, designsTree);
        tree.SetValue(DesignSetsKey, setsTree);
    }

    namespace
    {
        // One set of a saved tree, read whole before anything is added.
        struct ReadSet
        {
            std::string Name;
            // Absent when the tree has no info entry, which keeps the difference between no info
            // and empty info.
            std::optional<std::string> Info;
            std::vector<std::shared_ptr<VoxelDesign>> Designs;
        };
    } // namespace

    static std::vector<ReadSet> ReadDesignSets(Game::TerrainSubsystem* terrain, const Entities::ValueTree& tree)
    {
        const Entities::ValueTree* savedDesigns = tree.FindTree(VoxelDesignSubsystem::DesignsKey);
        const Entities::ValueTree* savedSets = tree.FindTree(VoxelDesignSubsystem::DesignSetsKey);
        // Both parts are required: a tree with sets but no designs, or the reverse, is refused as
        // a whole.
        if (!savedDesigns || !savedSets)
            throw Engine::InvalidOperationException("The design sets lack their designs or their list.");
        std::vector<std::shared_ptr<VoxelDesign>> list = VoxelDesignSubsystem::LoadDesigns(terrain, *savedDesigns);
        std::vector<ReadSet> read;
        for (const Entities::ValueTree::Entry& entry : *savedSets)
        {
            const Entities::ValueTree* e = entry.Value.Tree();
            if (!e)
                throw Engine::InvalidCastException("A saved design set is not a tree of values.");
            ReadSet set;
            set.Name = e->GetValue<std::string>(VoxelDesignSubsystem::SetNameKey);
            if (const Entities::AnyValue* info = e->Find(VoxelDesignSubsystem::SetInfoKey))
                set.Info = info->Get<std::string>();
            for (int id : VoxelDesignSubsystem::ParseSetIds(e->GetValue<std::string>(VoxelDesignSubsystem::SetIdsKey)))
            {
                // Ids refer to the numbers within this tree, not to slots of any world, so they
                // are looked up in the list just read.
                auto found = std::find_if(list.begin(), list.end(), [id](const auto& d) { return d->Index == id; });
                if (found == list.end())
                    throw Engine::InvalidOperationException("A design set names a design that is not there.");
                set.Designs.push_back(*found);
            }
            read.push_back(std::move(set));
        }
        return read;
    }

    int VoxelDesignSubsystem::LoadDesignSets(VoxelDesignSubsystem* target, const Entities::ValueTree& tree)
    {
        // Reading comes first and may throw, so a malformed tree leaves the target unchanged.
        std::vector<ReadSet> read = ReadDesignSets(target ? target->TerrainSubsystem() : nullptr, tree);
        if (target)
            for (const ReadSet& r : read)
            {
                DesignSet* set = target->AddDesignSet(r.Name, r.Info ? &*r.Info : nullptr);
                for (const auto& d : r.Designs)
                {
                    // Registering gives each design a slot of the target in place of its number in
                    // the tree. If an equal chain is already there, that one is returned and the
                    // design just read is not used.
                    std::shared_ptr<VoxelDesign> added = target->AddDesignChain(d, true);
                    if (!added)
                        throw Engine::InvalidOperationException(CaptureNoSlotMessage);
                    // Must follow at once: the next AddDesignChain may collect, and a design with
                    // no blocks or items yet survives that only through its set. A shared chain
                    // that belonged to another set moves to this one.
                    target->SetChainDesignSet(*added, set);
                }
            }
        return static_cast<int>(read.size());
    }

    std::vector<std::shared_ptr<VoxelDesign>>
    VoxelDesignSubsystem::ReadDesignSetsDesigns(Game::TerrainSubsystem* terrain, const Entities::ValueTree& tree)
    {
        // Repeats are recognised by pointer, so a design named by two sets appears once, while two
        // separate but equal designs both stay.
        std::vector<std::shared_ptr<VoxelDesign>> designs;
        for (const ReadSet& r : ReadDesignSets(terrain, tree))
            for (const auto& d : r.Designs)
                if (std::find(designs.begin(), designs.end(), d) == designs.end())
                    designs.push_back(d);
        return designs;
    }
} // namespace Game
