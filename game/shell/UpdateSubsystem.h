#pragma once

#include "entity/Subsystem.h"

namespace Game
{
    // The per-frame update of a world. For now only the number of update passes per frame, which the
    // game clock raises while the players sleep; the passes themselves come with the game session.
    class UpdateSubsystem : public Entities::Subsystem
    {
    public:
        // Sets one pass per frame.
        void Load(Entities::ValueTree& values) override;

        int PassCount() const { return passCount; }
        void PassCount(int value) { passCount = value; }

    private:
        int passCount = 0;
    };
} // namespace Game
