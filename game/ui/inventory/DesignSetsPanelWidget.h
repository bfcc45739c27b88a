#pragma once

#include "game/ui/panels/CanvasWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Game
{
    class ButtonWidget;
    class CreativeInventoryWidget;
    class DesignSet;
    class DesignSetInventory;
    class GridPanelWidget;
    class LabelWidget;
    class ListPanelWidget;
    class PlayerComponent;
    class TerrainSubsystem;
    class VoxelDesign;
    class VoxelDesignSubsystem;

    // The page of the creative inventory window for the player's own designs. On the left the list
    // of design sets, headed by an entry for the designs in no set; on the right a grid that shows,
    // page by page, the design items of the chosen set. Two menus create and import sets and export,
    // delete, reorder and rename the chosen one; a design moves into a set when its item is dragged
    // onto the set's entry. The chosen set and the page live in the player's design set inventory, so
    // they survive closing the window; the list is rebuilt at the next update after a change.
    class DesignSetsPanelWidget : public CanvasWidget
    {
    public:
        static constexpr const char* LayoutName = "Widgets/DesignSetsPanel";
        // At most this many sets, each name at most this many characters when entered here.
        static constexpr int MaxSetsCount = 32;
        static constexpr int MaxNameLength = 20;

        // The owner's entity must have a design set inventory and a player component, and its world
        // a design and a terrain subsystem.
        explicit DesignSetsPanelWidget(CreativeInventoryWidget& owner);
        ~DesignSetsPanelWidget() override;

        Game::TerrainSubsystem* TerrainSubsystem() const { return terrain; }
        void TerrainSubsystem(Game::TerrainSubsystem* value) { terrain = value; }
        Game::VoxelDesignSubsystem* VoxelDesignSubsystem() const { return designs; }
        void VoxelDesignSubsystem(Game::VoxelDesignSubsystem* value) { designs = value; }
        DesignSetInventory* DesignInventory() const { return inventory; }
        void DesignInventory(DesignSetInventory* value) { inventory = value; }

        ListPanelWidget& SetsList() const { return *setsList; }
        GridPanelWidget& SlotsGrid() const { return *slotsGrid; }
        ButtonWidget& MenuButton() const { return *menuButton; }
        ButtonWidget& SetMenuButton() const { return *setMenuButton; }
        int PagesCount() const { return pagesCount; }
        int ShownPage() const { return shownPage; }
        bool IsDirty() const { return isDirty; }

        // The list is rebuilt at the next update.
        void Invalidate() { isDirty = true; }
        void RebuildSetsList();
        // Binds the slot widgets to the design items of the chosen set on the current page.
        void AssignSlots();

        // The menus' actions. Those on one set act on the set chosen in the list and do nothing
        // without one.
        void NewSet();
        void ImportSet();
        // Adds the designs of the named design pack that the world lacks, in a set named after the
        // pack that becomes the chosen one, and reports what it added.
        void ImportPack(const std::string& packName);

        // What an import did: the designs stored anew (in the new set, null when none), those that
        // were there already and those that found no free slot.
        struct ImportResult
        {
            int Added = 0;
            int Duplicates = 0;
            int Rejected = 0;
            DesignSet* Set = nullptr;
        };
        // Offers each design to the store; the new ones go into a new set named after the pack.
        static ImportResult ImportDesigns(Game::VoxelDesignSubsystem& store,
                                          const std::vector<std::shared_ptr<VoxelDesign>>& read,
                                          const std::string& packName);
        // The player's report of an import.
        static std::string ImportReport(const ImportResult& result);
        void ExportSet();
        void DeleteSet();
        void MoveSet(int direction);
        void RenameSet();

        // The set chosen in the list; null for the entry of designs in no set or for no choice.
        DesignSet* ListedSet() const;
        // The design items of the design inventory whose designs belong to the set (null: to none).
        int CountItems(const DesignSet* set) const;
        // The design slot that a design item names.
        static int DesignIndexOf(int value);
        // The design set of a design item, through its design; false when the value is no design item
        // with a registered design.
        bool FindItemSet(int value, DesignSet*& set) const;

        void Update() override;
        void UpdateCeases() override;

    private:
        void OnSetsListSelectionChanged();
        void ShowMenu();
        void ShowSetMenu();
        void ShowMessage(const std::string& title, const std::string& text);
        ContainerWidget* DialogParent() const;
        int IndexOfSet(const DesignSet* set) const;

        CreativeInventoryWidget* owner;
        PlayerComponent* player;
        ListPanelWidget* setsList;
        GridPanelWidget* slotsGrid;
        ButtonWidget* menuButton;
        ButtonWidget* setMenuButton;
        Game::TerrainSubsystem* terrain;
        Game::VoxelDesignSubsystem* designs;
        DesignSetInventory* inventory;
        int pagesCount = 0;
        int shownPage = 0;
        bool isRebuilding = false;
        bool isDirty = true;
        // Lets a dialog that outlives the panel (the window closed under it) answer without it.
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    };
} // namespace Game
