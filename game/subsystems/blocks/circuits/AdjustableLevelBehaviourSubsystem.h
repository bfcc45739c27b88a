#pragma once

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/circuits/NibbleValueEditBehaviourSubsystem.h"

namespace Game
{
    // Edits the level 0..15 of the switch (content 141), kept as 15 - level in data bits
    // 4-7, on a placed block or an item stack, with the level slider. Nothing else follows an edit.
    class AdjustableLevelBehaviourSubsystem : public NibbleValueEditBehaviourSubsystem
    {
    public:
        static constexpr int AdjustableContent = Contents::Switch;
        AdjustableLevelBehaviourSubsystem() : NibbleValueEditBehaviourSubsystem(AdjustableContent, 4) {}

    protected:
        void OnCellEdited(int, int, int) override {}
    };
} // namespace Game
