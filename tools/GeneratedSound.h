#pragma once

#include "engine/media/data/SoundData.h"
#include "engine/media/data/Wav.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace Tools
{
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
