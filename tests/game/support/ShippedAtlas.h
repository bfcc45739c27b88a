#pragma once

// Tests that draw with an atlas of their own put it into the content cache under the shipped atlas's
// name; the cache cannot fall back to the package entry it replaced, so they put the shipped picture
// back when they finish, and later tests of the same program draw real blocks again.

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "tests/support/BuildPaths.h"

namespace GameTests
{
    inline void RestoreShippedBlockAtlas()
    {
        std::ifstream file(Tests::AppDir() + "/../generated/content/Textures/Blocks.png", std::ios::binary);
        ASSERT_TRUE(file) << "the generated block atlas";
        Engine::ContentCache::Add("Textures/Blocks", Engine::Texture::Load(file, true, 1));
    }
}
