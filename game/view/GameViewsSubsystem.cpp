#include "game/view/GameViewsSubsystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entity/EntityContainer.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"

namespace Game
{
    void GameViewsSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        terrainSubsystem = Container()->FindSubsystem<Game::TerrainSubsystem>(true);
    }

    void GameViewsSubsystem::AddCamera(Camera* camera)
    {
        if (camera && std::find(cameras.begin(), cameras.end(), camera) == cameras.end())
            cameras.push_back(camera);
    }

    void GameViewsSubsystem::RemoveCamera(Camera* camera)
    {
        cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
    }

    float GameViewsSubsystem::DistanceToNearestViewSquared(const Engine::Vector3& position) const
    {
        float best = std::numeric_limits<float>::max();
        for (Camera* camera : cameras)
            best = std::min(best, Engine::Vector3::DistanceSquared(camera->ViewPosition(), position));
        return best;
    }

    float GameViewsSubsystem::DistanceToNearestView(const Engine::Vector3& position) const
    {
        float squared = DistanceToNearestViewSquared(position);
        return squared == std::numeric_limits<float>::max() ? squared : std::sqrt(squared);
    }
}
