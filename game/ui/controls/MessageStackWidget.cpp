#include "game/ui/controls/MessageStackWidget.h"

#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "game/ui/controls/LabelWidget.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Game
{
    MessageStackWidget::MessageStackWidget()
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
    }

    void MessageStackWidget::ShowMessage(const std::string& text, Engine::Color color, bool sticky)
    {
        if (text.empty())
            return;
        // The same text again takes the place of the one still shown: it does not stack up.
        for (auto m = messages.begin(); m != messages.end(); ++m)
            if (m->Label->Text() == text)
            {
                Children().Remove(*m->Label);
                messages.erase(m);
                break;
            }
        auto label = std::make_shared<LabelWidget>();
        label->Text(text);
        label->HorizontalAlignment(WidgetAlignment::Center);
        label->TextAnchor(Engine::TextAnchor::HorizontalCenter | Engine::TextAnchor::VerticalCenter);
        label->DropShadow(true);
        // Drawn over the open panel, it must not take the pointer from it.
        label->IsHitTestVisible(false);
        // Long messages wrap within the room the display gives them.
        label->WordWrap(true);
        auto lineFeeds = static_cast<float>(std::count(text.begin(), text.end(), '\n'));
        float duration = sticky ? 6.0f : 4.0f + std::min(lineFeeds, 4.0f);
        messages.push_back({label.get(), Engine::Time::FrameStartTime, duration, color, sticky});
        Children().Add(label);
        // Invisible until its first update: a message shown between two frames must not flash.
        label->Color(Engine::Color(0, 0, 0, 0));
        Prune();
    }

    std::vector<std::string> MessageStackWidget::Texts() const
    {
        std::vector<std::string> texts;
        for (const Message& message : messages)
            texts.push_back(message.Label->Text());
        return texts;
    }

    float MessageStackWidget::Strength(const Message& message, double now)
    {
        auto t = static_cast<float>(now - message.StartTime);
        auto r = static_cast<float>(message.StartTime + message.Duration - now);
        if (!message.IsSticky)
            return std::clamp(std::min(3.0f * t, r), 0.0f, 1.0f);
        // Full at once, with six blinks a second down to a quarter over its first 0.417 s.
        float f = std::clamp(r, 0.0f, 1.0f);
        if (static_cast<double>(t) < 0.417)
            f *= 0.25f + 0.75f * 0.5f * (1.0f - std::sin(37.699112f * t));
        return f;
    }

    void MessageStackWidget::Prune()
    {
        // From the newest to the oldest: gone when expired, when three newer ones follow, or when a
        // newer one follows and it is not sticky. A removed message no longer counts as newer.
        double now = Engine::Time::FrameStartTime;
        for (int i = static_cast<int>(messages.size()) - 1; i >= 0; --i)
        {
            const Message& m = messages[static_cast<std::size_t>(i)];
            int newer = static_cast<int>(messages.size()) - i - 1;
            if (now >= m.StartTime + static_cast<double>(m.Duration) || newer >= MaxMessages ||
                (newer > 0 && !m.IsSticky))
            {
                Children().Remove(*m.Label);
                messages.erase(messages.begin() + i);
            }
        }
    }

    void MessageStackWidget::FitHeight(float height)
    {
        float used = 0.0f;
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
        {
            used += m->Label->ParentDesiredSize().Y + 2.0f * m->Label->Margin().Y;
            m->Label->IsVisible(m == messages.rbegin() || used <= height);
        }
    }

    void MessageStackWidget::Update()
    {
        double now = Engine::Time::FrameStartTime;
        for (auto m = messages.rbegin(); m != messages.rend(); ++m)
            m->Label->Color(m->Color * Strength(*m, now));
        Prune();
    }
} // namespace Game
