#pragma once

#include "engine/math/BoundingRectangle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Game
{
    // How long frames take and how much memory the game uses: on request a line of text at the right
    // edge (in the top-right corner of a menu screen, below the player's bars and buttons in the
    // game, or above the bars while a panel open below them or a dialog over the game leaves no room
    // there), and a scrolling bar graph of frame times along the bottom of the screen (settings
    // DisplayStatisticsText and DisplayFrameTimeGraph). Once a world has been played for a minute it
    // measures three minutes of in-game frames and logs their average. Main thread only.
    class PerformanceStats
    {
    public:
        // The states of the measurement.
        static constexpr const char* WaitingState = "Waiting";
        static constexpr const char* MeasuringState = "Measuring";
        static constexpr const char* DoneState = "Done";

        // Once per frame, from the frame handler's figures and the engine clock.
        static void Update();
        // The same step with given figures: the frame handler's last frame and processing durations,
        // the engine's frame duration, whether a world is loaded and whether the game screen is the
        // current screen.
        static void Update(float frameDuration, float processingDuration, float engineFrameDuration, bool worldLoaded,
                           bool onGameScreen);
        // After the user interface: the text and the graph as the settings ask.
        static void Draw();

        // Where the text line goes, in interface units: this far from the right edge, and in the game
        // its top this far down, below the player's bars and buttons. A menu screen has it in the
        // corner, where its top bar leaves room beside the title.
        static constexpr float TextMargin = 12.0f;
        static constexpr float TextTop = 104.0f;
        // The text's scale on a render target of that size: whole pixels per font pixel.
        static float TextScale(int viewportWidth, int viewportHeight);
        // The pixels the text line covers on a render target of that size, in the game or on a menu
        // screen.
        // In the game, a panel whose top is at panelTop (pixels) that the line would reach moves the
        // line up to the top edge, above the bars.
        static Engine::BoundingRectangle TextBounds(int viewportWidth, int viewportHeight, const std::string& text,
                                                    bool inGame = true, std::optional<float> panelTop = std::nullopt);
        // Called in every frame in which a player's interface shows a panel, with the panel's top in
        // pixels.
        static void KeepClearOfPanel(float panelTop);
        // The top of the panel shown in this frame or the one before, if any.
        static std::optional<float> PanelTop();
        // Whether the line now stands where it does in the game: the game's screen (or a view drawn
        // without screens) with no dialog over it. A dialog over the game, the pause menu among them,
        // fills the middle below the player's bars: the line then stands in the corner above it.
        static bool BelowTheGameBars();

        // Averages over the last second.
        static float AverageFrameTime();
        static float AverageUpdateTime();
        // Bytes the heap holds in use, and the resident memory of the process; sampled once a second.
        static std::int64_t AllocatedMemory();
        static std::int64_t SecondMemoryFigure();
        // The average frame time of the last finished measurement.
        static std::optional<float> MeasuredFrameTime();
        static const std::string& StateName();
        // The frames counted by the measurement running now or last finished.
        static int MeasuredCount();
        // The overlay text as last built.
        static const std::string& Text();
        // The graph's sample count for a viewport width and text scale: one bar per step pixels, the
        // step doubled on wide screens.
        static int GraphSampleCount(int viewportWidth, float textScale, float& step);
        // The graph's samples now (0 while the graph is off).
        static int GraphSize();
        // Back to the start: waiting, no averages, no graph (tests).
        static void Reset();
    };
} // namespace Game
