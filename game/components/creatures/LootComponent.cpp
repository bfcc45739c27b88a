/*
 * Parses the two loot lists of an entity into sorted entries and, after the creature's death,
 * throws out the items of one of them. Load reads both lists at once, so a malformed entry fails
 * while the entity loads and not when the creature dies. Update then polls the health found
 * through the hub until the remains have run out, and sets a flag that makes later calls return at
 * once. Save writes that flag under the key Load reads, so a reloaded corpse does not drop its
 * loot again.
 */
#include "game/components/creatures/LootComponent.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/BurningComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"

namespace Game
{
    namespace
    {
        // The whole text must be one number: "12" reads as 12, while "12x", " 12", an empty text
        // or a value too large for T throws. std::from_chars ignores the locale, so the decimal
        // separator is a point on every machine.
        template <typename T> T ReadNumber(const std::string& text)
        {
            T result{};
            const char* end = text.data() + text.size();
            auto [ptr, error] = std::from_chars(text.data(), end, result);
            if (error != std::errc() || ptr != end || text.empty())
                throw Engine::FormatException("A loot entry holds a number that cannot be read.");
            return result;
        }
    } // namespace

    Loot LootComponent::ParseLoot(const std::string& text)
    {
        std::vector<std::string> parts;
        std::string part;
        std::stringstream stream(text);
        while (std::getline(stream, part, ';'))
            parts.push_back(part);
        // std::getline gives no last part after a closing separator, so it is added here. "x;1;2;"
        // thus has an empty fourth part, which ReadNumber refuses, instead of passing as an entry
        // with the default probability.
        if (!text.empty() && text.back() == ';')
            parts.emplace_back();
        if (parts.size() < 3)
            throw Engine::InvalidOperationException("A loot entry needs a block name and two counts.");
        Loot loot;
        loot.Value = BlockRegistry::FindByName(parts[0], true)->BlockIndex;
        loot.MinCount = ReadNumber<int>(parts[1]);
        loot.MaxCount = ReadNumber<int>(parts[2]);
        // With three parts the entry passes with probability 1; parts after the fourth are
        // ignored.
        loot.Probability = parts.size() >= 4 ? ReadNumber<float>(parts[3]) : 1.0f;
        return loot;
    }

    std::vector<Loot> LootComponent::ReadLootList(const Entities::ValueTree& tree)
    {
        std::vector<Loot> list;
        for (const Entities::ValueTree::Entry& entry : tree)
        {
            const std::string* text = entry.Value.TryGet<std::string>();
            if (text == nullptr)
                throw Engine::InvalidCastException("A loot entry is not a text.");
            list.push_back(ParseLoot(*text));
        }
        // Entries for the same item are kept apart and rolled separately; std::sort promises no
        // order among them.
        std::sort(list.begin(), list.end(), [](const Loot& a, const Loot& b) { return a.Value < b.Value; });
        return list;
    }

    void LootComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        droppedItems = container.FindSubsystem<DroppedItemSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        lootDropped = values.GetValue<bool>("LootDropped");
        lootList = ReadLootList(values.GetTree("Loot"));
        burnedLootList = ReadLootList(values.GetTree("BurnedLoot"));
    }

    void LootComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        values.SetValue("LootDropped", lootDropped);
    }

    void LootComponent::Update(float)
    {
        if (lootDropped)
            return;
        HealthComponent* health = hub->Health();
        if (health == nullptr || !health->TimeOfDeath())
            return;
        double t = worldInfo->TotalGameTime();
        // Dead at 100 with remains lasting 30, the creature drops nothing until game time reaches
        // 130.
        if (t < *health->TimeOfDeath() + static_cast<double>(health->RemainsLifetime()))
            return;
        BurningComponent* burning = Entity()->FindComponent<BurningComponent>();
        bool burnt = burning != nullptr && burning->IsBurning();
        // Set whatever the rolls below give, so a creature whose entries all fail is finished too.
        lootDropped = true;
        BodyComponent* body = hub->Body();
        Engine::BoundingBox box = body->BoundingBox();
        Engine::Vector3 centre = (box.Min + box.Max) / 2.0f;
        for (const Loot& loot : burnt ? burnedLootList : lootList)
        {
            // A roll at or above the probability skips the entry: with 0.25, only rolls under 0.25
            // drop something.
            if (random.Float() >= loot.Probability)
                continue;
            int n = random.Int(loot.MinCount, loot.MaxCount);
            for (int i = 0; i < n; ++i)
                droppedItems->AddDroppedItem(loot.Value, 1, centre, std::nullopt, std::nullopt);
        }
    }
} // namespace Game
