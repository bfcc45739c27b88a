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
        std::vector<std::shared_ptr<GameViewWidget>> copy = views;
        for (const auto& view : copy)
        {
            RemoveGameWidget(*view);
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
    }

    void GameViewsSubsystem::OnPlayerRemoved(PlayerData& player)
    {
        auto it = std::find_if(views.begin(), views.end(), [&](const auto& v) { return v->PlayerData() == &player; });
        if (it != views.end())
            RemoveGameWidget(**it);
    }

    void GameViewsSubsystem::Update(float /*dt*/)
    {
        // Real time, not the game clock's step.
        for (const auto& view : views)
            view->ActiveCamera()->Update(Engine::Time::FrameDuration);
    }
} // namespace Game
