#include "game/ui/controls/SmallMessageWidget.h"

#include "engine/platform/Time.h"
#include "engine/serialization/TextForms.h"
#include "game/ui/controls/LabelWidget.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace Game
{
    SmallMessageWidget::SmallMessageWidget()
    {
        Direction(LayoutDirection::Vertical);
    }

    void SmallMessageWidget::ShowMessage(const std::string& text, Engine::Color color, bool blinking)
    {
        if (text.empty())
            return;
        auto label = std::make_shared<LabelWidget>();
        label->Text(text);
        label->Color(color);
        label->HorizontalAlignment(WidgetAlignment::Center);
        // Longer texts take longer to read: a second for every ten characters, at most four.
        float characters = static_cast<float>(Engine::TextForms::Utf8ToUtf16(text).size());
        float duration = blinking ? 6.0f : 4.0f + std::min(characters / 10.0f, 4.0f);
        messages.push_back({label.get(), color, Engine::Time::RealTime(), duration, blinking});
        Children().Add(label);
        Prune(Engine::Time::RealTime());
    }

    std::vector<std::string> SmallMessageWidget::Messages() const
    {
        std::vector<std::string> texts;
        for (const Message& message : messages)
            texts.push_back(message.Label->Text());
        return texts;
    }

    void SmallMessageWidget::Prune(double now)
    {
        // From the newest to the oldest: gone when expired, when three newer ones follow, or when a
        // newer one follows and it does not blink.
        int newer = 0;
        for (int i = static_cast<int>(messages.size()) - 1; i >= 0; --i)
        {
            Message& message = messages[static_cast<std::size_t>(i)];
            bool expired = now > message.StartTime + message.Duration;
            if (expired || newer >= 3 || (newer > 0 && !message.Blinking))
            {
                Children().Remove(*message.Label);
                messages.erase(messages.begin() + i);
                continue;
            }
            ++newer;
        }
    }

    void SmallMessageWidget::Update()
    {
        double now = Engine::Time::RealTime();
        Prune(now);
        for (Message& message : messages)
        {
            Engine::Color color = message.Color;
            if (message.Blinking)
            {
                // Twice a second between full and half strength.
                float phase = static_cast<float>(std::fmod(now - message.StartTime, 0.5) / 0.5);
                float strength = 0.75f + 0.25f * std::cos(phase * 6.2831855f);
                color = Engine::Color(Engine::Color::Lerp(Engine::Color::Black, color, strength), color.A());
            }
            message.Label->Color(color);
        }
    }
} // namespace Game
