#pragma once

#include "engine/math/Vector3.h"

namespace Game
{
    class GameViewsSubsystem;
    class PlayerComponent;
    class PlayerRegistrySubsystem;

    // The record of one player of a world. For now only what the cameras, the views and the game clock
    // read of it: its number, its world's views and registry, its live player component, its spawn
    // position and its input devices. Its life cycle, saving and spawning come with the world objects.
    class PlayerData
    {
    public:
        int PlayerIndex() const { return playerIndex; }
        void PlayerIndex(int value) { playerIndex = value; }
        GameViewsSubsystem* Views() const { return views; }
        void Views(GameViewsSubsystem* value) { views = value; }
        PlayerRegistrySubsystem* Registry() const { return registry; }
        void Registry(PlayerRegistrySubsystem* value) { registry = value; }
        // The player component of the live player entity; null while the player has none.
        Game::PlayerComponent* PlayerComponent() const { return playerComponent; }
        void PlayerComponent(Game::PlayerComponent* value) { playerComponent = value; }
        // Where the player spawns; (0, 0, 0) while not chosen.
        Engine::Vector3 SpawnPosition() const { return spawnPosition; }
        void SpawnPosition(const Engine::Vector3& value) { spawnPosition = value; }
        // The devices (a WidgetInputDevices mask) the player plays with; 0 while none is chosen.
        int InputDevices() const { return inputDevices; }
        void InputDevices(int value) { inputDevices = value; }
        // While false the player's view of the world is not drawn.
        bool ViewGate() const { return viewGate; }
        void ViewGate(bool value) { viewGate = value; }

    private:
        int playerIndex = 0;
        GameViewsSubsystem* views = nullptr;
        PlayerRegistrySubsystem* registry = nullptr;
        Game::PlayerComponent* playerComponent = nullptr;
        Engine::Vector3 spawnPosition;
        int inputDevices = 0;
        bool viewGate = true;
    };
} // namespace Game
