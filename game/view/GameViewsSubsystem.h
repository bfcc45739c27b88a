#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "entity/Subsystem.h"

namespace Game
{
    class Camera;
    class TerrainSubsystem;

    // The world's game views. For now it knows their active cameras, which the view widgets register,
    // and the terrain that the cameras keep clear of; the views themselves come with the game's
    // screens.
    class GameViewsSubsystem : public Entities::Subsystem
    {
    public:
        // Finds the terrain subsystem (required).
        void Load(Entities::ValueTree& values) override;

        Game::TerrainSubsystem* TerrainSubsystem() const { return terrainSubsystem; }

        void AddCamera(Camera* camera);
        void RemoveCamera(Camera* camera);
        const std::vector<Camera*>& Cameras() const { return cameras; }

        // The distance from the position to the nearest view camera; the largest float without views.
        float DistanceToNearestView(const Engine::Vector3& position) const;
        float DistanceToNearestViewSquared(const Engine::Vector3& position) const;

    private:
        Game::TerrainSubsystem* terrainSubsystem = nullptr;
        std::vector<Camera*> cameras;
    };
}
