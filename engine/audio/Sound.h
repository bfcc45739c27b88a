#pragma once

#include "engine/audio/BaseSound.h"

#include <memory>

namespace Engine
{
    class SoundBuffer;

    // A sound whose source plays one shared SoundBuffer.
    class Sound : public BaseSound
    {
    public:
        // ArgumentNullException for a null buffer.
        Sound(std::shared_ptr<SoundBuffer> buffer, float volume = 1.0f, float pitch = 1.0f, float pan = 0.0f,
              bool isLooping = false, bool disposeOnStop = false);
        ~Sound() override;

        // Null after disposal.
        const std::shared_ptr<SoundBuffer>& Buffer() const { return buffer; }

    protected:
        void InternalDispose() override;
        void InternalStop() override;
        void InternalPause() override;
        void InternalPlay() override;

    private:
        std::shared_ptr<SoundBuffer> buffer;
    };
}
