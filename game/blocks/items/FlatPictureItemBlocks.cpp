#include "game/blocks/items/FlatPictureItemBlocks.h"

#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"

namespace Game
{
    void TintedItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, size, matrix, nullptr, DrawColor(color), false, context);
    }

    void FlatTextureItemBlock::Initialize()
    {
        BlockType::Initialize();
        ItemTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TextureName);
    }

    void FlatTextureItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void FlatTextureItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                          const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, PictureScale * size, matrix, ItemTexture, color, true, context);
    }
} // namespace Game
