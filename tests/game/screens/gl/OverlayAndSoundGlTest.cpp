// What the game draws over everything while the platform's text entry is open, the interface
// sounds and the menu music.
#include "engine/audio/Mixer.h"
#include "engine/audio/StreamingSound.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/StreamingSource.h"
#include "engine/platform/TextEntry.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/SoundHelper.h"
#include "game/ui/controls/TextEntryOverlay.h"
#include "tests/game/screens/gl/InterfaceGlTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace OverlayAndSoundGlTests
{
    using namespace Game;
    using Engine::Color;
    using InterfaceTests::InterfaceGlTest;

    namespace
    {
        class OverlayGlTest : public InterfaceGlTest
        {
        protected:
            // Draws the overlay alone over a pure red ground, without the screens or dialogs, so
            // that any pixel that is no longer red was changed by the overlay. The target is read
            // before it is unbound, and unbound again as after a normal frame.
            std::shared_ptr<Engine::Image> DrawOverlay()
            {
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Color(255, 0, 0, 255), 1.0f);
                TextEntryOverlay::Draw();
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // The bare ground (255, 0, 0) passes; the same red darkened to half, about (127, 0,
            // 0), does not, so a shaded pixel counts as changed.
            static bool Reddish(Color c) { return c.R() > 150 && c.G() < 100 && c.B() < 100; }
        };

    } // namespace

    TEST_F(OverlayGlTest, AnOpenEntryIsDrawnOverTheViewWithItsButtonsWhereThePlatformTakesThem)
    {
        // Nothing while no entry is open.
        auto empty = DrawOverlay();
        EXPECT_TRUE(Reddish(empty->GetPixel(Width / 2, Height / 2)));

        std::string entered;
        // The presenter installed by the base set-up receives the new entry and stores it in the
        // fixture's entry field, which the test then edits as the platform would.
        Engine::Keyboard::ShowKeyboard(
            "World name", "1 to 14 letters", "Green Hills", false, [&](const std::string& text) { entered = text; },
            nullptr);
        ASSERT_NE(entry, nullptr);
        entry->EditedText("Green Hills 2");
        auto image = DrawOverlay();
        Save(*image, "text_entry_overlay.png");
        // Computed for the size of the target, so the rectangles checked are those for the picture
        // just drawn.
        Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(Engine::Point2(Width, Height));
        // The view is darkened, the panel and its buttons cover it, and the line shows light text.
        EXPECT_FALSE(Reddish(image->GetPixel(5, 5)));
        // With the check above this brackets the shade: red of 255 under a half-strength black
        // comes out near 127, which passes both, while an opaque black would leave 0.
        EXPECT_GT(image->GetPixel(5, 5).R(), 60) << "shaded, not covered";
        for (const Engine::Rectangle& r : {layout.Panel, layout.DoneButton, layout.CancelButton})
            EXPECT_LT(image->GetPixel(r.Left + 3, r.Top + r.Height / 2).R(), 150);
        // The red ground has no green at all, so a high green value picks out the light text; each
        // comparison adds 0 or 1.
        int light = 0;
        for (int y = layout.Line.Top; y < layout.Line.Top + layout.Line.Height; ++y)
            for (int x = layout.Line.Left; x < layout.Line.Left + layout.Line.Width; ++x)
                light += image->GetPixel(x, y).G() > 180;
        EXPECT_GT(light, 50);
        entry->Finish(entry->EditedText());
        // No frame runs in this test, so the dispatcher is run by hand before the entered text is
        // checked.
        Engine::Dispatcher::BeforeFrame();
        EXPECT_EQ(entered, "Green Hills 2");
        EXPECT_EQ(Engine::Keyboard::OpenEntry(), nullptr);
    }

    TEST_F(OverlayGlTest, ALimitedEntryShowsHowMuchOfItsLimitIsUsedBelowTheLine)
    {
        Engine::TextEntryLayout layout = Engine::TextEntryLayout::For(Engine::Point2(Width, Height));
        // Light pixels in the strip under the line's left half, where the count stands.
        auto countPixels = [&](const Engine::Image& image)
        {
            // The strip starts one row further down than the line's bottom edge and is one text
            // height tall, so that the line's own text is not counted.
            int light = 0;
            int top = layout.Line.Top + layout.Line.Height + 1;
            for (int y = top; y < top + layout.TextHeight; ++y)
                for (int x = layout.Line.Left; x < layout.Line.Left + layout.Line.Width / 2; ++x)
                    light += image.GetPixel(x, y).G() > 150;
            return light;
        };
        // The same text is drawn without a limit (-1) and with one of 16, so light pixels under
        // the line can come only from the limit.
        for (std::int32_t limit : {-1, 16})
        {
            Engine::Keyboard::ShowKeyboard("World name", "", "Green Hills", false, nullptr, nullptr, limit);
            ASSERT_NE(entry, nullptr);
            // The caret goes behind the first letter and an r is put in there: the 11 characters
            // of "Green Hills" become the 12 of "Grreen Hills", which gives the 12/16 expected
            // below.
            entry->MoveHome();
            entry->MoveRight();
            entry->Insert("r");
            auto image = DrawOverlay();
            if (limit < 0)
                EXPECT_EQ(countPixels(*image), 0) << "no count without a limit";
            else
            {
                Save(*image, "text_entry_overlay_limited.png");
                EXPECT_EQ(entry->Length(), 12);
                EXPECT_GT(countPixels(*image), 20) << "the count 12/16 is drawn";
            }
            entry->Cancel();
            Engine::Dispatcher::BeforeFrame();
        }
    }

    TEST_F(OverlayGlTest, InterfaceSoundsTooQuietToHearAreNotPlayed)
    {
        Engine::Mixer::Initialize();
        // The base set-up silences the sounds, so the setting is raised here; its TearDown puts
        // the saved value back.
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

    TEST_F(OverlayGlTest, TheMenuMusicPicksAPieceCrossFadesToTheNextAndFollowsTheVolume)
    {
        Engine::Mixer::Initialize();
        // The base fixture keeps only the sounds' volume, so this test saves and restores the
        // music's itself.
        float savedMusic = SettingsManager::MusicVolume();
        SettingsManager::MusicVolume(1.0f);
        MusicPlayer::Reset(7);
        const float full = MusicPlayer::Volume();
        EXPECT_FLOAT_EQ(full, 0.6f);

        // The menu mix starts a piece at once, from its beginning and at full volume.
        MusicPlayer::CurrentMix(1);
        // The player is told the time and the frame's length, so the test can move through minutes
        // of music without waiting.
        MusicPlayer::Update(100.0, 1.0f / 60.0f);
        ASSERT_TRUE(MusicPlayer::IsPlaying());
        Engine::StreamingSound* first = MusicPlayer::CurrentSound();
        EXPECT_EQ(first->Volume(), full);
        EXPECT_EQ(first->GetStreamingSource()->SamplingFrequency(), 22050);
        // The next piece is due 40 to 60 s after this one began at 100.
        EXPECT_GE(MusicPlayer::NextPieceTime(), 140.0);
        EXPECT_LT(MusicPlayer::NextPieceTime(), 160.0);
        // Nothing changes before the interval is over.
        MusicPlayer::Update(120.0, 1.0f / 60.0f);
        EXPECT_EQ(MusicPlayer::CurrentSound(), first);

        // After it the next piece starts silent somewhere in its first three quarters while the first
        // fades out; the new one fades in from 2 s on.
        double next = MusicPlayer::NextPieceTime();
        MusicPlayer::Update(next, 0.5f);
        Engine::StreamingSound* second = MusicPlayer::CurrentSound();
        ASSERT_NE(second, first);
        EXPECT_EQ(MusicPlayer::FadingSound(), first);
        EXPECT_EQ(second->Volume(), 0.0f);
        std::int64_t start = second->GetStreamingSource()->Position();
        EXPECT_EQ(start % 16, 0);
        EXPECT_LT(start, second->GetStreamingSource()->BytesCount() / 2 * 3 / 4);
        MusicPlayer::Update(next + 1.0, 0.5f);
        EXPECT_EQ(second->Volume(), 0.0f) << "not before 2 s";
        // A fade step is the frame's length times 0.33 of the full volume: 0.5 * 0.33 * 0.6 =
        // 0.099, so 0.6 falls to 0.501. Just one step has been taken, as the update that changed
        // the pieces took none.
        EXPECT_NEAR(first->Volume(), full - 0.5f * 0.33f * full, 1e-5f);
        MusicPlayer::Update(next + 2.0, 0.5f);
        EXPECT_NEAR(second->Volume(), 0.5f * 0.33f * full, 1e-5f);
        // At 0.099 a step, a full fade of 0.6 needs seven steps. The old piece has at most six
        // left and the new one has had its first, so eight updates finish both; the new one's
        // volume stops at full.
        for (int i = 0; i < 8; i++)
            MusicPlayer::Update(next + 2.5 + 0.5 * i, 0.5f);
        EXPECT_EQ(MusicPlayer::FadingSound(), nullptr) << "faded out and released";
        EXPECT_FLOAT_EQ(second->Volume(), full);

        // The game's mix fades the music out over about 3 s.
        MusicPlayer::CurrentMix(0);
        MusicPlayer::Update(next + 10.0, 0.5f);
        EXPECT_EQ(MusicPlayer::CurrentSound(), nullptr);
        EXPECT_EQ(MusicPlayer::FadingSound(), second);
        for (int i = 0; i < 7; i++)
            MusicPlayer::Update(next + 10.5 + 0.5 * i, 0.5f);
        EXPECT_EQ(MusicPlayer::FadingSound(), nullptr);

        // With the music volume at 0 no piece is ever started, and a playing one falls silent at once.
        MusicPlayer::CurrentMix(1);
        MusicPlayer::Update(200.0, 0.5f);
        ASSERT_NE(MusicPlayer::CurrentSound(), nullptr);
        SettingsManager::MusicVolume(0.0f);
        MusicPlayer::Update(200.5, 0.5f);
        EXPECT_EQ(MusicPlayer::CurrentSound(), nullptr);
        MusicPlayer::Update(201.0, 0.5f);
        EXPECT_EQ(MusicPlayer::FadingSound(), nullptr) << "capped at a volume of 0, it is released at the next update";
        // This is 100 s later, longer than the longest interval between pieces, and still nothing
        // starts.
        MusicPlayer::Update(300.0, 0.5f);
        EXPECT_EQ(MusicPlayer::CurrentSound(), nullptr);

        // The player lets go of its sounds before the mixer they play through is shut down.
        MusicPlayer::Reset(0);
        SettingsManager::MusicVolume(savedMusic);
        Engine::Mixer::Shutdown();
    }

    TEST_F(OverlayGlTest, EveryMusicPieceIsASeekableStreamOfAShortCalmPiece)
    {
        for (const char* name : MusicPlayer::PieceNames())
        {
            auto source = Engine::ContentCache::Get<std::shared_ptr<Engine::StreamingSource>>(name);
            // The reading is done on a duplicate, which the test disposes of itself, and not on
            // the source held by the content cache.
            auto copy = source->Duplicate();
            // Two bytes make a sample: 1,323,000 bytes of one channel at 22050 Hz are 661,500
            // samples, or 30 s.
            double seconds =
                static_cast<double>(copy->BytesCount()) / 2 / copy->ChannelsCount() / copy->SamplingFrequency();
            EXPECT_GT(seconds, 20.0) << name;
            EXPECT_LT(seconds, 40.0) << name;
            // It starts and ends on silence, and is neither empty nor clipped in the middle.
            std::vector<std::uint8_t> pcm(static_cast<std::size_t>(copy->BytesCount()));
            int read = 0;
            // A read may return less than asked for, so the loop goes on behind what it has until
            // a read returns 0. The length is then asserted, because an unfilled rest would be
            // zeros and pass for silence.
            while (int n = copy->Read(pcm, read, static_cast<int>(pcm.size()) - read))
                read += n;
            ASSERT_EQ(read, static_cast<int>(pcm.size())) << name;
            // Low byte first. The cast restores the sign: the bytes FF FF give 65535 as an int,
            // but -1 as a sample.
            auto sample = [&](std::size_t i) { return static_cast<std::int16_t>(pcm[2 * i] | (pcm[2 * i + 1] << 8)); };
            std::size_t count = pcm.size() / 2;
            EXPECT_LT(std::abs(sample(0)), 200) << name;
            EXPECT_LT(std::abs(sample(count - 1)), 200) << name;
            int peak = 0;
            for (std::size_t i = 0; i < count; i++)
                peak = std::max(peak, std::abs(static_cast<int>(sample(i))));
            EXPECT_GT(peak, 8000) << name;
            EXPECT_LT(peak, 32000) << name;
            copy->Dispose();
        }
    }
} // namespace OverlayAndSoundGlTests
