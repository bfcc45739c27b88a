/*
 * Turns the targets set between updates into smoothly fading loop volumes. Load must run first,
 * because it fetches the audio subsystem that creates and owns the loops; the pointers held here
 * do not own them.
 */
#include "game/subsystems/audio/AmbientSoundMixer.h"

#include "engine/audio/Sound.h"
#include "engine/math/MathHelpers.h"
#include "engine/platform/Time.h"
#include "entity/EntityContainer.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"

namespace Game
{
    AmbientSoundMixer::AmbientSoundMixer() = default;
    AmbientSoundMixer::~AmbientSoundMixer() = default;

    void AmbientSoundMixer::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        const char* names[] = {FireSoundName, Fluid18SoundName, Fluid92SoundName};
        for (int i = 0; i < 3; ++i)
        {
            sounds[i] = audio->CreateSound(names[i]);
            if (sounds[i] != nullptr)
            {
                sounds[i]->IsLooping(true);
                sounds[i]->Volume(0.0f);
            }
        }
    }

    void AmbientSoundMixer::Update(float dt)
    {
        float setting = SettingsManager::SoundsVolume();
        // Clamped to 1 so a long frame lands on the target instead of overshooting: 0.1 s blends
        // 0.3 of the way, 0.5 s all of it.
        float blend = Engine::MathHelpers::Saturate(FadeRate * Engine::Time::FrameDuration);
        for (int i = 0; i < 3; ++i)
        {
            float v = volumes[i];
            v += (setting * targets[i] - v) * blend;
            volumes[i] = v;
            // Strictly greater, so a sound setting of 0 stops a loop once its volume reaches 0.
            playing[i] = v > AudibleShare * setting;
            if (Engine::Sound* sound = sounds[i])
            {
                sound->Volume(v);
                if (playing[i])
                    sound->Play();
                else
                    sound->Pause();
            }
        }
        // Scaling by dt keeps the rate at about one pop per five seconds at any step length.
        if (playing[Fluid92Loop] && random.Float(0.0f, 1.0f) < 0.2f * dt)
            audio->PlayRandomSound(Fluid92PopsDirectory, volumes[Fluid92Loop], random.Float(-0.2f, 0.2f), 0.0f, 0.0f);
        targets = {};
    }
} // namespace Game
