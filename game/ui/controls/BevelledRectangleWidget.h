#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/common/ShapeGeometry.h"
#include "game/ui/WidgetBase.h"

namespace Engine
{
    class BatchRenderer2D;
    class SolidBatch2D;
    class Texture;
    class TexturedBatch2D;
} // namespace Engine

namespace Game
{
    // The raised or sunken panel that buttons and frames are made of: a face with rounded corners, a
    // bevel band lit from a fixed direction, an optional drop shadow and an optional tiled texture.
    // Its geometry is built once into caches of its own and appended to the frame's batches on every
    // draw; it is built again only after a property, its size or its scale on the screen changed.
    class BevelledRectangleWidget : public WidgetBase
    {
    public:
        BevelledRectangleWidget();
        ~BevelledRectangleWidget() override;

        // Tiled over the face when set.
        const std::shared_ptr<Engine::Texture>& Texture() const { return texture; }
        void Texture(std::shared_ptr<Engine::Texture> value);
        // Linear instead of point sampling of the texture.
        bool IsTextureSmoothed() const { return isTextureSmoothed; }
        void IsTextureSmoothed(bool value) { isTextureSmoothed = value; }
        float CornerRadius() const { return cornerRadius; }
        void CornerRadius(float value) { Store(cornerRadius, value); }
        // The number of arc segments of each rounded corner; 0 gives bevels shaded flat.
        std::int32_t CornerStyle() const { return cornerStyle; }
        void CornerStyle(std::int32_t value) { Store(cornerStyle, value); }
        // The width of the bevel band; negative: sunken.
        float BevelSize() const { return bevelSize; }
        void BevelSize(float value) { Store(bevelSize, value); }
        float AmbientLight() const { return ambientLight; }
        void AmbientLight(float value) { Store(ambientLight, value); }
        float DirectionalLight() const { return directionalLight; }
        void DirectionalLight(float value) { Store(directionalLight, value); }
        Engine::Color CenterColor() const { return centerColor; }
        void CenterColor(Engine::Color value) { Store(centerColor, value); }
        Engine::Color BevelColor() const { return bevelColor; }
        void BevelColor(Engine::Color value) { Store(bevelColor, value); }
        Engine::Color ShadowColor() const { return shadowColor; }
        void ShadowColor(Engine::Color value) { Store(shadowColor, value); }
        // How far the shadow lies to the right and down.
        float ShadowSize() const { return shadowSize; }
        void ShadowSize(float value) { Store(shadowSize, value); }
        // The desired size; infinite components fill the parent.
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }
        float TextureScale() const { return textureScale; }
        void TextureScale(float value) { textureScale = value; }

        // Whether the caches hold the geometry of the current settings.
        bool IsGeometryValid() const { return geometryValid; }
        // Whether a shadow under an opaque face is drawn as its rim that can show; off, always whole.
        static inline bool ShadowRimsAllowed = true;
        // The outline handed to the shape routines: the four corners clockwise from the top left.
        const ShapeGeometry::Corners& Corners() const { return corners; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void ArrangeOverride() override;
        void Draw(DrawContext& dc) override;

        // Queues a bevelled rectangle with square corners from corner1 (top left) to corner2 (bottom
        // right): four bands lit by their side, the centre, and for a raised one a shadow fading out to
        // the right and down. Textured when a textured batch is given (the shadow still needs the solid
        // one); either batch may be null.
        static void QueueBevelledRectangle(Engine::TexturedBatch2D* texturedBatch, Engine::SolidBatch2D* solidBatch,
                                           Engine::Vector2 corner1, Engine::Vector2 corner2, float depth,
                                           float bevelSize, Engine::Color centerColor, Engine::Color bevelColor,
                                           Engine::Color shadowColor, float ambientLight, float directionalLight,
                                           float textureScale);

    private:
        bool IsShadowDrawn() const;
        bool IsCornerFlagSet() const;
        Engine::SolidBatch2D& SolidBatch(DrawContext& dc);
        Engine::TexturedBatch2D& TexturedBatch(DrawContext& dc);
        // Stores a value that shapes the geometry; a different one invalidates the caches.
        template <typename T> void Store(T& field, T value)
        {
            if (field == value)
                return;
            field = value;
            geometryValid = false;
        }

        std::shared_ptr<Engine::Texture> texture;
        // Fetched from a draw context's renderer and kept while the widget is drawn by that renderer.
        Engine::SolidBatch2D* solidBatch = nullptr;
        Engine::BatchRenderer2D* solidBatchRenderer = nullptr;
        Engine::TexturedBatch2D* texturedBatch = nullptr;
        Engine::BatchRenderer2D* texturedBatchRenderer = nullptr;
        ShapeGeometry::Corners corners;
        // In widget units.
        std::unique_ptr<Engine::SolidBatch2D> shadowCache;
        std::unique_ptr<Engine::SolidBatch2D> faceCache;
        std::unique_ptr<Engine::TexturedBatch2D> texturedFaceCache;
        bool isTextureSmoothed = false;
        float cornerRadius = 0.0f;
        std::int32_t cornerStyle = 0;
        float bevelSize = 0.0f;
        float ambientLight = 0.0f;
        float directionalLight = 0.0f;
        Engine::Color centerColor;
        Engine::Color bevelColor;
        Engine::Color shadowColor;
        float shadowSize = 0.0f;
        bool geometryValid = false;
        // Whether the shadow cache holds only the shadow's rim (the face over it opaque).
        bool cachedShadowRim = false;
        float cachedScale = 0.0f;
        Engine::Vector2 cachedTextureScale;
        Engine::Vector2 size;
        float textureScale = 1.0f;
    };
} // namespace Game
