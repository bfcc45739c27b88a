#include "game/ui/inventory/ClothingPanelWidget.h"

#include <cstdio>
#include <string>

#include "engine/media/ContentCache.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/SleepComponent.h"
#include "game/ui/controls/ButtonWidget.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/inventory/CraftingTablePanelWidget.h"
#include "game/ui/inventory/ItemSlotWidget.h"
#include "game/ui/inventory/PlayerVitalsWidget.h"
#include "game/ui/panels/GridPanelWidget.h"

#include <pugixml.hpp>

namespace Game
{
    ClothingPanelWidget::ClothingPanelWidget(PlayerComponent& owner) : player(&owner)
    {
        LoadContents(*this, this, Engine::ContentCache::GetXml(LayoutName));
        for (int part = 0; part < 4; ++part)
        {
            wornSlots[part] = FindChild<ItemSlotWidget>(Children(), "WornSlot" + std::to_string(part));
            wornSlots[part]->AssignInventorySlot(player->Clothing(), part);
        }
        backpackGrid = FindChild<GridPanelWidget>(Children(), "InventoryGrid");
        sleepButton = FindChild<ButtonWidget>(Children(), "SleepButton");
        vitalsButton = FindChild<ButtonWidget>(Children(), "VitalsButton");
        insulationLabel = FindChild<LabelWidget>(Children(), "InsulationLabel");
        if (MinerComponent* miner = player->Miner(); miner != nullptr && miner->Inventory() != nullptr)
            CraftingTablePanelWidget::FillGrid(*backpackGrid, *miner->Inventory(),
                                               CraftingTablePanelWidget::BackpackStart);
    }

    void ClothingPanelWidget::Update()
    {
        if (!player->IsAddedToContainer() && ParentWidget() != nullptr)
        {
            ParentWidget()->Children().Remove(*this);
            return;
        }
        if (LayeredSlotsInventory* clothing = player->Clothing())
        {
            char text[64];
            std::snprintf(text, sizeof text, InsulationFormat, static_cast<double>(clothing->Insulation()));
            if (insulationLabel->Text() != text)
                insulationLabel->Text(text);
        }
        PlayerGuiComponent* gui = player->PlayerGui();
        if (sleepButton->IsClicked() && gui != nullptr)
        {
            SleepComponent* sleep = player->SleepControl();
            std::string reason;
            if (sleep != nullptr && sleep->CanSleep(reason))
            {
                sleep->StartSleep(true);
                gui->ModalPanelWidget(nullptr);
                return;
            }
            gui->DisplaySmallMessage(reason, Engine::Color::White, true, false);
        }
        if (vitalsButton->IsClicked() && gui != nullptr)
            gui->ModalPanelWidget(std::make_shared<PlayerVitalsWidget>(*player));
    }
} // namespace Game
