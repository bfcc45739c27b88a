#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

namespace Game
{
    class PlayerRegistrySubsystem;

    // The handler of the camp banners (content 167), the blocks that mark where players come back
    // into the world. It lists the cells of the banners in the order they were set up, saves the list
    // with the world, answers which banner is nearest to a place (falling back on the players' own
    // spawn positions while there are none), and takes down a banner whose support below becomes
    // see-through. Loading and unloading chunks leave the list alone: it lives in the world file.
    class SpawnPointBehaviourSubsystem : public BlockBehaviourSubsystem
    {
    public:
        static constexpr int Content = Contents::CampBanner;
        // Only this many of the first listed banners take part in the nearest search.
        static constexpr int SearchedPoints = 8;
        static constexpr const char* PointsKey = "SpawnPoints";
        static constexpr char Separator = ';';

        std::span<const int> HandledBlocks() const override { return handled; }

        // Finds the player registry (required) and reads the saved list; a list that does not read is
        // a format error.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

        void OnBlockAdded(int value, int oldValue, int x, int y, int z) override;
        void OnBlockRemoved(int value, int newValue, int x, int y, int z) override;
        void OnNeighborBlockChanged(int x, int y, int z, int neighborX, int neighborY, int neighborZ) override;

        PlayerRegistrySubsystem* PlayerRegistry() const { return playerRegistry; }
        // The banners' cells (x, y, z) in the order they were set up; a cell may stand twice.
        const std::vector<Engine::Vector3>& Points() const { return points; }
        int PointsCount() const { return static_cast<int>(points.size()); }

        // The centre of the cell of the nearest of the first eight listed banners (the first of equal
        // distances). Without banners, the nearest of the players' own spawn positions moved by half a
        // cell on each axis; without players either, (0.5, 0.5, 0.5).
        Engine::Vector3 FindNearestSpawnPoint(const Engine::Vector3& position) const;

        // The saved text of a list: each cell's text joined by the separator; empty for none.
        static std::string PointsText(const std::vector<Engine::Vector3>& points);
        // The list of a saved text; a text that does not read is a format error.
        static std::vector<Engine::Vector3> ParsePoints(std::string_view text);

    private:
        static constexpr std::array<int, 1> handled{Content};

        PlayerRegistrySubsystem* playerRegistry = nullptr;
        std::vector<Engine::Vector3> points;
    };
} // namespace Game
