#include "game/ui/inventory/AimedWeaponWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/media/ContentCache.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/SoundHelper.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/AimedWeapon.h"
#include "game/subsystems/blocks/BowBehaviourSubsystem.h"
#include "game/subsystems/blocks/CrossbowBehaviourSubsystem.h"
#include "game/subsystems/blocks/FirearmBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    AimedWeaponWidget::AimedWeaponWidget(InventorySlots& inventory, int slotIndex, int content,
                                         const std::string& titleText)
        : inventory(&inventory), slotIndex(slotIndex), content(content)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        FindChild<LabelWidget>(Children(), "Title")->Text(TextTable::Get(titleText));
        weaponSlot = FindChild<ItemSlotWidget>(Children(), "WeaponSlot");
        stateLabel = FindChild<LabelWidget>(Children(), "StateLabel");
        inventoryGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        weaponSlot->AssignInventorySlot(&inventory, slotIndex);
        // The weapon stays in its slot: what is dropped on it can only load it.
        weaponSlot->ProcessingOnly(true);
        // An inventory of the quick-access bar alone has no backpack to show.
        if (inventory.SlotsCount() > CraftingTablePanelWidget::BackpackStart)
            CraftingTablePanelWidget::FillGrid(*inventoryGrid, inventory, CraftingTablePanelWidget::BackpackStart);
        else
            inventoryGrid->IsVisible(false);
    }

    void AimedWeaponWidget::Update()
    {
        int value = inventory->GetSlotValue(slotIndex);
        if (CellValue::Content(value) != content || inventory->GetSlotCount(slotIndex) <= 0)
        {
            if (ParentWidget() != nullptr)
                ParentWidget()->Children().Remove(*this);
            return;
        }
        stateLabel->Text(TextTable::Get(StateText(value)));
    }

    BowWidget::BowWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, BowBehaviourSubsystem::BowContent, "Inventory.Bow")
    {
    }

    std::string BowWidget::StateText(int value) const
    {
        return LoadedItemBlockBase::GetAttachment(CellValue::Data(value)) ? "Inventory.BowLoaded"
                                                                          : "Inventory.BowEmpty";
    }

    CrossbowWidget::CrossbowWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, CrossbowBehaviourSubsystem::CrossbowContent, "Inventory.Crossbow")
    {
        stringArea = FindChild<CanvasWidget>(Children(), "StringArea");
        drawBar = FindChild<ValueBarWidget>(Children(), "DrawBar");
        stringArea->IsVisible(true);
    }

    std::string CrossbowWidget::StateText(int value) const
    {
        int data = CellValue::Data(value);
        if ((data & 0xF) != CrossbowBehaviourSubsystem::MaxDraw)
            return "Inventory.CrossbowSlack";
        return LoadedItemBlockBase::GetAttachment(data) ? "Inventory.CrossbowLoaded" : "Inventory.CrossbowDrawn";
    }

    void CrossbowWidget::Update()
    {
        AimedWeaponWidget::Update();
        if (ParentWidget() == nullptr)
            return;
        int value = inventory->GetSlotValue(slotIndex);
        int data = CellValue::Data(value);
        int draw = data & 0xF;
        WidgetInputState& input = Input();
        if (input.Tap() && draw != CrossbowBehaviourSubsystem::MaxDraw)
        {
            WidgetBase* hit = HitTestGlobal(this, nullptr, *input.Tap());
            if (hit != nullptr && (hit == stringArea || hit->IsChildOf(stringArea)))
                pullStart = stringArea->ScreenToWidget(*input.Tap());
        }
        if (pullStart)
        {
            int newDraw = draw;
            if (input.Press())
            {
                // The whole height of the string area pulled is a full draw.
                float pulled = stringArea->ScreenToWidget(*input.Press()).Y - pullStart->Y;
                float length = std::max(stringArea->ActualSize().Y, 1.0f);
                newDraw = std::clamp(static_cast<int>(std::floor(15.0f * pulled / length)), 0,
                                     CrossbowBehaviourSubsystem::MaxDraw);
            }
            else
            {
                // Let go: a full draw is caught, anything less slackens.
                if (draw != CrossbowBehaviourSubsystem::MaxDraw)
                    newDraw = 0;
                else
                    SoundHelper::PlaySound(ItemSlotWidget::ClickSoundName, 1.0f, 0.0f, 0.0f);
                pullStart.reset();
            }
            if (newDraw != draw)
            {
                draw = newDraw;
                AimedWeapon::ReplaceItem(
                    *inventory, slotIndex,
                    CellValue::Make(CrossbowBehaviourSubsystem::CrossbowContent, 0, (data & ~0xF) | draw));
            }
            if (pullStart)
                input.Clear();
        }
        drawBar->Value(static_cast<float>(draw) / CrossbowBehaviourSubsystem::MaxDraw);
        stateLabel->Text(TextTable::Get(StateText(inventory->GetSlotValue(slotIndex))));
    }

    FirearmWidget::FirearmWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, FirearmBehaviourSubsystem::FirearmContent, "Inventory.Firearm")
    {
    }

    std::string FirearmWidget::StateText(int value) const
    {
        static constexpr const char* stages[] = {"Inventory.FirearmEmpty", "Inventory.FirearmPowder",
                                                 "Inventory.FirearmWadded", "Inventory.FirearmLoaded"};
        return stages[FirearmBehaviourSubsystem::LoadState(CellValue::Data(value))];
    }
} // namespace Game
