/*
 * Shows a design set's name and item count and takes designs dropped from an inventory drag.
 * DragOver raises a highlight flag, MeasureOverride asks for drawing while it is up, and Draw
 * paints the veil and lowers it again. DragDrop looks the design up through the panel, hands its
 * chain to this entry's set and then invalidates the panel.
 */
#include "game/ui/inventory/DesignSetItemWidget.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/TextFormat.h"
#include "game/blocks/VoxelDesign.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/designs/VoxelDesignSubsystem.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/inventory/DesignSetsPanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"

#include <pugixml.hpp>

#include <cstdint>

namespace Game
{
    namespace
    {
        // A grey veil over the entry while a design is dragged over it.
        const Engine::Color highlightColor(std::uint8_t{128}, std::uint8_t{128}, std::uint8_t{128}, std::uint8_t{128});
    } // namespace

    DesignSetItemWidget::DesignSetItemWidget(DesignSetsPanelWidget& owner, DesignSet* designSet)
        : panel(&owner), set(designSet)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        nameLabel = FindChild<LabelWidget>(Children(), "Name");
        countLabel = FindChild<LabelWidget>(Children(), "Count");
        nameLabel->Text(set != nullptr ? set->Name : TextTable::Get("DesignSets.NoSet"));
        countLabel->Text(Engine::TextFormat::Format(TextTable::Get("DesignSets.Count"), panel->CountItems(set)));
    }

    // Writes value before the design check, so callers may use it only when the result is true. A
    // design that is in no set also gives true.
    bool DesignSetItemWidget::CarriesDesign(const std::any& dragData, int& value) const
    {
        // The pointer form of any_cast gives null for another kind of drag instead of throwing.
        const auto* data = std::any_cast<InventoryDragData>(&dragData);
        if (data == nullptr || data->Inventory == nullptr)
            return false;
        value = data->Inventory->GetSlotValue(data->SlotIndex);
        DesignSet* current = nullptr;
        return panel->FindItemSet(value, current);
    }

    void DesignSetItemWidget::DragOver(WidgetBase*, const std::any& dragData)
    {
        int value = 0;
        if (CarriesDesign(dragData, value))
            isDragHighlighted = true;
    }

    void DesignSetItemWidget::DragDrop(WidgetBase*, const std::any& dragData)
    {
        int value = 0;
        VoxelDesignSubsystem* designs = panel->VoxelDesignSubsystem();
        if (designs == nullptr || !CarriesDesign(dragData, value))
            return;
        // The set may have gone since the list was built: a drop then changes nothing.
        if (set != nullptr)
        {
            // Compares addresses only and does not read through set, since the object it points to
            // may no longer exist.
            bool present = false;
            for (const auto& s : designs->DesignSets())
                present = present || s.get() == set;
            if (!present)
                return;
        }
        // On the entry for designs in no set, null is passed on as the chain's new set.
        if (std::shared_ptr<VoxelDesign> design = designs->GetDesign(DesignSetsPanelWidget::DesignIndexOf(value)))
            designs->SetChainDesignSet(*design, set);
        panel->Invalidate();
    }

    void DesignSetItemWidget::MeasureOverride(Engine::Vector2 parentAvailableSize)
    {
        IsDrawRequired(isDragHighlighted);
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }

    void DesignSetItemWidget::Draw(DrawContext& dc)
    {
        if (isDragHighlighted)
        {
            Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(100, Engine::DepthStencilState::None());
            // The count before queueing marks where the new vertices begin, so only this quad is
            // moved from local to global coordinates and triangles already in the batch stay put.
            int count = batch->TriangleVertices.Count();
            batch->QueueQuad(Engine::Vector2(0.0f, 0.0f), ActualSize(), 0.0f, highlightColor * GlobalColorTransform());
            batch->TransformTriangles(GlobalTransform(), count);
        }
        // Only a drag that stays over the entry keeps it lit.
        isDragHighlighted = false;
    }
} // namespace Game
