// What the item icon tests share: a grid of item icons drawn offscreen, read back, and saved to a PNG
// file when the named environment variable gives a path.
#pragma once

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace GameTests
{
    struct IconGrid
    {
        // The colour around the icons.
        Engine::Color Background;
        int Width = 0;
        int Height = 0;
        // Row by row from the top.
        std::vector<Engine::Color> Pixels;
    };

    // Draws the item of each value as an icon of the size, turned by turn, in a square of cell pixels,
    // columns to a row.
    inline IconGrid DrawIconGrid(const std::vector<int>& values, const Engine::Matrix& turn, float size, int cell,
                                 int columns, const char* pathVariable)
    {
        IconGrid grid;
        const int rows = (static_cast<int>(values.size()) + columns - 1) / columns;
        const int width = cell * columns, height = cell * rows;
        grid.Width = width;
        grid.Height = height;
        auto target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        Engine::GraphicsDevice::RenderTarget(target);
        grid.Background = Engine::Color(40, 40, 48, 255);
        Engine::GraphicsDevice::Clear(grid.Background, 1.0f);
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        Engine::BatchRenderer3D renderer;
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            float x = (static_cast<float>(i % static_cast<std::size_t>(columns)) + 0.5f) * static_cast<float>(cell),
                  y = (static_cast<float>(i / static_cast<std::size_t>(columns)) + 0.5f) * static_cast<float>(cell);
            Engine::Matrix matrix = turn * Engine::Matrix::CreateTranslation(x, static_cast<float>(height) - y, 0.0f);
            Game::BlockRegistry::Block(values[i])
                ->DrawAsItem(renderer, values[i], Engine::Color::White, size, matrix, &icon);
        }
        renderer.Flush(Engine::Matrix::CreateOrthographicOffCenter(0.0f, static_cast<float>(width), 0.0f,
                                                                   static_cast<float>(height), -100.0f, 100.0f),
                       true);
        grid.Pixels.resize(static_cast<std::size_t>(width * height));
        target->GetData(grid.Pixels, 0, Engine::Rectangle(0, 0, width, height));
        if (const char* path = std::getenv(pathVariable))
        {
            std::ofstream out(path, std::ios::binary);
            target->Save(out, Engine::ImageFileFormat::Png, false);
        }
        Engine::GraphicsDevice::RenderTarget(nullptr);
        target->Dispose();
        return grid;
    }
} // namespace GameTests
