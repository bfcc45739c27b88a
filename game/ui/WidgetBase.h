#pragma once

#include "engine/math/BoundingRectangle.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi
{
    class xml_node;
}

namespace Engine
{
    struct TypeInfo;
}

namespace Game
{
    class ContainerWidget;
    class DrawContext;
    class WidgetInputState;

    // How a widget sits in its cell on one axis. Any other value places it at 0 with size 0.
    enum class WidgetAlignment : std::int32_t
    {
        Near = 0,
        Center = 1,
        Far = 2,
        Stretch = 3,
    };

    // The node of every user-interface tree. A widget carries its layout inputs (desired size, margin,
    // alignments, layout transform), the results of the last layout pass (actual size, global
    // transform, bounds and colour), its state flags and optionally an input state of its own. The
    // layout, update, hit-test and draw walks call its virtual operations.
    //
    // Coordinates: a widget's own space has its origin at its top-left corner, x to the right, y
    // downwards; screen space is the root's (pixels of the render target).
    class WidgetBase
    {
    public:
        using Predicate = std::function<bool(WidgetBase&)>;

        WidgetBase();
        virtual ~WidgetBase();
        WidgetBase(const WidgetBase&) = delete;
        WidgetBase& operator=(const WidgetBase&) = delete;

        // The walks' virtual operations; the base does nothing (HitTest: the widget's own box).
        virtual void Dispose();
        // Edges inclusive: 0 <= x <= ActualSize.X and 0 <= y <= ActualSize.Y in widget space.
        virtual bool HitTest(Engine::Vector2 screenPoint);
        // After the children were drawn, when IsOverdrawRequired.
        virtual void Overdraw(DrawContext& dc);
        // Before the children, when IsDrawRequired.
        virtual void Draw(DrawContext& dc);
        virtual void Update();
        // The widget stops being updated: made invisible, disabled or detached.
        virtual void UpdateCeases();
        // At the end of Arrange, when the actual size and the global values are final.
        virtual void ArrangeOverride();
        // May set DesiredSize.
        virtual void MeasureOverride(Engine::Vector2 parentAvailableSize);
        virtual void ChangeParent(ContainerWidget* parent);

        // Every reader in the framework goes through these, so that a subclass can override them.
        virtual WidgetAlignment VerticalAlignment() const { return verticalAlignment; }
        virtual void VerticalAlignment(WidgetAlignment value) { verticalAlignment = value; }
        virtual WidgetAlignment HorizontalAlignment() const { return horizontalAlignment; }
        virtual void HorizontalAlignment(WidgetAlignment value) { horizontalAlignment = value; }
        // X applies on the left and the right, Y on the top and the bottom.
        virtual Engine::Vector2 Margin() const { return margin; }
        virtual void Margin(Engine::Vector2 value) { margin = value; }
        virtual bool IsHitTestVisible() const { return isHitTestVisible; }
        virtual void IsHitTestVisible(bool value) { isHitTestVisible = value; }
        // A change to false calls UpdateCeases.
        virtual bool IsEnabled() const { return isEnabled; }
        virtual void IsEnabled(bool value);
        virtual bool IsVisible() const { return isVisible; }
        virtual void IsVisible(bool value);
        // Empty means none.
        virtual const std::string& Name() const { return name; }
        virtual void Name(const std::string& value) { name = value; }

        // The widget as a container, or null; the walks use it instead of a cast.
        virtual ContainerWidget* AsContainer() { return nullptr; }

        // A plain property the framework never reads.
        const std::any& Tag() const { return tag; }
        void Tag(std::any value) { tag = std::move(value); }

        ContainerWidget* ParentWidget() const { return parentWidget; }

        // The input state of this widget alone, or null. Binding is both ways: the input state's
        // Widget points back here. An input state bound to another widget is refused
        // (InvalidOperationException); null unbinds.
        const std::shared_ptr<WidgetInputState>& OwnInput() const { return ownInput; }
        void OwnInput(std::shared_ptr<WidgetInputState> input);
        // The own input state, else the nearest ancestor's, else WidgetInputState::Default.
        WidgetInputState& Input() const;

        bool ClampToBounds() const { return clampToBounds; }
        void ClampToBounds(bool value) { clampToBounds = value; }
        // +infinity on an axis means: fill what the parent offers.
        Engine::Vector2 DesiredSize() const { return desiredSize; }
        void DesiredSize(Engine::Vector2 value) { desiredSize = value; }
        Engine::Color ColorTransform() const { return colorTransform; }
        void ColorTransform(Engine::Color value) { colorTransform = value; }
        bool IsUpdateEnabled() const { return isUpdateEnabled; }
        void IsUpdateEnabled(bool value) { isUpdateEnabled = value; }
        // A shown dialog: once it and its children have read the frame's input, the input state it
        // reads hides that input from everything updated after it in the frame, which is what lies
        // beneath it and its parents (children update before their parent, the topmost first).
        bool TakesAllInput() const { return takesAllInput; }
        void TakesAllInput(bool value) { takesAllInput = value; }
        bool IsDrawEnabled() const { return isDrawEnabled; }
        void IsDrawEnabled(bool value) { isDrawEnabled = value; }
        bool IsDrawRequired() const { return isDrawRequired; }
        void IsDrawRequired(bool value) { isDrawRequired = value; }
        bool IsOverdrawRequired() const { return isOverdrawRequired; }
        void IsOverdrawRequired(bool value) { isOverdrawRequired = value; }

        // Takes part in layout: the parent sees the transformed box.
        const Engine::Matrix& LayoutTransform() const { return layoutTransform; }
        void LayoutTransform(const Engine::Matrix& value);
        // Affects drawing and hit testing only.
        const Engine::Matrix& RenderTransform() const { return renderTransform; }
        void RenderTransform(const Engine::Matrix& value);

        // Results of the last layout pass.
        Engine::Vector2 ActualSize() const { return actualSize; }
        Engine::Vector2 ParentDesiredSize() const { return parentDesiredSize; }
        Engine::Vector2 LayoutOffset() const { return layoutOffset; }
        const Engine::BoundingRectangle& GlobalBounds() const { return globalBounds; }
        // Widget space to screen space.
        const Engine::Matrix& GlobalTransform() const { return globalTransform; }
        Engine::Color GlobalColorTransform() const { return globalColorTransform; }
        // Computed on first use after each Arrange.
        const Engine::Matrix& InvertedGlobalTransform() const;
        // The length of the image of the unit x vector under the global transform.
        float GlobalScale() const;

        bool IsVisibleGlobal() const;
        bool IsEnabledGlobal() const;
        WidgetBase& RootWidget();
        // True when w is the parent or an ancestor of it (never for the widget itself).
        bool IsChildOf(const WidgetBase* w) const;

        Engine::Vector2 ScreenToWidget(Engine::Vector2 p) const;
        Engine::Vector2 WidgetToScreen(Engine::Vector2 p) const;

        // Whether the global bounds overlap by more than 0.001 on both axes.
        static bool TestOverlap(const WidgetBase& a, const WidgetBase& b);
        // The front-most visible, hit-test visible widget under the point that the predicate (when
        // given) accepts; clamping widgets hide their subtrees outside their bounds.
        static WidgetBase* HitTestGlobal(WidgetBase* widget, const Predicate& predicate, Engine::Vector2 screenPoint);
        WidgetBase* HitTestGlobal(Engine::Vector2 screenPoint, const Predicate& predicate = nullptr);

        // The update walk: own input states first, then children front-most first, then each
        // widget's own Update; ends by showing or hiding the platform's mouse pointer.
        static void UpdateWidgetsHierarchy(WidgetBase& root);
        // Measures the whole tree with the size, then arranges it at (0, 0) in a slot of that size.
        static void LayoutWidgetsHierarchy(WidgetBase& root, Engine::Vector2 size);
        // Draws the whole tree in layers with a pooled draw context.
        static void DrawWidgetsHierarchy(WidgetBase& root);

        void Measure(Engine::Vector2 parentAvailableSize);
        // position is in the parent's space; parentActualSize is the slot the parent grants.
        void Arrange(Engine::Vector2 position, Engine::Vector2 parentActualSize);
        // The box (0, 0)-(size) under the linear part of the layout transform.
        Engine::BoundingRectangle LayoutBounds(Engine::Vector2 size) const;
        // The box (0, 0)-(size) under the global transform.
        Engine::BoundingRectangle TransformedBounds(Engine::Vector2 size) const;

        // Layouts (XML). The context is handed unchanged to every nested load and never read.
        static void LoadContents(WidgetBase& widget, void* context, pugi::xml_node element);
        static void LoadContents(WidgetBase& widget, pugi::xml_node element);
        static void LoadProperties(WidgetBase& widget, void* context, pugi::xml_node element);
        static void LoadChildren(WidgetBase& widget, void* context, pugi::xml_node element);
        // Creates the widget the element names, adds it to the parent (when given) and applies the
        // element to it.
        static std::shared_ptr<WidgetBase> LoadWidget(void* context, pugi::xml_node element, ContainerWidget* parent);
        // The registered class (namespace path + "::" + class name) of a layout element; an unknown
        // class is an InvalidOperationException.
        static const Engine::TypeInfo* FindType(std::string_view className, std::string_view namespaceText);
        static bool PassesPlatformFilter(pugi::xml_node element);

    private:
        // Stores a changed visible or enabled flag; turning it off stops the updates.
        void SetUpdateFlag(bool& flag, bool value);

        std::shared_ptr<WidgetInputState> ownInput;
        std::string name;
        std::any tag;
        ContainerWidget* parentWidget = nullptr;
        bool isVisible = true;
        bool isEnabled = true;
        Engine::Vector2 actualSize;
        Engine::Vector2 desiredSize;
        Engine::Vector2 parentDesiredSize;
        Engine::BoundingRectangle globalBounds;
        Engine::Vector2 layoutOffset;
        bool isLayoutTransformIdentity = true;
        bool isRenderTransformIdentity = true;
        Engine::Matrix layoutTransform = Engine::Matrix::Identity;
        Engine::Matrix renderTransform = Engine::Matrix::Identity;
        Engine::Matrix globalTransform = Engine::Matrix::Identity;
        mutable std::optional<Engine::Matrix> invertedGlobalTransform;
        mutable std::optional<float> globalScale;
        Engine::Color colorTransform = Engine::Color::White;
        Engine::Color globalColorTransform;
        bool isHitTestVisible = true;
        bool clampToBounds = false;
        Engine::Vector2 margin;
        WidgetAlignment horizontalAlignment = WidgetAlignment::Near;
        WidgetAlignment verticalAlignment = WidgetAlignment::Near;
        bool isUpdateEnabled = true;
        bool takesAllInput = false;
        bool isDrawEnabled = true;
        bool isDrawRequired = false;
        bool isOverdrawRequired = false;
    };
} // namespace Game
