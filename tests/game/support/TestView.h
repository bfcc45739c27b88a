#pragma once

// Game views in tests: the shipped content that holds a view's layout, and a view laid out at a size
// and placed on the screen.

#include <memory>

#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "entity/ValueTree.h"
#include "game/shell/GameSession.h"
#include "game/ui/views/GameViewWidget.h"
#include "tests/support/ShippedContent.h"

namespace GameTests
{
    // As a first base or member: registers the shipped content before the views that follow are made.
    struct WithShippedContent
    {
        WithShippedContent() { Tests::AddShippedContent(); }
    };

    // Lays the view out as the root of a tree of its own: its world area gets the size (in layout
    // units) and lies on the screen through the transform.
    inline void PlaceView(Game::GameViewWidget& view, Engine::Vector2 size,
                          const Engine::Matrix& transform = Engine::Matrix::Identity)
    {
        view.RenderTransform(transform);
        Game::WidgetBase::LayoutWidgetsHierarchy(view, size);
    }

    // Hands the container to the world's views subsystem, as the game session does when it loads a
    // world for the game screen.
    inline void SetViewsContainer(Entities::ValueTree& overrides, Game::ContainerWidget* container)
    {
        auto views = std::make_shared<Entities::ValueTree>();
        views->SetValue(Game::GameSession::ViewsWidgetKey, container);
        overrides.SetValue("GameViewsSubsystem", views);
    }
} // namespace GameTests
