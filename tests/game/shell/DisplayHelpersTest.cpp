// The shell's display helpers without a display: capture sizes and the stamp's place, the display
// density, operation progress, cancellation, the VR front without a runtime, the music's start
// points and the performance measurement's state machine and graph size.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/math/Matrix.h"
#include "game/shell/CancellationHandle.h"
#include "game/shell/DisplayDensity.h"
#include "game/shell/MusicPlayer.h"
#include "game/shell/OperationProgress.h"
#include "game/shell/PerformanceStats.h"
#include "game/shell/ScreenCapture.h"
#include "game/shell/VrManager.h"

namespace DisplayHelpersTests
{
    using namespace Game;

    // Mode 0 keeps the display's proportions and limits the long side to 2048, so 1334 x 750 and
    // 800 x 800 come back unchanged. Modes 1 and 2 give 1920 x 1080 whatever the display measures,
    // even for a 4:3 display of 4000 x 3000.
    TEST(ScreenCaptureSize, KeepsTheDisplaysShapeUpTo2048OrIsFullHd)
    {
        struct Case
        {
            // The mode and the display size go in; width and height are what must come out.
            int mode, displayWidth, displayHeight, width, height;
        } cases[] = {
            {0, 2732, 2048, 2048, 1535}, // 2048 / 1.333984375 = 1535.25
            {0, 2048, 2732, 2048, 1535}, // the long side goes across whatever the orientation
            {0, 1334, 750, 1334, 750},   {0, 800, 800, 800, 800},
            {1, 1334, 750, 1920, 1080},  {2, 4000, 3000, 1920, 1080},
        };
        for (const Case& c : cases)
        {
            // CaptureSize hands its results back through these two, so they start at a value that
            // no case expects.
            int width = 0, height = 0;
            ScreenCapture::CaptureSize(c.mode, c.displayWidth, c.displayHeight, width, height);
            EXPECT_EQ(width, c.width) << c.mode << " " << c.displayWidth << "x" << c.displayHeight;
            EXPECT_EQ(height, c.height) << c.mode << " " << c.displayWidth << "x" << c.displayHeight;
        }
        // The stamp is centred, cut at both sides when wider than the picture.
        EXPECT_EQ(ScreenCapture::StampX(1920, 192), 864);
        // (100 - 192) / 2 is -46: the stamp starts left of the picture and loses 46 columns at
        // each side.
        EXPECT_EQ(ScreenCapture::StampX(100, 192), -46);
    }

    TEST(ScreenCaptureRequest, ASecondRequestWhilePendingIsDroppedAndNoWorldSavesNothing)
    {
        // The pending request is static state, so it is cleared before the test and again by the
        // second Reset below.
        ScreenCapture::Reset();
        int first = 0, second = 0;
        ScreenCapture::RequestCapture([&] { first++; }, nullptr);
        ScreenCapture::RequestCapture([&] { second++; }, nullptr);
        EXPECT_TRUE(ScreenCapture::IsPending());
        EXPECT_EQ(ScreenCapture::Capture(64, 64), "") << "no world is loaded";
        ScreenCapture::Reset();
        EXPECT_FALSE(ScreenCapture::IsPending());
        // Neither callback has run: the second request was dropped, and Reset discards the first
        // without telling its caller.
        EXPECT_EQ(first + second, 0);
    }

    // The density is 160 times the scale, then limited to 96 to 800: a scale of 3 gives 480, while
    // 6 would give 960 and ends at 800.
    TEST(DisplayDensity, IsA160thOfAnInchPerUnitOfScaleWithin96And800)
    {
        EXPECT_EQ(DisplayDensity::DpiForScale(1.0f), 160.0f);
        EXPECT_EQ(DisplayDensity::DpiForScale(3.0f), 480.0f);
        EXPECT_EQ(DisplayDensity::DpiForScale(0.5f), 96.0f) << "80 clamped up";
        EXPECT_EQ(DisplayDensity::DpiForScale(6.0f), 800.0f);
    }

    TEST(OperationProgress, ReportClampsTheFraction)
    {
        OperationProgress::Report(std::string("Copying"), 1.5f);
        EXPECT_EQ(OperationProgress::Text(), "Copying");
        EXPECT_EQ(OperationProgress::Fraction(), 1.0f);
        // A report without a text clears the earlier one; "Copying" must not stay beside the new
        // fraction.
        OperationProgress::Report(std::nullopt, -0.2f);
        EXPECT_FALSE(OperationProgress::Text().has_value());
        EXPECT_EQ(OperationProgress::Fraction(), 0.0f);
        OperationProgress::Report(std::string("Half"), 0.5f);
        EXPECT_EQ(OperationProgress::Fraction(), 0.5f);
    }

    TEST(CancellationHandle, CancelReachesTheWorkersTokenAndTheListenersAndResetStartsAfresh)
    {
        CancellationHandle handle;
        int raised = 0;
        // The listener is added before the first Reset and must survive it: Reset changes the
        // token source, not the list of listeners.
        handle.Cancelled.Add([&] { raised++; });
        handle.Reset();
        CancellationToken token = handle.Token();
        // Set by the worker once it runs, so that Cancel below meets a loop already under way and
        // not a thread that has yet to start.
        std::atomic<bool> started{false};
        std::thread worker(
            [&]
            {
                started = true;
                while (!token.IsCancellationRequested())
                    std::this_thread::yield();
            });
        while (!started)
            std::this_thread::yield();
        handle.Cancel();
        // The worker ends only when its token reports the cancellation. If Cancel did not reach
        // the token, the test would hang here instead of failing.
        worker.join();
        EXPECT_EQ(raised, 1);
        // A new source: the old token stays cancelled, the new one is not.
        handle.Reset();
        EXPECT_TRUE(token.IsCancellationRequested());
        EXPECT_FALSE(handle.Token().IsCancellationRequested());
        handle.Cancel();
        EXPECT_TRUE(handle.Token().IsCancellationRequested());
        // The same listener has now heard both cancellations, one for each source.
        EXPECT_EQ(raised, 2);
    }

    TEST(VrManager, AnswersThatNothingIsThere)
    {
        EXPECT_FALSE(VrManager::IsVrAvailable());
        EXPECT_EQ(VrManager::VrRenderTarget(), nullptr);
        // All-zero matrices, not the identity: what is multiplied with them becomes zero.
        Engine::Matrix m = VrManager::HmdMatrix();
        EXPECT_EQ(m, Engine::Matrix::Zero);
        EXPECT_NE(m, Engine::Matrix::Identity);
        EXPECT_EQ(VrManager::GetProjectionMatrix(0, 0.1f, 100.0f) * Engine::Matrix::Identity, Engine::Matrix::Zero);
        EXPECT_EQ(VrManager::GetStickPosition(0, 0.1f), Engine::Vector2(0.0f, 0.0f));
        // The touchpad is present, at rest; the stick is a plain zero vector.
        std::optional<Engine::Vector2> touchpad = VrManager::GetTouchpadPosition(1, 0.1f);
        // ASSERT and not EXPECT, as the next line dereferences the optional.
        ASSERT_TRUE(touchpad.has_value());
        EXPECT_EQ(*touchpad, Engine::Vector2(0.0f, 0.0f));
        EXPECT_FALSE(VrManager::IsButtonDownOnce(0, 3));
        // The expected array is value-initialised, so all twelve words must be zero.
        EXPECT_EQ(VrManager::GetControllerState(0).Values, (std::array<std::uint32_t, 12>{}));
    }

    TEST(MusicPlayer, APieceStartsAtAWholeSixteenSamplesWithinItsLength)
    {
        // One second of 44.1 kHz stereo: 176400 bytes, 44100 samples per channel.
        EXPECT_EQ(MusicPlayer::StartSample(0.0f, 176400, 2), 0);
        EXPECT_EQ(MusicPlayer::StartSample(0.5f, 176400, 2), 22048); // 22050 down to a multiple of 16
        // 1.7 is limited to 1, so the start is the full 44100 samples rounded down to 2756 * 16 =
        // 44096.
        EXPECT_EQ(MusicPlayer::StartSample(1.7f, 176400, 2), 44096);
        EXPECT_EQ(MusicPlayer::StartSample(-1.0f, 176400, 2), 0);
        // Mono at two bytes a sample: 44100 bytes are 22050 samples, 0.74 of them is 16317, and
        // the multiple of 16 below that is 1019 * 16 = 16304.
        EXPECT_EQ(MusicPlayer::StartSample(0.74f, 44100, 1), 16304);
    }

    // The static state goes from waiting to measuring to done. The last two arguments of Update
    // say whether a world is open and whether the game screen is showing.
    TEST(PerformanceStats, MeasuresThreeMinutesOfGameScreenFramesAfterAMinuteInAWorld)
    {
        PerformanceStats::Reset();
        // Without a world the waiting never ends.
        for (int i = 0; i < 100; i++)
            PerformanceStats::Update(1.0f, 0.5f, 1.0f, false, true);
        EXPECT_EQ(PerformanceStats::StateName(), PerformanceStats::WaitingState);
        for (int i = 0; i < 60; i++)
            PerformanceStats::Update(1.0f, 0.5f, 1.0f, true, true);
        EXPECT_EQ(PerformanceStats::StateName(), PerformanceStats::WaitingState) << "60 s is not more than 60";
        PerformanceStats::Update(0.02f, 0.01f, 1.0f, true, true);
        // The frame that takes the wait past 60 s switches the state but is not itself measured,
        // as the count of 0 below shows.
        ASSERT_EQ(PerformanceStats::StateName(), PerformanceStats::MeasuringState);
        // Frames of a second or more, or of no length, do not count; menus pause the count.
        PerformanceStats::Update(1.0f, 0.5f, 1.0f, true, true);
        PerformanceStats::Update(0.0f, 0.0f, 1.0f, true, true);
        PerformanceStats::Update(0.02f, 0.01f, 0.02f, true, false);
        EXPECT_EQ(PerformanceStats::MeasuredCount(), 0);
        PerformanceStats::Update(0.02f, 0.01f, 0.02f, true, true);
        EXPECT_EQ(PerformanceStats::MeasuredCount(), 1);
        // Closing the world starts over.
        PerformanceStats::Update(0.02f, 0.01f, 0.02f, false, true);
        EXPECT_EQ(PerformanceStats::StateName(), PerformanceStats::WaitingState);
        for (int i = 0; i < 61; i++)
            PerformanceStats::Update(1.0f, 0.5f, 1.0f, true, true);
        ASSERT_EQ(PerformanceStats::StateName(), PerformanceStats::MeasuringState);
        EXPECT_EQ(PerformanceStats::MeasuredCount(), 0);
        // Half a second is exact in binary, so the sum has no rounding error: 360 frames make
        // 180.0, which is not enough, and the 361st makes 180.5. The state check stops the loop if
        // measuring ends sooner.
        for (int i = 0; i < 361 && PerformanceStats::StateName() == PerformanceStats::MeasuringState; i++)
            PerformanceStats::Update(0.5f, 0.25f, 0.5f, true, true);
        EXPECT_EQ(PerformanceStats::StateName(), PerformanceStats::DoneState);
        EXPECT_EQ(PerformanceStats::MeasuredCount(), 361) << "the sum must exceed 180 s";
        ASSERT_TRUE(PerformanceStats::MeasuredFrameTime().has_value());
        EXPECT_FLOAT_EQ(*PerformanceStats::MeasuredFrameTime(), 0.5f);
        // The averages cover the last second.
        EXPECT_FLOAT_EQ(PerformanceStats::AverageFrameTime(), 0.5f);
        EXPECT_FLOAT_EQ(PerformanceStats::AverageUpdateTime(), 0.25f);
        // Leaves no finished measurement in the static state for a later test.
        PerformanceStats::Reset();
    }

    // The step starts at the scale. 1024 / 2 = 512 bars are too many, so the step doubles to 4 and
    // leaves 256, while 960 / 2 = 480 still pass. A width of 0 gives one bar, not none.
    TEST(PerformanceStats, TheGraphHasABarPerStepAndTheStepDoublesOnWideScreens)
    {
        struct Case
        {
            int width;
            float scale;
            int samples;
            float step;
        } cases[] = {{1024, 2.0f, 256, 4.0f}, {400, 1.0f, 400, 1.0f}, {960, 2.0f, 480, 2.0f}, {0, 1.0f, 1, 1.0f}};
        for (const Case& c : cases)
        {
            float step = 0.0f;
            EXPECT_EQ(PerformanceStats::GraphSampleCount(c.width, c.scale, step), c.samples) << c.width;
            EXPECT_EQ(step, c.step) << c.width;
        }
    }
} // namespace DisplayHelpersTests
