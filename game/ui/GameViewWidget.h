#pragma once

#include <memory>

namespace Game
{
    class CreatureHub;
    class GameViewsSubsystem;
    class PlayerData;
    class WorldViewWidget;

    // One player's view of the world. For now only what its cameras read of it: its index among the
    // views, its player's record, the views subsystem of its world, the creature it follows and the
    // child in which the world is drawn. Its cameras, input and layout come with the game's screens.
    class GameViewWidget
    {
    public:
        // The views subsystem is the player record's (none without a record); viewIndex is 0..3.
        GameViewWidget(Game::PlayerData* playerData, int viewIndex);
        ~GameViewWidget();
        GameViewWidget(const GameViewWidget&) = delete;
        GameViewWidget& operator=(const GameViewWidget&) = delete;

        // 0..3, unique among the views of the world; per-view state elsewhere is kept by it.
        int ViewIndex() const { return viewIndex; }
        void ViewIndex(int value);
        Game::PlayerData* PlayerData() const { return playerData; }
        void PlayerData(Game::PlayerData* value) { playerData = value; }
        GameViewsSubsystem* ViewsSubsystem() const { return viewsSubsystem; }
        void ViewsSubsystem(GameViewsSubsystem* value) { viewsSubsystem = value; }
        // The hub of the creature the view follows; null until the player's creature is in the world.
        CreatureHub* Target() const { return target; }
        void Target(CreatureHub* value) { target = value; }
        // Never null.
        WorldViewWidget* ViewWidget() const { return viewWidget.get(); }

    private:
        Game::PlayerData* playerData;
        int viewIndex = 0;
        GameViewsSubsystem* viewsSubsystem = nullptr;
        CreatureHub* target = nullptr;
        std::unique_ptr<WorldViewWidget> viewWidget;
    };
} // namespace Game
