#pragma once

#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Game
{
    class AudioSubsystem;
    class BodyComponent;
    class DamageableObjectComponent;
    class GameClockSubsystem;
    class MountComponent;

    // Steers and sinks a boat. Its rider writes a forward and a turn order every frame; the boat turns
    // and pushes itself only while it floats freely, and clears both orders in each update. As its hit
    // points fall below two thirds and then one third the body grows denser and sits lower (with a
    // bubbling sound when that happens afloat); a boat wholly under water wears away slowly and
    // throws its rider off.
    class BoatComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* SinkingSound = "Audio/Creatures/Blub";

        // Finds the clock, the audio, the mount, the body and the hit points (all required).
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        // Floats freely: in the water, not wholly under it, and resting on no cell or body. Only then
        // do the orders turn and push it.
        bool IsAfloat() const;

        float MoveOrder() const { return moveOrder; }
        void MoveOrder(float value) { moveOrder = value; }
        float TurnOrder() const { return turnOrder; }
        void TurnOrder(float value) { turnOrder = value; }
        float TurnSpeed() const { return turnSpeed; }
        float Reserve() const { return reserve; }
        void Reserve(float value) { reserve = value; }
        void Reduce(float amount)
        {
            if (amount > 0.0f)
                reserve = reserve - amount > 0.0f ? reserve - amount : 0.0f;
        }

    private:
        GameClockSubsystem* clock = nullptr;
        AudioSubsystem* audio = nullptr;
        MountComponent* mount = nullptr;
        BodyComponent* body = nullptr;
        DamageableObjectComponent* wear = nullptr;
        float turnSpeed = 0.0f;
        float moveOrder = 0.0f;
        float turnOrder = 0.0f;
        float reserve = 0.0f;
    };
} // namespace Game
