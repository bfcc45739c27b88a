#pragma once

#include <cstdint>

namespace Game
{
    // The background music of the menus. For now only its mix, which the screens set: 0 in the
    // game (no music), 1 in the menus. The pieces and their cross-fading come with the music.
    class MusicPlayer
    {
    public:
        static std::int32_t CurrentMix() { return currentMix; }
        static void CurrentMix(std::int32_t value) { currentMix = value; }

    private:
        static inline std::int32_t currentMix = 0;
    };
} // namespace Game
