/*
 * Runs the inventory panels in which a bow, a crossbow or a firearm is loaded. The shared base
 * builds the layout, binds the weapon's slot and on each Update either closes the panel or
 * refreshes the state line, with the text name supplied by the derived class. The weapon's
 * condition is never stored here: it is decoded each time from the slot's cell value. The
 * crossbow's panel adds a drag that writes a new draw level back into that slot, and its Update
 * relies on the base having run first.
 */
#include "game/ui/inventory/AimedWeaponWidget.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "engine/media/ContentCache.h"
#include "game/blocks/items/LevelMorphItemBlocks.h"
#include "game/blocks/items/LoadedItemBlockBase.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/SoundHelper.h"
#include "game/shell/TextTable.h"
#include "game/subsystems/blocks/weapons/AimedWeapon.h"
#include "game/subsystems/blocks/weapons/BowBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/CrossbowBehaviourSubsystem.h"
#include "game/subsystems/blocks/weapons/FirearmBehaviourSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/WidgetInputState.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Matrix;
    using Engine::Vector3;

    // The layout has to be loaded before any child can be looked up by name. The inventory is kept
    // as a plain pointer that every Update reads, so it must outlive the panel's use.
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
        // The state bits mean something only for the expected content, so the check comes before
        // StateText. A count of 0 closes the panel too, whatever value the slot still reports.
        int value = inventory->GetSlotValue(slotIndex);
        if (CellValue::Content(value) != content || inventory->GetSlotCount(slotIndex) <= 0)
        {
            if (ParentWidget() != nullptr)
                ParentWidget()->Children().Remove(*this);
            return;
        }
        stateLabel->Text(TextTable::Get(StateText(value)));
    }

    // A custom view matrix makes the icon skip the block's own view direction and offset. The
    // icon's projection is orthographic, so moving the eye along its line of sight does not change
    // the weapon's size.
    ItemStatusPanelWidget::ItemStatusPanelWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, BowBehaviourSubsystem::BowContent, "Inventory.Bow")
    {
        weaponSlot->Icon().CustomViewMatrix(
            Matrix::CreateLookAt(Vector3(-1.0f, 0.2f, 0.6f), Vector3(0.0f, 0.2f, 0.0f), Vector3::UnitY));
    }

    std::string ItemStatusPanelWidget::StateText(int value) const
    {
        return LoadedItemBlockBase::GetAttachment(CellValue::Data(value)) ? "Inventory.BowLoaded"
                                                                          : "Inventory.BowEmpty";
    }

    // At level 15 the handle lies at 85 + 5.4 x 15 = 166, and its reach of 25 ends at 191, within
    // the height of 200. The view looks straight down the Y axis, so its up vector has to be
    // another axis; UnitY would be parallel to the line of sight.
    ItemLevelPanelWidget::ItemLevelPanelWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, CrossbowBehaviourSubsystem::CrossbowContent, "Inventory.Crossbow")
    {
        // Tall enough for the whole pull: the handle's lowest place and its reach below it.
        weaponSlot->Size(Engine::Vector2(120.0f, 200.0f));
        // Seen from above, the stock pointing up the panel.
        weaponSlot->Icon().CustomViewMatrix(
            Matrix::CreateLookAt(Vector3(0.0f, 1.0f, 0.2f), Vector3(0.0f, 0.0f, 0.2f), -Vector3::UnitZ));
    }

    // The inverse of HandlePosition's height, rounded to the nearest level: y = 134 gives 49 / 5.4
    // = 9.07, so level 9. Heights above or below the track clamp to 0 or 15 before the cast to
    // int.
    int ItemLevelPanelWidget::LevelAt(float y)
    {
        float level = MathHelpers::Round((y - HandleTop) / HandleStep);
        level = level < 0.0f ? 0.0f : (level > 15.0f ? 15.0f : level);
        return static_cast<int>(level);
    }

    Engine::Vector2 ItemLevelPanelWidget::HandlePosition(int level) const
    {
        return Engine::Vector2(weaponSlot->ActualSize().X / 2.0f, HandleTop + HandleStep * static_cast<float>(level));
    }

    // The content written back is the crossbow's again, so the check in the next Update still
    // finds the weapon and the panel stays open during a drag.
    void ItemLevelPanelWidget::SetLevel(int level)
    {
        int value = inventory->GetSlotValue(slotIndex);
        int data = LevelMorphItemBlockBase::SetLevel(CellValue::Data(value), level);
        AimedWeapon::ReplaceItem(*inventory, slotIndex,
                                 CellValue::Make(CrossbowBehaviourSubsystem::CrossbowContent, 0, data));
    }

    // The level is tested first: short of the full draw the text is the slack one, whatever
    // attachment the data holds.
    std::string ItemLevelPanelWidget::StateText(int value) const
    {
        int data = CellValue::Data(value);
        if (LevelMorphItemBlockBase::GetLevel(data) != CrossbowBehaviourSubsystem::MaxDraw)
            return "Inventory.CrossbowSlack";
        return LoadedItemBlockBase::GetAttachment(data) ? "Inventory.CrossbowLoaded" : "Inventory.CrossbowDrawn";
    }

    void ItemLevelPanelWidget::Update()
    {
        AimedWeaponWidget::Update();
        // The base Update returns nothing, so a missing parent is the sign that it closed the
        // panel. Going on would decode a draw level from whatever the slot holds now.
        if (ParentWidget() == nullptr)
            return;
        int data = CellValue::Data(inventory->GetSlotValue(slotIndex));
        int level = LevelMorphItemBlockBase::GetLevel(data);
        bool loaded = LoadedItemBlockBase::GetAttachment(data) != 0;
        WidgetInputState& input = Input();
        // A crossbow both fully drawn and loaded cannot be grabbed. One drawn but unloaded can,
        // and is let down by pushing the handle back up and releasing it.
        if (input.Tap() && (level < CrossbowBehaviourSubsystem::MaxDraw || !loaded))
        {
            WidgetBase* hit = HitTestGlobal(this, nullptr, *input.Tap());
            if (hit != nullptr && (hit == weaponSlot || hit->IsChildOf(weaponSlot)) && input.Press())
            {
                Engine::Vector2 p = weaponSlot->ScreenToWidget(*input.Press());
                Engine::Vector2 handle = HandlePosition(level);
                // Keeping the offset stops the string from jumping when grabbed: a press at y = 95
                // on level 0 stores 10, so the first reading is 85, still level 0. Without it the
                // same press would read as level 2.
                if (std::abs(p.X - handle.X) < HandleReach && std::abs(p.Y - handle.Y) < HandleReach)
                    dragOffset = p.Y - handle.Y;
            }
        }
        if (!dragOffset)
            return;
        if (!input.Press())
        {
            dragOffset.reset();
            // The level is the one read from the slot at the top of this Update, that is, the last
            // one the drag wrote.
            if (level == CrossbowBehaviourSubsystem::MaxDraw)
                SoundHelper::PlaySound(CaughtSoundName, 1.0f, 0.0f, 0.0f);
            else
            {
                SetLevel(0);
                // The volume is (level - 3) / 10 held to 0..1: silent up to level 3, half at 8 and
                // full from 13.
                SoundHelper::PlaySound(SnapSoundName, MathHelpers::Saturate(static_cast<float>(level - 3) / 10.0f),
                                       random.Float(-0.1f, 0.1f), 0.0f);
            }
        }
        else
        {
            int newLevel = LevelAt(weaponSlot->ScreenToWidget(*input.Press()).Y - *dragOffset);
            SetLevel(newLevel);
            // Comparing the old level with the new one catches fast pulls as well: a jump from 7
            // to 12 creaks once, and holding at 12 does not creak again.
            if (level < 10 && newLevel > 9)
                SoundHelper::PlaySound(TensionSoundName, 1.0f, random.Float(-0.2f, 0.2f), 0.0f);
            // The held handle is this panel's: the slot and the drag host below see no press.
            input.Clear();
        }
        // The base wrote the line before the drag changed the level, so the slot is read again.
        stateLabel->Text(TextTable::Get(StateText(inventory->GetSlotValue(slotIndex))));
    }

    ItemStatePanelWidget::ItemStatePanelWidget(InventorySlots& inventory, int slotIndex)
        : AimedWeaponWidget(inventory, slotIndex, FirearmBehaviourSubsystem::FirearmContent, "Inventory.Firearm")
    {
        // From its side, its barrel lying along the panel.
        weaponSlot->Icon().CustomViewMatrix(
            Matrix::CreateLookAt(Vector3(1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f), -Vector3::UnitY));
    }

    // The load state indexes this table directly, so it must stay within 0..3 and the entries must
    // keep the order of the states. A further state needs its own entry.
    std::string ItemStatePanelWidget::StateText(int value) const
    {
        static constexpr const char* stages[] = {"Inventory.FirearmEmpty", "Inventory.FirearmPowder",
                                                 "Inventory.FirearmWadded", "Inventory.FirearmLoaded"};
        return stages[FirearmBehaviourSubsystem::LoadState(CellValue::Data(value))];
    }
} // namespace Game
