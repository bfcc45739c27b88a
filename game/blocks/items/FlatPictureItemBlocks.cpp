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

    OwnPictureItemBlock::OwnPictureItemBlock(const char* textureName, float pictureScale, bool unlit)
        : textureName(textureName), pictureScale(pictureScale), unlit(unlit)
    {
    }

    void OwnPictureItemBlock::Initialize()
    {
        BlockType::Initialize();
        ItemTexture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(textureName);
    }

    void OwnPictureItemBlock::EmitTerrainGeometry(TerrainMesher&, TerrainGeometry&, int, int, int, int) const {}

    void OwnPictureItemBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                         const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawFlatBlock(renderer, value, pictureScale * size, matrix, ItemTexture, color, unlit, context);
    }
} // namespace Game
