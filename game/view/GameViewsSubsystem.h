#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class GameViewWidget;
    class GameViewsContainerWidget;
    class PlayerData;
    class PlayerRegistrySubsystem;
    class TerrainSubsystem;

    // The players' views of a world: one GameViewWidget per player of the registry (at most four), made
    // when the player joins and placed into the game screen's views container, taken out when the
    // player leaves. Every update moves each view's active camera by the real frame time, so cameras
    // move while the game is paused or fast-forwarded.
    class GameViewsSubsystem : public Entities::Subsystem, public Updatable
    {
    public:
        GameViewsSubsystem();
        ~GameViewsSubsystem() override;

        // Finds the player registry and the terrain (required), follows the registry's players, reads
        // the views container that the game session put among the values (none when there is none),
        // and makes a view for every player already registered.
        void Load(Entities::ValueTree& values) override;
        // Takes every view out of the container and disposes it.
        void Dispose() override;

        const std::vector<std::shared_ptr<GameViewWidget>>& GameViews() const { return views; }
        // Where the views are shown; null for a world shown nowhere.
        GameViewsContainerWidget* GameViewsContainer() const { return container; }
        Game::TerrainSubsystem* TerrainSubsystem() const { return terrainSubsystem; }

        // The smallest squared distance between the point and the eye of any view's active camera; the
        // largest float when there is no view.
        float CalculateSquaredDistanceFromNearestView(const Engine::Vector3& point) const;
        float CalculateDistanceFromNearestView(const Engine::Vector3& point) const;

        // Makes the player's view with the lowest free view index and adds it to the container. A fifth
        // view is an invalid-operation error that changes nothing.
        GameViewWidget& AddGameWidget(PlayerData& player);
        // Takes the view out of the list and the container and raises GameWidgetRemoved; the view is
        // not disposed. The terrain no longer keeps chunks loaded for the view.
        void RemoveGameWidget(GameViewWidget& view);
        // Raised as a view leaves, while it is still alive: whatever is kept per view (shafts of rain,
        // sky domes) goes with it.
        Engine::Event<GameViewWidget&>& GameWidgetRemoved() { return gameWidgetRemoved; }

        int UpdateOrder() const override { return 200; }
        void Update(float dt) override;

    private:
        void OnPlayerRemoved(PlayerData& player);

        PlayerRegistrySubsystem* playerRegistry = nullptr;
        std::uint64_t playerAddedToken = 0;
        std::uint64_t playerRemovedToken = 0;
        std::vector<std::shared_ptr<GameViewWidget>> views;
        Engine::Event<GameViewWidget&> gameWidgetRemoved;
        GameViewsContainerWidget* container = nullptr;
        Game::TerrainSubsystem* terrainSubsystem = nullptr;
    };
} // namespace Game
