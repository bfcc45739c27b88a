/*
 * Advances a small decay counter inside block values from two sources: OnPoll for terrain cells
 * and OnItemsScanned for items. Both end in the same choice between storing the new count and
 * switching to the decayed value. The scan clock, lastScanTime and scanMinute, moves on by whole
 * minutes at the end of a scan and is what Save writes. Load subscribes to the scanner's event and
 * Dispose withdraws, with subscribed telling whether the token is in use.
 */
#include "game/subsystems/blocks/plants/DecayBehaviourSubsystem.h"

#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/subsystems/world/ItemScannerSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    DecayBehaviourSubsystem::DecayBehaviourSubsystem() = default;
    DecayBehaviourSubsystem::~DecayBehaviourSubsystem() = default;

    std::span<const int> DecayBehaviourSubsystem::HandledBlocks() const
    {
        // Every content whose block has a period of decay for some of its values, found once the
        // block table is loaded (the behaviour registry asks when it loads).
        if (!handledFound)
        {
            auto blocks = BlockRegistry::GetBlocks();
            // A slot counts only when its block carries that slot's own index. RotPeriod speaks
            // for the block as a whole, so single values are asked again through GetRotPeriod
            // before they decay.
            for (std::size_t i = 0; i < blocks.size(); ++i)
                if (blocks[i] != nullptr && blocks[i]->BlockIndex == static_cast<int>(i) && blocks[i]->RotPeriod > 0)
                    handled.push_back(static_cast<int>(i));
            // A separate flag, not an empty list, marks the search as done, so a table without
            // decaying blocks is not searched again.
            handledFound = true;
        }
        return handled;
    }

    void DecayBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        worldInfo = Container()->FindSubsystem<WorldInfoSubsystem>(true);
        // On a repeated Load the old subscription goes first, while itemScanner still points to
        // the scanner that issued the token.
        if (subscribed)
            itemScanner->ItemsScanned.Remove(itemsScannedToken);
        subscribed = false;
        itemScanner = Container()->FindSubsystem<ItemScannerSubsystem>(false);
        // A world saved before it had a scan clock does not owe its items all the time it was played.
        lastScanTime = values.GetBoundedValue(LastScanTimeKey, worldInfo->TotalGameTime(), -WorldLimits::MaxGameTime, WorldLimits::MaxGameTime);
        scanMinute = values.GetValue<int>(ScanMinuteKey, 0);
        if (itemScanner != nullptr)
        {
            itemsScannedToken =
                itemScanner->ItemsScanned.Add([this](std::span<const ScannedItemData> items) { OnItemsScanned(items); });
            subscribed = true;
        }
    }

    void DecayBehaviourSubsystem::Save(Entities::ValueTree& values)
    {
        values.SetValue(LastScanTimeKey, lastScanTime);
        values.SetValue(ScanMinuteKey, scanMinute);
    }

    void DecayBehaviourSubsystem::Dispose()
    {
        // The subscribed callback captures this, so it must be removed before the object goes
        // away.
        if (subscribed)
        {
            itemScanner->ItemsScanned.Remove(itemsScannedToken);
            subscribed = false;
        }
        PollableBlockBehaviourSubsystem::Dispose();
    }

    bool DecayBehaviourSubsystem::IsEnabled() const
    {
        GameMode mode = worldInfo->WorldSettings->GameMode;
        return mode != GameMode::Creative && mode != GameMode::Checkpoint;
    }

    int DecayBehaviourSubsystem::AdvanceValue(int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        int count = block->GetDataCounter(value) + 1;
        // With a DecayCount of 2, count 0 becomes 1 and stays the same block; count 1 reaches 2
        // and gives the decayed value.
        return count < DecayCount ? block->SetDataCounter(value, count) : block->GetDamageDestructionValue(value);
    }

    void DecayBehaviourSubsystem::OnPoll(int value, int x, int y, int z, int pollPass)
    {
        if (!IsEnabled())
            return;
        int period = BlockRegistry::Block(value)->GetRotPeriod(value);
        // A period of 3 acts on passes 0, 3, 6 and so on. Testing for periods below 1 first also
        // keeps the modulo from dividing by zero.
        if (period < 1 || pollPass % period != 0)
            return;
        TerrainSubsystem()->ChangeCell(x, y, z, AdvanceValue(value));
    }

    void DecayBehaviourSubsystem::OnItemsScanned(std::span<const ScannedItemData> items)
    {
        double elapsed = worldInfo->TotalGameTime() - lastScanTime;
        // Truncation leaves the remainder for the next scan: 150 seconds give 2 minutes, and
        // lastScanTime moves on by 120, so 30 stay owed.
        int minutes = static_cast<int>(elapsed / 60.0);
        if (minutes <= 0)
            return;
        // Only the item loop depends on the mode. The clock below advances regardless, so time
        // spent in a mode without decay is not charged to the items later.
        if (IsEnabled())
            for (const ScannedItemData& item : items)
            {
                const BlockType* block = BlockRegistry::Block(item.Value);
                int period = block->GetRotPeriod(item.Value);
                if (period <= 0)
                    continue;
                int count = block->GetDataCounter(item.Value);
                int start = count;
                // Replays the missed minutes one by one. From scanMinute 4 with 5 minutes and
                // period 3, minutes 4 to 8 contain one multiple, 6, so the count rises by 1. The
                // loop stops early once the counter is full.
                for (int i = 0; i < minutes && count < DecayCount; ++i)
                    if ((scanMinute + i) % period == 0)
                        ++count;
                if (count == start)
                    continue;
                int newValue = count < DecayCount ? block->SetDataCounter(item.Value, count)
                                                  : block->GetDamageDestructionValue(item.Value);
                if (itemScanner != nullptr)
                    itemScanner->ReplaceItem(item, newValue);
            }
        // Advanced only after the loop, because every item has to be counted from the same
        // starting minute.
        scanMinute += minutes;
        lastScanTime += 60.0 * minutes;
    }
} // namespace Game
