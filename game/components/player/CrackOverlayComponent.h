#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/platform/GrowableList.h"
#include "entity/Component.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class Shader;
    class Texture;
    class VertexDeclaration;
}

namespace Game
{
    class MinerComponent;
    class SkySubsystem;
    class TerrainGeometry;
    class TerrainSubsystem;

    // One vertex of the crack overlay: position, texture coordinate (repeating once per atlas tile)
    // and colour (R in the lowest byte).
    struct CrackOverlayVertex
    {
        float X;
        float Y;
        float Z;
        float U;
        float V;
        std::uint32_t Color;

        static const Engine::VertexDeclaration& Declaration();
    };

    // Draws cracks over the faces of the cell that the player's miner digs, in eight stages that
    // follow the dig's progress. The cell's block makes its own faces once into a private geometry,
    // which is kept until the dug cell or its value changes; every frame only one draw is issued.
    class CrackOverlayComponent : public Entities::Component, public Drawable
    {
    public:
        // The overlay's shader and the names of its eight stages (1 to 8).
        static constexpr const char* ShaderName = "Shaders/Cracks";
        static constexpr const char* TextureNameFormat = "Textures/Cracks%d";

        CrackOverlayComponent();
        ~CrackOverlayComponent() override;

        // Finds the terrain, the sky and the entity's miner (all required), the shader and textures.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Dispose() override;

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        // What the last draw used: the stage drawn (-1 when nothing was), and the overlay vertices.
        int LastStage() const { return lastStage; }
        const Engine::GrowableList<CrackOverlayVertex>& Vertices() const { return vertices; }
        // The index list of the cached geometry; empty while there is none.
        std::span<const std::uint16_t> Indices() const;
        // How often the geometry has been built.
        int BuildCount() const { return buildCount; }

    private:
        void Rebuild(int value, int x, int y, int z);

        TerrainSubsystem* terrainSubsystem = nullptr;
        SkySubsystem* sky = nullptr;
        MinerComponent* miner = nullptr;
        std::array<std::shared_ptr<Engine::Texture>, 8> cracksTextures;
        std::shared_ptr<Engine::Shader> shader;
        std::unique_ptr<TerrainGeometry> geometry;
        Engine::GrowableList<CrackOverlayVertex> vertices;
        int cachedX = 0;
        int cachedY = 0;
        int cachedZ = 0;
        int cachedValue = 0;
        int lastStage = -1;
        int buildCount = 0;
    };
} // namespace Game
