#pragma once

#include "game/components/CreatureHub.h"

namespace Game
{
    class GameViewWidget;
    class MinerComponent;
    class PlayerData;
    class PlayerGuiComponent;
    class PlayerLevelComponent;
    class PlayerInputComponent;
    class SleepComponent;

    // The player's central component: the player kind of creature hub, through which the player's
    // other components and the player's record are reached. For now only the siblings that the
    // cameras and the game clock need; the player's actions come with the player.
    class PlayerComponent : public CreatureHub
    {
    public:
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

        // Finds the miner and the level component of the entity, where it has them.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

    private:
        Game::PlayerData* playerData = nullptr;
        PlayerInputComponent* inputComponent = nullptr;
        SleepComponent* sleepControl = nullptr;
        PlayerGuiComponent* playerGui = nullptr;
        MinerComponent* miner = nullptr;
        PlayerLevelComponent* playerLevel = nullptr;
    };
} // namespace Game
