#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class StreamingSource;

    enum class SoundFileFormat : std::int32_t
    {
        Wav = 0,
        Ogg = 1,
    };

    // Decoded sound: signed 16-bit PCM, one or two interleaved channels, 8000 to 48000 samples per
    // second per channel. Shared by std::shared_ptr.
    class SoundData
    {
    public:
        // Interleaved samples (left, right, left, ... for two channels); always whole frames.
        std::vector<std::int16_t> Data;
        int ChannelsCount = 1;
        int SamplingFrequency = 8000;

        // Silence of bytesCount bytes. ArgumentOutOfRangeException for channels outside 1..2, then a
        // frequency outside 8000..48000, then a byte count that is negative or not whole frames.
        SoundData(int channels, int frequency, int bytesCount);
        // Copies count bytes from bytes[offset] (little-endian samples).
        SoundData(std::span<const std::uint8_t> bytes, int offset, int count, int channels, int frequency);
        // Copies count samples from samples[offset].
        SoundData(std::span<const std::int16_t> samples, int offset, int count, int channels, int frequency);
        // Reads bytesCount bytes with one request; fewer is an InvalidOperationException.
        SoundData(std::istream& stream, int bytesCount, int channels, int frequency);

        // Two channels become one: (left + right) / 2, truncated toward zero. A sound that is not
        // stereo is an InvalidOperationException and stays unchanged.
        void ConvertToMono();

        // The sound file formats: extension (compared without regard to case), detection, loading,
        // saving and streamed decoding. Unknown formats are InvalidOperationException.
        static constexpr std::string_view WavExtension = ".wav";
        static constexpr std::string_view OggExtension = ".ogg";

        static SoundFileFormat FormatFromExtension(std::string_view extension);
        // The stream's position is kept. The stream must be seekable.
        static SoundFileFormat DetectFormat(std::istream& stream);

        // The returned source owns the stream.
        static std::unique_ptr<StreamingSource> OpenStream(std::unique_ptr<std::istream> stream, SoundFileFormat format);
        static std::unique_ptr<StreamingSource> OpenStream(std::unique_ptr<std::istream> stream);
        // Opens the storage file for reading; the source owns it from then on.
        static std::unique_ptr<StreamingSource> OpenStream(const std::string& path, SoundFileFormat format);
        static std::unique_ptr<StreamingSource> OpenStream(const std::string& path);

        static std::shared_ptr<SoundData> Load(std::istream& stream, SoundFileFormat format);
        static std::shared_ptr<SoundData> Load(std::istream& stream);
        static std::shared_ptr<SoundData> Load(const std::string& path, SoundFileFormat format);
        static std::shared_ptr<SoundData> Load(const std::string& path);

        // Only WAV can be written.
        static void Save(const std::shared_ptr<const SoundData>& sound, std::ostream& stream, SoundFileFormat format);
        static void Save(const std::shared_ptr<const SoundData>& sound, const std::string& path, SoundFileFormat format);
    };
}
