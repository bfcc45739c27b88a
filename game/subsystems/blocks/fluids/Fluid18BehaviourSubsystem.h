#pragma once

#include "engine/math/RandomGenerator.h"
#include "game/shell/Updatable.h"
#include "game/subsystems/blocks/fluids/FluidBehaviourSubsystem.h"

namespace Game
{
    // What the two fluids share beyond the flow: each runs the flow at its own period of game time,
    // measures once a second how near the listeners are to it for its ambient sound, and turns a
    // cell of the other fluid that it flows into into a solid block with a hiss.
    class FluidPairBehaviourSubsystem : public FluidBehaviourSubsystem, public Updatable
    {
    public:
        // The sounds played where the two fluids meet.
        static constexpr const char* MeetingSounds = "Audio/FluidsMeet";

        struct Rates
        {
            double FlowPeriod;
            double SoundOffset;
            bool FlowingSurfaceOnly;
            float SoundFactor;
            // The block made where this fluid flows into the other one.
            int MeetingContent;
        };

        int UpdateOrder() const override { return 0; }
        // Flows at its period; measures the listeners' distance once a second.
        void Update(float dt) override;

        // How loud the fluid's ambient sound should be, from the last measure.
        float SoundVolume() const { return soundVolume; }
        const Rates& FluidRates() const { return rates; }

        Engine::RandomGenerator Random;

    protected:
        FluidPairBehaviourSubsystem(FluidLikeBlock* fluidBlock, bool generateSources, const Rates& rates);

        bool FlowInto(int cellValue, int x, int y, int z, int fluidValue) override;

    private:
        Rates rates;
        float soundVolume = 0.0f;
    };

    // The handler of the water (content 18): flows fast and makes new sources between two sources;
    // dug out of a cold high cell it comes out as ice. Flowing into magma, it turns it into granite.
    class Fluid18BehaviourSubsystem : public FluidPairBehaviourSubsystem
    {
    public:
        // The block table must be built: the handler takes the water's block from it.
        Fluid18BehaviourSubsystem();

        std::span<const int> HandledBlocks() const override;
        void OnItemHarvested(int x, int y, int z, int value, BlockDropEntry& drop, int& newValue) override;
    };

    class FireBehaviourSubsystem;
    class ParticleSubsystem;

    // The handler of the magma (content 92): flows slowly, makes no sources, sets fire to what it
    // touches, melts snow layers and ice away and scorches grass into dirt. Flowing into water, it
    // turns the water into basalt.
    class Fluid92BehaviourSubsystem : public FluidPairBehaviourSubsystem
    {
    public:
        Fluid92BehaviourSubsystem();

        std::span<const int> HandledBlocks() const override;
        // Also finds the fire handler and the particles (required).
        void Load(Entities::ValueTree& values) override;
        // The cell and everything around it reacts to the new magma.
        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        // The changed neighbour reacts to the magma.
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;
        // Sets fire around the cell; snow and ice there go, grass turns to dirt.
        void ReactAt(int x, int y, int z);

    private:
        FireBehaviourSubsystem* fire = nullptr;
        ParticleSubsystem* particles = nullptr;
    };
} // namespace Game
