#pragma once

#include "engine/math/Point3.h"
#include "engine/math/Vector2.h"
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "game/common/StateMachine.h"

namespace Entities
{
    class Entity;
    class EntityContainer;
    class ValueTree;
}

namespace Game
{
    class GameViewWidget;
    class GameViewsSubsystem;
    class PlayerComponent;
    class PlayerRegistrySubsystem;
    class SkySubsystem;
    class SpawnDialog;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // The saved record of one player of a world: who the player is (name, appearance, class, level),
    // where the player spawns and how often, and the live player component while the player's entity
    // exists. The world's player registry creates, loads, saves, numbers and updates the records.
    // Each record runs the player's life cycle: it chooses a spawn point, waits for the terrain
    // around it, creates the player's entity, watches the player die and respawns the player.
    class PlayerData
    {
    public:
        // The saved player class (an int, 0 for the first class); worlds of older formats kept it
        // in the game information, and the world-format upgrade moves it here.
        static constexpr const char* PlayerClassKey = "PlayerClass";

        // A record outside any world's subsystems (the cameras' and views' own tests, and the views of
        // a world without players): it keeps its values only.
        PlayerData();
        // A record of the world: finds its views, registry, terrain, world information and sky (each
        // required), picks a free appearance of its class and takes its default name.
        explicit PlayerData(Entities::EntityContainer& container);
        PlayerData(const PlayerData&) = delete;
        PlayerData& operator=(const PlayerData&) = delete;
        ~PlayerData();

        // The states of the life cycle.
        static constexpr const char* StartState = "Start";
        static constexpr const char* PrepareSpawnState = "PrepareSpawn";
        static constexpr const char* SpawningState = "Spawning";
        static constexpr const char* PlayingState = "Playing";
        static constexpr const char* DeadState = "Dead";
        // The entity templates of the two player classes and of the boat given over open water.
        static constexpr const char* FirstClassTemplateName = "Player";
        static constexpr const char* SecondClassTemplateName = "PlayerClimber";
        static constexpr const char* VehicleTemplateName = "Boat";
        // Joins two pieces of clothing worn on one part of the body.
        static constexpr const char* ClothingSeparator = ";";
        // The built-in looks whose name holds one of these start in the clothes of the second, third
        // or fourth row of their class; any other look in those of the first.
        static constexpr const char* LookMarkers[3] = {"Amber", "Slate", "Fern"};
        // The waiting states give up on the terrain after this many seconds.
        static constexpr double SpawnTimeout = 15.0;

        // The entity template of a player class: the first one's for class 0, the second one's for
        // any other.
        static const char* TemplateNameOfClass(int playerClass)
        {
            return playerClass == 0 ? FirstClassTemplateName : SecondClassTemplateName;
        }

        // Names are 2..14 characters (UTF-16 units), letters, digits and inner spaces.
        static bool IsValidName(std::string_view text);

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
        // Total game times of the first and the latest spawn; -1 until then.
        double FirstSpawnTime() const { return firstSpawnTime; }
        void FirstSpawnTime(double value) { firstSpawnTime = value; }
        double LastSpawnTime() const { return lastSpawnTime; }
        void LastSpawnTime(double value) { lastSpawnTime = value; }
        int SpawnsCount() const { return spawnsCount; }
        void SpawnsCount(int value) { spawnsCount = value; }
        // 1 while the name is the appearance's default name (not saved).
        int NameIsDefault() const { return nameIsDefault; }
        void NameIsDefault(int value) { nameIsDefault = value; }
        // 1 or more.
        float Level() const { return level; }
        void Level(float value) { level = value; }
        const std::string& AppearanceName() const { return appearanceName; }
        void AppearanceName(const std::string& value) { appearanceName = value; }
        int InputOption() const { return inputOption; }
        void InputOption(int value) { inputOption = value; }
        const std::string& Name() const { return name; }
        // A different name is taken as chosen by the player (no longer the default).
        void Name(const std::string& value);
        // 0 or 1: chooses the player's entity template and the appearances that fit.
        int PlayerClass() const { return playerClass; }
        // An invalid-operation error, changing nothing, once the record is in its registry.
        void PlayerClass(int value);

        // A free built-in appearance of the class (another player's when all are taken).
        void PickAppearance();
        void SetDefaultName();

        void Load(const Entities::ValueTree& values);
        void Save(Entities::ValueTree& values) const;
        // Binds the player entity that names this record; an invalid-operation error for a second one.
        void OnEntityAdded(Entities::Entity& entity);
        void OnEntityRemoved(Entities::Entity& entity);
        void Dispose() { HideSpawnDialog(); }

        // The player's game view; an invalid-operation error when the world has none for this record.
        GameViewWidget& View();
        // The life cycle, updated once per frame by the registry.
        Game::StateMachine& StateMachine() { return stateMachine; }
        // Whether the player is in the world (playing or dead).
        bool IsReady() const;
        void Update();
        // How the current spawn point was chosen: 0 the first spawn of a new world, 1 at the world's
        // spawn point or near another player, 2 at the player's own spawn point.
        int SpawnMode() const { return spawnMode; }
        std::optional<double> DeathTime() const { return deathTime; }
        float SpawnProgress() const { return spawnProgress; }
        Game::SpawnDialog* CurrentSpawnDialog() const { return spawnDialog.get(); }
        // Null texts leave the dialog's texts as they are; the progress never goes back within one
        // dialog unless reset.
        void ShowSpawnDialog(const std::string* largeText, const std::string* smallText, float progress,
                             bool resetProgress);
        void HideSpawnDialog();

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
        // Creates the player's entity at the position, facing the generator's view direction, over a
        // boat when it spawns over open water (never on a respawn), and adds it to the world.
        void SpawnPlayer(int mode, Engine::Vector3 position);
        // The entity template of the player's class.
        const char* TemplateName() const { return TemplateNameOfClass(playerClass); }
        // The cell value of a piece of clothing (content 203) as decimal text.
        static std::string ClothingValueText(int index, int colour);
        // Which row of the starting clothes a look takes: 0 to 2 for the built-in looks with the
        // markers, 3 for any other.
        static int StartingLook(const std::string& appearanceName);
        // The four parts' starting clothes (values joined by the separator) of a new player of the
        // class and look; empty for a respawn (mode 2). Pieces that the clothing table lacks, or that
        // belong on another part, are left out.
        static std::array<std::string, 4> StartingClothing(int mode, int playerClass, const std::string& appearanceName);

    private:
        void AddLifeCycleStates();
        // The player's game view, or null when the world has none for this record.
        GameViewWidget* FindView();
        void ChooseSpawnPosition();
        // Whether a death takes the world back to its checkpoint: in checkpoint mode, unless the
        // world's rule lets its players respawn, and only while the world has a checkpoint.
        bool ReturnsToCheckpoint() const;
        void EnterDead();
        void UpdateDead();
        // After a respawn: tells the player where the things that fell at its death lie, when any
        // still do.
        void TellWhereThingsLie();

        // What the spawn cycle works with.
        Entities::EntityContainer* container = nullptr;
        TerrainSubsystem* terrain = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        SkySubsystem* sky = nullptr;
        GameViewWidget* view = nullptr;
        Game::StateMachine stateMachine;
        std::shared_ptr<Game::SpawnDialog> spawnDialog;
        int spawnMode = 0;
        double stateEnterTime = 0.0;
        float spawnProgress = 0.0f;
        GameViewsSubsystem* views = nullptr;
        PlayerRegistrySubsystem* registry = nullptr;
        Game::PlayerComponent* playerComponent = nullptr;
        std::string name;
        std::string appearanceName;
        int playerClass = 0;
        // Real time of the death, empty while alive.
        std::optional<double> deathTime;
        // Where the player last died (the middle of its body, where what it carried fell), until it
        // has been told after its respawn where that is.
        std::optional<Engine::Vector3> deathPlace;
        int playerIndex = 0;
        Engine::Vector3 spawnPosition;
        int inputDevices = 0;
        bool viewGate = true;
        double firstSpawnTime = -1.0;
        double lastSpawnTime = -1.0;
        int spawnsCount = 0;
        int nameIsDefault = 0;
        float level = 1.0f;
        int inputOption = 0;
    };
} // namespace Game
