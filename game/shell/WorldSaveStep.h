#pragma once

namespace Game
{
    // A part of a world save that lives beside the world file and must land with it, such as the
    // chunks of the save. A subsystem hands one to the session while its snapshot is taken
    // (GameSession::AddSaveStep); the save task prepares every step before it writes the world file
    // and finishes them once the world file is in place, which is the moment the save commits.
    class WorldSaveStep
    {
    public:
        virtual ~WorldSaveStep() = default;
        // Makes the part ready to commit; throws when the save cannot go on, and the world file is
        // then not written.
        virtual void Prepare() = 0;
        // After the world file is in place. A failure here is logged; what it leaves undone is done
        // by the next save or the next opening of the world.
        virtual void Finish() = 0;
    };
} // namespace Game
