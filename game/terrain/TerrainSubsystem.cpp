#include "game/terrain/TerrainSubsystem.h"

#include <array>

#include "entity/EntityContainer.h"
#include "game/subsystems/AnimatedBlockTextures.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainRenderer.h"

namespace Game
{
    namespace
    {
        constexpr std::array<int, 2> TerrainDrawOrders{0, 100};
    }

    TerrainSubsystem::TerrainSubsystem() = default;

    TerrainSubsystem::~TerrainSubsystem() = default;

    void TerrainSubsystem::Load(Entities::ValueTree& /*values*/)
    {
        blockTextures = Container()->FindSubsystem<AnimatedBlockTextures>(true);
        terrain = std::make_unique<Game::Terrain>();
        renderer = std::make_unique<TerrainRenderer>(this);
    }

    void TerrainSubsystem::Dispose()
    {
        if (renderer)
        {
            renderer->Dispose();
            renderer.reset();
        }
        if (terrain)
        {
            terrain->Dispose();
            terrain.reset();
        }
    }

    std::span<const int> TerrainSubsystem::DrawOrders() const
    {
        return TerrainDrawOrders;
    }

    void TerrainSubsystem::Draw(Camera& camera, int drawOrder)
    {
        if (drawOrder == TerrainDrawOrders[0])
        {
            renderer->PrepareForDrawing(camera);
            renderer->DrawOpaque(camera);
            renderer->DrawAlphaTested(camera);
        }
        else if (drawOrder == TerrainDrawOrders[1])
            renderer->DrawTransparent(camera);
    }
} // namespace Game
