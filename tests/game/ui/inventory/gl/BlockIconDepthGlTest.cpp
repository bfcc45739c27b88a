// Block icons and model widgets drawn the way the game's frame draws them: the depth buffer is not
// cleared between frames, and after the window's framebuffer is rebuilt it holds no depth the game
// wrote. A model widget clears its own place first, and the icons of a layer are drawn over a depth
// buffer cleared whole, so a picture over any leftover depth is the picture over a clean one.
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/CellValue.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/views/ModelWidget.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"
#include "tests/game/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BlockIconDepthGlTests
{
    using namespace Game;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class BlockIconDepthGlTest : public InterfaceGlTest
        {
        protected:
            void SetUp() override
            {
                InterfaceGlTest::SetUp();
                static bool once = []
                {
                    GameTests::InitializeBlocks();
                    return true;
                }();
                (void)once;
            }

            static int BlockNamed(const std::string& name)
            {
                for (BlockType* block : BlockRegistry::GetBlocks())
                    if (block && block->BlockIndex > 0 && block->GetDisplayName(nullptr, block->BlockIndex) == name)
                        return block->BlockIndex;
                return -1;
            }

            // The screen drawn once as the game draws it, over a depth buffer that holds the value
            // everywhere (0: nearer than anything; 1: the far plane) and a black colour buffer.
            std::shared_ptr<Engine::Image> DrawnOverDepth(float depth)
            {
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 255), depth);
                WidgetBase::DrawWidgetsHierarchy(*screen);
                auto image = Picture();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            static int Lit(const Engine::Image& image)
            {
                int n = 0;
                for (int y = 0; y < image.Height; ++y)
                    for (int x = 0; x < image.Width; ++x)
                    {
                        Engine::Color c = image.GetPixel(x, y);
                        n += c.R() + c.G() + c.B() > 30 ? 1 : 0;
                    }
                return n;
            }

            static int Differing(const Engine::Image& a, const Engine::Image& b)
            {
                int n = 0;
                for (int y = 0; y < a.Height; ++y)
                    for (int x = 0; x < a.Width; ++x)
                        n += a.GetPixel(x, y) != b.GetPixel(x, y) ? 1 : 0;
                return n;
            }

            std::shared_ptr<Screen> screen = std::make_shared<Screen>();
        };
    } // namespace

    TEST_F(BlockIconDepthGlTest, CubeIconsAndAModelAreWholeOverAnyLeftoverDepth)
    {
        // The cubes whose top faces showed a dark hole, in a row, and a turning creature beside them.
        std::vector<int> blocks;
        for (const char* name : {"Planks", "Bricks", "Cobblestone"})
        {
            int index = BlockNamed(name);
            ASSERT_GE(index, 0) << name;
            blocks.push_back(index);
        }
        auto canvas = std::make_shared<CanvasWidget>();
        screen->Children().Add(canvas);
        for (std::size_t i = 0; i < blocks.size(); ++i)
        {
            auto icon = std::make_shared<BlockIconWidget>();
            icon->Value(CellValue::Make(blocks[i], 0, 0));
            icon->Size(Engine::Vector2(96.0f, 96.0f));
            canvas->Children().Add(icon);
            CanvasWidget::SetPosition(*icon, Engine::Vector2(40.0f + 120.0f * static_cast<float>(i), 60.0f));
        }
        auto model = std::make_shared<ModelWidget>();
        model->Model(Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>("Models/Creatures/Meadowbuck"));
        model->TextureOverride(
            Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>("Textures/Creatures/Meadowbuck"));
        model->Size(Engine::Vector2(240.0f, 200.0f));
        model->ViewPosition(Engine::Vector3(3.0f, 1.5f, -3.0f));
        model->ViewTarget(Engine::Vector3(0.0f, 0.6f, 0.0f));
        canvas->Children().Add(model);
        CanvasWidget::SetPosition(*model, Engine::Vector2(420.0f, 40.0f));
        ShowScreen(screen);
        Frames(2);

        auto clean = DrawnOverDepth(1.0f);
        Save(*clean, "block_icons_clean_depth.png");
        ASSERT_GT(Lit(*clean), 3 * 3000) << "the icons and the model are drawn";
        // Depth left nearer than anything (a rebuilt framebuffer, an earlier frame's nearer surfaces).
        auto leftover = DrawnOverDepth(0.0f);
        Save(*leftover, "block_icons_leftover_depth.png");
        EXPECT_EQ(Differing(*clean, *leftover), 0);
        EXPECT_EQ(Lit(*leftover), Lit(*clean));
    }
} // namespace BlockIconDepthGlTests
