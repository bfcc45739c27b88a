#pragma once

#include <string>

namespace Game
{
    // One-shot interface sounds at the sound-volume setting. Sounds that would be too quiet to hear
    // are dropped. Main thread only.
    class SoundHelper
    {
    public:
        // The short click of buttons and lists.
        static constexpr const char* ClickSound = "Audio/UI/Click";

        // Below this a sound is not played: 5 % of the sound-volume setting.
        static float MinimumVolume();
        // 2 to the pitch: the pitch counts octaves.
        static float PitchToRate(float pitch);
        // Plays the named sound content once; nothing when the setting is 0 or the sound too quiet.
        static void PlaySound(const std::string& name, float volume, float pitch, float pan);
        // The sounds still playing (tests).
        static int PlayingCount();
        // Stops and releases every sound (tests, shutting down).
        static void StopAll();
    };
} // namespace Game
