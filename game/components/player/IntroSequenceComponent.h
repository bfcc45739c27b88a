#pragma once

#include "engine/math/Vector2.h"
#include "entity/Component.h"
#include "game/common/StateMachine.h"
#include "game/shell/Updatable.h"

#include <cstdint>
#include <memory>

namespace Game
{
    class ContentGenerator;
    class GameClockSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;

    // A newcomer's arrival in a new world, played once: a raft put on the sea nearby drifts away, three
    // messages come one after another, and the view flies in from out at sea to the player's eyes
    // before the normal camera takes over. Whether it is still due is saved with the player.
    class IntroSequenceComponent : public Entities::Component, public Updatable
    {
    public:
        static constexpr const char* IntroState = "Intro";
        static constexpr const char* DriftingTemplateName = "IntroRaft";
        static constexpr const char* PendingKey = "IntroPending";

        IntroSequenceComponent();

        // Finds the game clock, the terrain, the world's time and the player (each required); reads
        // IntroPending.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        // A due sequence starts (and is no longer due); a running one goes on.
        void Update(float dt) override;

        bool IntroPending() const { return introPending; }
        void IntroPending(bool value) { introPending = value; }
        bool IsRunning() const { return !machine.CurrentStateName().empty(); }

        // Of 36 directions round the point, the one whose point 50 cells out lies farthest out to sea
        // (the first of equals); the zero vector when the generator answers nothing below the largest
        // float.
        static Engine::Vector2 FindOceanDirection(const ContentGenerator& generator, Engine::Vector2 point);
        // How well a column suits the raft: open sea, about 20 cells from the player, deep enough.
        float IntroColumnScore(std::int32_t x, std::int32_t z, Engine::Vector2 centre) const;

    private:
        void EnterIntro();
        void UpdateIntro();

        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        WorldInfoSubsystem* worldInfo = nullptr;
        PlayerComponent* player = nullptr;
        StateMachine machine;
        bool introPending = false;
        // The delayed messages run only while the component lives.
        std::shared_ptr<const int> lifeToken = std::make_shared<const int>(0);
    };
} // namespace Game
