#pragma once

#include "engine/math/RandomGenerator.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector3.h"
#include "entity/Component.h"
#include "game/components/player/UntypedRaycast.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/view/MovingBlocksSubsystem.h"

#include <optional>
#include <string>

namespace Game
{
    class AudioSubsystem;
    class BlockBehaviourRegistry;
    class BlockSoundSubsystem;
    class BodyComponent;
    class CreatureHub;
    class GameClockSubsystem;
    class HealthComponent;
    class InventorySlots;
    class ParticleSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // What the miner's rays hit besides terrain: a body, or a set of moving blocks.
    using BodyRaycastHit = BodyRaycastResult;
    using MovingBlocksRaycastHit = MovingBlocksRaycastResult;

    // The component through which a player or a creature acts on the world with what it holds: it digs
    // cells over time, places blocks, uses and aims the held item, interacts with cells and strikes
    // bodies; it keeps the arm swing that the models show and wears the held tool. Its ray query
    // decides what the creature points at: the nearest body, set of moving blocks or cell within
    // reach. Nothing is saved.
    class MinerComponent : public Entities::Component, public Updatable, public IUntypedRaycaster
    {
    public:
        // The kinds of cells that stop the miner's rays: digging passes through fluids and the like,
        // interaction passes through them unless they are interactive, the third kind stops only at
        // the blocks that ask for it, and gathering stops at every cell that is not empty, fluids too.
        static constexpr int DigRaycastMode = 0;
        static constexpr int InteractRaycastMode = 1;
        static constexpr int SolidRaycastMode = 2;
        static constexpr int GatherRaycastMode = 3;
        // The texts of why an item was not placed ("{0}" the item's name), and how often a refusal
        // is said again while the press repeats, in seconds.
        static constexpr const char* NotPlaceableText = "Miner.NotPlaceable";
        // Food is no block either: it is eaten from the clothing panel.
        static constexpr const char* FoodNotPlaceableText = "Miner.FoodNotPlaceable";
        static constexpr const char* NotPlaceableThereText = "Miner.NotPlaceableThere";
        static constexpr const char* OutOfHeightText = "Miner.OutOfHeight";
        static constexpr const char* NoFootingText = "Miner.NoFooting";
        static constexpr const char* InTheWayText = "Miner.InTheWay";
        static constexpr const char* TooLowText = "Miner.TooLowToPlace";
        static constexpr const char* LookDownText = "Miner.LookDownToPlace";
        static constexpr double RefusalInterval = 2.0;
        // A cell broken with too low a tool level gives nothing: what the player is told.
        static constexpr const char* NothingByHandText = "Miner.NothingByHand";
        static constexpr const char* NothingWithToolText = "Miner.NothingWithTool";
        // A blow aimed at a body farther than a blow reaches.
        static constexpr const char* OutOfReachText = "Miner.OutOfReach";

        MinerComponent();

        // Finds the world's terrain, bodies, moving blocks, settings, clock, audio, sounds and block
        // handlers and the own creature (all required), the player and health (optional) and the
        // inventory (the first component that is one; none allowed); reads MeleePower and
        // AutoInteractRate.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        // Advances the arm swing and forgets a dig target that was not dug in the last frame. A living
        // creature with an interaction rate works the cell in front of it about that often per second
        // (a door or gate it walks into swings).
        void Update(float dt) override;

        CreatureHub* Creature() const { return creature; }
        void Creature(CreatureHub* value) { creature = value; }
        PlayerComponent* Player() const { return player; }
        void Player(PlayerComponent* value) { player = value; }
        InventorySlots* Inventory() const { return inventory; }
        void Inventory(InventorySlots* value) { inventory = value; }
        float MeleePower() const { return meleePower; }
        void MeleePower(float value) { meleePower = value; }
        float AutoInteractRate() const { return autoInteractRate; }
        void AutoInteractRate(float value) { autoInteractRate = value; }
        // 0 at rest; a swing runs up to 1.
        float SwingPhase() const { return swingPhase; }
        void SwingPhase(float value) { swingPhase = value; }
        const std::optional<CellFace>& DigTarget() const { return digTarget; }
        void DigTarget(const std::optional<CellFace>& value) { digTarget = value; }
        float DigElapsed() const;
        float DigProgress() const { return digTarget ? digProgress : 0.0f; }
        // Both are kept by Dig; setting them shows a dig in a given state without digging frame by frame.
        void DigProgress(float value) { digProgress = value; }
        void DigStartTime(double value) { digStartTime = value; }

        // 0 without an inventory, else the value in its active slot.
        int ActiveBlockValue() const;

        // One frame of digging at the hit cell; true when the cell was destroyed.
        bool Dig(const TerrainRaycastHit& hit);
        // Places the held item; on success one item leaves the active slot. A player is told why an
        // item was refused.
        bool Place(const TerrainRaycastHit& hit);
        bool PlaceValue(const TerrainRaycastHit& hit, int value);
        // The text name of why the last PlaceValue refused its value (empty when it placed it, or
        // when the refusal is no news, as for a tool that is no block).
        const std::string& PlaceRefusal() const { return placeRefusal; }
        bool Use(const Engine::Ray3& ray);
        bool Interact(const TerrainRaycastHit& hit);
        // state: 0 in progress, 1 cancelled, 2 completed.
        bool Aim(const Engine::Ray3& ray, int state);
        void Hit(BodyComponent& body, const Engine::Vector3& hitPoint, const Engine::Vector3& hitDirection);
        // Tells a player who aimed a blow at a body beyond a blow's reach to come closer, once for a
        // run of such blows.
        void TellOutOfReach();
        void Swing(bool restart);
        void WearActiveTool(int amount);
        int ConsumeActiveItems(int count);
        // Seconds to dig the value with the tool content; infinite when it cannot be dug.
        float DigDuration(int value, int toolContent) const;
        bool MeetsToolLevel(int toolValue) const;
        int BestToolForDigging(int value) const;
        // Whether the body has something under it: another body, a cell, a fluid, a supported parent
        // body, or (for the own creature) the ladder it climbs.
        bool IsBodySupported(const BodyComponent& body) const;

        // The nearest of a body, a set of moving blocks and a cell that the ray meets within reach (a
        // BodyRaycastHit, MovingBlocksRaycastHit or TerrainRaycastHit), or the ray itself. Mode: which
        // cells count (0 digging, 1 interaction, 2 solid, 3 gathering); the flags are not read.
        std::any UntypedRaycast(Engine::Ray3 ray, int32_t mode, bool flag1, bool flag2, bool flag3) override;
        std::optional<TerrainRaycastHit> RaycastTerrain(const Engine::Ray3& ray, int mode, bool flag1 = true,
                                                        bool flag2 = true, bool flag3 = true);
        std::optional<BodyRaycastHit> RaycastBody(const Engine::Ray3& ray, int mode, bool flag1 = true, bool flag2 = true,
                                                  bool flag3 = true);
        std::optional<MovingBlocksRaycastHit> RaycastMovingBlocks(const Engine::Ray3& ray, int mode, bool flag1 = true,
                                                                  bool flag2 = true, bool flag3 = true);
        // A strike's damage and knock-back on any body; attacker may be null.
        static void StrikeBody(BodyComponent& target, CreatureHub* attacker, bool melee, const Engine::Vector3& hitPoint,
                               const Engine::Vector3& hitDirection, float attackPower);

    private:
        int GameModeValue() const;
        bool VitalStatsEnabled() const;
        float StrengthFactor() const;
        // The refusal of a held item above the player's level: a message and, unless digging, a swing.
        void RefuseTool(int toolValue, bool swing);
        void ShowMessage(const std::string& text);
        // The message that the broken cell of the value gave nothing to the held item, now and then.
        void TellNothingDropped(int value, int held);
        float Reach() const;
        // Up to ten tries along the eyes' forward with some spread: the first cell within reach that
        // takes the interaction ends them.
        void InteractInFront();

        TerrainSubsystem* terrain = nullptr;
        BodyTrackingSubsystem* bodyTracking = nullptr;
        MovingBlocksSubsystem* movingBlocks = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        AudioSubsystem* audio = nullptr;
        BlockSoundSubsystem* blockSounds = nullptr;
        BlockBehaviourRegistry* behaviours = nullptr;
        ParticleSubsystem* particles = nullptr;
        HealthComponent* health = nullptr;
        // Fixed for the component's life; it spreads the creatures' interaction tests over the second
        // and seeds the own generator, so that a world's run repeats.
        int instanceHash;
        Engine::RandomGenerator random;
        CreatureHub* creature = nullptr;
        PlayerComponent* player = nullptr;
        InventorySlots* inventory = nullptr;
        double digStartTime = 0.0;
        float digProgress = 0.0f;
        double lastHitTime = 0.0;
        std::string placeRefusal;
        double lastRefusalTime = -1e9;
        // Real time of the last message that a broken cell gave nothing.
        double lastNothingTime = -1e9;
        int lastDigFrameIndex = 0;
        float previousSwingPhase = 0.0f;
        double lastToolHintTime = 0.0;
        float meleePower = 1.0f;
        float autoInteractRate = 0.0f;
        float swingPhase = 0.0f;
        std::optional<CellFace> digTarget;
    };
} // namespace Game
