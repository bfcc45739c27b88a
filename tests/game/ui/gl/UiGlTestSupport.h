#pragma once

// Widget trees drawn offscreen: one frame of a tree into a render target, and pictures saved to look at.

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

    inline void SavePng(const Engine::Image& image, const char* name)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
    }
} // namespace UiGlTests
