#pragma once

#include <memory>
#include <span>

#include "entity/Subsystem.h"
#include "game/view/Drawable.h"

namespace Game
{
    class AnimatedBlockTextures;
    class Terrain;
    class TerrainRenderer;
    class TerrainUpdater;

    // The subsystem of a loaded world that owns its terrain: the cell container, the updater that
    // brings chunks through their states and the renderer that draws them. Every other part of the
    // game reads and changes cells through it.
    class TerrainSubsystem : public Entities::Subsystem, public Drawable
    {
    public:
        TerrainSubsystem();
        ~TerrainSubsystem() override;

        // Finds the subsystems the terrain talks to, then creates the terrain and its renderer.
        void Load(Entities::ValueTree& values) override;
        // Disposes the renderer, then the terrain.
        void Dispose() override;

        // Orders 0 (preparation, opaque and cut-out passes) and 100 (transparent pass).
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        Game::Terrain* Terrain() const { return terrain.get(); }
        // The service whose current block atlas the terrain is drawn with.
        AnimatedBlockTextures* BlockTextures() const { return blockTextures; }
        void BlockTextures(AnimatedBlockTextures* value) { blockTextures = value; }
        // Null until the world has an updater; the renderer then does without it.
        TerrainUpdater* Updater() const { return updater; }
        TerrainRenderer* Renderer() const { return renderer.get(); }

    private:
        AnimatedBlockTextures* blockTextures = nullptr;
        std::unique_ptr<Game::Terrain> terrain;
        TerrainUpdater* updater = nullptr;
        std::unique_ptr<TerrainRenderer> renderer;
    };
} // namespace Game
