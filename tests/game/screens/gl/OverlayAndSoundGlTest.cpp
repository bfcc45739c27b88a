// What the game draws over everything while the platform's text entry is open, and the interface
// sounds.
#include "engine/audio/Mixer.h"
#include "engine/platform/TextEntry.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/TextEntryOverlay.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

using namespace Game;
using Engine::Color;
using InterfaceTests::InterfaceGlTest;

namespace
{
    class OverlayGlTest : public InterfaceGlTest
    {
    protected:
        std::shared_ptr<Engine::Image> DrawOverlay()
        {
            Engine::GraphicsDevice::RenderTarget(target);
            Engine::GraphicsDevice::Clear(Color(255, 0, 0, 255), 1.0f);
            TextEntryOverlay::Draw();
            auto image = target->GetImage();
            Engine::GraphicsDevice::RenderTarget(nullptr);
            return image;
        }

        static bool Reddish(Color c) { return c.R() > 150 && c.G() < 100 && c.B() < 100; }
    };
}

TEST_F(OverlayGlTest, AnOpenEntryIsDrawnOverTheViewWithItsButtonsWhereThePlatformTakesThem)
{
    // Nothing while no entry is open.
    auto empty = DrawOverlay();
    EXPECT_TRUE(Reddish(empty->GetPixel(Width / 2, Height / 2)));

    std::string entered;
    Engine::Keyboard::ShowKeyboard("World name", "1 to 14 letters", "Green Hills", false,
                                   [&](const std::string& text) { entered = text; }, nullptr);
    ASSERT_NE(entry, nullptr);
    entry->EditedText("Green Hills 2");
    auto image = DrawOverlay();
    Save(*image, "text_entry_overlay.png");
    Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(Engine::Point2(Width, Height));
    // The view is darkened, the panel and its buttons cover it, and the line shows light text.
    EXPECT_FALSE(Reddish(image->GetPixel(5, 5)));
    EXPECT_GT(image->GetPixel(5, 5).R(), 60) << "shaded, not covered";
    for (const Engine::Rectangle& r : {layout.Panel, layout.DoneButton, layout.CancelButton})
        EXPECT_LT(image->GetPixel(r.Left + 3, r.Top + r.Height / 2).R(), 150);
    int light = 0;
    for (int y = layout.Line.Top; y < layout.Line.Top + layout.Line.Height; ++y)
        for (int x = layout.Line.Left; x < layout.Line.Left + layout.Line.Width; ++x)
            light += image->GetPixel(x, y).G() > 180;
    EXPECT_GT(light, 50);
    entry->Finish(entry->EditedText());
    Engine::Dispatcher::BeforeFrame();
    EXPECT_EQ(entered, "Green Hills 2");
    EXPECT_EQ(Engine::Keyboard::OpenEntry(), nullptr);
}

TEST_F(OverlayGlTest, InterfaceSoundsTooQuietToHearAreNotPlayed)
{
    Engine::Mixer::Initialize();
    SettingsManager::SoundsVolume(1.0f);
    EXPECT_EQ(SoundHelper::PitchToRate(-1.0f), 0.5f);
    EXPECT_EQ(SoundHelper::PitchToRate(1.0f), 2.0f);
    // Under 5 % of the setting is not worth playing.
    SoundHelper::StopAll();
    SoundHelper::PlaySound(SoundHelper::ClickSound, 0.04f, 0.0f, 0.0f);
    EXPECT_EQ(SoundHelper::PlayingCount(), 0);
    SoundHelper::PlaySound(SoundHelper::ClickSound, 0.06f, 0.0f, 0.0f);
    EXPECT_EQ(SoundHelper::PlayingCount(), 1);
    SoundHelper::StopAll();
    Engine::Mixer::Shutdown();
}
