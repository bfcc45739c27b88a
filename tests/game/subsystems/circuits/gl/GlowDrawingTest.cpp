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
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"
#include "tests/game/support/TestCamera.h"

namespace GlowDrawingTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Width = 256;
        constexpr int Height = 192;
        constexpr int Granite = GameTests::Granite;
        // Also the reference for "nothing drawn": the dark frame is compared with it pixel by
        // pixel, and Around falls back to it.
        const Engine::Color Background(10, 10, 20, 255);

        class GlowDrawingTest : public CircuitWorldTest
        {
        protected:
            // Draws the glow points alone into a fresh target, so the wall and other terrain never
            // appear in the image. The pixels must be read before the target is disposed, and the
            // device is set back to no target so that later drawing does not go to a dead one.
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
                // Starting from the background means that a square with nothing brighter, or one
                // wholly outside the image, gives the background colour.
                Engine::Color best = Background;
                // The square has 2 * radius + 1 pixels a side, so radius 2 looks at 25 pixels and
                // makes up for rounding in the projected position.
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
    } // namespace

    TEST_F(GlowDrawingTest, LitDisplaysGlowInTheirColoursAndDarkOnesDrawNothing)
    {
        // Three displays on the +Z sides of a granite wall, seen from in front: a red LED, a level lamp
        // at level 14 (orange) and a seven-segment display showing 8 in green.
        for (int x = -2; x <= 2; ++x)
            SetCell(x, Y, 0, CellValue::Make(Granite, 0, 0));
        // Call this after the display is added, since it reads the display's cell face. The source
        // sits three cells higher; the link is only a pair of records, so the two need not touch.
        // Queueing makes the display simulate at the next step.
        auto feed = [&](CircuitElement& element, float voltage)
        {
            CircuitTests::TestSource& source = Source(CellFace(element.CellFaces()[0].X, Y + 3, 1, 4), voltage);
            Link(source, element);
            circuits->QueueElement(element, circuits->CurrentStep() + 1);
        };
        // Data bits 0-2 hold the face and the bits above them the colour: 2 << 3 | 0 is colour 2,
        // red, on face 0. The cell must be written before the element is made on it.
        SetCell(-2, Y, 1, CellValue::Make(0, 0, 2 << 3 | 0));
        LedElement& led = Add<LedElement>(CellFace(-2, Y, 1, 0));
        SetCell(0, Y, 1, CellValue::Make(0, 0, 0));
        LevelLampElement& lamp = Add<LevelLampElement>(CellFace(0, Y, 1, 0));
        SetCell(2, Y, 1, CellValue::Make(0, 0, 5 << 3 | 0));
        SevenSegmentDisplayElement& seven = Add<SevenSegmentDisplayElement>(CellFace(2, Y, 1, 0));
        feed(led, 1.0f);
        feed(lamp, 14.0f / 15.0f);
        // Level 8 is the digit that lights all seven bars, so each bar can be checked below.
        feed(seven, 8.0f / 15.0f);
        Steps(1);

        // The display cells have their centres at x = -1.5, 0.5 and 2.5; a camera at x = 0.5
        // looking along -Z has them evenly spread in the frame.
        GameTests::TestCamera camera(0, Engine::Vector3(0.5f, Y + 0.5f, 5.0f), Engine::Vector3(0.5f, Y + 0.5f, 0.0f),
                                     Engine::Vector3(0, 1, 0), 1.0f, static_cast<float>(Width) / Height);
        auto image = Render(camera);
        {
            // The inner block closes the stream, so the picture is complete on disk before the
            // colour checks and is there to look at when one fails.
            std::ofstream out("circuit_glow.png", std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(*image, out, Engine::ImageFileFormat::Png, false);
        }
        // The LED is a small dot: a few pixels at this distance.
        const Engine::Color ledColor = Around(*image, camera.ToPixel(led.Point()->Position, Width, Height), 2);
        // The limit is low because so small a dot may cover its pixels only in part, yet 60 is
        // still well above the background's red of 10.
        EXPECT_GT(ledColor.R(), 60);
        EXPECT_LT(ledColor.G(), 30);
        const Engine::Color lampColor = Around(*image, camera.ToPixel(lamp.Points()[0]->Position, Width, Height), 2);
        EXPECT_GT(lampColor.R(), 200);
        EXPECT_GT(lampColor.G(), 80);
        EXPECT_LT(lampColor.G(), 160);
        EXPECT_LT(lampColor.B(), 60);
        // A radius of 1 keeps the search close to the bar's own centre.
        for (GlowPoint* bar : seven.Points())
        {
            const Engine::Color c = Around(*image, camera.ToPixel(bar->Position, Width, Height), 1);
            EXPECT_GT(c.G(), 200);
            EXPECT_LT(c.R(), 60);
        }

        // Dark again, nothing is drawn.
        SetVoltage(*dynamic_cast<CircuitTests::TestSource*>(led.Connections()[0].NeighborElement), 0.0f);
        SetVoltage(*dynamic_cast<CircuitTests::TestSource*>(lamp.Connections()[0].NeighborElement), 0.0f);
        // Taking the input to 0 would not darken this one: it would show the digit 0 with six lit
        // bars. It has to be removed.
        circuits->RemoveElement(seven);
        Steps(1);
        EXPECT_EQ(0, glow->LitCount());
        auto dark = Render(camera);
        int changed = 0;
        // An exact comparison of the whole frame also catches a faint glow left anywhere, not just
        // at the former display positions.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (dark->GetPixel(x, y) != Background)
                    ++changed;
        EXPECT_EQ(0, changed);
    }

    TEST_F(GlowDrawingTest, PointsInFrontAndWithinRangeAreDrawnFadingIntoTheFog)
    {
        auto* sky = world->FindSubsystem<SkySubsystem>(true);
        sky->VisibilityRange(40.0f);
        GameTests::TestCamera camera(0, Engine::Vector3(0, Y, 0), Engine::Vector3(0, Y, -10), Engine::Vector3(0, 1, 0),
                                     1.0f, static_cast<float>(Width) / Height);
        // This point belongs to no element, so no circuit steps are needed: each change to its
        // fields shows in the next Render.
        GlowPoint& point = glow->AddGlowPoint();
        point.Right = Engine::Vector3(0.5f, 0, 0);
        point.Up = Engine::Vector3(0, 0.5f, 0);
        point.Size = 1.0f;
        point.Type = 1;
        struct Case
        {
            float Depth;
            int Drawn;
        };
        // A fresh point has no colour: not drawn. Then only in front of the eye and within the range.
        point.Position = Engine::Vector3(0, Y, -5);
        Render(camera);
        EXPECT_EQ(glow->DrawnCount(), 0);
        point.Color = Engine::Color(255, 200, 80);
        // The camera looks along -Z, so depth d is z = -d. The near limit lies between 0.01 and
        // 0.02, -3 is behind the eye, and the range of 40 is exclusive: 39.9 is drawn and 40.0 is
        // not.
        for (const Case& c : {Case{0.01f, 0}, Case{0.02f, 1}, Case{-3.0f, 0}, Case{39.9f, 1}, Case{40.0f, 0}})
        {
            point.Position = Engine::Vector3(0, Y, -c.Depth);
            Render(camera);
            EXPECT_EQ(glow->DrawnCount(), c.Drawn) << c.Depth;
        }
        // Near, the point glows in its colour; in thick haze it takes the fog's colour.
        point.Position = Engine::Vector3(0, Y, -5);
        auto clear = Render(camera);
        Engine::Color lit = Around(*clear, camera.ToPixel(point.Position, Width, Height), 1);
        EXPECT_GT(lit.R(), 200);
        EXPECT_LT(lit.B(), 120);
        // Pure blue is easy to tell from the point's own colour, which has red 255 and blue only
        // 80: high blue together with low red can only come from the fog.
        sky->ViewFogColor(Engine::Color(0, 0, 255));
        sky->ViewHazeStart(0.0f);
        sky->ViewHazeDensity(1.0f);
        auto foggy = Render(camera);
        Engine::Color fogged = Around(*foggy, camera.ToPixel(point.Position, Width, Height), 1);
        EXPECT_GT(fogged.B(), 200);
        EXPECT_LT(fogged.R(), 40);
        // The haze must go before the sizes are compared, because litPixels counts red and the fog
        // colour is still blue.
        sky->ViewHazeDensity(0.0f);

        // With a far distance the size moves to the far size; a point past it has the far size.
        point.FarDistance = 10.0f;
        point.FarSize = 3.0f;
        point.Position = Engine::Vector3(0, Y, -20);
        auto far = Render(camera);
        // A far distance of 0 turns the far size off, so the same point at the same depth is drawn
        // with its plain size of 1.
        point.FarDistance = 0.0f;
        auto plain = Render(camera);
        auto litPixels = [](const Engine::Image& image)
        {
            int n = 0;
            // Lit means a red value above 10 + 40 = 50, which the cleared background cannot reach.
            for (int y = 0; y < image.Height; ++y)
                for (int x = 0; x < image.Width; ++x)
                    n += image.GetPixel(x, y).R() > Background.R() + 40 ? 1 : 0;
            return n;
        };
        // Three times the size covers about 3 * 3 = 9 times the area; asking for more than 4
        // leaves room for soft edges and rounding to pixels.
        EXPECT_GT(litPixels(*far), 4 * litPixels(*plain));
        glow->RemoveGlowPoint(point);
        EXPECT_EQ(glow->GlowPoints().size(), 0u);
    }
} // namespace GlowDrawingTests
