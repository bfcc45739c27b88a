#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class BlockSoundSubsystem;
    class DesignDialog;
    class DroppedItemSubsystem;
    class EffectParticleSystem;
    class ItemScannerSubsystem;
    class ParticleSubsystem;
    class VoxelDesign;
    class WorldInfoSubsystem;
    struct ScannedItemData;

    // Cells in x, then y, then z order, for the maps keyed by cell.
    struct CellOrder
    {
        bool operator()(const Engine::Point3& a, const Engine::Point3& b) const
        {
            return a.X != b.X ? a.X < b.X : a.Y != b.Y ? a.Y < b.Y : a.Z < b.Z;
        }
    };

    // A named group of designs, chosen by the player. A design belongs to at most one set.
    class DesignSet
    {
    public:
        std::string Name;
        // Optional text kept with the set (an import's name); empty: none.
        std::string Info;
        bool HasInfo = false;
    };

    // The world's voxel designs in 1024 numbered slots, so that a design block names its design with
    // the slot in its data. Equal designs are shared; designs that neither a block in the terrain, an
    // item, a used chain member nor a set keeps are freed when slots run short or the world is
    // saved. It handles the design block's events (use counts, effects) and switches design blocks
    // to the next design of their chain when used. Main thread only, but for GetDesign: the terrain
    // worker asks it for the designs of the cells it meshes, so the slots change and are read under
    // a lock.
    class VoxelDesignSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int SlotsCount = 1024;
        // The entries of the subsystem's saved state and of a set.
        static constexpr const char* DesignsKey = "Designs";
        static constexpr const char* DesignSetsKey = "DesignSets";
        static constexpr const char* SetNameKey = "Name";
        static constexpr const char* SetInfoKey = "Info";
        static constexpr const char* SetIdsKey = "Ids";
        static constexpr const char* SwitchSoundName = "Audio/DesignSwitch";

        VoxelDesignSubsystem();
        ~VoxelDesignSubsystem() override;

        std::shared_ptr<VoxelDesign> GetDesign(int index) const;
        // The first registered design, in slot order, equal to the design.
        std::shared_ptr<VoxelDesign> FindDesign(const VoxelDesign& design) const;
        std::shared_ptr<VoxelDesign> FindDesignWithEqualChain(const VoxelDesign& design) const;
        // The registered equal design, or the design in the first free slot (collecting unused
        // designs when none is free); null when the slots stay full.
        std::shared_ptr<VoxelDesign> AddDesign(const std::shared_ptr<VoxelDesign>& design);
        // Registers the whole chain, or finds it registered already; null when it does not fit.
        std::shared_ptr<VoxelDesign> AddDesignChain(const std::shared_ptr<VoxelDesign>& design, bool collect);
        void SetDesignAtIndex(int index, const std::shared_ptr<VoxelDesign>& design);
        // Frees the designs that nothing keeps, given the items held outside the terrain.
        void CollectUnusedDesigns();
        void CollectUnusedDesigns(std::span<const ScannedItemData> items);

        const std::vector<std::unique_ptr<DesignSet>>& DesignSets() const { return designSets; }
        // A new set at the end; a taken name gets the first free number appended.
        DesignSet* AddDesignSet(const std::string& name, const std::string* info);
        void RemoveDesignSet(DesignSet* set);
        void MoveDesignSet(DesignSet* set, int delta);
        void SetChainDesignSet(VoxelDesign& design, DesignSet* set);
        std::vector<std::shared_ptr<VoxelDesign>> DesignsOfSet(const DesignSet* set) const;

        // Turns the design block at the cell to the next design of its chain; designs of the
        // connected-switch mode carry the switch on to touching blocks of the same mode.
        void SwitchToNextDesign(int x, int y, int z, bool playSound);
        // The contents a capture takes into a design.
        static bool IsDesignMaterial(int value);
        static bool IsFlowingFluid(int value);

        // A capture of the structure at the aimed cell into a new design, handed to the design
        // dialog; on confirmation registered and given to the player as items.
        void CaptureFromTerrain(const CellFace& start, const Engine::Vector3& direction, MinerComponent& miner);

        static std::vector<std::shared_ptr<VoxelDesign>> LoadDesigns(Game::TerrainSubsystem* terrain,
                                                                     const Entities::ValueTree& tree);
        static void SaveDesigns(Entities::ValueTree& tree, std::span<const std::shared_ptr<VoxelDesign>> designs);
        // Design sets outside a world (design packs), in the form the world keeps its own: the sets'
        // designs with their whole chains under DesignsKey and the sets under DesignSetsKey.
        void SaveDesignSets(Entities::ValueTree& tree, std::span<DesignSet* const> sets) const;
        // Reads such a tree whole, then adds its sets with their designs to the target (a taken set
        // name gets a number, an equal chain already there is shared); a null target only checks that
        // the tree reads. Answers the number of sets read. When the target's slots cannot take the
        // designs, an invalid-operation error, with the sets added so far kept.
        static int LoadDesignSets(VoxelDesignSubsystem* target, const Entities::ValueTree& tree);
        // The designs that such a tree's sets hold, each once, in the order of the sets, without
        // adding anything anywhere. Errors as LoadDesignSets's reading.
        static std::vector<std::shared_ptr<VoxelDesign>> ReadDesignSetsDesigns(Game::TerrainSubsystem* terrain,
                                                                               const Entities::ValueTree& tree);

        std::span<const int> HandledBlocks() const override;
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;
        void Dispose() override;
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockModified(int value, int oldValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;

        // The effects placed at design blocks, by cell.
        const std::map<Engine::Point3, std::vector<EffectParticleSystem*>, CellOrder>& EffectSystems() const
        {
            return effectSystems;
        }

        // Shows the capture's design dialog; unset: the dialog manager shows it over the screen.
        static inline std::function<void(const std::shared_ptr<DesignDialog>&)> CaptureDialogPresenter;

        // The capture messages.
        static constexpr const char* CaptureRefusedMessage = "This cannot be made into a design";
        // A design takes every block of its materials joined to the aimed one, sand and stone beneath
        // included: the messages name that, so that the player sees why a structure on a beach or a
        // hillside is refused.
        static constexpr const char* CaptureFluidMessage =
            "The blocks joined to this one reach flowing water: a design takes every joined block of its "
            "materials, sand and stone beneath included. Set the structure apart, on a base of another block";
        static constexpr const char* CaptureTooLargeMessage =
            "A design can be at most 16 blocks in each direction, counting every joined block of its materials "
            "(sand and stone beneath too)";
        static constexpr const char* CaptureNothingMessage = "There is nothing here to make a design of";
        static constexpr const char* CaptureNoSlotMessage = "There is no room for more designs in this world";

        // The design indices of a set's saved "Ids" text.
        static std::vector<int> ParseSetIds(std::string_view ids);

    private:
        struct Capture;

        int FreeSlotsCount() const;
        static std::string JoinSetIds(std::span<const std::shared_ptr<VoxelDesign>> designs);
        void ChangeUseCount(int value, int delta);
        void AddEffects(int value, int x, int y, int z);
        void RemoveEffects(int x, int y, int z);
        void OpenCaptureDialog(const std::shared_ptr<Capture>& capture);
        void ConfirmCapture(const std::shared_ptr<Capture>& capture, bool confirmed);
        static void ShowMessage(MinerComponent& miner, const char* text);

        AudioSubsystem* audio = nullptr;
        BlockSoundSubsystem* blockSounds = nullptr;
        ItemScannerSubsystem* itemScanner = nullptr;
        WorldInfoSubsystem* gameInfo = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        ParticleSubsystem* particles = nullptr;
        std::vector<std::unique_ptr<DesignSet>> designSets;
        std::array<std::shared_ptr<VoxelDesign>, SlotsCount> designs;
        // Held while a slot is written on the main thread and while GetDesign reads one.
        mutable std::mutex slotsMutex;
        std::map<Engine::Point3, std::vector<EffectParticleSystem*>, CellOrder> effectSystems;
        std::uint64_t itemsScannedToken = 0;
        bool subscribed = false;
        // The terrain under which the design block finds these slots, while registered.
        Game::TerrainSubsystem* registeredTerrain = nullptr;
    };
} // namespace Game
