#pragma once

#include <span>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

// What the door and the gate behaviours share: finding the contents of their kind of hinged block, and
// opening or closing one with a sound.
namespace Game::HingedBlockBehaviour
{
    // The open flag of a hinged block's cell value.
    constexpr int OpenBit = 1 << 16;

    // Every content whose block type is of the kind isKind accepts. Unused indexes repeat entry 0,
    // which is of no hinged kind, and are left out.
    inline std::vector<int> ContentsOfKind(bool (*isKind)(int))
    {
        std::vector<int> contents;
        std::span<BlockType* const> blocks = BlockRegistry::GetBlocks();
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (blocks[i]->BlockIndex == static_cast<int>(i) && isKind(static_cast<int>(i)))
                contents.push_back(static_cast<int>(i));
        return contents;
    }

    // Sets or clears the open bit of the cell, which holds value, and plays the open or close sound
    // there (with a pitch from random) when there is audio.
    inline void SetOpen(Game::TerrainSubsystem& terrain, AudioSubsystem* audio, Engine::RandomGenerator& random,
                        int value, int x, int y, int z, bool open, const char* openSound, const char* closeSound)
    {
        terrain.ChangeCell(x, y, z, open ? value | OpenBit : value & ~OpenBit);
        if (audio)
            audio->PlayPositionedSound(open ? openSound : closeSound, 0.7f, random.Float(-0.1f, 0.1f),
                                       Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                       static_cast<float>(z) + 0.5f),
                                       4.0f, true);
    }
} // namespace Game::HingedBlockBehaviour
