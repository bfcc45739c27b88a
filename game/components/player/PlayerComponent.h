#pragma once

#include "engine/math/Ray3.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/shell/Updatable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Game
{
    class AudioSubsystem;
    class DroppedItemSubsystem;
    class InventorySlots;
    class LayeredSlotsInventory;
    class ViewOverlaysComponent;
    class FluComponent;
    class SicknessComponent;
    class VitalStatsComponent;
    class GameClockSubsystem;
    class GameViewWidget;
    class MinerComponent;
    class PlayerData;
    class PlayerGuiComponent;
    class PlayerLevelComponent;
    class PlayerInputComponent;
    struct PlayerInput;
    class SleepComponent;
    class RiderComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // The player's central component: the player kind of creature hub, through which the player's
    // other components and the player's record are reached. Each frame it turns the player's input
    // record into the active slot and at most one action (use, interact or place; aim; hit; dig),
    // then drops the held items when asked. Movement and look become orders for the body motion.
    class PlayerComponent : public CreatureHub, public Updatable
    {
    public:
        PlayerComponent();
        ~PlayerComponent() override;

        Game::PlayerData* PlayerData() const { return playerData; }
        void PlayerData(Game::PlayerData* value) { playerData = value; }
        // The player's view (through the record's views); null while the player has none.
        GameViewWidget* ViewWidget() const;
        PlayerInputComponent* InputComponent() const { return inputComponent; }
        void InputComponent(PlayerInputComponent* value) { inputComponent = value; }
        SleepComponent* SleepControl() const { return sleepControl; }
        void SleepControl(SleepComponent* value) { sleepControl = value; }
        PlayerGuiComponent* PlayerGui() const { return playerGui; }
        void PlayerGui(PlayerGuiComponent* value) { playerGui = value; }
        // The miner holds the player's inventory.
        MinerComponent* Miner() const { return miner; }
        void Miner(MinerComponent* value) { miner = value; }
        PlayerLevelComponent* PlayerLevel() const { return playerLevel; }
        void PlayerLevel(PlayerLevelComponent* value) { playerLevel = value; }
        VitalStatsComponent* VitalStats() const { return vitalStats; }
        void VitalStats(VitalStatsComponent* value) { vitalStats = value; }
        SicknessComponent* Sickness() const { return sickness; }
        void Sickness(SicknessComponent* value) { sickness = value; }
        FluComponent* Flu() const { return flu; }
        void Flu(FluComponent* value) { flu = value; }
        // What the player wears.
        LayeredSlotsInventory* Clothing() const { return clothing; }
        void Clothing(LayeredSlotsInventory* value) { clothing = value; }
        // What lets the player ride; null for a player that cannot.
        RiderComponent* Rider() const { return rider; }
        void Rider(RiderComponent* value) { rider = value; }
        // The effects over the player's view.
        ViewOverlaysComponent* Overlays() const { return overlays; }
        void Overlays(ViewOverlaysComponent* value) { overlays = value; }

        // The key of the player's record index among the component's values.
        static constexpr const char* PlayerIndexKey = "PlayerIndex";

        // Finds the world's clock, terrain, settings and dropped items and the player's other
        // components where the world and the entity have them, and the player's record in the player
        // registry by the saved index. A player entity that is still being made carries no index
        // yet: its record is set on it afterwards.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        // Writes the index of the player's record, so that a loaded world finds its players again.
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // At the game time: an injury of the player (no attacker) with the cause, and a small white
        // message of the text that the function makes then. Nothing happens once the player is gone.
        void QueueInjury(double time, float amount, const std::string& cause);
        void QueueMessage(double time, std::function<std::string()> text, bool blinking, bool sound);
        // A noise of the player's body that creatures within the range hear.
        void MakeNoise(float loudness, float range);

        // Game time of the last completed dig or aim.
        double LastActionTime() const { return lastActionTime; }
        // Whether the aiming hint was shown; it is shown once in the component's life.
        bool AimHintShown() const { return aimHintShown; }

        // The rider's calls to a steed, in the voices of the first player class and of the other.
        static constexpr const char* SpeedUpSoundA = "Audio/Riding/FasterLow";
        static constexpr const char* SpeedUpSoundB = "Audio/Riding/FasterHigh";
        static constexpr const char* SlowDownSoundA = "Audio/Riding/SlowerLow";
        static constexpr const char* SlowDownSoundB = "Audio/Riding/SlowerHigh";

        // Said when the player rows a boat that rests on the ground, where it does not move.
        static constexpr const char* BoatAgroundText = "The boat is aground: set it on the water to row";

        // The sound of picking a block into the creative inventory.
        static constexpr const char* PickSoundName = "Audio/UI/Click";

        // What picking the cell puts into the creative inventory: the cell value itself (without
        // light) when the catalogue lists it, else what the cell would drop, else the block's first
        // catalogue value; 0 for nothing.
        static int PickedValue(TerrainSubsystem& terrain, int cellValue);

    private:
        // Picks the targeted cell's block into a quick-access slot of the creative inventory and
        // makes that slot the active one.
        void PickBlock(const Engine::Ray3& ray, InventorySlots& inventory);
        // The walk, fly, turn, jump and look orders for the body motion, from the frame's input; while
        // riding, the steed's or the boat's orders in place of the walk.
        void GiveMotionOrders(const PlayerInput& input);
        void ScheduleAimHint();
        void ShowAimHint();

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        AudioSubsystem* audio = nullptr;
        double lastActionTime = 0.0;
        std::optional<Engine::Ray3> aimRay;
        bool aimBlocked = false;
        bool digBlocked = false;
        bool aimHintShown = false;
        // Cleared on destruction, so that a hint still waiting finds the component gone.
        std::shared_ptr<bool> alive;
        Game::PlayerData* playerData = nullptr;
        PlayerInputComponent* inputComponent = nullptr;
        SleepComponent* sleepControl = nullptr;
        PlayerGuiComponent* playerGui = nullptr;
        RiderComponent* rider = nullptr;
        // A speed step was given to a ridden steed and the stick has not come back to rest since.
        bool speedOrderLatch = false;
        // Rowing was ordered in the last frame; when the aground hint was last given.
        bool rowingLatch = false;
        double agroundHintTime = -1e9;
        MinerComponent* miner = nullptr;
        PlayerLevelComponent* playerLevel = nullptr;
        VitalStatsComponent* vitalStats = nullptr;
        SicknessComponent* sickness = nullptr;
        FluComponent* flu = nullptr;
        LayeredSlotsInventory* clothing = nullptr;
        ViewOverlaysComponent* overlays = nullptr;
    };
} // namespace Game
