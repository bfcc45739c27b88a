#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/ui/panels/CanvasWidget.h"

namespace Entities
{
    class Entity;
}

namespace Game
{
    class Camera;
    class CreatureHub;
    class GameViewsSubsystem;
    class PlayerData;
    class WorldViewWidget;

    // One local player's view of the world: it owns the player's cameras, knows which one is active,
    // and gives the player's input components the input state of the view. Its layout holds the world
    // view in which the world is drawn through the active camera (ViewWidget) and the container of the
    // player's on-screen interface (GuiWidget). The game views subsystem makes one per player.
    class GameViewWidget : public CanvasWidget
    {
    public:
        // The layout of every game view and the names of its two parts.
        static constexpr const char* LayoutPath = "Widgets/GameViewWidget";
        static constexpr const char* ViewWidgetName = "ViewWidget";
        static constexpr const char* GuiWidgetName = "GuiWidget";

        // Loads the layout and makes the seven cameras; the spawn position camera is active until the
        // player's creature enters the world. The views subsystem is the player record's: a view
        // without a record (or a record without a world) draws nothing. viewIndex is 0..3.
        GameViewWidget(Game::PlayerData* playerData, int viewIndex);
        ~GameViewWidget() override;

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
        WorldViewWidget* ViewWidget() const { return viewWidget; }
        void ViewWidget(WorldViewWidget* value) { viewWidget = value; }
        ContainerWidget* GuiWidget() const { return guiWidget; }
        void GuiWidget(ContainerWidget* value) { guiWidget = value; }
        const std::vector<std::unique_ptr<Camera>>& Cameras() const { return cameras; }

        // Never null.
        Camera* ActiveCamera() const { return activeCamera; }
        // Activates one of this view's cameras with the previous one (nothing happens for the active
        // one). A camera that the player's input does not allow gives way to the first-person camera.
        // Null or another view's camera is an invalid-operation error that changes nothing.
        void ActiveCamera(Camera* camera);

        // The first camera of the kind; null when there is none, or an invalid-operation error naming
        // the kind when throwIfMissing.
        template <typename T> T* FindCamera(bool throwIfMissing) const
        {
            for (const auto& camera : cameras)
                if (auto* match = dynamic_cast<T*>(camera.get()))
                    return match;
            if (throwIfMissing)
                ThrowCameraMissing(typeid(T));
            return nullptr;
        }

        // Every camera while the player does not use head-mounted stereo input; with it only the
        // first-person, scripted and frozen cameras.
        bool IsCameraAllowed(const Camera* camera) const;
        bool IsTargetEntity(const Entities::Entity& entity) const;
        // The view follows the entity through the first-person camera.
        bool IsEntityFirstPersonTarget(const Entities::Entity& entity) const;
        // The devices (a WidgetInputDevices mask) this view listens to: its player's own, for the first
        // player also every offered device that no other player claimed, and always touch.
        int GetInputDevices() const;
        // The same for a player of a registry, whether or not it has a view (null: none, and touch).
        static int GetInputDevices(const Game::PlayerData* playerData);

        // Keeps the view's input state on the view's devices, and updates the player's interface while
        // it is detached from the view.
        void Update() override;

    private:
        [[noreturn]] static void ThrowCameraMissing(const std::type_info& kind);

        std::vector<std::unique_ptr<Camera>> cameras;
        Camera* activeCamera = nullptr;
        WorldViewWidget* viewWidget = nullptr;
        ContainerWidget* guiWidget = nullptr;
        GameViewsSubsystem* viewsSubsystem = nullptr;
        Game::PlayerData* playerData = nullptr;
        CreatureHub* target = nullptr;
        int viewIndex = 0;
    };
} // namespace Game
