#pragma once

#include <cstdint>

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class BodyComponent;
    class CreatureHub;
    class GameClockSubsystem;
    class TerrainSubsystem;

    // Makes a walking creature hop onto a step of one cell: when its body was just stopped by the
    // terrain while it walked against it, and the column ahead has a solid cell at foot height with a
    // free cell above, the body motion gets a jump order. It works for an entity whose template asks
    // for it always, and for the others while the game's step-up setting (SettingsManager's
    // ControlsSwitchD, on by default) is on.
    class StepUpComponent : public Entities::Component, public Updatable
    {
    public:
        StepUpComponent();
        ~StepUpComponent() override;

        // Finds the terrain, the clock and the hub (all required); reads "AlwaysStepUp" and
        // "StepUpJumpOrder"; hears the body's bumps into other bodies.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Dispose() override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        bool AlwaysStepUp() const { return alwaysStepUp; }
        float StepUpJumpOrder() const { return stepUpJumpOrder; }
        double LastStepUpTime() const { return lastStepUpTime; }

    private:
        bool TryStepUp();

        TerrainSubsystem* terrain = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        CreatureHub* hub = nullptr;
        BodyComponent* subscribedBody = nullptr;
        std::uint64_t contactToken = 0;
        double lastStepUpTime = 0.0;
        bool alwaysStepUp = false;
        float stepUpJumpOrder = 1.0f;
        bool bodyContact = false;
    };
} // namespace Game
