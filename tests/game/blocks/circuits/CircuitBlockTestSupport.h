#pragma once

#include <optional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/circuits/CircuitBlockInterface.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace CircuitBlockTests
{
    // A ray hit on face of cell (x, y, z).
    inline Game::TerrainRaycastHit Hit(int x, int y, int z, int face)
    {
        Game::TerrainRaycastHit hit;
        hit.CellFace = Game::CellFace{x, y, z, face};
        hit.Ray = Engine::Ray3(Engine::Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) +
                                   Engine::Vector3(0.5f),
                               Engine::Vector3(0, 0, 1));
        return hit;
    }

    // A placing creature looking along the direction of the yaw (0 looks along -Z, pi/2 along -X),
    // a little downwards.
    struct Placer
    {
        explicit Placer(float yaw)
        {
            model.EyeRotation(Engine::Quaternion::CreateFromYawPitchRoll(yaw, -0.6f, 0.0f));
            hub.CreatureModel(&model);
            miner.Creature(&hub);
        }
        Game::CreatureModelComponent model;
        Game::CreatureHub hub;
        Game::MinerComponent miner;
    };

    // The connector types of the element on face, connector faces 0..5 in order: I input, O output,
    // B both ways, '.' none.
    inline std::string Connectors(const Game::CircuitBlockInterface& block, int value, int face)
    {
        std::string result;
        for (int connectorFace = 0; connectorFace < 6; ++connectorFace)
        {
            std::optional<Game::CircuitConnectorType> type =
                block.GetConnectorType(nullptr, value, face, connectorFace, 0, 0, 0);
            result += !type ? '.'
                            : (*type == Game::CircuitConnectorType::Input
                                   ? 'I'
                                   : (*type == Game::CircuitConnectorType::Output ? 'O' : 'B'));
        }
        return result;
    }

    template <typename T> T& Block()
    {
        return dynamic_cast<T&>(*Game::BlockRegistry::GetBlocks()[T::Index]);
    }
} // namespace CircuitBlockTests
