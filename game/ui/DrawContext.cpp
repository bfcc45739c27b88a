/*
 * Turns a widget tree into batched draw calls. A pass borrows a context from a static pool, walks
 * the tree into a flat item list, gives the items layers, sorts them by layer, then calls the
 * widgets, which queue primitives in the context's renderers. Collect, AssignLayers and Render
 * must run in that order, since each works on what the one before left in drawItems. Batches are
 * flushed where the layer changes and once at the end, and the device's scissor rectangle finishes
 * as it started, errors included.
 */
#include "game/ui/DrawContext.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/DrawPasses.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/math/IntArithmetic.h"
#include "engine/math/MathHelpers.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/WidgetInputState.h"

#include <algorithm>
#include <climits>

namespace Game
{
    using Engine::Rectangle;

    namespace
    {
        // Reusable contexts, most recently returned last. Main thread only.
        std::vector<std::unique_ptr<DrawContext>>& ContextPool()
        {
            static std::vector<std::unique_ptr<DrawContext>> pool;
            return pool;
        }

        int ToPixel(float value)
        {
            return Engine::IntArithmetic::SaturatingToInt(value);
        }

        // Subtracts in 64 bits because saturated edges can lie further apart than an int holds:
        // 2147483647 - (-2147483648) is 4294967295, which is clamped to 2147483647.
        int SaturatedDifference(int a, int b)
        {
            long long d = static_cast<long long>(a) - static_cast<long long>(b);
            return static_cast<int>(std::clamp<long long>(d, INT_MIN, INT_MAX));
        }

        // The pixels that a widget's global bounds cover (pixel centres inside the bounds).
        Rectangle PixelRectangle(const Engine::BoundingRectangle& b)
        {
            int left = ToPixel(Engine::MathHelpers::Floor(b.Min.X - 0.5f));
            int top = ToPixel(Engine::MathHelpers::Floor(b.Min.Y - 0.5f));
            int right = ToPixel(Engine::MathHelpers::Ceiling(b.Max.X - 0.5f));
            int bottom = ToPixel(Engine::MathHelpers::Ceiling(b.Max.Y - 0.5f));
            return Rectangle(left, top, SaturatedDifference(right, left), SaturatedDifference(bottom, top));
        }

        Engine::BoundingRectangle ToBounds(const Rectangle& r)
        {
            // The far edges are summed as floats: with Left 10 and a saturated Width of 2147483647
            // an int sum would overflow.
            return Engine::BoundingRectangle(static_cast<float>(r.Left), static_cast<float>(r.Top),
                                             static_cast<float>(r.Left) + static_cast<float>(r.Width),
                                             static_cast<float>(r.Top) + static_cast<float>(r.Height));
        }
    } // namespace

    DrawContext::DrawContext()
        : renderer2D(std::make_unique<Engine::BatchRenderer2D>()),
          renderer3D(std::make_unique<Engine::BatchRenderer3D>()),
          topmostRenderer2D(std::make_unique<Engine::BatchRenderer2D>())
    {
    }

    // Defined here, where the renderer classes are complete; the header only forward-declares
    // them, and unique_ptr needs the full type to delete.
    DrawContext::~DrawContext() = default;

    void WidgetBase::DrawWidgetsHierarchy(WidgetBase& root)
    {
        // A context in use is out of the pool, so a pass started from inside a widget's Draw gets
        // a different one. The pool therefore grows only to the deepest nesting reached.
        auto& pool = ContextPool();
        std::unique_ptr<DrawContext> context;
        if (pool.empty())
            context = std::make_unique<DrawContext>();
        else
        {
            context = std::move(pool.back());
            pool.pop_back();
        }
        // The context goes back to the pool on every path, errors included.
        struct Return
        {
            // A reference, not the pointer itself: giveBack is declared after context and so
            // destroyed before it, while context still owns the object.
            std::unique_ptr<DrawContext>& context;
            ~Return() { ContextPool().push_back(std::move(context)); }
        } giveBack{context};
        context->DrawWidgetsHierarchy(root);
    }

    void DrawContext::CollectAndSort(WidgetBase& root)
    {
        drawItems.clear();
        Collect(root, Engine::GraphicsDevice::ScissorRectangle());
        AssignLayers();
    }

    void DrawContext::ClearDepthUnder(const WidgetBase& widget)
    {
        Rectangle area =
            Rectangle::Intersection(PixelRectangle(widget.GlobalBounds()), Engine::GraphicsDevice::ScissorRectangle());
        // Bounds outside the scissor leave nothing to clear. No colour is passed, so only depth
        // changes.
        if (area.Width > 0 && area.Height > 0)
            Engine::GraphicsDevice::ClearArea(area, std::nullopt, 1.0f);
    }

    void DrawContext::DrawWidgetsHierarchy(WidgetBase& root)
    {
        Rectangle start = Engine::GraphicsDevice::ScissorRectangle();
        try
        {
            CollectAndSort(root);
            Render();
        }
        catch (...)
        {
            // The context is reused after an error, so primitives left in its renderers would show
            // up in a later, unrelated pass.
            Engine::GraphicsDevice::ScissorRectangle(start);
            DropQueued();
            drawItems.clear();
            throw;
        }
        // After a drawn pass DrawItems() is empty and exposes no pointers to widgets that may be
        // gone by the next frame.
        drawItems.clear();
    }

    // Appends the subtree in painting order: narrowed scissor, Draw, children, Overdraw, restored
    // scissor. The scissor is passed by value, so narrowing it here affects this widget and its
    // descendants but not its siblings.
    void DrawContext::Collect(WidgetBase& widget, Rectangle scissor)
    {
        if (!widget.IsVisible() || !widget.IsDrawEnabled())
            return;
        bool inside = widget.GlobalBounds().Intersects(ToBounds(scissor));
        std::optional<Rectangle> saved;
        if (inside && widget.ClampToBounds())
        {
            saved = scissor;
            scissor = Rectangle::Intersection(PixelRectangle(widget.GlobalBounds()), scissor);
            drawItems.push_back(DrawItem{nullptr, 0, false, scissor});
        }
        if (inside && widget.IsDrawRequired())
            drawItems.push_back(DrawItem{&widget, 0, false, std::nullopt});
        // A widget outside the scissor still has its children visited unless it clamps: children may
        // lie outside their parent.
        if (inside || !widget.ClampToBounds())
            if (ContainerWidget* container = widget.AsContainer())
            {
                WidgetList& children = container->Children();
                for (std::int32_t i = 0; i < children.Count(); ++i)
                    Collect(*children[i], scissor);
            }
        // Pushed before the scissor is restored, so a clamping widget's overdraw is clipped like
        // its children.
        if (inside && widget.IsOverdrawRequired())
            drawItems.push_back(DrawItem{&widget, 0, true, std::nullopt});
        if (saved)
            drawItems.push_back(DrawItem{nullptr, 0, false, saved});
        // Runs during collection, before any widget draws. What it queues in Renderer2D goes out
        // with the first flush, beneath later layers; only TopmostRenderer2D keeps it on top.
        if (const auto& input = widget.OwnInput())
            input->Draw(*this);
    }

    void DrawContext::AssignLayers()
    {
        size_t n = drawItems.size();
        for (size_t i = 0; i < n; ++i)
        {
            // Each earlier item has already raised a's layer, so it is final here. For A, B and C
            // where only C overlaps A, the layers are 0, 0, 1.
            const DrawItem& a = drawItems[i];
            for (size_t j = i + 1; j < n; ++j)
            {
                DrawItem& b = drawItems[j];
                // A scissor item counts as overlapping everything, so it sits alone in its layer:
                // narrow, A, B, restore with A and B apart gives 0, 1, 1, 2.
                if (!a.Widget || !b.Widget || WidgetBase::TestOverlap(*a.Widget, *b.Widget))
                    b.Layer = std::max(b.Layer, a.Layer + 1);
            }
        }
        // Items of one layer never overlap, so their order among themselves is free; a stable
        // counting sort keeps it the same from frame to frame and allocates nothing once the lists
        // have grown.
        std::int32_t maxLayer = 0;
        for (const DrawItem& item : drawItems)
            maxLayer = std::max(maxLayer, item.Layer);
        // Counts are stored one slot up, so the running sum turns entry L into the first index of
        // layer L. Layers 0, 1, 0 give counts 0, 2, 1 and starts 0, 2, 3; the items land at 0, 2
        // and 1.
        layerStarts.assign(static_cast<size_t>(maxLayer) + 2, 0);
        for (const DrawItem& item : drawItems)
            ++layerStarts[static_cast<size_t>(item.Layer) + 1];
        for (size_t i = 1; i < layerStarts.size(); ++i)
            layerStarts[i] += layerStarts[i - 1];
        sortedItems.resize(n);
        for (const DrawItem& item : drawItems)
            sortedItems[layerStarts[static_cast<size_t>(item.Layer)]++] = item;
        drawItems.swap(sortedItems);
    }

    void DrawContext::Render()
    {
        Engine::DrawPasses::Begin("interface");
        Rectangle start = Engine::GraphicsDevice::ScissorRectangle();
        std::int32_t layer = 0;
        for (const DrawItem& item : drawItems)
        {
            // Must come before the scissor change below: what is queued belongs to the old scissor
            // rectangle and is clipped only when flushed.
            if (item.Layer != layer)
                FlushLayer();
            if (item.Widget)
            {
                if (item.IsOverdraw)
                    item.Widget->Overdraw(*this);
                else
                    item.Widget->Draw(*this);
            }
            else
                Engine::GraphicsDevice::ScissorRectangle(Rectangle::Intersection(start, *item.ScissorRectangle));
            layer = item.Layer;
        }
        // No item follows the last layer to trigger its flush.
        FlushLayer();
        Engine::GraphicsDevice::ScissorRectangle(start);
        topmostRenderer2D->Flush(true, INT_MAX);
    }

    void DrawContext::FlushLayer()
    {
        // The item icons of a layer never overlap one another, and each spans the whole depth range
        // of its own box: they are tested against no depth but their own. Whatever the buffer held
        // (the world drawn beneath the interface, the icons of an earlier frame or layer) would cut
        // them along its edges.
        bool queued3D = std::any_of(renderer3D->Batches().begin(), renderer3D->Batches().end(),
                                    [](const auto& batch) { return !batch->IsEmpty(); });
        if (queued3D)
        {
            Engine::GraphicsDevice::Clear(std::optional<Engine::Vector4>(), 1.0f);
            renderer3D->Flush(Engine::Matrix::Identity, true, INT_MAX);
        }
        // Comes after the 3-D batches, so 2-D primitives cover the 3-D content of their own layer.
        renderer2D->Flush(true, INT_MAX);
    }

    void DrawContext::DropQueued()
    {
        renderer2D->Clear();
        renderer3D->Clear();
        topmostRenderer2D->Clear();
    }
} // namespace Game
