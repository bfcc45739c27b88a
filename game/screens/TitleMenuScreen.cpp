/*
 * Runs the home screen by polling. Update moves the keyboard focus, sets the version line, the
 * logo's pulse and the buttons' size from the frame time and the screen's height, and then reads
 * the buttons' clicks. It looks its widgets up by name in the tree the constructor loads, so the
 * layout must keep those names. Enter refreshes the news panel and counts early visits in
 * SettingsManager; the static helpers only calculate and touch no state.
 */
#include "game/screens/TitleMenuScreen.h"

#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/platform/Time.h"
#include "engine/platform/Window.h"
#include "game/screens/ScreenManager.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/TextTable.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/NewsPanelWidget.h"
#include "game/ui/WidgetInputState.h"
#include "game/worlds/WorldVersionManager.h"

#include <cmath>

#include <algorithm>

namespace Game
{
    namespace
    {
        // Searches depth first by type, not by name, testing a child before its descendants. The
        // widget passed in is not tested itself; null means that nothing below it is a news panel.
        NewsPanelWidget* FindNewsPanel(WidgetBase& widget)
        {
            ContainerWidget* container = widget.AsContainer();
            if (!container)
                return nullptr;
            for (const auto& child : container->Children())
            {
                if (auto* panel = dynamic_cast<NewsPanelWidget*>(child))
                    return panel;
                if (NewsPanelWidget* found = FindNewsPanel(*child))
                    return found;
            }
            return nullptr;
        }
    } // namespace

    TitleMenuScreen::TitleMenuScreen()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
    }

    void TitleMenuScreen::Leave()
    {
        focus.Reset();
    }

    void TitleMenuScreen::Enter(const ScreenParameters&)
    {
        focus.Reset();
        NewsPanelWidget* news = FindNewsPanel(*this);
        if (!news)
            throw Engine::InvalidOperationException("The title menu's layout has no news panel.");
        news->Refresh();
        if (SettingsManager::TitleVisitCount() < FirstVisits)
        {
            // The count goes up before the action runs, and also when no action is set. Counts 0,
            // 1 and 2 come through here; at 3 it stops growing.
            SettingsManager::TitleVisitCount(SettingsManager::TitleVisitCount() + 1);
            if (FirstVisitsAction)
                FirstVisitsAction();
        }
    }

    float TitleMenuScreen::LogoScale(double frameTime)
    {
        // The remainder is taken in double, before narrowing, so that a long run does not cost the
        // float its fine steps: 100003 s gives t = 3. One pulse lasts about 4.2 s.
        auto t = static_cast<float>(std::fmod(frameTime, 10000.0));
        return 1.0f + 0.02f * std::sin(1.5f * t);
    }

    Engine::Matrix TitleMenuScreen::LogoTransform(float scale, float width, float height)
    {
        // Moves the centre to the origin, scales, and moves it back. With width 200 and scale
        // 1.02, x = 0 goes to -100, -102 and then -2, while x = 100 stays at 100.
        return Engine::Matrix::CreateTranslation(-width / 2.0f, -height / 2.0f, 0.0f) *
               Engine::Matrix::CreateScale(scale, scale, 1.0f) *
               Engine::Matrix::CreateTranslation(width / 2.0f, height / 2.0f, 0.0f);
    }

    float TitleMenuScreen::ButtonsScale(float height)
    {
        // A square screen is as high as InterfaceWidth, so its ratio is 4/3 and the buttons grow
        // to about 1.33; a 16:9 screen gives 0.75, which is raised to 1.
        constexpr float FourThreeHeight = ScreenManager::InterfaceWidth * 3.0f / 4.0f;
        return std::clamp(height / FourThreeHeight, 1.0f, 1.6f);
    }

    void TitleMenuScreen::Update()
    {
        focus.Update(*this, Input());
        // Formatted on the first Update and then kept, so later frames only hand the same text to
        // the label.
        if (versionText.empty())
            versionText = Engine::TextFormat::Format(TextTable::Get("TitleMenu.Version"),
                                                     WorldVersionManager::Version(), std::string());
        FindChild<LabelWidget>(Children(), "VersionLabel")->Text(versionText);

        ImageWidget* logo = FindChild<ImageWidget>(Children(), "Logo");
        Engine::Vector2 size = logo->ActualSize();
        logo->RenderTransform(LogoTransform(LogoScale(Engine::Time::FrameStartTime), size.X, size.Y));
        // The interface is as wide on every screen: a tall one has room to show the buttons larger.
        float scale = ButtonsScale(ActualSize().Y);
        FindChild<WidgetBase>(Children(), "Buttons")->LayoutTransform(Engine::Matrix::CreateScale(scale, scale, 1.0f));

        // One name serves both as the button's widget name and as the screen's key, so the two
        // must stay the same.
        for (const char* name : {ScreenManager::WorldListScreenName, ScreenManager::HelpScreenName,
                                 ScreenManager::ContentMenuScreenName, ScreenManager::SettingsMenuScreenName})
            if (FindChild<ButtonWidget>(Children(), name)->IsClicked())
            {
                if (ScreenManager::FindScreen<Screen>(name))
                    ScreenManager::SwitchScreen(name);
                else
                    Engine::Log::Warning(std::string("The screen \"") + name + "\" is not in the game.");
            }

        // Ends the game as closing its window does.
        if (FindChild<ButtonWidget>(Children(), "QuitButton")->IsClicked())
            Engine::Window::Quit();
        if (Input().IsKeyDownOnce(Engine::Key::Escape))
            Engine::Window::Close();
    }
} // namespace Game
