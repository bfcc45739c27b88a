/*
 * Keeps a list of cells in step with the blocks that are added and removed, and turns it into text
 * and back when the world is saved and loaded. The order of the list matters: appending and
 * erasing both preserve it, and the nearest search looks at its front part alone. Entries hold the
 * cell's whole coordinates, and the half cell that centres them is added only to an answer.
 */
#include "game/subsystems/blocks/support/SpawnPointBehaviourSubsystem.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/core/Exceptions.h"
#include "engine/serialization/ValueTextConverter.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        const Engine::Vector3 cellCentre(0.5f, 0.5f, 0.5f);
    } // namespace

    void SpawnPointBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        playerRegistry = Container()->FindSubsystem<PlayerRegistrySubsystem>(true);
        points = ParsePoints(values.GetValue<std::string>(PointsKey, std::string()));
    }

    void SpawnPointBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Save(values);
        values.SetValue<std::string>(PointsKey, PointsText(points));
    }

    void SpawnPointBehaviourSubsystem::OnBlockAdded(int, int, int x, int y, int z)
    {
        points.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

    void SpawnPointBehaviourSubsystem::OnBlockRemoved(int, int, int x, int y, int z)
    {
        const Engine::Vector3 cell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        // The exact float comparison matches because OnBlockAdded converts the same whole
        // coordinates in the same way. Of a cell listed twice only the first entry goes, and a
        // cell that is not listed changes nothing.
        auto found = std::find(points.begin(), points.end(), cell);
        if (found != points.end())
            points.erase(found);
    }

    void SpawnPointBehaviourSubsystem::OnNeighborBlockChanged(int x, int y, int z, int, int, int)
    {
        Game::TerrainSubsystem* terrain = TerrainSubsystem();
        if (BlockRegistry::Block(terrain->Terrain()->ReadCell(x, y - 1, z))->IsTransparent)
            terrain->DestroyCell(0, x, y, z, 0, false, false);
    }

    Engine::Vector3 SpawnPointBehaviourSubsystem::FindNearestSpawnPoint(const Engine::Vector3& position) const
    {
        const Engine::Vector3* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        auto consider = [&](const Engine::Vector3& candidate)
        {
            float distance = Engine::Vector3::Distance(candidate, position);
            // The null test accepts the first candidate whatever its distance, so nearest is set
            // as soon as anything has been considered.
            if (nearest == nullptr || distance < best)
            {
                nearest = &candidate;
                best = distance;
            }
        };
        if (!points.empty())
        {
            // With 12 banners the last 4 are passed over, even when one of them is closer.
            const std::size_t searched = std::min(points.size(), static_cast<std::size_t>(SearchedPoints));
            for (std::size_t i = 0; i < searched; ++i)
                consider(points[i]);
            return *nearest + cellCentre;
        }
        // The vector is filled completely before the first candidate is considered, because
        // nearest points into it and later growth could move its elements.
        std::vector<Engine::Vector3> spawnPositions;
        if (playerRegistry != nullptr)
            for (const auto& player : playerRegistry->Players())
                spawnPositions.push_back(player->SpawnPosition());
        for (const Engine::Vector3& spawn : spawnPositions)
            consider(spawn);
        return nearest != nullptr ? *nearest + cellCentre : cellCentre;
    }

    std::string SpawnPointBehaviourSubsystem::PointsText(const std::vector<Engine::Vector3>& points)
    {
        return Engine::ValueTextConverter::JoinToText(Separator, points);
    }

    std::vector<Engine::Vector3> SpawnPointBehaviourSubsystem::ParsePoints(std::string_view text)
    {
        try
        {
            return Engine::ValueTextConverter::SplitFromText<Engine::Vector3>(Separator, text);
        }
        catch (const std::exception&)
        {
            // The parser's own exception stays attached as the nested cause, so the detail of what
            // failed is kept.
            std::throw_with_nested(Engine::FormatException("The world's list of camp banners does not read."));
        }
    }
} // namespace Game
