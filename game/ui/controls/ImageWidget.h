#pragma once

#include "engine/math/Color.h"
#include "game/ui/WidgetBase.h"

#include <limits>
#include <memory>

namespace Game
{
    class Subtexture;

    // One rectangle that fills the widget: a plain colour, or a subtexture tinted by that colour,
    // with an optional outline of one-pixel rings that grows inwards. Pictures, icons, backgrounds,
    // frames and separators. Taps pass through it.
    class ImageWidget : public WidgetBase
    {
    public:
        ImageWidget();

        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }
        float Depth() const { return depth; }
        void Depth(float value) { depth = value; }
        bool DepthTestEnabled() const { return depthTestEnabled; }
        void DepthTestEnabled(bool value) { depthTestEnabled = value; }
        // Null fills with the plain colour.
        const std::shared_ptr<Game::Subtexture>& Subtexture() const { return subtexture; }
        void Subtexture(std::shared_ptr<Game::Subtexture> value) { subtexture = std::move(value); }
        // Repeats the whole texture once per texture-sized block instead of stretching the region.
        bool TextureWrap() const { return textureWrap; }
        void TextureWrap(bool value) { textureWrap = value; }
        bool TextureLinearFilter() const { return textureLinearFilter; }
        void TextureLinearFilter(bool value) { textureLinearFilter = value; }
        bool FlipHorizontal() const { return flipHorizontal; }
        void FlipHorizontal(bool value) { flipHorizontal = value; }
        bool FlipVertical() const { return flipVertical; }
        void FlipVertical(bool value) { flipVertical = value; }
        Engine::Color FillColor() const { return fillColor; }
        void FillColor(Engine::Color value) { fillColor = value; }
        Engine::Color OutlineColor() const { return outlineColor; }
        void OutlineColor(Engine::Color value) { outlineColor = value; }
        // In widget units; 0 or less draws no outline.
        float OutlineThickness() const { return outlineThickness; }
        void OutlineThickness(float value) { outlineThickness = value; }
        // The part of the subtexture shown, as fractions of it.
        Engine::Vector2 TextureCoordinates1() const { return textureCoordinates1; }
        void TextureCoordinates1(Engine::Vector2 value) { textureCoordinates1 = value; }
        Engine::Vector2 TextureCoordinates2() const { return textureCoordinates2; }
        void TextureCoordinates2(Engine::Vector2 value) { textureCoordinates2 = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

    private:
        bool HasOutline() const { return outlineColor.A() != 0 && outlineThickness > 0.0f; }

        std::shared_ptr<Game::Subtexture> subtexture;
        bool textureWrap = false;
        bool textureLinearFilter = true;
        bool depthTestEnabled = false;
        Engine::Vector2 size{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
        float depth = 0.0f;
        bool flipHorizontal = false;
        bool flipVertical = false;
        Engine::Color fillColor = Engine::Color::Black;
        Engine::Color outlineColor = Engine::Color::White;
        float outlineThickness = 1.0f;
        Engine::Vector2 textureCoordinates1{0.0f, 0.0f};
        Engine::Vector2 textureCoordinates2{1.0f, 1.0f};
    };
} // namespace Game
