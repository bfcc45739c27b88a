// Decodes 10 s of stereo 44.1 kHz Ogg Vorbis (encoded here with libvorbisenc) through the engine's
// Ogg reader and through libvorbisfile called directly into one buffer of 16-bit samples.
//   tools/bench bench_media_formats --benchmark_filter=Ogg
#include "engine/media/data/Ogg.h"
#include "engine/media/data/SoundData.h"
#include "tests/engine/media/data/SoundOggEncoder.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace OggBenchTests
{
    namespace
    {
        // Decodes one clip completely in every iteration, once through the engine and once through
        // libvorbisfile. The clip is synthesized and encoded on first use, before any timing, and
        // both benchmarks share it. Each of them reports the length it decoded as a counter, so
        // unequal work would show up as unequal seconds.
        constexpr int Rate = 44100;
        constexpr int Seconds = 10;

        // Two voices of slowly gliding tones with a little noise: closer to game sound than pure noise.
        const std::string& OggFile()
        {
            static const std::string file = []
            {
                // Left and right samples alternate: 44100 * 10 * 2 = 882000 values.
                std::vector<std::int16_t> samples(static_cast<std::size_t>(Rate) * Seconds * 2);
                std::uint32_t noise = 1;
                for (std::size_t i = 0; i < samples.size() / 2; i++)
                {
                    double t = static_cast<double>(i) / Rate;
                    noise = noise * 1664525u + 1013904223u;
                    // The top 12 bits give 0 to 4095, which is shifted and scaled to the range
                    // from -1 to just under 1. For example, 3000 becomes 952 / 2048, about 0.46.
                    double grain = static_cast<double>(static_cast<int>(noise >> 20) - 2048) / 2048.0;
                    double left = 0.4 * std::sin(2 * 3.14159265 * (220 + 40 * std::sin(t)) * t) + 0.05 * grain;
                    double right = 0.4 * std::sin(2 * 3.14159265 * (330 + 30 * std::cos(t * 0.7)) * t) + 0.05 * grain;
                    // The amplitude is at most 0.4 + 0.05 = 0.45, or about 14745 after scaling, so
                    // the conversion to 16 bits cannot overflow.
                    samples[2 * i] = static_cast<std::int16_t>(left * 32767);
                    samples[2 * i + 1] = static_cast<std::int16_t>(right * 32767);
                }
                std::vector<std::uint8_t> bytes = Tests::EncodeOgg(samples, 2, Rate);
                return std::string(bytes.begin(), bytes.end());
            }();
            return file;
        }

        void EngineOgg(benchmark::State& state)
        {
            const std::string& file = OggFile();
            std::size_t samples = 0;
            for (auto _ : state)
            {
                // The stream takes its own copy of the encoded file, and that copy is part of the
                // time. DirectOgg reads the string in place.
                std::istringstream stream(file);
                auto sound = Engine::Ogg::Load(stream);
                samples = sound->Data.size();
                benchmark::DoNotOptimize(sound->Data.data());
            }
            state.counters["seconds_of_sound"] = static_cast<double>(samples) / 2 / Rate;
        }

        struct Memory
        {
            const std::string* file;
            std::size_t position = 0;
        };

        // Follows the contract of fread: it returns the number of whole items read, and 0 at the
        // end of the data. With size 1, count 8500 and 3000 bytes left it copies and returns 3000.
        // The last line also avoids a division by zero when size is 0.
        std::size_t ReadMemory(void* buffer, std::size_t size, std::size_t count, void* source)
        {
            auto* memory = static_cast<Memory*>(source);
            std::size_t bytes = std::min(size * count, memory->file->size() - memory->position);
            std::memcpy(buffer, memory->file->data() + memory->position, bytes);
            memory->position += bytes;
            return size ? bytes / size : 0;
        }

        void DirectOgg(benchmark::State& state)
        {
            const std::string& file = OggFile();
            std::size_t samples = 0;
            for (auto _ : state)
            {
                Memory memory{&file};
                OggVorbis_File vorbis;
                // Without a seek callback libvorbisfile treats the source as a plain forward
                // stream. There is nothing to close either, since the string belongs to OggFile.
                ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
                if (ov_open_callbacks(&memory, &vorbis, nullptr, 0, callbacks) != 0)
                {
                    state.SkipWithError("ov_open_callbacks failed");
                    return;
                }
                std::vector<std::int16_t> data;
                char buffer[16384];
                int section = 0;
                for (;;)
                {
                    // The arguments after the size ask for little-endian, 2-byte, signed samples.
                    // The result is a byte count, often smaller than the buffer: 4096 bytes are
                    // 2048 samples. Zero means the end and a negative value an error, and both
                    // leave the loop.
                    long got = ov_read(&vorbis, buffer, sizeof(buffer), 0, 2, 1, &section);
                    if (got <= 0)
                        break;
                    std::size_t at = data.size();
                    data.resize(at + static_cast<std::size_t>(got) / 2);
                    std::memcpy(data.data() + at, buffer, static_cast<std::size_t>(got));
                }
                // Frees the decoder's state, which every iteration sets up anew.
                ov_clear(&vorbis);
                samples = data.size();
                benchmark::DoNotOptimize(data.data());
            }
            state.counters["seconds_of_sound"] = static_cast<double>(samples) / 2 / Rate;
        }
    } // namespace

    BENCHMARK(EngineOgg)->Unit(benchmark::kMillisecond);
    BENCHMARK(DirectOgg)->Unit(benchmark::kMillisecond);
} // namespace OggBenchTests
