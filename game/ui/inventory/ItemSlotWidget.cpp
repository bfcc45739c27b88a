/*
 * Shows one slot of an inventory and turns pointer input on it into moves of items. Once
 * AssignInventorySlot has bound the tile, Update reads the input and starts drags, splits and
 * quick moves, MeasureOverride brings the child widgets in line with the slot, and Draw adds the
 * hover name and the drop mark. Moves go through MoveItems or HandleDragDrop, which try to put
 * both slots back when a step throws. The split in progress lives in the player's input component,
 * so tiles of different panels share it; a drag lives in the drag host, which reaches the target
 * through DragOver and DragDrop.
 */
#include "game/ui/inventory/ItemSlotWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/TextBatch2D.h"
#include "engine/graphics/SolidBatch2D.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/platform/Log.h"
#include "engine/serialization/TextForms.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "entity/Entity.h"
#include "game/components/BlockEntityComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/inventories/CreativeInventory.h"
#include "game/components/inventories/DesignSetInventory.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerInputComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/shell/TextureAtlas.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/controls/ImageWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/GridPanelWidget.h"
#include "game/ui/panels/ReversibleStackPanelWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/ui/WidgetInputState.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <string>

namespace Game
{
    using Engine::Color;
    using Engine::Vector2;

    namespace
    {
        // HotBarWidget divides the offered width by the same 72 to count its columns, so the two
        // numbers have to change together.
        constexpr float TileSize = 72.0f;
        // The split label's text.
        constexpr const char* SplitText = "Split";
        const Color StatusColor(160, 160, 160, 255);
        const Color RottingColor(128, 64, 0, 255);

        // The pictures come from the content when a slot is first bound, so that an unbound slot
        // needs no content.
        std::shared_ptr<ImageWidget> StatusIcon(Vector2 size)
        {
            auto icon = std::make_shared<ImageWidget>();
            icon->Size(size);
            icon->FillColor(StatusColor);
            icon->OutlineColor(Color(0, 0, 0, 0));
            return icon;
        }

        // Every widget below the given one, depth first in child order, until the visitor says stop.
        template <typename Visit> bool VisitTree(WidgetBase& widget, Visit& visit)
        {
            // The given widget itself is offered first. A true from any depth ends the whole walk,
            // and because the visitor is passed by reference, what it stored is still there
            // afterwards.
            if (visit(widget))
                return true;
            if (ContainerWidget* container = widget.AsContainer())
                for (std::int32_t i = 0; i < container->Children().Count(); ++i)
                    if (VisitTree(*container->Children()[i], visit))
                        return true;
            return false;
        }
    } // namespace

    ItemSlotWidget::ItemSlotWidget()
    {
        Size(Vector2(TileSize, TileSize));
        auto backgroundWidget = std::make_shared<BevelledRectangleWidget>();
        backgroundWidget->BevelSize(-2.0f);
        backgroundWidget->CenterColor(Color(0, 0, 0, 0));
        backgroundWidget->BevelColor(Color(181, 172, 154) * 0.33f);
        backgroundWidget->HorizontalAlignment(WidgetAlignment::Stretch);
        backgroundWidget->VerticalAlignment(WidgetAlignment::Stretch);
        auto highlightWidget = std::make_shared<ImageWidget>();
        highlightWidget->HorizontalAlignment(WidgetAlignment::Stretch);
        highlightWidget->VerticalAlignment(WidgetAlignment::Stretch);
        highlightWidget->FillColor(Color(0, 0, 0, 0));
        highlightWidget->OutlineColor(Color(0, 0, 0, 0));
        auto iconWidget = std::make_shared<BlockIconWidget>();
        iconWidget->HorizontalAlignment(WidgetAlignment::Center);
        iconWidget->VerticalAlignment(WidgetAlignment::Center);
        iconWidget->Margin(Vector2(2.0f, 2.0f));
        auto countWidget = std::make_shared<LabelWidget>();
        countWidget->HorizontalAlignment(WidgetAlignment::Far);
        countWidget->VerticalAlignment(WidgetAlignment::Far);
        countWidget->Margin(Vector2(6.0f, 2.0f));
        auto splitWidget = std::make_shared<LabelWidget>();
        splitWidget->Text(SplitText);
        splitWidget->Color(Color(255, 64, 0, 255));
        splitWidget->Margin(Vector2(0.0f, 2.0f));
        // Wear: three cells up the left edge, filling from the bottom.
        auto barWidget = std::make_shared<ValueBarWidget>();
        barWidget->LayoutDirection(1);
        barWidget->FlipDirection(true);
        barWidget->CellCount(3);
        barWidget->FilledColor(Color(32, 128, 0, 255));
        barWidget->EmptyColor(Color(24, 24, 24, 64));
        barWidget->CellSize(Vector2(12.0f, 12.0f));
        barWidget->HorizontalAlignment(WidgetAlignment::Near);
        barWidget->VerticalAlignment(WidgetAlignment::Far);
        barWidget->Margin(Vector2(4.0f, 4.0f));
        auto marks = std::make_shared<ReversibleStackPanelWidget>();
        marks->Direction(0);
        marks->HorizontalAlignment(WidgetAlignment::Far);
        marks->Margin(Vector2(3.0f, 3.0f));
        auto aimableWidget = StatusIcon(Vector2(13.0f, 14.0f));
        auto editableWidget = StatusIcon(Vector2(12.0f, 14.0f));
        auto rotWidget = StatusIcon(Vector2(11.0f, 14.0f));
        marks->Children().AddRange({aimableWidget, editableWidget, rotWidget});
        // The members are plain pointers. The shared pointers end with this constructor, so the
        // widgets live on only because the child lists of the tile and of the marks panel hold
        // them; a child taken out of those lists would leave its member dangling.
        background = backgroundWidget.get();
        highlight = highlightWidget.get();
        icon = iconWidget.get();
        countLabel = countWidget.get();
        splitLabel = splitWidget.get();
        durabilityBar = barWidget.get();
        aimableIcon = aimableWidget.get();
        editableIcon = editableWidget.get();
        rotIcon = rotWidget.get();
        // Only the tile itself takes hits, so that a hit test under the pointer finds the tile.
        for (WidgetBase* child :
             {static_cast<WidgetBase*>(background), static_cast<WidgetBase*>(highlight), static_cast<WidgetBase*>(icon),
              static_cast<WidgetBase*>(countLabel), static_cast<WidgetBase*>(durabilityBar),
              static_cast<WidgetBase*>(marks.get()), static_cast<WidgetBase*>(aimableIcon),
              static_cast<WidgetBase*>(editableIcon), static_cast<WidgetBase*>(rotIcon),
              static_cast<WidgetBase*>(splitLabel)})
            child->IsHitTestVisible(false);
        Children().AddRange({backgroundWidget, highlightWidget, iconWidget, countWidget, barWidget, marks, splitWidget});
    }

    Color ItemSlotWidget::CenterColor() const
    {
        return background->CenterColor();
    }
    void ItemSlotWidget::CenterColor(Color value)
    {
        background->CenterColor(value);
    }
    Color ItemSlotWidget::BevelColor() const
    {
        return background->BevelColor();
    }
    void ItemSlotWidget::BevelColor(Color value)
    {
        background->BevelColor(value);
    }

    const std::optional<Engine::Matrix>& ItemSlotWidget::CustomViewMatrix() const
    {
        return icon->CustomViewMatrix();
    }
    void ItemSlotWidget::CustomViewMatrix(std::optional<Engine::Matrix> value)
    {
        icon->CustomViewMatrix(value);
    }

    // Binds the tile to a slot, or unbinds it when the inventory is null. The inventory is not
    // owned and has to outlive the binding.
    void ItemSlotWidget::AssignInventorySlot(InventorySlots* newInventory, int newSlotIndex)
    {
        inventory = newInventory;
        slotIndex = newSlotIndex;
        // The four pictures are fetched together, so the bar's missing picture stands for all of
        // them and a later rebinding does not fetch them again.
        if (inventory != nullptr && durabilityBar->Subtexture() == nullptr)
        {
            durabilityBar->Subtexture(TextureAtlas::GetSubtexture(DurabilityCellName));
            aimableIcon->Subtexture(TextureAtlas::GetSubtexture(AimableIconName));
            editableIcon->Subtexture(TextureAtlas::GetSubtexture(EditableIconName));
            rotIcon->Subtexture(TextureAtlas::GetSubtexture(RotIconName));
        }
        terrain = inventory != nullptr ? inventory->Container()->FindSubsystem<TerrainSubsystem>(true) : nullptr;
        UpdateEnvironmentData(icon->DrawContext());
        // No shown count equals -1, so the next measure of a filled slot writes the count label
        // anew.
        lastCount = -1;
    }

    // Fills the context an item is drawn with, for the tile's own icon and for the icon carried by
    // a drag. Whatever cannot be found out for the owner keeps the value the context already had.
    void ItemSlotWidget::UpdateEnvironmentData(BlockDrawContext& context) const
    {
        context.Owner = terrain;
        // The inventory is reached as a component to find the entity that carries it. An unbound
        // tile, or an inventory that is no component of an entity, stops here with only the
        // terrain set.
        auto* component = dynamic_cast<Entities::Component*>(inventory);
        if (component == nullptr || component->Entity() == nullptr)
            return;
        Entities::Entity& entity = *component->Entity();
        std::optional<Engine::Point3> cell;
        // An owner with a frame, such as a moving body, gives the cell it is in now; otherwise a
        // block entity gives its fixed cell. With neither there is no cell, and temperature and
        // humidity stay as they were.
        if (auto* frame = entity.FindComponent<FrameComponent>())
        {
            Engine::Vector3 p = frame->Position();
            cell = Engine::Point3(Terrain::ToCell(p.X), Terrain::ToCell(p.Y), Terrain::ToCell(p.Z));
            // The context keeps the view matrix: its inverse is the owner's own frame, so that an
            // item that points (the compass) points from where its owner stands.
            context.ViewMatrix = Engine::Matrix::Invert(frame->Matrix());
        }
        else if (auto* block = entity.FindComponent<BlockEntityComponent>())
        {
            cell = block->Coordinates();
            context.ViewMatrix = Engine::Matrix::Identity;
        }
        // Climate is read only where the terrain has a chunk at the cell; elsewhere the last
        // values stay.
        if (cell && terrain != nullptr && terrain->Terrain()->ChunkAtCell(cell->X, cell->Z) != nullptr)
        {
            context.Temperature = terrain->Terrain()->Temperature(cell->X, cell->Z);
            context.Humidity = terrain->Terrain()->Humidity(cell->X, cell->Z);
        }
        // Only an owner with vital stats sets the reading, so the same item in a container without
        // them does not update it.
        if (auto* vitals = entity.FindComponent<VitalStatsComponent>())
            context.Reading = vitals->EnvironmentTemperature();
    }

    bool ItemSlotWidget::IsUnlimited() const
    {
        // The catalogue and the player's designs never run out: no counts.
        return dynamic_cast<const CreativeInventory*>(inventory) != nullptr ||
               dynamic_cast<const DesignSetInventory*>(inventory) != nullptr;
    }

    GameViewWidget* ItemSlotWidget::FindGameView()
    {
        // Walks up the parents and keeps the first game view found. A failed search is not
        // remembered, so a tile that is not yet in the tree tries again at the next call; a tile
        // that has found its view keeps it even if it is moved elsewhere.
        for (ContainerWidget* parent = ParentWidget(); gameView == nullptr && parent != nullptr;
             parent = parent->ParentWidget())
            gameView = dynamic_cast<GameViewWidget*>(parent);
        return gameView;
    }

    DragHostWidget* ItemSlotWidget::FindDragHost()
    {
        if (dragHost != nullptr)
            return dragHost;
        // The drag host is not an ancestor of the tile but lies somewhere below the same game
        // view, so the search goes up to the view first and then down, depth first. Like the view,
        // the host is kept once found.
        std::function<DragHostWidget*(WidgetBase&)> search = [&search](WidgetBase& widget) -> DragHostWidget*
        {
            if (auto* host = dynamic_cast<DragHostWidget*>(&widget))
                return host;
            if (ContainerWidget* container = widget.AsContainer())
                for (std::int32_t i = 0; i < container->Children().Count(); ++i)
                    if (DragHostWidget* host = search(*container->Children()[i]))
                        return host;
            return nullptr;
        };
        if (GameViewWidget* view = FindGameView())
            dragHost = search(*view);
        return dragHost;
    }

    PlayerComponent* ItemSlotWidget::FindPlayer()
    {
        // Null as long as the tile is outside a game view or the view has no player data, so
        // callers have to check.
        GameViewWidget* view = FindGameView();
        return view != nullptr && view->PlayerData() != nullptr ? view->PlayerData()->PlayerComponent() : nullptr;
    }

    bool ItemSlotWidget::IsSplitSource() const
    {
        // The cast is needed because finding the player fills the cached view; what the tile shows
        // does not change.
        auto* self = const_cast<ItemSlotWidget*>(this);
        PlayerComponent* player = self->FindPlayer();
        if (player == nullptr || inventory == nullptr || player->InputComponent() == nullptr)
            return false;
        PlayerInputComponent* input = player->InputComponent();
        // Both parts are compared: the inventory alone would mark every tile bound to it as the
        // source of the split.
        return input->LinkedInventory() == inventory && input->LinkedSlotIndex() == slotIndex;
    }

    bool ItemSlotWidget::Hits(Vector2 point)
    {
        // Works because the constructor takes the children out of hit testing; otherwise the
        // answer over an icon or label would be that child and not the tile.
        return HitTestGlobal(point) == this;
    }

    void ItemSlotWidget::PlaySound(const char* name) const
    {
        if (inventory == nullptr)
            return;
        // The audio subsystem is optional here: without one the tile stays silent.
        if (auto* audio = inventory->Container()->FindSubsystem<AudioSubsystem>(false))
            audio->PlaySound(name, 1.0f, 0.0f, 0.0f, 0.0f);
    }

    namespace
    {
        // What a slot holds, read the way the widgets read it: a count of 0 or less is an empty slot.
        struct SlotContents
        {
            int Value = 0;
            int Count = 0;
        };

        SlotContents ReadSlot(const InventorySlots& inventory, int slot)
        {
            // An empty slot reads as value 0 as well as count 0, so two empty slots compare equal
            // whatever value the inventory still reports for them.
            int count = inventory.GetSlotCount(slot);
            if (count <= 0)
                return {};
            return {inventory.GetSlotValue(slot), count};
        }

        // Puts back what two slots held before a move that failed half-way; a slot that refuses is
        // left as it is rather than losing more.
        void RestoreSlot(InventorySlots& inventory, int slot, SlotContents contents)
        {
            // Nothing may escape from here: RunMove calls this while it handles another error, and
            // that first error is the one its caller has to see.
            try
            {
                SlotContents now = ReadSlot(inventory, slot);
                if (now.Value == contents.Value && now.Count == contents.Count)
                    return;
                // The slot is emptied and refilled instead of topped up, which also covers a slot
                // that now holds another item. If 4 of 10 items had been taken, the remaining 6
                // are removed and 10 are added.
                inventory.RemoveSlotItems(slot, now.Count);
                if (contents.Count > 0)
                    inventory.AddSlotItems(slot, contents.Value, contents.Count);
            }
            catch (const std::exception& e)
            {
                Engine::Log::Warning(std::string("An inventory slot could not be restored: ") + e.what());
            }
        }

        // Runs a move of items between two slots; when it throws, both slots get back what they held
        // and the error goes on to the caller.
        template <typename Move>
        bool RunMove(InventorySlots& source, int sourceSlot, InventorySlots& target, int targetSlot, Move move)
        {
            // Both slots are read before the move starts, since afterwards there is nothing left
            // to tell what they held.
            SlotContents sourceBefore = ReadSlot(source, sourceSlot);
            SlotContents targetBefore = ReadSlot(target, targetSlot);
            try
            {
                return move();
            }
            catch (...)
            {
                RestoreSlot(source, sourceSlot, sourceBefore);
                if (&target != &source || targetSlot != sourceSlot)
                    RestoreSlot(target, targetSlot, targetBefore);
                // Rethrows the original error, so a caller learns of the failure even when both
                // slots were restored.
                throw;
            }
        }
    } // namespace

    bool ItemSlotWidget::MoveItems(InventorySlots& source, int sourceSlot, InventorySlots& target, int targetSlot,
                                   int n)
    {
        if (&source == &target && sourceSlot == targetSlot)
            return false;
        // Unlike a drop, this neither swaps nor processes: the target has to be empty or hold the
        // same value.
        SlotContents from = ReadSlot(source, sourceSlot);
        SlotContents to = ReadSlot(target, targetSlot);
        if (from.Count == 0 || (to.Count != 0 && from.Value != to.Value))
            return false;
        // The capacity is the total the slot may hold, so what lies there is taken off first. With
        // a capacity of 40, 35 in the target, 10 in the source and 10 wanted, 5 are moved and 5
        // stay.
        int k = std::min({target.GetSlotCapacity(targetSlot, from.Value) - to.Count, from.Count, n});
        if (k <= 0)
            return false;
        return RunMove(source, sourceSlot, target, targetSlot,
                       [&]
                       {
                           // What is added is the number that was really removed, so the move
                           // cannot create items when the source gives fewer than asked. The value
                           // comes from the earlier reading, as the source may be empty by now.
                           int removed = source.RemoveSlotItems(sourceSlot, k);
                           target.AddSlotItems(targetSlot, from.Value, removed);
                           return true;
                       });
    }

    bool ItemSlotWidget::HandleDragDrop(InventorySlots& source, int sourceSlot, int mode, InventorySlots& target,
                                        int targetSlot, bool processingOnly)
    {
        // A stack dropped back where it came from stays as it is.
        if (&source == &target && sourceSlot == targetSlot)
            return false;
        SlotContents from = ReadSlot(source, sourceSlot);
        SlotContents to = ReadSlot(target, targetSlot);
        if (from.Count == 0)
            return false;
        int sourceValue = from.Value;
        int targetValue = to.Value;
        int wholeCount = from.Count;
        // Mode 1 drags a single item and any other mode the whole stack. The full count is kept
        // apart because the swap further down has to know whether anything stays behind.
        int sourceCount = mode == 1 ? 1 : wholeCount;
        int targetCount = to.Count;
        int capacity = target.GetSlotCapacity(targetSlot, sourceValue);
        // Processing is tried before storing, so a slot that can do both with an item processes
        // it.
        int processCapacity = target.GetSlotProcessCapacity(targetSlot, sourceValue);
        if (processCapacity > 0)
        {
            return RunMove(source, sourceSlot, target, targetSlot,
                           [&]
                           {
                               // With 10 items dragged and a process capacity of 4, 4 are removed,
                               // and the target is told both numbers, 10 and 4.
                               int removed = source.RemoveSlotItems(sourceSlot, std::min(sourceCount, processCapacity));
                               int processedValue = 0;
                               int processedCount = 0;
                               target.ProcessSlotItems(targetSlot, sourceValue, sourceCount, removed, processedValue,
                                                       processedCount);
                               // What the processing gives back goes into the slot the items came
                               // from, limited to that slot's capacity for it. This follows the
                               // removal, which may have emptied the slot.
                               if (processedValue != 0 && processedCount != 0)
                                   source.AddSlotItems(
                                       sourceSlot, processedValue,
                                       std::min(source.GetSlotCapacity(sourceSlot, processedValue), processedCount));
                               return true;
                           });
        }
        // A slot marked for processing only ends here: it neither stores nor swaps.
        if (processingOnly)
            return false;
        if ((targetCount == 0 || sourceValue == targetValue) && targetCount < capacity)
        {
            // A stack that does not fit is split: 30 items dropped on 20 with a capacity of 40
            // move 20 and leave 10 behind.
            int k = std::min(capacity - targetCount, sourceCount);
            if (k <= 0)
                return false;
            return RunMove(source, sourceSlot, target, targetSlot,
                           [&]
                           {
                               int removed = source.RemoveSlotItems(sourceSlot, k);
                               target.AddSlotItems(targetSlot, sourceValue, removed);
                               return true;
                           });
        }
        // What is left is a swap, which needs each slot to take the other's whole stack. A single
        // item dragged off a larger stack cannot be swapped, since the rest of the stack still
        // occupies the source. An empty target gets this far only when its capacity is 0 or less,
        // and then the first test fails.
        if (capacity >= sourceCount && source.GetSlotCapacity(sourceSlot, targetValue) >= targetCount &&
            sourceCount == wholeCount)
        {
            return RunMove(source, sourceSlot, target, targetSlot,
                           [&]
                           {
                               // Both slots are emptied before either is filled, so that each
                               // stack is added to an empty slot and never on top of the other
                               // item.
                               target.RemoveSlotItems(targetSlot, targetCount);
                               source.RemoveSlotItems(sourceSlot, sourceCount);
                               target.AddSlotItems(targetSlot, sourceValue, sourceCount);
                               source.AddSlotItems(sourceSlot, targetValue, targetCount);
                               return true;
                           });
        }
        return false;
    }

    void ItemSlotWidget::FillGrid(GridPanelWidget& grid)
    {
        // Makes one unbound tile per cell, row by row, so that the child index is row * columns +
        // column in a grid that was empty before. Existing children are not removed, and binding
        // the tiles is left to the caller.
        for (int r = 0; r < grid.RowsCount(); ++r)
            for (int c = 0; c < grid.ColumnsCount(); ++c)
            {
                auto slot = std::make_shared<ItemSlotWidget>();
                grid.Children().Add(slot);
                grid.SetWidgetCell(*slot, Engine::Point2(c, r));
            }
    }

    void ItemSlotWidget::DragOver(WidgetBase*, const std::any& dragData)
    {
        // The pointer form of the cast gives null for data of another kind instead of throwing, so
        // foreign drags are simply not marked. The copy lasts until the next Draw.
        const auto* data = std::any_cast<InventoryDragData>(&dragData);
        hoverData = data != nullptr ? std::optional<InventoryDragData>(*data) : std::nullopt;
    }

    void ItemSlotWidget::DragDrop(WidgetBase*, const std::any& dragData)
    {
        const auto* data = std::any_cast<InventoryDragData>(&dragData);
        if (data == nullptr || inventory == nullptr || data->Inventory == nullptr)
            return;
        try
        {
            // False means that nothing changed, and then no sound is played.
            if (HandleDragDrop(*data->Inventory, data->SlotIndex, data->DragMode, *inventory, slotIndex,
                               processingOnly))
                PlaySound(DropSoundName);
        }
        catch (const std::exception& e)
        {
            // The move was undone: both slots hold what they held before the drop.
            Engine::Log::Warning(std::string("The dragged items could not be dropped: ") + e.what());
        }
    }

    void ItemSlotWidget::MeasureOverride(Vector2 parentAvailableSize)
    {
        if (inventory == nullptr)
        {
            // An unbound tile keeps its place in the layout but shows none of its children.
            for (std::int32_t i = 0; i < Children().Count(); ++i)
                Children()[i]->IsVisible(false);
        }
        else
        {
            bool unlimited = IsUnlimited();
            int count = inventory->GetSlotCount(slotIndex);
            // The inventory is left alone until the drop, so the tile only pretends that the
            // dragged items are gone. Of 5 items it shows 4 while one is dragged and an empty slot
            // while the whole stack is; unlimited inventories keep their picture.
            if (!unlimited && dragInProgressMode)
                count = *dragInProgressMode != 0 ? std::max(count - 1, 0) : 0;
            background->IsVisible(true);
            if (count > 0)
            {
                int value = inventory->GetSlotValue(slotIndex);
                const BlockType& block = *BlockRegistry::Block(value);
                bool rotting = block.GetRotPeriod(value) > 0 && block.GetDataCounter(value) > 0;
                // Bits 10 to 13 are set to 15 whatever the slot's value has there, and all other
                // bits are kept: 0x0005 becomes 0x3C05. BeginDrag does the same, so the dragged
                // icon gets the same value as the one in the slot.
                icon->Value((value & ~0x3C00) | (15 << 10));
                icon->IsVisible(!hideBlockIcon);
                // The text is made again only when the count changes, not at every measure.
                if (count != lastCount)
                {
                    countLabel->Text(std::to_string(count));
                    lastCount = count;
                }
                countLabel->IsVisible(count > 1 && !unlimited);
                editableIcon->IsVisible(!hideEditableIcon && block.IsEditable);
                aimableIcon->IsVisible(!hideAimableIcon &&
                                       (terrain != nullptr ? block.GetIsAimable(terrain, value) : block.IsAimable));
                // The mark shows on every item that can rot: grey while its data counter is 0,
                // brown once it has started to count.
                rotIcon->IsVisible(!hideRotIcon && block.GetRotPeriod(value) > 0);
                rotIcon->FillColor(rotting ? RottingColor : StatusColor);
                // A negative durability means that the block has no wear to show. For others the
                // gauge is the unused share: a durability of 100 with a counter of 25 reads 0.75.
                if (!unlimited && !hideDurabilityBar && block.Durability >= 0)
                {
                    durabilityBar->IsVisible(true);
                    // A durability of 0 wears out at the first use: its gauge reads empty.
                    durabilityBar->Value(block.Durability > 0 ? static_cast<float>(block.Durability -
                                                                                   block.GetDataCounter(value)) /
                                                                    static_cast<float>(block.Durability)
                                                              : 0.0f);
                }
                else
                    durabilityBar->IsVisible(false);
            }
            else
            {
                icon->IsVisible(false);
                countLabel->IsVisible(false);
                durabilityBar->IsVisible(false);
                editableIcon->IsVisible(false);
                aimableIcon->IsVisible(false);
                rotIcon->IsVisible(false);
            }
            highlight->IsVisible(!hideHighlight);
            // The highlight is cleared at every measure and then built up again, so a slot that is
            // no longer active or split loses its marks without being told.
            highlight->OutlineColor(Color(0, 0, 0, 0));
            highlight->FillColor(Color(0, 0, 0, 0));
            splitLabel->IsVisible(false);
            if (inventory->ActiveSlotIndex() == slotIndex)
            {
                highlight->OutlineColor(Color(0, 0, 0, 255));
                highlight->FillColor(Color(0, 0, 0, 80));
            }
            // Comes after the active slot's mark on purpose of order: a slot that is both keeps
            // the dark fill but gets the orange outline.
            if (IsSplitSource())
            {
                highlight->OutlineColor(Color(255, 64, 0, 255));
                splitLabel->IsVisible(true);
            }
        }
        // Draw has something of its own to paint only for a hover name or a drag overhead; the
        // children paint themselves.
        IsDrawRequired(hoverData.has_value() || !hoverName.empty());
        CanvasWidget::MeasureOverride(parentAvailableSize);
    }

    // Expects a bound, filled slot and a drag host already found, all of which Update checks
    // before the call. The items stay in the slot: the drag carries only the inventory, the slot
    // index and the mode, and HandleDragDrop moves them at the drop.
    void ItemSlotWidget::BeginDrag(PlayerComponent& player, int count)
    {
        WidgetInputState& input = Input();
        // A slot being split gives one item per drag whatever drag mode the input asks for.
        int mode = IsSplitSource() ? 1 : input.DragMode();
        int shown = mode != 0 ? 1 : count;
        int value = inventory->GetSlotValue(slotIndex);
        std::shared_ptr<WidgetBase> widget =
            WidgetBase::LoadWidget(nullptr, Engine::ContentCache::GetXml(DragItemLayout), nullptr);
        ContainerWidget* container = widget->AsContainer();
        if (container == nullptr)
            throw Engine::InvalidCastException("The dragged item's layout is not a container.");
        auto* dragIcon = FindChild<BlockIconWidget>(container->Children(), "Icon");
        auto* nameLabel = FindChild<LabelWidget>(container->Children(), "Name");
        auto* dragCount = FindChild<LabelWidget>(container->Children(), "Count");
        dragIcon->Value((value & ~0x3C00) | (15 << 10));
        UpdateEnvironmentData(dragIcon->DrawContext());
        nameLabel->Text(BlockRegistry::Block(value)->GetDisplayName(terrain, value));
        dragCount->Text(std::to_string(shown));
        dragCount->IsVisible(!IsUnlimited());
        (void)player;
        // The host may end the drag after this tile is gone, for instance when its panel was
        // closed meanwhile. The weak pointer expires with the tile, so the callback checks it
        // before it touches any member.
        std::weak_ptr<bool> alive = aliveToken;
        dragHost->BeginDrag(widget, InventoryDragData{inventory, slotIndex, mode},
                            [this, alive]
                            {
                                if (!alive.expired())
                                    dragInProgressMode.reset();
                            });
        // Set only after the host has taken the drag, so an error on the way leaves the slot
        // showing its full count.
        dragInProgressMode = mode;
    }

    void ItemSlotWidget::Update()
    {
        // Cleared first, so the name vanishes as soon as one of the conditions below no longer
        // holds, or the tile is unbound.
        hoverName.clear();
        // The call also fills the cached drag host, which the code below and BeginDrag use without
        // another check. A tile that finds no host takes no input.
        if (inventory == nullptr || FindDragHost() == nullptr)
            return;
        PlayerComponent* player = FindPlayer();
        WidgetInputState& input = Input();
        int count = inventory->GetSlotCount(slotIndex);
        // Repeated at every update because the owner may move or turn, which changes what a
        // compass or a thermometer shows.
        UpdateEnvironmentData(icon->DrawContext());

        // Many icons look alike: the pointer resting on one names its item.
        if (std::optional<Vector2> mouse = input.MousePosition();
            mouse && count > 0 && input.IsMouseCursorVisible() && !dragHost->IsDragInProgress() && Hits(*mouse))
        {
            int value = inventory->GetSlotValue(slotIndex);
            hoverName = BlockRegistry::Block(value)->GetDisplayName(terrain, value);
            hoverPoint = *mouse;
        }

        // Remembers that the current press began on this tile and forgets it when the press ends.
        // Holding and dragging ask for it below, so a press that began elsewhere and slides over
        // this tile does not pick up its items.
        if (pressStartedHere && !input.Press())
            pressStartedHere = false;
        else if (input.Tap() && Hits(*input.Tap()))
            pressStartedHere = true;

        // Both ends of the click have to lie on the tile; a press that slid off or came in from
        // another tile does nothing.
        if (input.SpecialClick() && Hits(input.SpecialClick()->Start) && Hits(input.SpecialClick()->End))
            QuickMove(count);

        if (input.Click() && Hits(input.Click()->Start) && Hits(input.Click()->End))
        {
            bool handled = false;
            if (player != nullptr && player->InputComponent() != nullptr)
            {
                PlayerInputComponent* playerInput = player->InputComponent();
                InventorySlots* splitInventory = playerInput->LinkedInventory();
                // Clicking the source of a split ends the split. Clicking another tile while a
                // split is on brings one item over from the source, which may be in another
                // inventory, and the split stays on for further clicks.
                if (splitInventory == inventory && playerInput->LinkedSlotIndex() == slotIndex)
                {
                    playerInput->SetLinkedSlot(nullptr, -1);
                    handled = true;
                }
                else if (splitInventory != nullptr)
                {
                    handled = MoveItems(*splitInventory, playerInput->LinkedSlotIndex(), *inventory, slotIndex, 1);
                    PlaySound(ClickSoundName);
                }
            }
            // A click that ended a split or moved an item does not also select the slot; one whose
            // move failed still may. Only slots 0 to 9 can be made active this way.
            if (!handled && inventory->ActiveSlotIndex() != slotIndex && slotIndex < 10)
            {
                inventory->ActiveSlotIndex(slotIndex);
                // The inventory may refuse the new active slot, so it is read back before the
                // sound is played.
                if (inventory->ActiveSlotIndex() == slotIndex)
                    PlaySound(ClickSoundName);
            }
        }

        if (pressStartedHere && !processingOnly && player != nullptr && player->InputComponent() != nullptr)
        {
            // Holding a filled slot makes it the source of a split. A slot that already is the
            // source is left out, so a continued hold does not link it again and repeat the sound.
            if (input.Hold() && Hits(*input.Hold()) && !dragHost->IsDragInProgress() && count > 0 && !IsSplitSource())
            {
                input.Clear();
                player->InputComponent()->SetLinkedSlot(inventory, slotIndex);
                PlaySound(ClickSoundName);
            }
            // The source of a split can still be dragged; BeginDrag then takes a single item.
            if (input.Drag() && Hits(*input.Drag()) && !dragHost->IsDragInProgress() && count > 0)
                BeginDrag(*player, count);
        }
    }

    void ItemSlotWidget::QuickMove(int count)
    {
        if (count <= 0)
            return;
        WidgetInputState* input = &Input();
        ItemSlotWidget* other = nullptr;
        // Looks for the first usable tile bound to another inventory, which tells where the items
        // should go. Comparing the input object keeps the search to widgets fed by the same input,
        // so views with inputs of their own are passed over.
        auto find = [&](WidgetBase& widget)
        {
            auto* slot = dynamic_cast<ItemSlotWidget*>(&widget);
            if (slot != nullptr && slot->inventory != nullptr && slot->inventory != inventory &&
                &slot->Input() == input && slot->IsEnabledGlobal() && slot->IsVisibleGlobal())
                other = slot;
            return other != nullptr;
        };
        VisitTree(RootWidget(), find);
        if (other == nullptr)
            return;
        int value = inventory->GetSlotValue(slotIndex);
        // The tile found only names the inventory; the slot is chosen anew within that inventory
        // and is often a different one. A negative index means that no slot accepts the item.
        int target = InventorySlots::FindAcceptableSlot(*other->inventory, value);
        if (target < 0)
            return;
        try
        {
            // Only one target slot is filled: of 40 items with room for 25, 25 move and 15 stay
            // until the next quick move.
            MoveItems(*inventory, slotIndex, *other->inventory, target, count);
        }
        catch (const std::exception& e)
        {
            // The move was undone: both slots hold what they held before.
            Engine::Log::Warning(std::string("The items could not be moved: ") + e.what());
        }
    }

    void ItemSlotWidget::DrawHoverName(DrawContext& dc) const
    {
        // The name borrows the count label's font and the tile's global scale, so the text, its
        // padding and the distance to the pointer grow together.
        const std::shared_ptr<Engine::GlyphFont>& font = countLabel->Font();
        std::u16string text = Engine::TextForms::Utf8ToUtf16(hoverName);
        float scale = GlobalScale();
        Vector2 textSize = font->MeasureText(text, Vector2(scale, scale), Vector2::Zero);
        Vector2 padding(6.0f * scale, 3.0f * scale);
        Vector2 boxSize = textSize + 2.0f * padding;
        // Below and to the right of the pointer, clear of its arrow, kept inside the view.
        const Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        Vector2 at = hoverPoint + Vector2(14.0f, 22.0f) * scale;
        // Moves the box left when it would leave the view: a box 200 wide at 1200 in a view of
        // 1280 goes to 1080. The inner maximum keeps the upper bound from falling below 0 for a
        // box wider than the view, as clamp needs ordered bounds.
        at.X = std::clamp(at.X, 0.0f, std::max(static_cast<float>(viewport.Width) - boxSize.X, 0.0f));
        if (at.Y + boxSize.Y > static_cast<float>(viewport.Height))
            at.Y = hoverPoint.Y - 8.0f * scale - boxSize.Y;
        // Whole pixels keep the text and the thin frame from being drawn between two pixels.
        at = Vector2(std::round(at.X), std::round(at.Y));
        Engine::BatchRenderer2D& renderer = dc.TopmostRenderer2D();
        Engine::SolidBatch2D* box = renderer.GetSolidBatch(10);
        box->QueueQuad(at, at + boxSize, 0.0f, Color(16, 16, 20, 224));
        box->QueueRectangle(at, at + boxSize, 0.0f, Color(181, 172, 154, 255));
        renderer.GetTextBatch(font, 11)->QueueText(text, at + padding, 0.0f, Color::White, Engine::TextAnchor::Default,
                                                   Vector2(scale, scale));
    }

    void ItemSlotWidget::Draw(DrawContext& dc)
    {
        if (!hoverName.empty())
            DrawHoverName(dc);
        if (inventory != nullptr && hoverData && hoverData->Inventory != nullptr)
        {
            // Read from the slot the drag came from, which still holds the items while they are
            // dragged.
            int value = hoverData->Inventory->GetSlotValue(hoverData->SlotIndex);
            if (inventory->GetSlotProcessCapacity(slotIndex, value) > 0 ||
                inventory->GetSlotCapacity(slotIndex, value) > 0)
            {
                // A shadowed disc under the pointer says the slot takes what is dragged.
                float radius = 80.0f * GlobalScale();
                Vector2 centre = WidgetToScreen(ActualSize() / 2.0f);
                Color tint = GlobalColorTransform();
                Engine::SolidBatch2D* batch = dc.Renderer2D().GetSolidBatch(100);
                // Three outlines half a pixel apart, each fainter than the one before, soften the
                // edge of the filled disc. The tint lets the mark fade together with the tile.
                batch->QueueEllipse(centre, Vector2(radius, radius), 0.0f, Color(0, 0, 0, 96) * tint, 64);
                batch->QueueEllipse(centre, Vector2(radius - 0.5f, radius - 0.5f), 0.0f, Color(0, 0, 0, 64) * tint, 64);
                batch->QueueEllipse(centre, Vector2(radius + 0.5f, radius + 0.5f), 0.0f, Color(0, 0, 0, 48) * tint, 64);
                batch->QueueEllipseFilled(centre, Vector2(radius, radius), 0.0f, Color(0, 0, 0, 48) * tint, 64);
            }
        }
        // The mark lasts for one drawing: DragOver has to set it again, so it disappears once the
        // drag leaves the tile or ends.
        hoverData.reset();
    }
} // namespace Game
