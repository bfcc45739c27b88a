/*
 * Checks 16-bit PCM, uploads it into one OpenAL buffer and later deletes that buffer. The
 * constructors and Load overloads all end in Initialize, which uploads only when the mixer has a
 * device. The name is tied to the device generation it was made on: ALBuffer and Dispose go
 * through IsCurrent, so a name from an earlier device is not used on a later one. Disposal needs a
 * use count of zero, which Sound raises and lowers.
 */
#include "engine/audio/SoundBuffer.h"

#include "engine/audio/AL.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Exceptions.h"
#include "engine/media/data/StreamBytes.h"
#include "engine/platform/Log.h"

#include <vector>

namespace Engine
{
    SoundBuffer::SoundBuffer(std::span<const std::int16_t> samples, int start, int count, int channels, int frequency)
    {
        // The 2 is the element size in bytes, so start and count are in samples here; the byte
        // overload passes 1.
        Initialize(samples.data(), samples.size(), start, count, 2, channels, frequency);
    }

    SoundBuffer::SoundBuffer(std::span<const std::uint8_t> bytes, int start, int count, int channels, int frequency)
    {
        Initialize(bytes.data(), bytes.size(), start, count, 1, channels, frequency);
    }

    SoundBuffer::SoundBuffer(std::istream& stream, int count, int channels, int frequency)
    {
        if (count < 0)
            throw InvalidOperationException("There is no sound data");
        auto here = StreamBytes::Tell(stream);
        auto length = StreamBytes::Length(stream);
        // When position and length are both known, a short stream is refused before count bytes
        // are allocated. Otherwise the read below finds the shortage.
        if (here && length && *length - *here < count)
            throw InvalidOperationException("The stream ended before the sound data");
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        if (StreamBytes::Read(stream, bytes.data(), count) != count)
            throw InvalidOperationException("The stream ended before the sound data");
        Initialize(bytes.data(), bytes.size(), 0, count, 1, channels, frequency);
    }

    SoundBuffer::~SoundBuffer()
    {
        if (alBuffer != 0 && useCount == 0)
        {
            try
            {
                Dispose();
            }
            catch (const std::exception& e)
            {
                Log::Error(std::string("Releasing a sound buffer failed: ") + e.what());
            }
        }
    }

    void SoundBuffer::Initialize(const void* data, std::size_t length, int start, int count, int elementSize, int channels,
                                 int frequency)
    {
        // Zero is refused first because the next step divides by it. Other bad counts are caught
        // after the frame check, so -1 with a positive count reports missing sound data instead.
        if (channels == 0)
            throw ArgumentOutOfRangeException("channels");
        // Total bytes divided by the channels and by two bytes per sample: 88200 samples in stereo
        // give 88200 * 2 / 2 / 2 = 44100 frames. The product is taken in 64 bits.
        int frames = static_cast<int>(static_cast<std::int64_t>(count) * elementSize / channels / 2);
        if (frames <= 0)
            throw InvalidOperationException("There is no sound data");
        if (channels < 1 || channels > 2)
            throw ArgumentOutOfRangeException("channels");
        if (frequency < 8000 || frequency > 48000)
            throw ArgumentOutOfRangeException("frequency");
        channelsCount = channels;
        samplingFrequency = frequency;
        samplesCount = frames;
        if (!data)
            throw ArgumentNullException("data");
        // start, count and length are all in elements, and the 64-bit sum cannot wrap past the
        // limit.
        if (start < 0 || static_cast<std::int64_t>(start) + count > static_cast<std::int64_t>(length))
            throw ArgumentOutOfRangeException("start");
        // Without a device the format and frame count are kept but no name is made, so ALBuffer
        // returns 0.
        if (!Mixer::IsAvailable())
            return;
        std::uint32_t name = 0;
        AL::GenBuffers(1, &name);
        Mixer::CheckALError();
        alBuffer = name;
        generation = Mixer::Generation();
        int format = channels == 1 ? AL::FORMAT_MONO16 : AL::FORMAT_STEREO16;
        AL::BufferData(alBuffer, format, static_cast<const std::uint8_t*>(data) + static_cast<std::size_t>(start) * elementSize,
                       count * elementSize, frequency);
        if (int error = AL::GetError(); error != 0)
        {
            // A failed constructor leaves no object to dispose, so the name goes now.
            AL::DeleteBuffers(1, &alBuffer);
            // Reading the error also clears it, so a failed deletion does not surface in a later
            // check. The upload's own error is the one raised.
            AL::GetError();
            alBuffer = 0;
            Mixer::ThrowALError(error);
        }
    }

    std::shared_ptr<SoundBuffer> SoundBuffer::Load(const SoundData& soundData)
    {
        return std::make_shared<SoundBuffer>(std::span<const std::int16_t>(soundData.Data), 0,
                                             static_cast<int>(soundData.Data.size()), soundData.ChannelsCount,
                                             soundData.SamplingFrequency);
    }

    std::shared_ptr<SoundBuffer> SoundBuffer::Load(std::istream& stream, SoundFileFormat format)
    {
        return Load(*SoundData::Load(stream, format));
    }

    std::shared_ptr<SoundBuffer> SoundBuffer::Load(const std::string& path, SoundFileFormat format)
    {
        return Load(*SoundData::Load(path, format));
    }

    std::shared_ptr<SoundBuffer> SoundBuffer::Load(std::istream& stream) { return Load(*SoundData::Load(stream)); }

    std::shared_ptr<SoundBuffer> SoundBuffer::Load(const std::string& path) { return Load(*SoundData::Load(path)); }

    std::uint32_t SoundBuffer::ALBuffer() const { return IsCurrent() ? alBuffer : 0; }

    bool SoundBuffer::IsCurrent() const
    {
        // The generation alone is not enough: it counts opened devices, so after a shutdown it
        // still matches until another one opens.
        return alBuffer != 0 && generation == Mixer::Generation() && Mixer::IsAvailable();
    }

    void SoundBuffer::Dispose()
    {
        if (useCount != 0)
            throw InvalidOperationException("The sound buffer is still in use");
        // A name from a closed device is only forgotten: the new device may use the same name.
        if (!IsCurrent())
            alBuffer = 0;
        if (alBuffer != 0)
        {
            AL::DeleteBuffers(1, &alBuffer);
            // Cleared before the check, so that after a throw a repeated call does not delete the
            // name again.
            alBuffer = 0;
            Mixer::CheckALError();
        }
    }
}
