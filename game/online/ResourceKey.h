#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/RandomGenerator.h"

namespace Game::ResourceKey
{
    // The key of the program's keyed resource: 229 characters drawn from a fixed set by a generator
    // with a fixed seed, built afresh each time and kept nowhere. The game builds it to open the
    // resource and the packer to make it, so both hold the same key.
    inline constexpr int Length = 229;
    inline constexpr int Seed = 0x43656C6C;
    inline constexpr std::string_view Characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.~!*";
    // The resource's data key: one byte.
    inline constexpr std::uint8_t DataByte = 0x5A;

    inline std::string Build()
    {
        std::string key;
        key.reserve(Length);
        Engine::RandomGenerator random(Seed);
        for (int i = 0; i < Length; ++i)
            key += Characters.at(static_cast<std::size_t>(random.Int(static_cast<int>(Characters.size()))));
        return key;
    }
} // namespace Game::ResourceKey
