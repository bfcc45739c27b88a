#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Engine
{
    class StreamingSound;
}

namespace Game
{
    // The background music of the menus: every 40 to 60 seconds one of six pieces is picked at
    // random and cross-faded in (started at a random point in its first three quarters when another
    // piece is still playing); the loudness follows the music volume setting. The screens set the
    // mix: 0 in the game (no music), 1 in the menus. Main thread only.
    class MusicPlayer
    {
    public:
        static constexpr float VolumeFactor = 0.6f;
        // Of the full music volume, per second.
        static constexpr float FadeRate = 0.33f;
        static constexpr double FadeInDelay = 2.0;
        // The six pieces, in their fixed order.
        static const std::array<const char*, 6>& PieceNames();

        // Releases the music when the application stops running. Once.
        static void Initialize();

        static std::int32_t CurrentMix() { return currentMix; }
        // A different mix picks a new piece at the next update.
        static void CurrentMix(std::int32_t value);
        // The music volume setting times 0.6.
        static float Volume();
        static bool IsPlaying();
        // Starts the named piece at a fraction of its length (clamped to 0..1); full volume at once,
        // or silent and fading in after 2 s while an earlier piece fades out. Nothing for an empty
        // name beyond stopping the current piece.
        static void PlayMusic(const std::string& name, float startFraction);
        // The current piece starts fading out.
        static void StopMusic();
        // Once per frame, with the engine's clock.
        static void Update();
        // The same step at a given real time and frame duration.
        static void Update(double realTime, float dt);

        // The piece playing or fading in, and the one fading out (null when none).
        static Engine::StreamingSound* CurrentSound();
        static Engine::StreamingSound* FadingSound();
        // The real time at which the next piece is due.
        static double NextPieceTime();
        // The first sample a piece started at a fraction of a source of that many PCM bytes plays.
        static std::int64_t StartSample(float fraction, std::int64_t bytesCount, int channelsCount);
        // Stops and releases everything and seeds the choice of pieces (tests).
        static void Reset(int seed);

    private:
        static inline std::int32_t currentMix = 0;
    };
} // namespace Game
