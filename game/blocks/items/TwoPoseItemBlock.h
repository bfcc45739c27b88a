#pragma once

#include "game/blocks/BlockMesh.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/LoadedItemBlockBase.h"

namespace Game
{
    // Content 212: the hand cannon, drawn from a model of its barrel and its hammer in one of two
    // poses: the hammer resting on the pan, or cocked, turned back 0.7 radians about its pivot. Its
    // handler keeps a loading stage, the loaded shot and the wear in the data bits.
    //
    // Data bits: 0-1 loading stage 0..3; 2 cocked; 3 unused, kept; 4-7 the loaded shot; 8-15 wear
    // counter; 16-17 unused, kept.
    class TwoPoseItemBlock212 final : public LoadedItemBlockBase
    {
    public:
        static constexpr int Index = Contents::HandCannon;
        static constexpr const char* ModelName = "Models/HandCannon";
        static constexpr const char* FirstMeshName = "Barrel";
        static constexpr const char* SecondMeshName = "Hammer";
        // The turn of the cocked hammer about the X axis through its pivot.
        static constexpr float TurnAngle = 0.7f;

        static constexpr int GetSelector(int data) { return data & 3; }
        static constexpr int SetSelector(int data, int selector) { return (data & ~3) | (selector & 3); }
        static constexpr bool GetPose(int data) { return (data & 4) != 0; }
        static constexpr int SetPose(int data, bool turned) { return (data & ~4) | (turned ? 4 : 0); }

        // Aimed to be fired (see FirearmBehaviourSubsystem); its loading view opens on an edit.
        TwoPoseItemBlock212()
        {
            IsAimable = true;
            IsEditable = true;
        }

        BlockMesh RestMesh;
        BlockMesh TurnedMesh;

        void Initialize() override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        // Cocking or easing the hammer is shown at once; any other change plays the swap.
        bool IsSwapAnimationNeeded(int oldValue, int newValue) const override;
    };
} // namespace Game
