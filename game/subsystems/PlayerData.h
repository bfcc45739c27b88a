#pragma once

#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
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

        // Spawn placement. A good spawn point is near the provisional one, on a column whose top is 64
        // to 85 high, not cold, not topped by a see-through block, with room above and an open view
        // along the generator's view direction. Every search keeps the first of equal scores.
        // The first spawn in a new world: the best of 31 x 31 columns two cells apart around the centre
        // (world x and z), at the column's cell centre 0.01 above its top block.
        Engine::Vector3 FindSpawnColumn(Engine::Vector2 centre) const;
        // Later spawns: the best of the 17 x 17 x 17 cells around the position, at the cell's centre in
        // x and z and 0.01 above its floor.
        Engine::Vector3 FindSpawnCell(Engine::Vector3 position) const;
        float ScoreColumn(int cx, int cz, Engine::Vector2 centre) const;
        float ScoreCell(int x, int y, int z, Engine::Vector3 position) const;
        // Open water: in none of the four columns around the cell's corner does a downward scan from
        // the cell meet a collidable block before a fluid or the bottom.
        bool HasNoGroundBelow(Engine::Point3 cell) const;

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
