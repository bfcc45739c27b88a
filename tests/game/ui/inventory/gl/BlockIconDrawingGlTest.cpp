// Item icons in a grid as the inventories draw them, read back from the renderer: every cell of every
// page shows the same picture as its item drawn alone on a fresh target, whatever the depth buffer
// held before (the icons of the page shown before, or a world drawn beneath the interface).
#include "engine/graphics/GraphicsDevice.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/support/TestWorld.h"
#include "tests/game/ui/gl/UiGlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace BlockIconDrawingGlTests
{
    using namespace Game;
    using Engine::Vector2;

    namespace
    {
        constexpr int Columns = 6;
        constexpr int Rows = 4;
        constexpr int Cell = 56;
        constexpr int PerPage = Columns * Rows;
        // An icon is smaller than its cell, as in an item slot: some items reach a little past their icon.
        constexpr int Icon = 40;
        const Engine::Color Background(40, 40, 40, 255);

        class BlockIconDrawingGlTest : public UiGlTests::WidgetTreeGlTest
        {
        protected:
            BlockIconDrawingGlTest() : WidgetTreeGlTest(Columns * Cell, Rows * Cell) {}

            void SetUp() override
            {
                WidgetTreeGlTest::SetUp();
                GameTests::InitializeBlocks();
                root = std::make_shared<CanvasWidget>();
                for (int i = 0; i < PerPage; ++i)
                {
                    auto icon = std::make_shared<BlockIconWidget>();
                    icon->Size(Vector2(static_cast<float>(Icon), static_cast<float>(Icon)));
                    root->Children().Add(icon);
                    CanvasWidget::SetPosition(*icon, IconPosition(i));
                    icons.push_back(icon.get());
                }
            }

            static Vector2 Position(int cell)
            {
                return Vector2(static_cast<float>(cell % Columns * Cell), static_cast<float>(cell / Columns * Cell));
            }

            static Vector2 IconPosition(int cell)
            {
                return Position(cell) + Vector2(static_cast<float>(Cell - Icon) / 2.0f);
            }

            // Every value the catalogue offers, as the creative inventory lists them.
            static std::vector<int> CatalogueValues()
            {
                std::vector<int> values;
                for (BlockType* block : BlockRegistry::GetBlocks())
                    if (block != nullptr && block->BlockIndex > 0)
                        for (int value : block->EnumerateCatalogValues())
                            values.push_back(CellValue::WithLight(value, 15));
                return values;
            }

            // The frame of a screen that clears only its colours: the depth buffer keeps what it held.
            std::shared_ptr<Engine::Image> DrawKeepingDepth()
            {
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Background);
                WidgetBase::LayoutWidgetsHierarchy(
                    *root, Vector2(static_cast<float>(Columns * Cell), static_cast<float>(Rows * Cell)));
                WidgetBase::DrawWidgetsHierarchy(*root);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // The value drawn by itself in the cell's place, on a target cleared whole.
            std::shared_ptr<Engine::Image> DrawAlone(int value, int cell)
            {
                CanvasWidget alone;
                auto icon = std::make_shared<BlockIconWidget>();
                icon->Size(Vector2(static_cast<float>(Icon), static_cast<float>(Icon)));
                icon->Value(value);
                alone.Children().Add(icon);
                CanvasWidget::SetPosition(*icon, IconPosition(cell));
                return DrawTree(alone, Background);
            }

            // The pixels of the cell that differ between the page and the cell's item drawn alone, leaving
            // out those that another item of the page reaches when drawn alone (some reach a little past
            // their icon).
            static int Differences(const Engine::Image& page, const std::vector<std::shared_ptr<Engine::Image>>& alone,
                                   int cell)
            {
                Vector2 at = Position(cell);
                int differing = 0;
                for (int y = static_cast<int>(at.Y); y < static_cast<int>(at.Y) + Cell; ++y)
                    for (int x = static_cast<int>(at.X); x < static_cast<int>(at.X) + Cell; ++x)
                    {
                        bool reached = false;
                        for (size_t other = 0; other < alone.size(); ++other)
                            reached = reached ||
                                      (static_cast<int>(other) != cell && alone[other]->GetPixel(x, y) != Background);
                        if (!reached && page.GetPixel(x, y) != alone[static_cast<size_t>(cell)]->GetPixel(x, y))
                            ++differing;
                    }
                return differing;
            }

            // Shows the page of values in the grid (blank cells past the end) and checks every cell.
            void CheckPage(const std::vector<int>& values, size_t first, const char* picture = nullptr)
            {
                size_t count = std::min(values.size() - first, static_cast<size_t>(PerPage));
                for (size_t i = 0; i < static_cast<size_t>(PerPage); ++i)
                {
                    icons[i]->IsVisible(i < count);
                    if (i < count)
                        icons[i]->Value(values[first + i]);
                }
                std::shared_ptr<Engine::Image> page = DrawKeepingDepth();
                if (picture)
                    UiGlTests::SavePng(*page, picture);
                std::vector<std::shared_ptr<Engine::Image>> alone;
                for (size_t i = 0; i < count; ++i)
                    alone.push_back(DrawAlone(values[first + i], static_cast<int>(i)));
                for (size_t i = 0; i < count; ++i)
                {
                    int value = values[first + i];
                    EXPECT_EQ(Differences(*page, alone, static_cast<int>(i)), 0)
                        << "value " << value << " (" << BlockRegistry::Block(value)->GetDisplayName(nullptr, value)
                        << ") in cell " << i << " of the page from " << first;
                }
            }

            std::shared_ptr<CanvasWidget> root;
            std::vector<BlockIconWidget*> icons;
        };
    } // namespace

    TEST_F(BlockIconDrawingGlTest, EveryCellOfEveryPageIsDrawnAsItsItemAlone)
    {
        std::vector<int> values = CatalogueValues();
        ASSERT_GT(values.size(), static_cast<size_t>(PerPage) * 4);
        // The pages follow one another without the depth buffer being cleared, as a menu's frames do.
        Engine::GraphicsDevice::RenderTarget(target);
        Engine::GraphicsDevice::Clear(Background, 1.0f);
        Engine::GraphicsDevice::RenderTarget(nullptr);
        for (size_t first = 0; first < values.size(); first += PerPage)
            CheckPage(values, first, first == PerPage ? "block_icons_second_page.png" : nullptr);
    }

    TEST_F(BlockIconDrawingGlTest, IconsOverTheDepthOfAWorldAreDrawnWhole)
    {
        std::vector<int> values = CatalogueValues();
        // A world drawn beneath the interface leaves its depth, nearer than most of an icon's.
        for (float depth : {0.0f, 0.3f, 0.6f})
        {
            SCOPED_TRACE(depth);
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(std::optional<Engine::Color>(), std::optional<float>(depth));
            Engine::GraphicsDevice::RenderTarget(nullptr);
            CheckPage(values, 0);
        }
    }
} // namespace BlockIconDrawingGlTests
