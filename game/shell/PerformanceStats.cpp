/*
 * Collects frame and processing durations, derives one-second averages, a long measurement and
 * memory figures from them, and draws them as a line of text and a bar graph. One lazily created
 * state object holds everything but the last panel position, and the getters read from it. Update
 * stores the figures of the frame first and then steps a state machine whose handlers read them.
 * Draw takes the averages and memory figures that Update left behind, but reads the graph's
 * durations straight from GameApp. Reset drops the state object, so the next call starts again
 * with a fresh one.
 */
#include "game/shell/PerformanceStats.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/Color.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "game/common/StateMachine.h"
#include "game/dialogs/DialogManager.h"
#include "game/screens/GameScreen.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/GameApp.h"
#include "game/shell/GameSession.h"
#include "game/shell/SettingsManager.h"
#include "game/ui/panels/CanvasWidget.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Game
{
    namespace
    {
        constexpr Engine::Color ProcessingColor{255, 80, 60, 255};
        constexpr Engine::Color RestColor{80, 200, 90, 255};
        constexpr Engine::Color ReferenceColor{255, 255, 255, 160};
        constexpr Engine::Color TextColor{255, 255, 255, 255};

        // The mean of the samples of the last second, each sample weighted alike; a sample leaves
        // once the samples after it add up to the window.
        class RunningAverage
        {
        public:
            explicit RunningAverage(float window) : window(window) {}
            // The duration decides only how long a sample stays, not its weight: processing times
            // are added with the duration of their frame, so both averages cover the same stretch
            // of time.
            void Add(float value, float duration)
            {
                samples.emplace_back(value, duration);
                sum += value;
                span += duration;
                // The front sample goes only if the rest still fill the window. With a window of 1
                // s and samples of 0.4 s, three samples span 1.2 s and stay, since two would span
                // 0.8 s; the fourth makes it 1.6 s and pushes the first out. The newest sample
                // stays even when it is longer than the window.
                while (samples.size() > 1 && span - samples.front().second >= window)
                {
                    sum -= samples.front().first;
                    span -= samples.front().second;
                    samples.pop_front();
                }
            }
            float Value() const { return samples.empty() ? 0.0f : static_cast<float>(sum / samples.size()); }

        private:
            float window;
            std::deque<std::pair<float, float>> samples;
            // Both sums are updated by adding and subtracting instead of being recomputed; double
            // keeps the rounding error of many float steps small.
            double sum = 0.0;
            double span = 0.0;
        };

        // The state handlers capture this, so the object has to stay at one address for its whole
        // life; Holder keeps it on the heap and it must not be copied or moved.
        struct StatsState
        {
            RunningAverage frameTime{1.0f};
            RunningAverage updateTime{1.0f};
            std::int64_t allocated = 0;
            std::int64_t resident = 0;
            std::string text;
            std::vector<std::pair<float, float>> graph;
            int graphIndex = 0;
            StateMachine machine;
            double waitingTime = 0.0;
            double frameSum = 0.0;
            double processingSum = 0.0;
            int count = 0;
            // Written only by Finish and not cleared when a new measurement starts, so the
            // previous result stays readable until the next one replaces it.
            std::optional<float> measured;
            // The figures of the step running now.
            float frame = 0.0f, processing = 0.0f, engineFrame = 0.0f;
            bool worldLoaded = false, onGameScreen = false;
            std::unique_ptr<Engine::BatchRenderer2D> renderer;

            StatsState() { AddStates(); }

            void AddStates()
            {
                machine.AddState(PerformanceStats::WaitingState, [this] { waitingTime = 0.0; },
                                 [this]
                                 {
                                     // Time without a loaded world does not count towards the 60
                                     // s, but it does not clear what has been counted so far
                                     // either.
                                     if (!worldLoaded)
                                         return;
                                     waitingTime += engineFrame;
                                     if (waitingTime > 60.0)
                                         machine.TransitionTo(PerformanceStats::MeasuringState);
                                 });
                machine.AddState(PerformanceStats::MeasuringState,
                                 [this]
                                 {
                                     // Cleared on entry and not on leaving, so that Finish and
                                     // MeasuredCount can still read the figures after the
                                     // measurement.
                                     frameSum = processingSum = 0.0;
                                     count = 0;
                                 },
                                 [this]
                                 {
                                     // Unloading the world abandons the measurement: the way back
                                     // leads through the full wait, and entering this state again
                                     // clears the partial sums.
                                     if (!worldLoaded)
                                     {
                                         machine.TransitionTo(PerformanceStats::WaitingState);
                                         return;
                                     }
                                     // Frames on other screens only pause the measurement; the
                                     // sums are kept and go on growing when the game screen
                                     // returns.
                                     if (!onGameScreen)
                                         return;
                                     // Frames without a duration and stalls of a second or more
                                     // would distort the mean, so a frame counts only when both
                                     // its figures lie strictly between 0 and 1 s.
                                     if (frame > 0.0f && frame < 1.0f && processing > 0.0f && processing < 1.0f)
                                     {
                                         frameSum += frame;
                                         processingSum += processing;
                                         count++;
                                     }
                                     // The limit applies to the counted frame time, not to the
                                     // time passed: at 20 ms a frame it takes about 9000 counted
                                     // frames, however long the player spends on other screens in
                                     // between.
                                     if (frameSum > 180.0)
                                         machine.TransitionTo(PerformanceStats::DoneState);
                                 });
                machine.AddState(PerformanceStats::DoneState, [this] { Finish(); },
                                 [this]
                                 {
                                     // The result stands for as long as the world stays loaded;
                                     // only unloading it makes another measurement possible.
                                     if (!worldLoaded)
                                         machine.TransitionTo(PerformanceStats::WaitingState);
                                 });
                machine.TransitionTo(PerformanceStats::WaitingState);
            }

            void Finish()
            {
                // Keeps the divisions below from dividing by zero.
                if (count < 1)
                    return;
                measured = static_cast<float>(frameSum / count);
                // Whole milliseconds after rounding the seconds to a multiple of 5 ms.
                double step = static_cast<double>(0.005f);
                // For 0.0172 s the quotient is 3.44, which rounds to 3 steps and gives 15 ms. The
                // final lround also absorbs the small error of 0.005f, which would otherwise turn
                // 14.9999997 into 14. Only the log gets these rounded figures; the stored mean
                // stays exact.
                auto milliseconds = [step](double seconds)
                { return static_cast<int>(std::lround(std::round(seconds / step) * step * 1000.0)); };
                Engine::Log::Information("Performance measured over {0} frames: frame {1} ms, processing {2} ms",
                                         count, milliseconds(frameSum / count), milliseconds(processingSum / count));
            }
        };

        std::unique_ptr<StatsState>& Holder()
        {
            static std::unique_ptr<StatsState> state;
            return state;
        }

        // Builds the state on first use, also when a getter is the first caller. References into
        // it end with Reset.
        StatsState& Stats()
        {
            auto& holder = Holder();
            if (!holder)
                holder = std::make_unique<StatsState>();
            return *holder;
        }

        // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so the
        // sum of the two is needed.
        std::int64_t HeapInUse()
        {
            struct mallinfo2 info = mallinfo2();
            return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
        }

        // The first two fields of statm are the total and the resident size in pages, hence the
        // factor: 25600 pages of 4096 bytes are 100 MB. An unreadable file gives 0.
        std::int64_t ResidentBytes()
        {
            std::ifstream statm("/proc/self/statm");
            std::int64_t size = 0, resident = 0;
            if (!(statm >> size >> resident))
                return 0;
            return resident * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE));
        }
    } // namespace

    void PerformanceStats::Update()
    {
        Screen* current = ScreenManager::CurrentScreen();
        // Compares the exact type, so a screen derived from GameScreen does not count here, while
        // BelowTheGameBars accepts one. The null test has to come first, because typeid on a null
        // pointer's target throws.
        bool onGameScreen = current && typeid(*current) == typeid(GameScreen);
        Update(GameApp::FrameDuration(), GameApp::ProcessingDuration(), Engine::Time::FrameDuration,
               GameSession::Container() != nullptr, onGameScreen);
    }

    void PerformanceStats::Update(float frameDuration, float processingDuration, float engineFrameDuration,
                                  bool worldLoaded, bool onGameScreen)
    {
        // The figures must be in the state before the machine is updated at the end, since its
        // handlers take no arguments and read them from there.
        StatsState& s = Stats();
        s.frame = frameDuration;
        s.processing = processingDuration;
        s.engineFrame = engineFrameDuration;
        s.worldLoaded = worldLoaded;
        s.onGameScreen = onGameScreen;
        s.frameTime.Add(frameDuration, frameDuration);
        s.updateTime.Add(processingDuration, frameDuration);
        // Walking the heap statistics and opening a file is too costly for each frame. The period
        // and offset are those Draw uses for rebuilding the text.
        if (Engine::Time::PeriodicEvent(1.0, 0.0))
        {
            s.allocated = HeapInUse();
            s.resident = ResidentBytes();
        }
        s.machine.Update();
    }

    // A viewport 1280 wide at text scale 2 has 640 font pixels, more than 480, so the step becomes
    // 4 and the graph gets 320 bars; at 800 wide it has 400, the step stays 2 and there are 400
    // bars. The result is at least 1, which Draw needs for its modulo.
    int PerformanceStats::GraphSampleCount(int viewportWidth, float textScale, float& step)
    {
        step = textScale;
        if (static_cast<float>(viewportWidth) / textScale > 480.0f)
            step *= 2.0f;
        return std::max(1, static_cast<int>(static_cast<float>(viewportWidth) / step));
    }

    float PerformanceStats::TextScale(int viewportWidth, int viewportHeight)
    {
        // Whole pixels per font pixel, at most the interface's own scale: rounded up, the line would
        // reach from the corner past the middle of a 1280-pixel screen and over the screens' titles.
        float k = 1.0f;
        ScreenManager::InterfaceSize(static_cast<float>(viewportWidth), static_cast<float>(viewportHeight), k);
        // Clamping before rounding down keeps the result a whole number from 1 to 4: 2.7 becomes 2
        // and 0.6 becomes 1.
        return Engine::MathHelpers::Floor(std::clamp(k, 1.0f, 4.0f));
    }

    namespace
    {
        // The frame in which a panel was last shown (far in the past at first) and its top.
        int panelFrame = -10;
        float lastPanelTop = 0.0f;
    } // namespace

    void PerformanceStats::KeepClearOfPanel(float panelTop)
    {
        panelFrame = Engine::Time::FrameIndex;
        lastPanelTop = panelTop;
    }

    std::optional<float> PerformanceStats::PanelTop()
    {
        // A report from the previous frame still counts, so the result does not depend on whether
        // the panel reports before or after the question in a frame. A panel reported in frame 100
        // is seen in frames 100 and 101 and gone in 102. The second condition rejects a report
        // from a frame number later than the current one.
        if (Engine::Time::FrameIndex - panelFrame <= 1 && Engine::Time::FrameIndex >= panelFrame)
            return lastPanelTop;
        return std::nullopt;
    }

    Engine::BoundingRectangle PerformanceStats::TextBounds(int viewportWidth, int viewportHeight,
                                                           const std::string& text, bool inGame,
                                                           std::optional<float> panelTop)
    {
        float k = 1.0f;
        ScreenManager::InterfaceSize(static_cast<float>(viewportWidth), static_cast<float>(viewportHeight), k);
        float textScale = TextScale(viewportWidth, viewportHeight);
        Engine::Vector2 size(0.0f, 0.0f);
        if (auto font = Engine::GlyphFont::DebugFont())
            size = font->MeasureText(Engine::TextForms::Utf8ToUtf16(text), Engine::Vector2(textScale, textScale),
                                     Engine::Vector2::Zero);
        // At the right edge: in the game below the band along the top where the player's bars and
        // buttons are, on a menu screen in the top corner, where the top bar has room beside its
        // title and the rows below start; never past the left or the bottom edge.
        float right = static_cast<float>(viewportWidth) - TextMargin * k;
        // A line wider than the room starts at the left edge and may run past the right margin, so
        // its beginning stays visible.
        float left = std::max(right - size.X, 0.0f);
        float wanted = inGame ? TextTop * k : 0.0f;
        // An open panel that reaches up to below the bars leaves the line room only above them.
        if (inGame && panelTop && wanted + size.Y > *panelTop)
            wanted = 0.0f;
        // The outer max wins over the bottom limit: a line taller than the viewport starts at 0
        // rather than above it.
        float top = std::max(std::min(wanted, static_cast<float>(viewportHeight) - size.Y), 0.0f);
        return Engine::BoundingRectangle(left, top, left + size.X, top + size.Y);
    }

    bool PerformanceStats::BelowTheGameBars()
    {
        // A menu screen is any current screen but the game's; a view drawn without screens is a
        // player's view too.
        Screen* current = ScreenManager::CurrentScreen();
        bool inGame = current == nullptr || dynamic_cast<GameScreen*>(current) != nullptr;
        return inGame && DialogManager::Dialogs().Count() == 0;
    }

    void PerformanceStats::Draw()
    {
        StatsState& s = Stats();
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        float width = static_cast<float>(viewport.Width), height = static_cast<float>(viewport.Height);
        float textScale = TextScale(viewport.Width, viewport.Height);
        bool any = false;
        // Created when one of the two displays is first wanted and then kept, so no renderer
        // exists while both have stayed off.
        if (!s.renderer && (SettingsManager::DisplayStatisticsText() || SettingsManager::DisplayFrameTimeGraph()))
            s.renderer = std::make_unique<Engine::BatchRenderer2D>();
        if (SettingsManager::DisplayStatisticsText())
        {
            // An empty text is built at once, so the line does not wait up to a second after being
            // switched on; otherwise it changes once per second and stays readable.
            if (Engine::Time::PeriodicEvent(1.0, 0.0) || s.text.empty())
            {
                char line[128];
                // Averages of 20 ms per frame and 5 ms of processing print as 25% and 50fps.
                // Before the first sample the average is 0, and both figures print as 0 instead of
                // dividing by it.
                float frame = AverageFrameTime();
                // Whole megabytes: the line stays short enough to stand in a menu's top corner
                // beside the screen's title.
                std::snprintf(line, sizeof(line), "%.0fMB %.0fMB %.0f%% %.0ffps",
                              static_cast<double>(s.allocated) / 1024.0 / 1024.0,
                              static_cast<double>(s.resident) / 1024.0 / 1024.0,
                              frame > 0.0f ? static_cast<double>(AverageUpdateTime() / frame * 100.0f) : 0.0,
                              frame > 0.0f ? 1.0 / static_cast<double>(frame) : 0.0);
                s.text = line;
            }
            // The panel matters only where the line stands below the bars, so its top is not
            // passed on otherwise.
            bool inGame = BelowTheGameBars();
            Engine::BoundingRectangle bounds =
                TextBounds(viewport.Width, viewport.Height, s.text, inGame, inGame ? PanelTop() : std::nullopt);
            s.renderer->GetTextBatch()->QueueText(Engine::TextForms::Utf8ToUtf16(s.text), bounds.Min, 0.0f, TextColor,
                                                  Engine::TextAnchor::Default, Engine::Vector2(textScale, textScale));
            any = true;
        }
        if (SettingsManager::DisplayFrameTimeGraph())
        {
            float step = 1.0f;
            int n = GraphSampleCount(viewport.Width, textScale, step);
            // The buffer holds one entry per bar, so a new viewport width or text scale that
            // changes the count discards the old samples. The index restarts as well, as it could
            // lie outside a smaller buffer.
            if (static_cast<int>(s.graph.size()) != n)
            {
                s.graph.assign(static_cast<std::size_t>(n), {0.0f, 0.0f});
                s.graphIndex = 0;
            }
            s.graph[static_cast<std::size_t>(s.graphIndex)] = {GameApp::ProcessingDuration(), GameApp::FrameDuration()};
            s.graphIndex = (s.graphIndex + 1) % n;
            // Negative because y grows downwards while bars grow up from the base. The full height
            // stands for 0.1 s: at 720 pixels the scale is -7200 per second, and a frame of 20 ms
            // reaches 144 pixels up.
            float yScale = height / -0.1f;
            float base = height - 1.0f;
            Engine::Color first = ProcessingColor * 0.5f;
            Engine::Color second = RestColor * 0.5f;
            Engine::SolidBatch2D* batch = s.renderer->GetSolidBatch();
            for (int i = n - 1; i >= 0; i--)
            {
                auto [u, f] = s.graph[static_cast<std::size_t>((i - n + 1 + s.graphIndex + n) % n)];
                float x0 = static_cast<float>(i) * step, x1 = static_cast<float>(i + 1) * step;
                // The two quads are stacked: processing from the base up to u, the rest of the
                // frame from there up to f, so the top of the bar shows the whole frame time.
                batch->QueueQuad(Engine::Vector2(x0, base), Engine::Vector2(x1, base + u * yScale), 0.0f, first);
                batch->QueueQuad(Engine::Vector2(x0, base + u * yScale), Engine::Vector2(x1, base + f * yScale), 0.0f,
                                 second);
            }
            // Marks 1/60 s, which is 120 pixels above the base at a height of 720; bars reaching
            // past it belong to frames slower than 60 per second.
            batch->QueueLine(Engine::Vector2(0.0f, base + yScale / 60.0f), Engine::Vector2(width, base + yScale / 60.0f),
                             0.0f, ReferenceColor);
            any = true;
        }
        else
        {
            // Releases the graph's memory.
            std::vector<std::pair<float, float>>().swap(s.graph);
        }
        // Set only inside branches whose settings also make the renderer exist, so the pointer is
        // not null here.
        if (any)
            s.renderer->Flush();
    }

    float PerformanceStats::AverageFrameTime()
    {
        return Stats().frameTime.Value();
    }

    float PerformanceStats::AverageUpdateTime()
    {
        return Stats().updateTime.Value();
    }

    // Stays 0 until Update has taken its first periodic sample.
    std::int64_t PerformanceStats::AllocatedMemory()
    {
        return Stats().allocated;
    }

    std::int64_t PerformanceStats::SecondMemoryFigure()
    {
        return Stats().resident;
    }

    std::optional<float> PerformanceStats::MeasuredFrameTime()
    {
        return Stats().measured;
    }

    const std::string& PerformanceStats::StateName()
    {
        return Stats().machine.CurrentStateName();
    }

    // Survives the end of the measurement and the wait after it, until the next measurement
    // begins.
    int PerformanceStats::MeasuredCount()
    {
        return Stats().count;
    }

    const std::string& PerformanceStats::Text()
    {
        return Stats().text;
    }

    int PerformanceStats::GraphSize()
    {
        return static_cast<int>(Stats().graph.size());
    }

    // Also destroys the renderer and ends the string that a reference from Text points to.
    void PerformanceStats::Reset()
    {
        Holder().reset();
    }
} // namespace Game
