/*
 * Supplies what the UI tests lay out, update and watch: a font with uniform glyphs, a leaf widget
 * with a chosen desired size and a container that logs its changes. Both widget types count an
 * update and then call an optional hook, through which a test can note the order of a walk or
 * change the tree in the middle of it.
 */
#pragma once

#include "engine/math/Vector2.h"
#include "engine/media/data/GlyphFont.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetBase.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace UiTests
{
    // A font without a texture for measuring: every character from 32 to 126 advances `advance`
    // pixels, lines are `height` high; '?' stands for the characters it lacks.
    inline std::shared_ptr<Engine::GlyphFont> MakeMonospaceFont(float advance = 10.0f, float height = 20.0f)
    {
        // Codes 32 to 126 make 95 glyphs. '?' is code 63 and so among them, which gives the font
        // its fallback glyph.
        std::vector<Engine::GlyphFont::GlyphPtr> glyphs;
        for (char16_t c = 32; c <= 126; ++c)
            glyphs.push_back(std::make_shared<Engine::GlyphFont::Glyph>(
                c, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(0.0f, 0.0f), Engine::Vector2(0.0f, 0.0f), advance));
        return std::make_shared<Engine::GlyphFont>(nullptr, glyphs, u'?', height, Engine::Vector2(0.0f, 0.0f), 1.0f);
    }

    // A widget with a fixed desired size that counts what the walks call.
    class ProbeWidget : public Game::WidgetBase
    {
    public:
        explicit ProbeWidget(Engine::Vector2 desired = Engine::Vector2(std::numeric_limits<float>::infinity(),
                                                                       std::numeric_limits<float>::infinity()))
        {
            DesiredSize(desired);
        }
        void Update() override
        {
            // Counting comes first, so the hook sees this update included. Calling an empty
            // std::function would throw, hence the test.
            ++Updates;
            if (OnUpdate)
                OnUpdate(*this);
        }
        void UpdateCeases() override { ++Ceases; }

        int Updates = 0;
        int Ceases = 0;
        std::function<void(ProbeWidget&)> OnUpdate;
    };

    // A container that records its notifications in order.
    class RecordingContainer : public Game::ContainerWidget
    {
    public:
        // The name is read when the notification arrives, so a widget needs its name before it is
        // added.
        void WidgetAdded(Game::WidgetBase& widget) override { Log.push_back("+" + widget.Name()); }
        void WidgetRemoved(Game::WidgetBase& widget) override { Log.push_back("-" + widget.Name()); }
        void Update() override
        {
            ++Updates;
            if (OnUpdate)
                OnUpdate(*this);
        }

        std::vector<std::string> Log;
        int Updates = 0;
        std::function<void(RecordingContainer&)> OnUpdate;
    };

    // Returns a shared_ptr because the container's list takes its children in that form.
    inline std::shared_ptr<ProbeWidget>
    Probe(const std::string& name, Engine::Vector2 desired = Engine::Vector2(std::numeric_limits<float>::infinity(),
                                                                             std::numeric_limits<float>::infinity()))
    {
        auto widget = std::make_shared<ProbeWidget>(desired);
        widget->Name(name);
        return widget;
    }
} // namespace UiTests
