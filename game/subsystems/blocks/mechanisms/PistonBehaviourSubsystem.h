#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/view/MovingBlockSetListener.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/view/MovingBlocksSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class CircuitSubsystem;
    class GameClockSubsystem;

    // Pistons (the circuit panel block is a piston's body, content 238 the pieces of its arm): a
    // piston pushes the line of cells in front of it out along its facing by extending an
    // arm of up to eight pieces, and pulls cells back as it retracts. The cells move as one moving
    // block set, absent from the terrain while they move and written back where the set stopped.
    // Whatever drives a piston (the power level its circuit gives its cell) asks for an arm length;
    // the handler works the
    // requests off every 0.125 s of game time and grows or shrinks the arm inside each moving set
    // every frame. Nothing of it is saved: a set in motion is written back when its area is
    // discarded, and a request still pending when the world is left is forgotten.
    class PistonBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int PistonContent = Contents::Piston;
        static constexpr int ArmContent = Contents::PistonArm;
        // The longest arm a piston has (a longer request is cut to the piston's own limit).
        static constexpr int MaxArmLength = 8;
        // The name of this handler's moving sets; their tag is the piston cell.
        static constexpr const char* SetName = "Piston";
        static constexpr const char* Sound = "Audio/Piston";

        // The work pending for one piston.
        struct PistonState
        {
            // The frame index at which the piston's set was last written back.
            int StopFrame = -1;
            // The piston's set said that it stopped.
            bool StopRequested = false;
            // The arm length asked for and not reached yet.
            std::optional<int> Target;
        };

        PistonBehaviourSubsystem();
        ~PistonBehaviourSubsystem() override;

        std::span<const int> HandledBlocks() const override { return handled; }
        // The base's, then the clock, the audio and the moving blocks (required); listens to the
        // moving sets' collisions and stops.
        void Load(Entities::ValueTree& values) override;
        void Dispose() override;

        // Asks for an arm of length cells (negative: none); the handler reaches it in steps.
        void AdjustPiston(const Engine::Point3& piston, int length);
        // Just after the moving sets.
        int UpdateOrder() const override { return 1; }
        void Update(float dt) override;

        // The settings dialog of the piston, for an item (the stack takes the new settings) and for a
        // placed piston (written back while the cell still holds a piston; its circuit element is
        // then simulated at the next step).
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;
        // The piston's new data for an edit confirmed on a piston cell that holds the value now; none
        // when nothing is to change. The extended bit stays as the cell has it.
        static std::optional<int> EditedCellValue(int valueWhenOpened, int currentValue, int newData);

        // A broken body takes its arm along; a broken arm piece breaks its neighbours in the arm and
        // the body, piece by piece.
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        // The sets of pistons within 16 cells of the chunk are written back.
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        // Starts one movement towards the length; true only when the arm has that length already.
        bool MovePiston(const Engine::Point3& piston, int length);
        // Writes the piston's moving set back into the terrain and fixes the body's extended bit.
        void StopPiston(const Engine::Point3& piston);
        // The moving set of the piston; null when none moves.
        MovingBlockSet* FindPistonSet(const Engine::Point3& piston) const;

        // May the piston move this cell along face; isEnd: it may, but nothing beyond it moves along.
        static bool IsBlockMovable(int value, int face, int y, bool& isEnd);
        // Does the cell stop a line of pushed cells.
        static bool IsBlockBlocking(int value);
        // Cells per second and the smoothness of the start and the end, by speed index.
        static void GetSpeed(int index, float& speed, Engine::Vector2& smoothness);

        const std::map<Engine::Point3, std::shared_ptr<PistonState>, CellOrder>& Pistons() const { return pistons; }

    private:
        void ProcessPistons();
        void UpdateArms();
        // The pull mode, facing, extension limit, pull count and speed index of a piston's data.
        struct Settings
        {
            int PullMode, Facing, Limit, PullCount, Speed;
        };
        static Settings SettingsOf(int data);
        // The piston cell of one of this handler's sets; none for another handler's set.
        std::optional<Engine::Point3> PistonOf(const MovingBlockSet& set) const;
        void OnCollided(MovingBlockSet& set, const Engine::Point3& cell);
        void OnStopped(MovingBlockSet& set);
        // Collects the cells a movement along face carries from offset on, at most count.
        int CollectCells(const Engine::Point3& piston, int face, Engine::Point3& offset, int count);
        void PlaySound(const Engine::Point3& piston);
        void ClearCarriedCells(const Engine::Point3& piston, bool keepFirst);

        static constexpr std::array<int, 2> handled{PistonContent, ArmContent};
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        MovingBlocksSubsystem* movingBlocks = nullptr;
        CircuitSubsystem* circuits = nullptr;
        std::map<Engine::Point3, std::shared_ptr<PistonState>, CellOrder> pistons;
        std::vector<std::pair<Engine::Point3, std::shared_ptr<PistonState>>> pistonWork;
        std::vector<MovingBlock> movingBlockList;
        // Cells handed to a new set that are still in the terrain: the set meets them, and they
        // are no obstacle; while they are cleared, a removed arm piece takes nothing down with it.
        std::vector<Engine::Point3> lifting;
        bool isMovingCells = false;
        MovingBlockSetListener listener;
    };
} // namespace Game
