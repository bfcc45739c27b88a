/*
 * Drives the window's static life cycle without a screen: a headless view and controller stand in
 * for the platform's, and the tests call the application delegate and fire the render event by
 * hand. Handlers and steps write their names into a shared trace, which is compared with the
 * expected order. Because the window's state is static, the fixture terminates a launched window
 * and takes its handlers and hooks off after each test. Other tests cover present pacing, URI
 * parsing and the unhandled exception handler, the last in a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/Point2.h"
#include "engine/platform/EngineView.h"
#include "engine/platform/GraphicsHooks.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"

namespace WindowTests
{
    using namespace Engine;

    namespace
    {
        std::vector<std::string> trace;
        // The steps registered below stay in place for the whole process, so this flag keeps their
        // notes out of the trace when no fixture is running.
        bool tracing = false;

        void Note(const std::string& what)
        {
            if (tracing)
                trace.push_back(what);
        }

        // A view without a screen: it counts presents and stands in for the platform's view, so that
        // the window's own logic can be driven step by step.
        class HeadlessView : public EngineView
        {
        public:
            float ContentScale() const override { return 2.0f; }
            void Start() override { ++starts; }
            bool PresentRenderbuffer() override
            {
                // Noted before the result is known, so a present that fails still shows in the
                // trace.
                Note("present");
                ++presents;
                return presentSucceeds;
            }
            // Sets the size and names before raising FramebufferCreated, so that listeners read
            // the new values. The colour renderbuffer gets the next number: Rebuild(128, 96, 7)
            // gives names 7 and 8.
            void Rebuild(int w, int h, int name)
            {
                width = w;
                height = h;
                framebufferName = name;
                colorRenderbufferName = name + 1;
                FramebufferCreated.Raise();
            }

            int starts = 0;
            int presents = 0;
            // Set to false to make Window::Present throw.
            bool presentSucceeds = true;
        };

        class HeadlessController : public EngineViewController
        {
        public:
            EngineView* View() const override { return view; }
            // Not owned. Left null, it gives a controller without an engine view, which the
            // invalid-cast test uses.
            EngineView* view = nullptr;
        };

        // Ties a handler to a scope: the destructor removes it even when an exception or a failed
        // assertion leaves the scope early. A copy would remove the same token a second time, so
        // the fixture keeps these behind unique_ptr, where a growing vector moves only the
        // pointers.
        struct Subscription
        {
            Event<>& event;
            Event<>::Token token;
            Subscription(Event<>& event, std::function<void()> handler)
                : event(event), token(event.Add(std::move(handler)))
            {
            }
            ~Subscription() { event.Remove(token); }
        };

        // Registers the tracing steps once per process. No test takes them off again, so
        // registering them for each test would make their names appear several times in later
        // traces.
        void StepsOnce()
        {
            static bool added = false;
            if (added)
                return;
            added = true;
            Window::AddInitializeStep([] { Note("initialize"); });
            Window::AddBeforeFrameStep([] { Note("before"); });
            Window::AddAfterFrameStep([] { Note("after"); });
            Window::AddShutdownStep([] { Note("shutdown"); });
            Window::AddInputClearStep([] { Note("clear"); });
        }

        // Launches the window over a headless view and tears it down again.
        class WindowTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                StepsOnce();
                trace.clear();
                tracing = true;
                // Must be set before Launch, which reaches the view through the controller.
                controller.view = &view;
                subscriptions.emplace_back(std::make_unique<Subscription>(Window::Created, [] { Note("Created"); }));
                subscriptions.emplace_back(
                    std::make_unique<Subscription>(Window::Activated, [] { Note("Activated"); }));
                subscriptions.emplace_back(
                    std::make_unique<Subscription>(Window::Deactivated, [] { Note("Deactivated"); }));
                subscriptions.emplace_back(std::make_unique<Subscription>(Window::Resized, [] { Note("Resized"); }));
                subscriptions.emplace_back(std::make_unique<Subscription>(Window::Closed, [] { Note("Closed"); }));
                subscriptions.emplace_back(
                    std::make_unique<Subscription>(Window::FrameBegin, [] { Note("FrameBegin"); }));
                subscriptions.emplace_back(std::make_unique<Subscription>(Window::FrameEnd, [] { Note("FrameEnd"); }));
            }
            void TearDown() override
            {
                // A window that was launched but not yet activated reports IsCreated() as false,
                // so the flag is needed to terminate that one too.
                if (Window::IsCreated() || launched)
                    Window::ApplicationDelegate::WillTerminate();
                tracing = false;
                subscriptions.clear();
                // The hooks are static; left set, they would add "reset" or "beforePresent" to the
                // traces of later tests.
                GraphicsHooks::ResetState = nullptr;
                GraphicsHooks::BeforePresent = nullptr;
            }

            void Launch()
            {
                // The flag is set after the call, so a launch that throws is not followed by a
                // termination in TearDown.
                Window::ApplicationDelegate::DidFinishLaunching(nullptr, &controller);
                launched = true;
            }

            HeadlessView view;
            HeadlessController controller;
            bool launched = false;
            std::vector<std::unique_ptr<Subscription>> subscriptions;
        };
    } // namespace

    TEST_F(WindowTest, MembersNeedTheViewExceptTheUnchecked)
    {
        EXPECT_FALSE(Window::IsCreated());
        EXPECT_FALSE(Window::IsActive());
        EXPECT_NO_THROW(Window::ScreenSize());
        EXPECT_NO_THROW(Window::Present());
        EXPECT_THROW(Window::Size(), InvalidOperationException);
        EXPECT_THROW(Window::PresentationInterval(2), InvalidOperationException);
        EXPECT_THROW(Window::Title(), InvalidOperationException);
        EXPECT_THROW(Window::Close(), InvalidOperationException);

        Launch();
        EXPECT_EQ(view.starts, 1);
        // Launching starts the view but does not create the window; that comes with the first
        // DidBecomeActive.
        EXPECT_FALSE(Window::IsCreated());
        EXPECT_EQ(Window::Scale(), 2.0f);
        EXPECT_EQ(Window::Title(), "");
        // The setters for title, position and mode are accepted without effect: after Position(5,
        // 6) and WindowMode(1) the getters report (0, 0) and 3.
        Window::Title("ignored");
        EXPECT_EQ(Window::Title(), "");
        Window::Position(Point2(5, 6));
        EXPECT_EQ(Window::Position(), Point2(0, 0));
        Window::WindowMode(1);
        EXPECT_EQ(Window::WindowMode(), 3);
        EXPECT_EQ(Window::View(), &view);
        EXPECT_EQ(Window::RootViewController(), &controller);
        // The interval is held within 1 to 4: 0 and -3 become 1, 9 becomes 4, and 3 is kept.
        for (auto [set, got] : {std::pair{0, 1}, {-3, 1}, {9, 4}, {3, 3}})
        {
            Window::PresentationInterval(set);
            EXPECT_EQ(Window::PresentationInterval(), got) << set;
        }
        // The interval is static, so it is put back for the tests that follow.
        Window::PresentationInterval(1);
        EXPECT_THROW(Window::Run(0, 0, 0, ""), InvalidOperationException);
    }

    TEST_F(WindowTest, LaunchWithoutAnEngineViewIsAnInvalidCast)
    {
        HeadlessController empty;
        // Called directly instead of through Launch(), so launched stays false and TearDown has
        // nothing to terminate.
        EXPECT_THROW(Window::ApplicationDelegate::DidFinishLaunching(nullptr, &empty), InvalidCastException);
    }

    TEST_F(WindowTest, LifeCycleOrder)
    {
        Launch();
        // Resign before the first activation: input cleared, nothing raised.
        Window::ApplicationDelegate::WillResignActive();
        EXPECT_EQ(trace, std::vector<std::string>{"clear"});
        EXPECT_FALSE(Window::IsCreated());
        // A rebuild before the first activation tells nobody.
        view.Rebuild(64, 32, 0);
        trace.clear();

        Window::ApplicationDelegate::DidBecomeActive();
        // The initialize steps run before Created is raised, so a Created handler can count on
        // them; Activated comes last.
        EXPECT_EQ(trace, (std::vector<std::string>{"initialize", "Created", "Activated"}));
        EXPECT_TRUE(Window::IsActive());
        trace.clear();
        // The window is already active, so a repeated report changes nothing and raises nothing.
        Window::ApplicationDelegate::DidBecomeActive();
        EXPECT_TRUE(trace.empty());

        Window::ApplicationDelegate::WillResignActive();
        Window::ApplicationDelegate::WillResignActive();
        // Deactivated marks the change and is raised once, while the input clear step runs for
        // both resign calls.
        EXPECT_EQ(trace, (std::vector<std::string>{"Deactivated", "clear", "clear"}));
        trace.clear();
        Window::ApplicationDelegate::DidBecomeActive();
        // The initialize steps and Created belong to the first activation and are not repeated.
        EXPECT_EQ(trace, std::vector<std::string>{"Activated"});

        trace.clear();
        Window::ApplicationDelegate::WillTerminate();
        // The window was still active, so Deactivated comes before Closed; the shutdown steps run
        // after both events.
        EXPECT_EQ(trace, (std::vector<std::string>{"Deactivated", "Closed", "shutdown"}));
        EXPECT_FALSE(Window::IsCreated());
        EXPECT_THROW(Window::Size(), InvalidOperationException);
        // Termination has already run, so TearDown must not run it again.
        launched = false;
    }

    TEST_F(WindowTest, RebuiltFramebufferRefreshesTheNamesAndResetsTheDevice)
    {
        Launch();
        view.Rebuild(64, 32, 0);
        Window::ApplicationDelegate::DidBecomeActive();
        EXPECT_EQ(Window::FramebufferName(), 0);
        // The size is the framebuffer's own, not divided by the content scale of 2.
        EXPECT_EQ(Window::Size(), Point2(64, 32));

        GraphicsHooks::ResetState = [] { Note("reset"); };
        trace.clear();
        view.Rebuild(128, 96, 7);
        // The device is reset before Resized is raised, so handlers of Resized already run after
        // the reset.
        EXPECT_EQ(trace, (std::vector<std::string>{"reset", "Resized"}));
        EXPECT_EQ(Window::FramebufferName(), 7);
        EXPECT_EQ(Window::ColorRenderbufferName(), 8);
        EXPECT_EQ(Window::Size(), Point2(128, 96));
    }

    TEST_F(WindowTest, FrameRoutineOrderAndExceptions)
    {
        Launch();
        Window::ApplicationDelegate::DidBecomeActive();
        GraphicsHooks::BeforePresent = [] { Note("beforePresent"); };
        int frameIndex = Time::FrameIndex;
        trace.clear();
        {
            // The inner block removes this handler before the next part adds one that throws.
            Subscription frame(Window::Frame, [] { Note("Frame"); });
            view.FireRenderFrameEvent();
        }
        // Presenting happens inside the frame, after the after-frame steps and before FrameEnd,
        // with the hook directly ahead of the view's present.
        EXPECT_EQ(trace, (std::vector<std::string>{"FrameBegin", "before", "Frame", "after", "beforePresent", "present",
                                                   "FrameEnd"}));
        EXPECT_EQ(Time::FrameIndex, frameIndex + 1);

        // A throwing Frame handler still gets the after-frame steps and FrameEnd.
        trace.clear();
        {
            Subscription frame(Window::Frame, [] { throw std::runtime_error("frame"); });
            EXPECT_THROW(view.FireRenderFrameEvent(), std::runtime_error);
        }
        // The list differs from the normal frame only by "Frame", as this handler throws instead
        // of noting. The frame is still presented, and the exception reaches the caller
        // afterwards.
        EXPECT_EQ(trace,
                  (std::vector<std::string>{"FrameBegin", "before", "after", "beforePresent", "present", "FrameEnd"}));

        // A throwing FrameBegin handler stops the frame at once.
        trace.clear();
        {
            Subscription begin(Window::FrameBegin, [] { throw std::runtime_error("begin"); });
            EXPECT_THROW(view.FireRenderFrameEvent(), std::runtime_error);
        }
        // The fixture's own handler was added first and has already noted its name when the second
        // one throws. No step, present or FrameEnd follows.
        EXPECT_EQ(trace, std::vector<std::string>{"FrameBegin"});

        // Inactive: the frame runs, nothing is presented.
        Window::ApplicationDelegate::WillResignActive();
        trace.clear();
        view.FireRenderFrameEvent();
        // The BeforePresent hook is left out together with the present.
        EXPECT_EQ(trace, (std::vector<std::string>{"FrameBegin", "before", "after", "FrameEnd"}));

        // The window must be active again, because an inactive one does not ask the view to
        // present and the failure would go unnoticed.
        Window::ApplicationDelegate::DidBecomeActive();
        view.presentSucceeds = false;
        EXPECT_THROW(Window::Present(), InvalidOperationException);
    }

    TEST_F(WindowTest, PresentPacing)
    {
        Launch();
        Window::ApplicationDelegate::DidBecomeActive();
        // Returns the seconds one Present takes, on the steady clock so that a change of the
        // system time cannot distort it.
        auto timed = []
        {
            auto start = std::chrono::steady_clock::now();
            Window::Present();
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };

        // A preempted thread can make one call look slow, never fast: where a call must not sleep,
        // the quickest of a few tries counts.
        auto quickest = [&]
        {
            double best = timed();
            for (int i = 0; i < 4; ++i)
                best = std::min(best, timed());
            return best;
        };

        // Interval 1 never sleeps.
        Window::PresentationInterval(1);
        // Leaves a fresh time stamp, the case in which a pacing sleep would be longest.
        Window::Present();
        EXPECT_LT(quickest(), 0.005);

        // Interval 2, last present about 10 ms ago: sleeps 1000 * (2/60 - 0.010) = 23 ms. On a loaded
        // machine the 10 ms sleep can run long, so the expectation follows the gap actually measured;
        // the sleep is never shorter than asked, but may wake late, so one of a few tries must wake
        // in good time.
        Window::PresentationInterval(2);
        bool inTime = false;
        for (int attempt = 0; attempt < 5 && !inTime; ++attempt)
        {
            // Its time stamp is the one the timed call is paced from. This call may sleep itself,
            // so the gap is measured from its return.
            Window::Present();
            auto presented = std::chrono::steady_clock::now();
            Time::Sleep(0.010);
            double gap = std::chrono::duration<double>(std::chrono::steady_clock::now() - presented).count();
            double slept = timed();
            // A gap of 10.1 ms leaves 33.3 - 10.1 = 23.2 ms; a gap above 33.3 ms leaves nothing to
            // wait for.
            double expected = std::max(0.0, 2.0 / 60.0 - gap);
            if (expected > 0.005)
            {
                // The 3 ms allowance covers the cut to whole milliseconds and the time between the
                // window's own stamp and the one taken here.
                EXPECT_GE(slept, expected - 0.003);
            }
            // The lower bound is checked on each attempt with enough left to wait, while waking in
            // good time has to succeed once.
            inTime = slept < expected + 0.02;
        }
        EXPECT_TRUE(inTime);
        // Right after, a full interval.
        EXPECT_GE(timed(), 0.030);

        // Inactive: nothing at all, not even the time stamp.
        Window::ApplicationDelegate::WillResignActive();
        // quickest() calls Present five times, and the count must not move.
        int presents = view.presents;
        EXPECT_LT(quickest(), 0.005);
        EXPECT_EQ(view.presents, presents);
        Window::PresentationInterval(1);
    }

    TEST(WindowPacingTest, PacingSaturatesAfterAnyIdleTime)
    {
        // 1000 * (2/60 in single precision - elapsed), truncated.
        EXPECT_EQ(Window::PacingMilliseconds(2, 0.0), 33);
        // 4/60 s is 66.67 ms; less 10 ms that leaves 56.67, cut to 56.
        EXPECT_EQ(Window::PacingMilliseconds(4, 0.010), 56);
        // The cut goes toward zero, so -6.67 gives -6. A negative result means the interval has
        // already passed.
        EXPECT_EQ(Window::PacingMilliseconds(2, 0.040), -6);
        // Inactive for a month, a century, forever.
        EXPECT_EQ(Window::PacingMilliseconds(2, 30.0 * 24 * 3600), INT_MIN);
        // Even a month is 2,592,000 s, about -2.59e9 ms and below INT_MIN. Converting such a
        // double to int is undefined in C++, so the result has to be limited before the
        // conversion.
        EXPECT_EQ(Window::PacingMilliseconds(3, 100.0 * 365 * 24 * 3600), INT_MIN);
        EXPECT_EQ(Window::PacingMilliseconds(2, std::numeric_limits<double>::infinity()), INT_MIN);
        // A clock that ran backwards.
        EXPECT_EQ(Window::PacingMilliseconds(2, -1e12), INT_MAX);
    }

    TEST_F(WindowTest, OpenUrlAndMemoryWarning)
    {
        std::vector<std::string> uris;
        // HandleUri passes an argument, so Subscription, which holds an Event<>, does not fit and
        // the token is removed by hand below.
        auto token = Window::HandleUri.Add([&](const Uri& uri) { uris.push_back(uri.OriginalString()); });
        int low = 0;
        Subscription lowMemory(Window::LowMemory, [&] { ++low; });
        EXPECT_TRUE(Window::ApplicationDelegate::OpenUrl("cellworld://world/open?name=a"));
        EXPECT_TRUE(Window::ApplicationDelegate::OpenUrl("http://[bad"));
        EXPECT_TRUE(Window::ApplicationDelegate::OpenUrl("relative/path.txt"));
        Window::ApplicationDelegate::DidReceiveMemoryWarning();
        Window::HandleUri.Remove(token);
        // The malformed address is missing although OpenUrl returned true for it: the return value
        // does not tell whether HandleUri was raised.
        EXPECT_EQ(uris, (std::vector<std::string>{"cellworld://world/open?name=a", "relative/path.txt"}));
        EXPECT_EQ(low, 1);
    }

    TEST(UriTest, ParsesAbsoluteAndRelativeAndRefusesMalformed)
    {
        // Scheme and host come back in lower case, and the query and fragment keep their leading ?
        // and #.
        auto uri = Uri::TryCreate("HTTPS://user@Example.com:8080/a/b?q=1#frag");
        ASSERT_TRUE(uri);
        EXPECT_TRUE(uri->IsAbsoluteUri());
        EXPECT_EQ(uri->Scheme(), "https");
        EXPECT_EQ(uri->UserInfo(), "user");
        EXPECT_EQ(uri->Host(), "example.com");
        EXPECT_EQ(uri->Port(), 8080);
        EXPECT_EQ(uri->Path(), "/a/b");
        EXPECT_EQ(uri->Query(), "?q=1");
        EXPECT_EQ(uri->Fragment(), "#frag");

        auto relative = Uri::TryCreate("../x/y.txt?z");
        ASSERT_TRUE(relative);
        EXPECT_FALSE(relative->IsAbsoluteUri());
        // The query is split off a relative address too, while the leading ".." stays unresolved.
        EXPECT_EQ(relative->Path(), "../x/y.txt");
        EXPECT_TRUE(Uri::TryCreate("file:///tmp/a"));
        EXPECT_TRUE(Uri::TryCreate("mailto:someone@example.com"));

        // Among the refused forms are a missing host, an unclosed bracket, a port above 65535, an
        // unescaped space, a percent sign without hex digits and a scheme that begins with a
        // digit.
        for (const char* bad :
             {"", "http://", "http://[bad", "http://host:99999/", "has space", "%zz", "1abc:x", "http://a b/", "http:"})
            EXPECT_FALSE(Uri::TryCreate(bad)) << bad;
        // The constructor throws where TryCreate returns an empty result.
        EXPECT_THROW(Uri("http://"), FormatException);
    }

    namespace
    {
        // Runs in the child process of a death test and does not return. It adds a handler that
        // prints the exception to stderr, calls Run so that the process-wide handler is hooked,
        // and then lets an exception leave a thread. The parent matches the printed text.
        [[noreturn]] void EscapeFromAThread(std::function<void()> thrower)
        {
            WindowPlatform platform;
            platform.RunApplication = [] {};
            Window::SetPlatform(platform);
            Window::UnhandledException.Add(
                [](UnhandledExceptionInfo& info)
                { std::fprintf(stderr, "unhandled: %s\n", TextFormat::ExceptionText(info.Exception).c_str()); });
            // Run hooks the process-wide handler; the platform here returns at once.
            Window::Run(0, 0, 0, "");
            // An exception that leaves a thread's function ends in std::terminate, so join() does
            // not return in the tests below.
            std::thread(thrower).join();
            // Reached if the thread ends normally. The process still dies, but without the
            // "unhandled:" text, so the death test fails on the message.
            std::abort();
        }
    } // namespace

    TEST(WindowDeathTest, UnhandledExceptionIsRaisedBeforeTheProcessEnds)
    {
        // This style runs the test binary afresh for the child instead of carrying on from a plain
        // fork, which suits code that starts threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(EscapeFromAThread([] { throw std::runtime_error("escaped"); }), "unhandled: escaped");
        // An int has no what() to print, so the text is a fixed sentence.
        EXPECT_DEATH(EscapeFromAThread([] { throw 42; }), "unhandled: An object that is not an exception was thrown");
    }
} // namespace WindowTests
