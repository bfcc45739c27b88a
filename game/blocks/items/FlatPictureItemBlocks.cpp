/*
 * Draws carried items as flat pictures through one registry call, either from the block atlas in a
 * tinted colour or from a texture fetched in Initialize.
 */
#include "game/blocks/items/FlatPictureItemBlocks.h"

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"

namespace Game
{
    void TintedItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // The null texture stands for the atlas, and the false is the unlit flag, so the glass is
        // lit by its surroundings.
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, DrawColor(color), false, context);
    }

    void PictureItemBlock::Initialize()
    {
        BlockType::Initialize();
        ItemTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(textureName);
    }

    void PictureItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void PictureItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                      const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        // Initialize must have run: until then ItemTexture is null, the argument that selects the
        // atlas tile in TintedItemBlock.
        BlockRegistry::DrawFlatBlock(renderer, value, scale * size, matrix, ItemTexture, color, unlit, context);
    }
} // namespace Game
