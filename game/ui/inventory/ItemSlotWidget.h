#pragma once

#include "engine/math/Matrix.h"
#include "game/ui/DragHostWidget.h"
#include "game/ui/panels/CanvasWidget.h"

#include <memory>
#include <optional>
#include <string>

namespace Game
{
    class BevelledRectangleWidget;
    class BlockIconWidget;
    class DragHostWidget;
    class GameViewWidget;
    class GridPanelWidget;
    class ImageWidget;
    class InventorySlots;
    class LabelWidget;
    class PlayerComponent;
    class ReversibleStackPanelWidget;
    class TerrainSubsystem;
    class ValueBarWidget;
    class BlockDrawContext;

    // What an item slot drags: the slot it comes from and whether the whole stack (mode 0) or one
    // item (mode 1) goes.
    struct InventoryDragData
    {
        InventorySlots* Inventory = nullptr;
        int SlotIndex = 0;
        int DragMode = 0;
    };

    // The 72 x 72 tile of one inventory slot: the item's icon, its count, a wear gauge, marks for
    // items that aim, can be edited or spoil, and highlights for the active slot and the split
    // source. It is also where the player moves items: a click selects a quick-access slot or moves
    // one item from the split source, a long press makes the slot the split source, a drag carries
    // the stack (or one item) to another slot or into the world, and a secondary click sends the
    // stack to the other open inventory. Unbound it shows nothing; outside a player's view with a
    // drag host it shows its slot but takes no input.
    class ItemSlotWidget : public CanvasWidget, public DragTargetWidget
    {
    public:
        // The drag widget's layout and its children's names.
        static constexpr const char* DragItemLayout = "Widgets/DragItem";
        static constexpr const char* ClickSoundName = "Audio/UI/Click";
        static constexpr const char* DropSoundName = "Audio/UI/Click";
        // The status marks in the top right corner and the cell of the wear gauge.
        static constexpr const char* AimableIconName = "Textures/Gui/SlotAimable";
        static constexpr const char* EditableIconName = "Textures/Gui/SlotEditable";
        static constexpr const char* RotIconName = "Textures/Gui/SlotRot";
        static constexpr const char* DurabilityCellName = "Textures/Gui/DurabilityCell";

        ItemSlotWidget();

        // The terrain of the inventory's world is required (it draws the icons).
        void AssignInventorySlot(InventorySlots* inventory, int slotIndex);
        InventorySlots* Inventory() const { return inventory; }
        int SlotIndex() const { return slotIndex; }

        bool HideBlockIcon() const { return hideBlockIcon; }
        void HideBlockIcon(bool value) { hideBlockIcon = value; }
        bool HideEditableIcon() const { return hideEditableIcon; }
        void HideEditableIcon(bool value) { hideEditableIcon = value; }
        bool HideAimableIcon() const { return hideAimableIcon; }
        void HideAimableIcon(bool value) { hideAimableIcon = value; }
        bool HideRotIcon() const { return hideRotIcon; }
        void HideRotIcon(bool value) { hideRotIcon = value; }
        bool HideHighlight() const { return hideHighlight; }
        void HideHighlight(bool value) { hideHighlight = value; }
        bool HideDurabilityBar() const { return hideDurabilityBar; }
        void HideDurabilityBar(bool value) { hideDurabilityBar = value; }
        // The slot starts no split and no drag, and takes drops only by processing them.
        bool ProcessingOnly() const { return processingOnly; }
        void ProcessingOnly(bool value) { processingOnly = value; }
        Engine::Color CenterColor() const;
        void CenterColor(Engine::Color value);
        Engine::Color BevelColor() const;
        void BevelColor(Engine::Color value);
        BlockIconWidget& Icon() const { return *icon; }
        LabelWidget& CountLabel() const { return *countLabel; }
        ImageWidget& Highlight() const { return *highlight; }
        ValueBarWidget& DurabilityBar() const { return *durabilityBar; }
        ImageWidget& EditableIcon() const { return *editableIcon; }
        ImageWidget& AimableIcon() const { return *aimableIcon; }
        ImageWidget& RotIcon() const { return *rotIcon; }
        const std::optional<Engine::Matrix>& CustomViewMatrix() const;
        void CustomViewMatrix(std::optional<Engine::Matrix> value);
        const std::optional<int>& DragInProgressMode() const { return dragInProgressMode; }

        // Whether the player's input names this slot as the split source.
        bool IsSplitSource() const;

        // Fills every cell of the grid with a new unbound slot widget, rows outer and columns inner.
        static void FillGrid(GridPanelWidget& grid);
        // Moves up to n items of the source slot onto the target slot when the target is empty or
        // holds the same item and has room; false when nothing moved (also onto the source slot).
        static bool MoveItems(InventorySlots& source, int sourceSlot, InventorySlots& target, int targetSlot, int n);
        // A drop of a drag (mode 0 the stack, 1 one item): processing, merging or swapping stacks;
        // false when nothing changed, as for a drop onto the slot the drag came from. A slot whose count is 0 or less is empty. When an inventory
        // throws half-way, both slots get back what they held and the error goes on; the widget's
        // drop logs it and leaves the slots as they were.
        static bool HandleDragDrop(InventorySlots& source, int sourceSlot, int mode, InventorySlots& target,
                                   int targetSlot, bool processingOnly);

        void DragOver(WidgetBase* dragWidget, const std::any& dragData) override;
        void DragDrop(WidgetBase* dragWidget, const std::any& dragData) override;

        // The name of the item under the mouse pointer, shown beside it above everything; empty when the
        // pointer is elsewhere, hidden, or carrying something.
        const std::string& HoverName() const { return hoverName; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Update() override;
        void Draw(DrawContext& dc) override;

    private:
        GameViewWidget* FindGameView();
        DragHostWidget* FindDragHost();
        PlayerComponent* FindPlayer();
        bool Hits(Engine::Vector2 point);
        void PlaySound(const char* name) const;
        bool IsUnlimited() const;
        void BeginDrag(PlayerComponent& player, int count);
        void DrawHoverName(DrawContext& dc) const;
        // Where the inventory's owner stands: the light, climate, facing and warmth an icon is drawn
        // with (a compass points, leaves take the climate's tint).
        void UpdateEnvironmentData(BlockDrawContext& context) const;
        // A secondary click sends the whole stack to the first slot that takes it in another
        // inventory shown beside this one.
        void QuickMove(int count);

        BevelledRectangleWidget* background;
        ImageWidget* highlight;
        BlockIconWidget* icon;
        LabelWidget* countLabel;
        LabelWidget* splitLabel;
        ValueBarWidget* durabilityBar;
        ImageWidget* editableIcon;
        ImageWidget* aimableIcon;
        ImageWidget* rotIcon;
        GameViewWidget* gameView = nullptr;
        DragHostWidget* dragHost = nullptr;
        InventorySlots* inventory = nullptr;
        std::optional<InventoryDragData> hoverData;
        std::string hoverName;
        Engine::Vector2 hoverPoint;
        TerrainSubsystem* terrain = nullptr;
        int slotIndex = 0;
        std::optional<int> dragInProgressMode;
        bool pressStartedHere = false;
        int lastCount = -1;
        bool hideBlockIcon = false;
        bool hideEditableIcon = false;
        bool hideAimableIcon = false;
        bool hideRotIcon = false;
        bool hideHighlight = false;
        bool hideDurabilityBar = false;
        bool processingOnly = false;
        // Lets a drag that outlives the tile (a rebuilt bar) end without touching it.
        std::shared_ptr<bool> aliveToken = std::make_shared<bool>(true);
    };
} // namespace Game
