#pragma once

// Widget trees drawn offscreen: one frame of a tree into a render target, a fixture that owns such a
// target, and pictures saved to look at.

#include <fstream>
#include <memory>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/math/Color.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/ui/WidgetBase.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/support/ShippedContent.h"

namespace UiGlTests
{
    // Clears the target, lays the tree out at the size and draws it as the screens do; the picture.
    // scissorAfter, when given, receives the device's scissor rectangle right after the drawing.
    inline std::shared_ptr<Engine::Image> DrawTree(const std::shared_ptr<Engine::RenderTarget>& target,
                                                   Game::WidgetBase& root, Engine::Vector2 size, Engine::Color clear,
                                                   Engine::Rectangle* scissorAfter = nullptr)
    {
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(clear, 1.0f);
        Game::WidgetBase::LayoutWidgetsHierarchy(root, size);
        Game::WidgetBase::DrawWidgetsHierarchy(root);
        if (scissorAfter)
            *scissorAfter = Engine::GraphicsDevice::ScissorRectangle();
        auto image = target->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        return image;
    }

    // A GL test with the shipped content that draws widget trees into a target of its own size.
    class WidgetTreeGlTest : public GraphicsTests::GraphicsGlTest
    {
    protected:
        WidgetTreeGlTest(int width, int height) : width(width), height(height) {}

        void SetUp() override
        {
            GraphicsGlTest::SetUp();
            Tests::AddShippedContent();
            target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                            Engine::DepthFormat::Depth16);
        }

        void TearDown() override
        {
            target->Dispose();
            GraphicsGlTest::TearDown();
        }

        // One frame of the tree laid out over the whole target.
        std::shared_ptr<Engine::Image> DrawTree(Game::WidgetBase& root, Engine::Color clear,
                                                Engine::Rectangle* scissorAfter = nullptr)
        {
            return UiGlTests::DrawTree(target, root,
                                       Engine::Vector2(static_cast<float>(width), static_cast<float>(height)), clear,
                                       scissorAfter);
        }

        std::shared_ptr<Engine::RenderTarget> target;

    private:
        int width;
        int height;
    };

    inline void SavePng(const Engine::Image& image, const char* name)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
    }
} // namespace UiGlTests
