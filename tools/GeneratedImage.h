#pragma once

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"

#include <cstdio>
#include <exception>
#include <fstream>

namespace Tools
{
    // Writes a generator's image as PNG with alpha to a platform path. On failure the message goes to
    // standard error after the tool's name, and the result is false.
    inline bool SavePng(const Engine::Image& image, const char* path, const char* tool)
    {
        try
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, true);
            out.close();
            if (!out)
                throw Engine::IOException("Writing the image failed.");
            return true;
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "%s: %s\n", tool, e.what());
            return false;
        }
    }
} // namespace Tools
