#pragma once

#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Tools
{
    // A mono 16-bit sound of the samples, their peak brought to the gain (0..1), so that every sound
    // has its intended loudness whatever its filters did to the level.
    inline std::shared_ptr<Engine::SoundData> NormalisedSound(const std::vector<double>& samples, double gain,
                                                              int frequency)
    {
        double peak = 1e-9;
        for (double v : samples)
            peak = std::max(peak, std::abs(v));
        auto count = static_cast<int>(samples.size());
        auto sound = std::make_shared<Engine::SoundData>(1, frequency, count * 2);
        for (int i = 0; i < count; ++i)
        {
            double v = std::clamp(samples[static_cast<std::size_t>(i)] / peak * gain, -1.0, 1.0);
            sound->Data[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::lround(v * 32000.0));
        }
        return sound;
    }

    // Writes a generator's sound as WAV to a platform path. On failure the message goes to standard
    // error after the tool's name, and the result is false.
    inline bool SaveWav(const std::shared_ptr<Engine::SoundData>& sound, const char* path, const char* tool)
    {
        try
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            Engine::Wav::Save(sound, out);
            out.close();
            if (!out)
                throw std::runtime_error("Writing the sound failed.");
            return true;
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s: %s: %s\n", tool, path, e.what());
            return false;
        }
    }
} // namespace Tools
