#pragma once

#include "engine/math/Rectangle.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
    class BatchRenderer2D;
    class BatchRenderer3D;
} // namespace Engine

namespace Game
{
    class WidgetBase;

    // Draws a widget tree in layers. A pass first collects a flat list of draw items (a widget's
    // draw, its overdraw after its children, and scissor changes around clamping widgets), then puts
    // every item that overlaps an earlier one, and everything after a scissor change, into a later
    // layer, and finally calls the widgets' Draw and Overdraw in layer order, flushing the batch
    // renderers only between layers: widgets of one layer share batches, yet overlapping widgets keep
    // their order. Contexts are reused from frame to frame (WidgetBase::DrawWidgetsHierarchy), so a
    // steady frame allocates nothing.
    class DrawContext
    {
    public:
        struct DrawItem
        {
            // Null for a scissor item.
            WidgetBase* Widget = nullptr;
            std::int32_t Layer = 0;
            // Calls Overdraw instead of Draw.
            bool IsOverdraw = false;
            // Present on scissor items only, in pixels.
            std::optional<Engine::Rectangle> ScissorRectangle;
        };

        DrawContext();
        ~DrawContext();
        DrawContext(const DrawContext&) = delete;
        DrawContext& operator=(const DrawContext&) = delete;

        // Widgets queue their 2-D primitives here.
        Engine::BatchRenderer2D& Renderer2D() { return *renderer2D; }
        // For widgets that draw 3-D content; flushed with the identity matrix.
        Engine::BatchRenderer3D& Renderer3D() { return *renderer3D; }
        // Flushed once at the end of the pass, after the starting scissor is restored: drawn above
        // everything and clipped by no widget.
        Engine::BatchRenderer2D& TopmostRenderer2D() { return *topmostRenderer2D; }

        // The items of the current (or last) pass, in drawing order once the pass has sorted them.
        const std::vector<DrawItem>& DrawItems() const { return drawItems; }

        // One pass over the tree into the device's current render target, clipped by its current
        // scissor rectangle. An error thrown by a widget ends the pass: the scissor rectangle is
        // restored, what was queued is dropped, and the error reaches the caller.
        void DrawWidgetsHierarchy(WidgetBase& root);

        // The collection and layer steps of a pass without drawing (what a pass would draw, in order).
        void CollectAndSort(WidgetBase& root);

        // Sets the depth of the pixels the widget covers (within the current scissor) to the far
        // plane: a widget that draws 3-D content with a depth test starts from a clean place, whatever
        // an earlier frame, a resized window or an earlier layer left in the depth buffer.
        static void ClearDepthUnder(const WidgetBase& widget);

    private:
        void Collect(WidgetBase& widget, Engine::Rectangle scissor);
        void AssignLayers();
        void Render();
        // Draws what the layer queued: its 3-D batches over a cleared depth buffer, then its 2-D ones.
        void FlushLayer();
        void DropQueued();

        std::unique_ptr<Engine::BatchRenderer2D> renderer2D;
        std::unique_ptr<Engine::BatchRenderer3D> renderer3D;
        std::unique_ptr<Engine::BatchRenderer2D> topmostRenderer2D;
        std::vector<DrawItem> drawItems;
        // Reused by the layer sort.
        std::vector<DrawItem> sortedItems;
        std::vector<size_t> layerStarts;
    };
} // namespace Game
