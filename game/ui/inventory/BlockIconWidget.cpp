#include "game/ui/inventory/BlockIconWidget.h"

#include "engine/graphics/GraphicsDevice.h"
#include "game/blocks/BlockRegistry.h"
#include "game/ui/DrawContext.h"

#include <algorithm>
#include <limits>

namespace Game
{
    using Engine::Matrix;
    using Engine::Vector2;
    using Engine::Vector3;

    BlockIconWidget::BlockIconWidget()
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        size = Vector2(Infinity, Infinity);
        IsHitTestVisible(false);
        Light(15);
    }

    void BlockIconWidget::Value(int newValue)
    {
        if (value != 0 && value == newValue)
            return;
        value = newValue;
        const BlockType* block = BlockRegistry::Block(Contents());
        Vector3 eye = block != nullptr ? block->GetIconViewDirection(value, &drawContext) : Vector3(1.0f);
        iconView = Matrix::CreateLookAt(eye, Vector3(0.0f), Vector3::UnitY);
    }

    Matrix BlockIconWidget::ViewToClip(int viewportWidth, int viewportHeight) const
    {
        Vector2 actual = ActualSize();
        float s = std::min(actual.X, actual.Y) * iconScale;
        Matrix projection = Matrix::CreateOrthographic(3.6f, 3.6f, -10.0f - depthOffset, 10.0f - depthOffset);
        Matrix placement =
            Matrix::CreateScale(s, -s, 1.0f) * Matrix::CreateTranslation(actual.X / 2.0f, actual.Y / 2.0f, 0.0f);
        Matrix screenToClip = Matrix::CreateScale(2.0f / static_cast<float>(viewportWidth),
                                                  -2.0f / static_cast<float>(viewportHeight), 1.0f) *
                              Matrix::CreateTranslation(-1.0f, 1.0f, 0.0f);
        return projection * placement * GlobalTransform() * screenToClip;
    }

    void BlockIconWidget::MeasureOverride(Vector2)
    {
        IsDrawRequired(true);
        DesiredSize(size);
    }

    void BlockIconWidget::Draw(Game::DrawContext& dc)
    {
        BlockType* block = BlockRegistry::Block(Contents());
        if (block == nullptr)
            return;
        const Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        if (viewport.Width <= 0 || viewport.Height <= 0)
            return;
        drawContext.Mode = 3;
        const Matrix& view = customViewMatrix ? *customViewMatrix : iconView;
        // The drawers transform every corner by the extra transform: here it carries the item all the
        // way to clip space, since the interface flushes its 3-D batches untransformed.
        drawContext.ExtraTransform = view * ViewToClip(viewport.Width, viewport.Height);
        float itemSize = block->GetIconViewScale(value, &drawContext);
        Matrix model = customViewMatrix ? Matrix::Identity
                                        : Matrix::CreateTranslation(block->GetIconViewOffset(value, &drawContext));
        // The icon's batch is drawn when this layer is flushed, over a depth buffer cleared whole
        // (DrawContext's layer flush): the item is depth-tested against itself alone, also where it
        // reaches past its own place.
        block->DrawAsItem(dc.Renderer3D(), value, GlobalColorTransform(), itemSize, model, &drawContext);
    }
} // namespace Game
