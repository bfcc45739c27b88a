#pragma once

#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"

namespace Entities
{
    class ValueTree;
}

namespace Game
{
    class CreatureHub;
    class DroppedItemSubsystem;
    class WorldInfoSubsystem;

    // One entry of a loot list: the item, how many (both inclusive) and the chance that it drops.
    struct Loot
    {
        int Value = 0;
        int MinCount = 0;
        int MaxCount = 0;
        float Probability = 1.0f;
    };

    // What a dead creature leaves: once its remains go (the time of death plus the remains' life),
    // each entry of its loot list is rolled and its items thrown out one by one at the middle of
    // its body; a creature burning at that moment leaves its burnt list instead. A creature drops
    // its loot once; that it did is saved.
    class LootComponent : public Entities::Component, public Updatable
    {
    public:
        // "name;min;max[;probability]" with the block's name as the property table gives it; fewer
        // than three parts, an unknown block or a number that does not read is an error.
        static Loot ParseLoot(const std::string& text);
        // Every text value of the tree (any other value is an invalid-cast error), sorted by item.
        static std::vector<Loot> ReadLootList(const Entities::ValueTree& tree);

        // Finds the world, the dropped items and the creature's hub (all required); reads whether
        // the loot was dropped and the two lists ("Loot", "BurnedLoot").
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;

        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;

        bool LootDropped() const { return lootDropped; }
        const std::vector<Loot>& LootList() const { return lootList; }
        const std::vector<Loot>& BurnedLootList() const { return burnedLootList; }

    private:
        WorldInfoSubsystem* worldInfo = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        CreatureHub* hub = nullptr;
        std::vector<Loot> lootList;
        std::vector<Loot> burnedLootList;
        Engine::RandomGenerator random;
        bool lootDropped = false;
    };
} // namespace Game
