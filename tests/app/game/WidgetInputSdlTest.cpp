// The mouse as the interface's input state sees it through the platform layer: SDL's button events
// are pushed into the queue in the groups one frame takes them in, and the state of a root widget
// that reads every device (the mouse, and the left button again as a touch) is read in each frame.
// Every click is reported in exactly one frame, however the presses and releases crowd into frames,
// and also while the other button is held down.
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/WidgetInputState.h"
#include "tests/app/InputTestApp.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace WidgetInputSdlTests
{
    using namespace Game;

    namespace
    {
        class WidgetInputSdlTest : public Tests::InputAppTest
        {
        protected:
            void SetUp() override
            {
                InputAppTest::SetUp();
                root = std::make_shared<CanvasWidget>();
                state = std::make_shared<WidgetInputState>(WidgetInputDevices::All);
                root->OwnInput(state);
                WidgetBase::LayoutWidgetsHierarchy(*root, DrawableSize());
                // The pointer shows and is not captured (whatever an earlier test left), and rests where
                // the buttons are pressed.
                SDL_Event motion = Tests::SdlEvents::MouseMotion(40, 30, 0, 0);
                ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
                for (int i = 0; i < 2; ++i)
                    RunFrame([this] { WidgetBase::UpdateWidgetsHierarchy(*root); });
            }

            // A button event at a point of the window: D and U the left button going down and up, R and r
            // the right one.
            static void Push(char e)
            {
                const bool down = e == 'D' || e == 'R';
                SDL_Event event =
                    Tests::SdlEvents::MouseButton(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                                  e == 'D' || e == 'U' ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, 40, 30);
                ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            }

            // Runs one frame per group of events and then as many more as the expected answer has, and
            // answers what the state reported in each: C a click, S a special click, T a tap, - nothing.
            std::string Play(const std::vector<std::string>& pumps, size_t frames)
            {
                std::string seen;
                for (size_t frame = 0; frame < frames; ++frame)
                {
                    if (frame < pumps.size())
                        for (char e : pumps[frame])
                            Push(e);
                    RunFrame(
                        [&]
                        {
                            WidgetBase::UpdateWidgetsHierarchy(*root);
                            seen += state->Click() ? 'C' : state->SpecialClick() ? 'S' : state->Tap() ? 'T' : '-';
                        });
                }
                return seen;
            }

            std::shared_ptr<CanvasWidget> root;
            std::shared_ptr<WidgetInputState> state;
        };
    } // namespace

    TEST_F(WidgetInputSdlTest, EveryClickIsReportedInOneFrameOfItsOwn)
    {
        struct Case
        {
            std::vector<std::string> pumps;
            std::string seen;
        };
        const Case cases[] = {
            // One click, pressed and released in separate frames or in one.
            {{"D", "U"}, "TC---"},
            {{"DU"}, "TC---"},
            // Two quick clicks that a slow frame takes together: a tap to choose and a tap to open.
            {{"DUDU"}, "TCTC---"},
            {{"D", "UDU"}, "TCTC---"},
            {{"DU", "DU"}, "TCTC---"},
            {{"DUD", "U"}, "TCTC---"},
            // A left click while the right button is held is one click; the right button's release
            // afterwards clicks nothing, its press having been taken over.
            {{"R", "D", "U", "", "", "r"}, "TTC-----"},
        };
        for (const Case& c : cases)
        {
            std::string pumps;
            for (const std::string& pump : c.pumps)
                pumps += pump + "|";
            EXPECT_EQ(Play(c.pumps, c.seen.size()), c.seen) << pumps;
        }
    }
} // namespace WidgetInputSdlTests
