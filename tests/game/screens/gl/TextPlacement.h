/*
 * Flattens a laid-out widget tree into lists of screen rectangles and compares them pairwise, so a
 * layout can be judged without drawing it. CollectTextLayers walks the screen and then each
 * dialog, and Collect fills one TextLayer per walk while narrowing a clip rectangle on the way
 * down. TextFaults compares only entries of the same layer, so a dialog covering the screen's
 * texts is no fault, and JoinFaults folds the result into one string. The layers keep plain
 * pointers into the widget tree, and TextFaults follows them again for texts and ancestors. The
 * widgets must therefore be laid out before collecting and stay alive until the faults are built.
 */
#pragma once

// Where the interface's texts stand on the screen, from the laid-out widget tree and the font's
// measured line widths (the same placement a label draws with), and the faults a player would see:
// a text that leaves its label's box, its dialog or the screen, a text over another text, and a text
// under a button it does not belong to.
#include "engine/graphics/PrimitiveBatch.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/media/data/GlyphFont.h"
#include "game/dialogs/Dialog.h"
#include "game/dialogs/DialogManager.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetList.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/ScrollPanelWidget.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace InterfaceTests
{
    struct PlacedText
    {
        // Borrowed, not owned: TextFaults reads the label's text and climbs its parents through
        // this pointer.
        const Game::LabelWidget* Label = nullptr;
        // The text's glyph block on the screen, before and after the clipping of its ancestors.
        Engine::BoundingRectangle Text;
        // Overlaps are judged by this clipped part, so a row scrolled out of its panel cannot
        // collide with what stands beside the panel.
        Engine::BoundingRectangle Shown;
        // The label's own box, and the box the text must stay in besides (its dialog or the screen).
        Engine::BoundingRectangle Box;
        // For a dialog this is its bounds cut to the view, and it does not serve as the clip: a
        // text spilling out of the dialog must stay in Shown to be noticed.
        Engine::BoundingRectangle Frame;
        std::string Where;
    };

    // Also serves for scroll panels, which Collect stores in the Lists of a layer with the panel
    // in the Button field.
    struct PlacedButton
    {
        const Game::WidgetBase* Button = nullptr;
        Engine::BoundingRectangle Shown;
        std::string Where;
    };

    // The texts, buttons and scrolled lists of one layer of the interface: the screen (without its
    // dialogs) or one dialog.
    struct TextLayer
    {
        // TextFaults compares this with "screen" to choose its wording, so the name
        // CollectTextLayers gives the first layer must match.
        std::string Name;
        std::vector<PlacedText> Texts;
        std::vector<PlacedButton> Buttons;
        std::vector<PlacedButton> Lists;
    };

    namespace TextPlacementDetail
    {
        // Rectangles that do not meet give an inverted result, not a zero one: spans 0 to 10 and
        // 20 to 30 give Min 20 and Max 10. IsEmpty sees the width of -10 as empty, so test a
        // result with it before using it as an area.
        inline Engine::BoundingRectangle Intersect(const Engine::BoundingRectangle& a, const Engine::BoundingRectangle& b)
        {
            Engine::BoundingRectangle r;
            r.Min = Engine::Vector2(std::max(a.Min.X, b.Min.X), std::max(a.Min.Y, b.Min.Y));
            r.Max = Engine::Vector2(std::min(a.Max.X, b.Max.X), std::min(a.Max.Y, b.Max.Y));
            return r;
        }

        // Too small in either direction counts as empty. TextFaults passes 1 + tolerance, so with
        // the default tolerance two rectangles must share at least 2 units both ways before they
        // count as overlapping.
        inline bool IsEmpty(const Engine::BoundingRectangle& r, float least = 1.0f)
        {
            return r.Max.X - r.Min.X < least || r.Max.Y - r.Min.Y < least;
        }

        inline std::string Describe(const Engine::BoundingRectangle& r)
        {
            std::ostringstream s;
            s << "(" << r.Min.X << "," << r.Min.Y << ")-(" << r.Max.X << "," << r.Max.Y << ")";
            return s.str();
        }

        // Builds the path from the widget upwards, putting each parent in front, and stops after
        // the nearest dialog. A widget without a name appears under its runtime type name, whose
        // spelling depends on the compiler.
        inline std::string PathOf(const Game::WidgetBase& widget)
        {
            std::string path;
            for (const Game::WidgetBase* w = &widget; w; w = w->ParentWidget())
            {
                std::string name = w->Name().empty() ? std::string(typeid(*w).name()) : w->Name();
                path = path.empty() ? name : name + "/" + path;
                if (dynamic_cast<const Game::Dialog*>(w))
                    break;
            }
            return path;
        }

        // The label's lines on the screen, placed as LabelWidget::Draw places them (horizontal text).
        inline std::optional<Engine::BoundingRectangle> TextBlock(const Game::LabelWidget& label)
        {
            const auto& lines = label.Lines();
            // Labels with another orientation yield nothing, so they take part in no check. Ruling
            // out an empty list here also keeps the unsigned size() - 1 below from wrapping.
            if (lines.empty() || label.Text().empty() || label.TextOrientation() != 0)
                return std::nullopt;
            const auto& font = label.Font();
            Engine::Vector2 scale(label.FontScale(), label.FontScale());
            float step = label.LineStep();
            // The last line adds its glyph height, not a full step: three lines with a step of 20
            // and a scaled glyph height of 16 make 2 * 20 + 16 = 56.
            float block = step * static_cast<float>(lines.size() - 1) + font->GlyphHeight * label.FontScale() * font->Scale;
            Engine::Vector2 actual = label.ActualSize();
            auto anchor = static_cast<std::int32_t>(label.TextAnchor());
            float y = 0.0f;
            // Without either flag the block starts at the top. A block taller than the label gets
            // a negative y, for example (40 - 56) / 2 = -8 when centred, and so sticks out at both
            // ends instead of being cut.
            if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::VerticalCenter))
                y = (actual.Y - block) / 2.0f;
            else if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::Bottom))
                y = actual.Y - block;
            // Inverted start values: the first line with a width replaces both, and if no line has
            // one, right stays below left and the label counts as having no text.
            float left = 1e9f, right = -1e9f;
            for (const std::u16string& line : lines)
            {
                float width = font->MeasureText(line, scale, label.FontSpacing()).X;
                // A blank line has no say in the horizontal extent, though it still counts in the
                // block's height.
                if (width <= 0.0f)
                    continue;
                float x = 0.0f;
                if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::HorizontalCenter))
                    x = actual.X / 2.0f - width / 2.0f;
                else if (anchor & static_cast<std::int32_t>(Engine::TextAnchor::Right))
                    x = actual.X - width;
                left = std::min(left, x);
                right = std::max(right, x + width);
            }
            if (right <= left)
                return std::nullopt;
            // All four corners are transformed and their extremes taken, so the rectangle stays
            // correct whichever corner ends up leftmost or topmost on the screen.
            Engine::Vector2 corners[] = {{left, y}, {right, y}, {left, y + block}, {right, y + block}};
            Engine::BoundingRectangle r;
            r.Min = Engine::Vector2(1e9f, 1e9f);
            r.Max = Engine::Vector2(-1e9f, -1e9f);
            for (Engine::Vector2 c : corners)
            {
                Engine::Vector2 p = label.WidgetToScreen(c);
                r.Min = Engine::Vector2(std::min(r.Min.X, p.X), std::min(r.Min.Y, p.Y));
                r.Max = Engine::Vector2(std::max(r.Max.X, p.X), std::max(r.Max.Y, p.Y));
            }
            return r;
        }

        // The clip is passed by value, so what one branch narrows does not affect its siblings.
        // The root flag is true only for the widget a walk starts from, which lets a dialog be the
        // start of its own layer.
        inline void Collect(const Game::WidgetBase& widget, Engine::BoundingRectangle clip,
                            const Engine::BoundingRectangle& frame, bool root, TextLayer& layer)
        {
            // Returning here drops the whole subtree, so children of a hidden or fully transparent
            // widget are not collected either.
            if (!widget.IsVisible() || widget.GlobalColorTransform().A() == 0)
                return;
            // A dialog is a layer of its own, drawn over this one.
            if (!root && dynamic_cast<const Game::Dialog*>(&widget))
                return;
            // Only widgets that clamp narrow the clip; children of the others may reach beyond
            // their parent and are still collected there.
            if (widget.ClampToBounds())
                clip = Intersect(clip, widget.GlobalBounds());
            if (IsEmpty(clip))
                return;
            if (auto* label = dynamic_cast<const Game::LabelWidget*>(&widget))
            {
                if (label->Color().A() == 0)
                    return;
                if (auto block = TextBlock(*label))
                {
                    // The initializers follow the field order of PlacedText. The label's box is
                    // stored unclipped, to be compared with the unclipped text: a half-scrolled
                    // row is then not taken for one that leaves its box.
                    PlacedText placed{label, *block, Intersect(*block, clip), label->GlobalBounds(), frame,
                                      PathOf(*label)};
                    if (!IsEmpty(placed.Shown))
                        layer.Texts.push_back(placed);
                }
                return;
            }
            if (dynamic_cast<const Game::ScrollPanelWidget*>(&widget))
            {
                auto shown = Intersect(widget.GlobalBounds(), clip);
                if (!IsEmpty(shown))
                    layer.Lists.push_back({&widget, shown, PathOf(widget)});
            }
            // There is no return after this, so the walk goes on into the button and its caption
            // lands in Texts like any other label.
            if (dynamic_cast<const Game::ButtonWidget*>(&widget))
            {
                auto shown = Intersect(widget.GlobalBounds(), clip);
                if (!IsEmpty(shown))
                    layer.Buttons.push_back({&widget, shown, PathOf(widget)});
            }
            // The cast is needed to call AsContainer on a const widget; the children are only
            // read.
            if (auto* container = const_cast<Game::WidgetBase&>(widget).AsContainer())
            {
                Game::WidgetList& children = container->Children();
                for (std::int32_t i = 0; i < children.Count(); ++i)
                    Collect(*children[i], clip, frame, false, layer);
            }
        }

        // A widget counts as inside itself. TextFaults asks this both ways round to leave out a
        // button and a label nested in each other, and once more to leave out the buttons that
        // belong to a list.
        inline bool IsInside(const Game::WidgetBase& widget, const Game::WidgetBase& ancestor)
        {
            for (const Game::WidgetBase* w = &widget; w; w = w->ParentWidget())
                if (w == &ancestor)
                    return true;
            return false;
        }
    }

    // Calls the action with every label under the widget, shown or not.
    template <typename Action> void ForEachLabel(Game::WidgetBase& widget, const Action& action)
    {
        // Unlike Collect, this does not stop at a label, a nested dialog or a hidden widget. The
        // action runs on a label before its children are visited.
        if (auto* label = dynamic_cast<Game::LabelWidget*>(&widget))
            action(*label);
        if (auto* container = widget.AsContainer())
        {
            Game::WidgetList& children = container->Children();
            for (std::int32_t i = 0; i < children.Count(); ++i)
                ForEachLabel(*children[i], action);
        }
    }

    // The screen's layer and one layer for each shown dialog, over a view of the given size.
    inline std::vector<TextLayer> CollectTextLayers(const Game::WidgetBase& screen, Engine::Vector2 view)
    {
        using namespace TextPlacementDetail;
        Engine::BoundingRectangle whole;
        whole.Min = Engine::Vector2(0.0f, 0.0f);
        whole.Max = view;
        std::vector<TextLayer> layers;
        layers.push_back({"screen", {}, {}, {}});
        Collect(screen, whole, whole, true, layers.back());
        auto dialogs = Game::DialogManager::Dialogs();
        for (std::int32_t i = 0; i < dialogs.Count(); ++i)
        {
            const Game::Dialog& dialog = *dialogs[i];
            // The layer is added before Collect tests visibility, so a hidden dialog leaves an
            // empty layer, which yields no faults.
            layers.push_back({"dialog " + std::string(typeid(dialog).name()), {}, {}, {}});
            // The clip is the whole view and only the frame is the dialog. With the dialog as
            // clip, the part of a text beyond its edge would be cut away and go unreported.
            Collect(dialog, whole, Intersect(whole, dialog.GlobalBounds()), true, layers.back());
        }
        return layers;
    }

    // Every fault of the layers, one line each; empty when every text stands clear.
    inline std::vector<std::string> TextFaults(const std::vector<TextLayer>& layers, float tolerance = 1.0f)
    {
        using namespace TextPlacementDetail;
        std::vector<std::string> faults;
        // Each side may pass the outer edge by the tolerance: with 1 and an edge at 100, a text
        // ending at 100.5 passes and one ending at 101.5 does not.
        auto outside = [&](const Engine::BoundingRectangle& inner, const Engine::BoundingRectangle& outer)
        {
            return inner.Min.X < outer.Min.X - tolerance || inner.Min.Y < outer.Min.Y - tolerance ||
                   inner.Max.X > outer.Max.X + tolerance || inner.Max.Y > outer.Max.Y + tolerance;
        };
        for (const TextLayer& layer : layers)
        {
            for (const PlacedText& t : layer.Texts)
            {
                std::string what = layer.Name + ": \"" + t.Label->Text() + "\" (" + t.Where + ") " + Describe(t.Text);
                // Uses the whole text, so a label that is too narrow is reported even when a
                // clamping ancestor hides the excess.
                if (outside(t.Text, t.Box))
                    faults.push_back(what + " leaves its box " + Describe(t.Box));
                if (outside(t.Shown, t.Frame))
                    faults.push_back(what + " leaves " + (layer.Name == "screen" ? "the screen " : "its dialog ") +
                                     Describe(t.Frame));
            }
            // Starting j after i compares each pair once and no text with itself.
            for (std::size_t i = 0; i < layer.Texts.size(); ++i)
                for (std::size_t j = i + 1; j < layer.Texts.size(); ++j)
                {
                    const PlacedText& a = layer.Texts[i];
                    const PlacedText& b = layer.Texts[j];
                    if (!IsEmpty(Intersect(a.Shown, b.Shown), 1.0f + tolerance))
                        faults.push_back(layer.Name + ": \"" + a.Label->Text() + "\" (" + a.Where + ") " +
                                         Describe(a.Shown) + " overlaps \"" + b.Label->Text() + "\" (" + b.Where +
                                         ") " + Describe(b.Shown));
                }
            // A text wholly on a button is its caption, even when it is not the button's child.
            for (const PlacedText& t : layer.Texts)
                for (const PlacedButton& button : layer.Buttons)
                    if (!IsInside(*t.Label, *button.Button) && !IsInside(*button.Button, *t.Label) &&
                        !IsEmpty(Intersect(t.Shown, button.Shown), 1.0f + tolerance) && outside(t.Shown, button.Shown))
                        faults.push_back(layer.Name + ": \"" + t.Label->Text() + "\" (" + t.Where + ") " +
                                         Describe(t.Shown) + " runs under the button " + button.Where + " " +
                                         Describe(button.Shown));
            // A button over a list hides the rows under it.
            for (const PlacedButton& list : layer.Lists)
                for (const PlacedButton& button : layer.Buttons)
                    if (!IsInside(*button.Button, *list.Button) &&
                        !IsEmpty(Intersect(list.Shown, button.Shown), 1.0f + tolerance))
                        faults.push_back(layer.Name + ": the button " + button.Where + " " + Describe(button.Shown) +
                                         " lies over the list " + list.Where + " " + Describe(list.Shown));
        }
        // Faults stand layer by layer, and one text may appear in several of them.
        return faults;
    }

    // Each fault starts on a new indented line, ready to follow a test's failure message; no
    // faults give an empty string.
    inline std::string JoinFaults(const std::vector<std::string>& faults)
    {
        std::string all;
        for (const std::string& f : faults)
            all += "\n  " + f;
        return all;
    }
}
