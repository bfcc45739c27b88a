#pragma once

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class FrameComponent;
    class GameClockSubsystem;
    class GameViewsSubsystem;
    class ModelComponent;
    class SkySubsystem;
    class WorldInfoSubsystem;

    // Carries a model over the world on a fixed compass heading while it rocks gently in pitch and
    // roll. It lies still until the world's game time passes 6 s, then gathers speed; once it has been
    // alive 10 s and is farther than the view range from every view, it removes itself. Only the
    // heading is saved.
    class DriftingModelComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr float FullSpeed = 3.5f;

        // Finds the game clock, the views, the world's time, the sky, the frame and the model (all
        // required); reads Heading (required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Radians of yaw.
        float Heading() const { return heading; }
        void Heading(float value) { heading = value; }

        // Units a second along the heading at that total game time of the world.
        static float Speed(double totalGameTime);

    private:
        GameClockSubsystem* gameClock = nullptr;
        GameViewsSubsystem* views = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        SkySubsystem* sky = nullptr;
        FrameComponent* frame = nullptr;
        ModelComponent* model = nullptr;
        double loadTime = 0.0;
        float heading = 0.0f;
    };
} // namespace Game
