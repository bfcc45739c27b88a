// The lit displays drawn by the glow subsystem into an offscreen target over a dark background;
// the frame is saved as circuit_glow.png in the working folder.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/subsystems/circuits/GlowDisplayElements.h"
#include "game/subsystems/circuits/LampElements.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"
#include "tests/game/support/TestCamera.h"

using namespace Game;
using CircuitTests::CircuitWorldTest;

namespace
{
    constexpr int Y = 5;
    constexpr int Width = 256;
    constexpr int Height = 192;
    constexpr int Granite = GameTests::Granite;
    const Engine::Color Background(10, 10, 20, 255);

    class GlowDrawingTest : public CircuitWorldTest
    {
    protected:
        std::shared_ptr<Engine::Image> Render(Camera& camera)
        {
            auto target = std::make_shared<Engine::RenderTarget>(Width, Height, 1, Engine::TextureFormat::Rgba8888,
                                                                 Engine::DepthFormat::Depth16);
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Background, 1.0f);
            glow->Draw(camera, 110);
            auto image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            target->Dispose();
            return image;
        }

        // The brightest pixel of a square around the pixel where the point lands.
        static Engine::Color Around(const Engine::Image& image, Engine::Vector2 at, int radius)
        {
            Engine::Color best = Background;
            for (int y = static_cast<int>(at.Y) - radius; y <= static_cast<int>(at.Y) + radius; ++y)
                for (int x = static_cast<int>(at.X) - radius; x <= static_cast<int>(at.X) + radius; ++x)
                {
                    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height)
                        continue;
                    const Engine::Color c = image.GetPixel(x, y);
                    if (c.R() + c.G() + c.B() > best.R() + best.G() + best.B())
                        best = c;
                }
            return best;
        }
    };
}

TEST_F(GlowDrawingTest, LitDisplaysGlowInTheirColoursAndDarkOnesDrawNothing)
{
    // Three displays on the +Z sides of a granite wall, seen from in front: a red LED, a level lamp
    // at level 14 (orange) and a seven-segment display showing 8 in green.
    for (int x = -2; x <= 2; ++x)
        SetCell(x, Y, 0, CellValue::Make(Granite, 0, 0));
    auto feed = [&](CircuitElement& element, float voltage)
    {
        CircuitTests::TestSource& source = Source(CellFace(element.CellFaces()[0].X, Y + 3, 1, 4), voltage);
        Link(source, element);
        circuits->QueueElement(element, circuits->CurrentStep() + 1);
    };
    SetCell(-2, Y, 1, CellValue::Make(0, 0, 2 << 3 | 0));
    LedElement& led = Add<LedElement>(CellFace(-2, Y, 1, 0));
    SetCell(0, Y, 1, CellValue::Make(0, 0, 0));
    LevelLampElement& lamp = Add<LevelLampElement>(CellFace(0, Y, 1, 0));
    SetCell(2, Y, 1, CellValue::Make(0, 0, 5 << 3 | 0));
    SevenSegmentDisplayElement& seven = Add<SevenSegmentDisplayElement>(CellFace(2, Y, 1, 0));
    feed(led, 1.0f);
    feed(lamp, 14.0f / 15.0f);
    feed(seven, 8.0f / 15.0f);
    Steps(1);

    GameTests::TestCamera camera(0, Engine::Vector3(0.5f, Y + 0.5f, 5.0f), Engine::Vector3(0.5f, Y + 0.5f, 0.0f),
                                 Engine::Vector3(0, 1, 0), 1.0f, static_cast<float>(Width) / Height);
    auto image = Render(camera);
    {
        std::ofstream out("circuit_glow.png", std::ios::binary | std::ios::trunc);
        Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
    }
    // The LED is a small dot: a few pixels at this distance.
    const Engine::Color ledColor = Around(*image, camera.ToPixel(led.Point()->Position, Width, Height), 2);
    EXPECT_GT(ledColor.R(), 60);
    EXPECT_LT(ledColor.G(), 30);
    const Engine::Color lampColor = Around(*image, camera.ToPixel(lamp.Points()[0]->Position, Width, Height), 2);
    EXPECT_GT(lampColor.R(), 200);
    EXPECT_GT(lampColor.G(), 80);
    EXPECT_LT(lampColor.G(), 160);
    EXPECT_LT(lampColor.B(), 60);
    for (GlowPoint* bar : seven.Points())
    {
        const Engine::Color c = Around(*image, camera.ToPixel(bar->Position, Width, Height), 1);
        EXPECT_GT(c.G(), 200);
        EXPECT_LT(c.R(), 60);
    }

    // Dark again, nothing is drawn.
    SetVoltage(*dynamic_cast<CircuitTests::TestSource*>(led.Connections()[0].NeighborElement), 0.0f);
    SetVoltage(*dynamic_cast<CircuitTests::TestSource*>(lamp.Connections()[0].NeighborElement), 0.0f);
    circuits->RemoveElement(seven);
    Steps(1);
    EXPECT_EQ(0, glow->LitCount());
    auto dark = Render(camera);
    int changed = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            if (dark->GetPixel(x, y) != Background)
                ++changed;
    EXPECT_EQ(0, changed);
}
