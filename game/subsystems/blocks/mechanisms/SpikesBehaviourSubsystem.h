#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class AudioSubsystem;
    class CreatureHub;
    class GameClockSubsystem;

    // The spikes (content 86): while they are out, a creature touching the spiked face loses 0.1 of
    // its health, at most once a second of game time. A player draws them in and pushes them out
    // again by interacting with them, through SetExtended; of all the spikes that moved in one frame,
    // one sound plays, at the one nearest to the listener.
    //
    // Data bits: 0 retracted (1) or out (0); from bit 1 on d, and the spiked face is (d + 4) mod 6.
    class SpikesBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int Index = Contents::Spikes;
        static constexpr float Damage = 0.1f;
        static constexpr double HurtInterval = 1.0;
        static constexpr const char* Sound = "Audio/Swing";
        static constexpr const char* DamageCause = "Spiked";

        std::span<const int> HandledBlocks() const override { return handled; }
        void Load(Entities::ValueTree& values) override;
        int UpdateOrder() const override { return 0; }
        // Plays the sound of the spikes moved since the last update.
        void Update(float dt) override;

        static bool IsExtended(int value) { return (Data(value) & 1) == 0; }
        static int SpikedFace(int value) { return ((Data(value) >> 1) + 4) % 6; }

        // Moves the spikes of the cell out or in; false when the cell holds no spikes.
        bool SetExtended(int x, int y, int z, bool extended);
        // Draws the spikes in when they are out, pushes them out when they are in.
        bool OnInteract(const TerrainRaycastHit& hit, MinerComponent& miner) override;
        void OnCollide(const CellFace& cellFace, float velocity, BodyComponent& body) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        const std::optional<Engine::Vector3>& PendingSound() const { return pendingSound; }

    private:
        static int Data(int value) { return static_cast<int>(static_cast<unsigned>(value) >> 14); }
        static constexpr std::array<int, 1> handled{Index};
        AudioSubsystem* audio = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        std::unordered_map<CreatureHub*, double> lastHurtTimes;
        std::optional<Engine::Vector3> pendingSound;
    };
} // namespace Game
