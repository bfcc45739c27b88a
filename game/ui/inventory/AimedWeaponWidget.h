#pragma once

#include <optional>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "game/ui/panels/CanvasWidget.h"

namespace Game
{
    class CanvasWidget;
    class GridPanelWidget;
    class InventorySlots;
    class ItemSlotWidget;
    class LabelWidget;

    // The panel of a held weapon that is loaded in the inventory: the weapon's slot, on which what
    // loads it is dropped (its handler takes it), a line on its state and the player's backpack. It
    // closes itself once the slot no longer holds the weapon.
    class AimedWeaponWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/AimedWeaponPanel";

        InventorySlots& Inventory() const { return *inventory; }
        int SlotIndex() const { return slotIndex; }
        ItemSlotWidget& WeaponSlot() const { return *weaponSlot; }
        LabelWidget& StateLabel() const { return *stateLabel; }
        GridPanelWidget& InventoryGrid() const { return *inventoryGrid; }

        void Update() override;

    protected:
        AimedWeaponWidget(InventorySlots& inventory, int slotIndex, int content, const std::string& titleText);

        // The name of the text that tells the state of a weapon of that value.
        virtual std::string StateText(int value) const = 0;

        InventorySlots* inventory;
        int slotIndex;
        int content;
        ItemSlotWidget* weaponSlot;
        LabelWidget* stateLabel;
        GridPanelWidget* inventoryGrid;
    };

    // The bow's panel (content 191): an arrow dropped on the bow is put on its string; the bow is
    // seen from its side, and the line tells whether it holds an arrow.
    class ItemStatusPanelWidget : public AimedWeaponWidget
    {
    public:
        ItemStatusPanelWidget(InventorySlots& inventory, int slotIndex);

    protected:
        std::string StateText(int value) const override;
    };

    // The crossbow's panel (content 200), seen from above, where its string is drawn: a press on the
    // string's handle pulled down draws it level by level; let go fully drawn it is caught (a click),
    // let go short of that it snaps back (the louder the further it was pulled). The string creaks as
    // it passes level 9. A drawn crossbow takes a bolt dropped on it.
    class ItemLevelPanelWidget : public AimedWeaponWidget
    {
    public:
        static constexpr const char* CaughtSoundName = "Audio/UI/Click";
        static constexpr const char* SnapSoundName = "Audio/CrossbowRelease";
        static constexpr const char* TensionSoundName = "Audio/HandCannonCock";
        // The handle lies 85 + 5.4 x level down the weapon's slot; a press within 25 of it takes it.
        static constexpr float HandleTop = 85.0f;
        static constexpr float HandleStep = 5.4f;
        static constexpr float HandleReach = 25.0f;

        ItemLevelPanelWidget(InventorySlots& inventory, int slotIndex);

        // The level whose handle lies at the height (in the slot's coordinates), 0 to 15.
        static int LevelAt(float y);
        // Where the handle of the level lies in the weapon slot's coordinates.
        Engine::Vector2 HandlePosition(int level) const;
        // Replaces the crossbow in the slot with the same one drawn to the level.
        void SetLevel(int level);
        const std::optional<float>& DragOffset() const { return dragOffset; }

        void Update() override;

    protected:
        std::string StateText(int value) const override;

    private:
        Engine::RandomGenerator random;
        // The press's distance below the handle while the handle is held.
        std::optional<float> dragOffset;
    };

    // The hand cannon's loading view (content 212), seen from its side: powder, a wad and the shot
    // are dropped on it in turn, and the line tells which is next.
    class ItemStatePanelWidget : public AimedWeaponWidget
    {
    public:
        ItemStatePanelWidget(InventorySlots& inventory, int slotIndex);

    protected:
        std::string StateText(int value) const override;
    };
} // namespace Game
