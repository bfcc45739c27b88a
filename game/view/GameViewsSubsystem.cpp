#include "game/view/GameViewsSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/shell/GameSession.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainUpdater.h"
#include "game/ui/views/GameViewsContainerWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"

namespace Game
{
    namespace
    {
        constexpr int MaxViews = 4;

        // The views container from the values: the game session hands it over as a container widget.
        GameViewsContainerWidget* ReadContainer(const Entities::ValueTree& values)
        {
            const Entities::AnyValue* value = values.Find(GameSession::ViewsWidgetKey);
            if (!value || !value->HasValue())
                return nullptr;
            ContainerWidget* widget = nullptr;
            if (auto* container = value->TryGet<ContainerWidget*>())
                widget = *container;
            else if (auto* views = value->TryGet<GameViewsContainerWidget*>())
                widget = *views;
            else
                throw Engine::InvalidCastException("The game views container is not a widget.");
            if (!widget)
                return nullptr;
            auto* container = dynamic_cast<GameViewsContainerWidget*>(widget);
            if (!container)
                throw Engine::InvalidCastException("The game views container is not a game views container widget.");
            return container;
        }
    } // namespace

    GameViewsSubsystem::GameViewsSubsystem() = default;

    GameViewsSubsystem::~GameViewsSubsystem() = default;

    void GameViewsSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        playerRegistry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<Game::TerrainSubsystem>(true);
        playerAddedToken = playerRegistry->PlayerAdded().Add([this](PlayerData& player) { AddGameWidget(player); });
        playerRemovedToken = playerRegistry->PlayerRemoved().Add([this](PlayerData& player) { OnPlayerRemoved(player); });
        container = ReadContainer(values);
        for (const auto& player : playerRegistry->Players())
            AddGameWidget(*player);
    }

    void GameViewsSubsystem::Dispose()
    {
        if (playerRegistry)
        {
            playerRegistry->PlayerAdded().Remove(playerAddedToken);
            playerRegistry->PlayerRemoved().Remove(playerRemovedToken);
        }
        // The whole world goes: what other subsystems keep per view goes with them, and is not told.
        std::vector<std::shared_ptr<GameViewWidget>> copy = std::move(views);
        views.clear();
        for (const auto& view : copy)
        {
            if (container && container->Children().Contains(*view))
                container->Children().Remove(*view);
            view->Dispose();
        }
        Entities::Subsystem::Dispose();
    }

    float GameViewsSubsystem::CalculateSquaredDistanceFromNearestView(const Engine::Vector3& point) const
    {
        float best = std::numeric_limits<float>::max();
        for (const auto& view : views)
            best = std::min(best, Engine::Vector3::DistanceSquared(view->ActiveCamera()->ViewPosition(), point));
        return best;
    }

    float GameViewsSubsystem::CalculateDistanceFromNearestView(const Engine::Vector3& point) const
    {
        return std::sqrt(CalculateSquaredDistanceFromNearestView(point));
    }

    GameViewWidget& GameViewsSubsystem::AddGameWidget(PlayerData& player)
    {
        int index = 0;
        auto taken = [&](int i)
        { return std::any_of(views.begin(), views.end(), [i](const auto& view) { return view->ViewIndex() == i; }); };
        while (index < MaxViews && taken(index))
            ++index;
        if (index >= MaxViews)
            throw Engine::InvalidOperationException("A world shows at most four player views.");
        auto view = std::make_shared<GameViewWidget>(&player, index);
        views.push_back(view);
        if (container)
            container->Children().Add(view);
        return *view;
    }

    void GameViewsSubsystem::RemoveGameWidget(GameViewWidget& view)
    {
        // Kept alive until it has left the container too.
        std::shared_ptr<GameViewWidget> kept;
        auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == &view; });
        if (it != views.end())
        {
            kept = *it;
            views.erase(it);
        }
        if (container && container->Children().Contains(view))
            container->Children().Remove(view);
        if (!kept)
            return;
        // The chunks around the view's camera are kept for it under its view index.
        if (terrainSubsystem && terrainSubsystem->Updater())
            terrainSubsystem->Updater()->RemoveUpdateLocation(view.ViewIndex());
        gameWidgetRemoved.Raise(view);
    }

    void GameViewsSubsystem::OnPlayerRemoved(PlayerData& player)
    {
        auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v->PlayerData() == &player; });
        if (it != views.end())
            RemoveGameWidget(**it);
        // While it spawned, the player kept the chunks around it under its player index; that place
        // goes too, unless another view's camera keeps its chunks under the same number.
        bool shared = std::any_of(views.begin(), views.end(),
                                  [&](const auto& v) { return v->ViewIndex() == player.PlayerIndex(); });
        if (!shared && terrainSubsystem && terrainSubsystem->Updater())
            terrainSubsystem->Updater()->RemoveUpdateLocation(player.PlayerIndex());
    }

    void GameViewsSubsystem::Update(float /*dt*/)
    {
        // Real time, not the game clock's step.
        for (const auto& view : views)
            view->ActiveCamera()->Update(Engine::Time::FrameDuration);
    }
} // namespace Game
