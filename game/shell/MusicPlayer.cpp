/*
 * Streams background music and cross-fades from piece to piece, driven by regular updates. At most
 * two sounds exist: starting or stopping music moves the current one to the fading slot, where
 * updates lower it until it is disposed. Mix 0 fades to silence, mix 1 keeps choosing random
 * pieces, and other values let the current sound run on. All calls share one state without a lock,
 * so they belong on one thread.
 */
#include "game/shell/MusicPlayer.h"

#include "engine/audio/StreamingSound.h"
#include "engine/core/Exceptions.h"
#include "engine/math/RandomGenerator.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "game/shell/SettingsManager.h"

#include <algorithm>
#include <memory>

namespace Game
{
    namespace
    {
        struct State
        {
            std::unique_ptr<Engine::StreamingSound> current;
            std::unique_ptr<Engine::StreamingSound> fading;
            // Until this real time the current sound's volume is not raised.
            double fadeInStart = 0.0;
            double nextPieceTime = 0.0;
            Engine::RandomGenerator random;
            bool initialized = false;
            // The real time of the step running now (PlayMusic is called from it).
            double now = 0.0;
        };

        State& S()
        {
            static State state;
            return state;
        }

        void Release(std::unique_ptr<Engine::StreamingSound>& sound)
        {
            if (sound)
            {
                sound->Dispose();
                sound.reset();
            }
        }
    } // namespace

    const std::array<const char*, 6>& MusicPlayer::PieceNames()
    {
        static const std::array<const char*, 6> names{"Audio/Music/Morning", "Audio/Music/Meadow",
                                                      "Audio/Music/Drift",   "Audio/Music/Lantern",
                                                      "Audio/Music/Tide",    "Audio/Music/Dusk"};
        return names;
    }

    void MusicPlayer::Initialize()
    {
        State& s = S();
        if (s.initialized)
            return;
        // The flag keeps a second call from adding another window handler.
        s.initialized = true;
        Engine::Window::Closed.Add(
            []
            {
                Release(S().current);
                Release(S().fading);
            });
    }

    void MusicPlayer::CurrentMix(std::int32_t value)
    {
        if (value == currentMix)
            return;
        currentMix = value;
        // Makes a new piece due at the next update under mix 1, even while one plays. Setting the
        // same value again returns above and restarts nothing.
        S().nextPieceTime = 0.0;
    }

    float MusicPlayer::Volume()
    {
        return SettingsManager::MusicVolume() * VolumeFactor;
    }

    bool MusicPlayer::IsPlaying()
    {
        const auto& current = S().current;
        // Any state except Stopped counts as playing.
        return current && current->State() != Engine::SoundState::Stopped;
    }

    // Turns a fraction of the stream into a position per channel at two bytes a sample, rounded
    // down to a multiple of 16. With 0.25, 400100 bytes and 2 channels: 100025 samples, a quarter
    // is 25006, and the result is 24992.
    std::int64_t MusicPlayer::StartSample(float fraction, std::int64_t bytesCount, int channelsCount)
    {
        if (channelsCount <= 0)
            throw Engine::InvalidOperationException("The music stream has no channels.");
        double samples = static_cast<double>(std::clamp(fraction, 0.0f, 1.0f)) *
                         static_cast<double>(bytesCount / channelsCount / 2);
        std::int64_t sample = static_cast<std::int64_t>(samples);
        return sample / 16 * 16;
    }

    void MusicPlayer::PlayMusic(const std::string& name, float startFraction)
    {
        // Comes first, because whether a sound is now fading decides the starting volume below. An
        // empty name therefore just stops the music.
        StopMusic();
        if (name.empty())
            return;
        State& s = S();
        s.fadeInStart = s.now + FadeInDelay;
        // Over a fading sound the new piece starts silent and rises after the delay; otherwise it
        // starts at full volume.
        float volume = s.fading ? 0.0f : Volume();
        auto shared = Engine::ContentCache::Get<std::shared_ptr<Engine::StreamingSource>>(name);
        // The cached source stays in the cache; the sound takes ownership of a duplicate with the
        // position set below.
        std::unique_ptr<Engine::StreamingSource> source = shared->Duplicate();
        source->Position(StartSample(startFraction, source->BytesCount(), source->ChannelsCount()));
        s.current = std::make_unique<Engine::StreamingSound>(std::move(source), volume);
        s.current->Play();
    }

    void MusicPlayer::StopMusic()
    {
        State& s = S();
        // Updates call this repeatedly under mix 0, and returning here lets a running fade finish.
        // When there is a current sound, an older fading one is cut off at once.
        if (!s.current)
            return;
        Release(s.fading);
        s.fading = std::move(s.current);
    }

    void MusicPlayer::Update()
    {
        Update(Engine::Time::RealTime(), Engine::Time::FrameDuration);
    }

    void MusicPlayer::Update(double realTime, float dt)
    {
        State& s = S();
        s.now = realTime;
        float volume = Volume();
        // Scaled by the volume, so a full fade takes 1 / FadeRate at any steady setting.
        float rate = FadeRate * volume;
        if (s.fading)
        {
            // The minimum makes a lowered setting take effect at once; at volume 0 the fading
            // sound is released in this same step.
            s.fading->Volume(std::min(volume, s.fading->Volume() - dt * rate));
            if (s.fading->Volume() <= 0.0f)
                Release(s.fading);
        }
        if (s.current && realTime >= s.fadeInStart)
            s.current->Volume(std::min(volume, s.current->Volume() + dt * rate));
        if (currentMix == 0 || volume == 0.0f)
        {
            StopMusic();
            return;
        }
        if (currentMix == 1)
        {
            if (realTime < s.nextPieceTime && IsPlaying())
                return;
            // A piece that replaces one still playing starts somewhere in its first three
            // quarters; after silence it starts at the beginning. Asked before PlayMusic, which
            // changes the current sound.
            float startFraction = IsPlaying() ? s.random.Float(0.0f, 0.75f) : 0.0f;
            int index = s.random.Int(0, 5);
            PlayMusic(PieceNames()[static_cast<std::size_t>(index)], startFraction);
            // At real time 100 the next change falls due between 140 and 160, or earlier if the
            // piece ends.
            s.nextPieceTime = realTime + static_cast<double>(s.random.Float(40.0f, 60.0f));
        }
    }

    Engine::StreamingSound* MusicPlayer::CurrentSound()
    {
        // The player keeps ownership; a later update may move or dispose the sound.
        return S().current.get();
    }

    Engine::StreamingSound* MusicPlayer::FadingSound()
    {
        return S().fading.get();
    }

    double MusicPlayer::NextPieceTime()
    {
        return S().nextPieceTime;
    }

    void MusicPlayer::Reset(int seed)
    {
        State& s = S();
        Release(s.current);
        Release(s.fading);
        s.fadeInStart = 0.0;
        s.nextPieceTime = 0.0;
        // Equal seeds repeat the same choices as long as the calls after them match. The
        // initialized flag is kept, so the window handler is not added twice.
        s.random.Seed(seed);
        currentMix = 0;
    }
} // namespace Game
