#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/math/Point3.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/Contents.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"

namespace Game
{
    class AmbientSoundMixer;
    class AudioSubsystem;
    class GameClockSubsystem;
    class GameViewsSubsystem;
    class ParticleSubsystem;

    // One burning fire cell: the seconds left before each block it clings to burns away, and how
    // strongly it passes itself on (1 for a fire lit directly, less at every jump).
    class FireData
    {
    public:
        Engine::Point3 Position;
        float Timer0 = 0.0f;
        float Timer1 = 0.0f;
        float Timer2 = 0.0f;
        float Timer3 = 0.0f;
        float TimerBelow = 0.0f;
        float Strength = 1.0f;

        // The timer of a horizontal face 0..3 or of the block below (face 5); null for face 4.
        float* Timer(int face);
    };

    // The handler of fire (content 104). A fire cell's data bits 0-3 say which horizontal neighbours
    // it clings to (bit k: across face k); all clear, it stands on the block below. While it burns it
    // counts down a timer for each block it clings to and throws sparks around it; when a timer runs
    // out the block burns away and the fire jumps to the blocks around it, a little weaker each
    // time. Fires are visited in passes spread over about a second of frames; burning away and
    // catching fire happen together every 5 s of game time. Fire records are not saved: every fire
    // cell of a loaded chunk gets a fresh one.
    class FireBehaviourSubsystem : public BlockBehaviourSubsystem, public Updatable
    {
    public:
        static constexpr int FireContent = Contents::Fire;
        static constexpr int SnowContent = Contents::Snow;
        // Each jump of a fire multiplies its strength by this; a burnt-out block passes fire on only
        // while the strength is above JumpThreshold.
        static constexpr float JumpFactor = 0.85f;
        static constexpr float JumpThreshold = 0.25f;
        static constexpr int MaxVisitsPerFrame = 50;
        static constexpr double StepPeriod = 5.0;
        static constexpr const char* SoundsDirectory = "Audio/Fire";

        using FireMap = std::map<Engine::Point3, std::shared_ptr<FireData>, CellOrder>;
        using StrengthMap = std::map<Engine::Point3, float, CellOrder>;

        FireBehaviourSubsystem();

        std::span<const int> HandledBlocks() const override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        // Finds the clock, the views, the particles, the audio and the ambient mixer (all required).
        void Load(Entities::ValueTree& values) override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnBlockGenerated(int value, int x, int y, int z, bool isLoaded) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        void OnChunkDiscarding(TerrainChunk& chunk) override;

        // Sets fire in the empty (or snow) cells beside and above a flammable block, clinging to it;
        // true when a fire cell was written. A block that does not burn is left alone, and so are
        // cells of chunks that are not loaded.
        bool SetCellOnFire(int x, int y, int z, float strength);
        // True when a fire beside the cell clings to it or a fire stands on it.
        bool IsCellBurning(int x, int y, int z) const;
        void AddFire(int x, int y, int z, float strength);
        void RemoveFire(int x, int y, int z);
        void QueueBurnOut(int x, int y, int z, float strength);
        void InitializeTimers(FireData& fire);
        void ResetTimer(FireData& fire, int face);

        const FireMap& Fires() const { return fires; }
        const StrengthMap& ToBurnOut() const { return toBurnOut; }
        const StrengthMap& ToIgnite() const { return toIgnite; }
        const std::map<Engine::Point3, float, CellOrder>& SpreadChances() const { return spreadChances; }
        Engine::RandomGenerator& Random() { return random; }
        // The loudness of all fires at the end of the last pass.
        float FireVolume() const { return fireVolume; }

    private:
        void Visit(const Engine::Point3& cell);
        void RunStep();
        bool IsLoaded(int x, int y, int z) const;
        float FireDuration(int x, int y, int z) const;

        GameClockSubsystem* gameClock = nullptr;
        GameViewsSubsystem* gameViews = nullptr;
        ParticleSubsystem* particles = nullptr;
        AudioSubsystem* audio = nullptr;
        AmbientSoundMixer* ambientSounds = nullptr;
        std::map<Engine::Point3, float, CellOrder> spreadChances;
        FireMap fires;
        std::vector<Engine::Point3> toUpdate;
        StrengthMap toBurnOut;
        StrengthMap toIgnite;
        Engine::RandomGenerator random;
        int updateIndex = 0;
        float remainder = 0.0f;
        double lastPassTime = 0.0;
        float passDt = 0.0f;
        float fireVolume = 0.0f;
        float volumeSum = 0.0f;
    };
} // namespace Game
