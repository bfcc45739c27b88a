/*
 * Keeps four stacks of worn values, reached through the slot-inventory calls, and derives the
 * wearer's density, warmth and mount speed from them. Code that changes clothes copies a stack,
 * edits the copy and hands it to SetWornItems, which recomputes the derived figures and marks the
 * composed textures stale. Update takes off clothes above the player's level, wears clothes down
 * while the player moves, then calls UpdateTextures, which redraws through Compose only when
 * something is stale. Load must run first, since it finds the components and subsystems the other
 * steps use.
 */
#include "game/components/inventories/LayeredSlotsInventory.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Log.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/blocks/items/ShellModelItemBlocks.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/models/FollowerModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/VitalStatsComponent.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/PaletteSubsystem.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    using Engine::MathHelpers;
    using Engine::Vector3;

    namespace
    {
        // The order the parts are drawn in: feet, legs, torso, head, so that a coat lies over the
        // trousers' belt and a hat over the collar.
        constexpr int innerOrder[4] = {3, 2, 1, 0};
        constexpr int outerOrder[4] = {3, 2, 1, 0};
        constexpr const auto& slotKeys = LayeredSlotsInventory::SlotItemsKeys;

        // The format must hold %d first and %s second, as LevelText does: 5 and "Hat" give "You
        // need level 5 to wear the Hat". Text beyond 255 characters is cut off, not overrun.
        std::string Format(const char* format, int number, const std::string& text)
        {
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, format, number, text.c_str());
            return buffer;
        }
        std::string Format(const char* format, const std::string& text)
        {
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, format, text.c_str());
            return buffer;
        }

        // Tests the content part only, so it holds for clothing of whatever kind, colour or
        // damage. RemoveWornOut relies on it to notice an item that has turned into something
        // else.
        bool IsWornItem(int value)
        {
            return CellValue::Content(value) == BodyTextureItemBlock::Index;
        }
    } // namespace

    LayeredSlotsInventory::LayeredSlotsInventory() : renderer(std::make_unique<Engine::BatchRenderer2D>()) {}

    // Needed when Dispose has not run: the handler captures this, so it must not outlive the
    // object.
    LayeredSlotsInventory::~LayeredSlotsInventory()
    {
        if (subscribed)
            Engine::GraphicsDevice::DeviceReset.Remove(resetToken);
    }

    // Looks only at the data bits and does not check the content, so callers holding an arbitrary
    // value test IsWornItem first. Callers must expect null.
    const BodyTextureRecord* LayeredSlotsInventory::Record(int value)
    {
        return BodyTextureItemBlock::GetRecord(BodyTextureItemBlock::GetIndex(CellValue::Data(value)));
    }

    // The one bounds check for a part index; GetWornItems and SetWornItems both go through it.
    std::vector<int>& LayeredSlotsInventory::Slot(int slot)
    {
        if (slot < 0 || slot >= SlotCount)
            throw Engine::ArgumentOutOfRangeException("The worn clothes have no part of that index.");
        return slots[static_cast<std::size_t>(slot)];
    }

    const std::vector<int>& LayeredSlotsInventory::GetWornItems(int slot) const
    {
        // The cast only reuses the bounds check; the stack is handed out as const, so a caller
        // must copy it to edit it.
        return const_cast<LayeredSlotsInventory*>(this)->Slot(slot);
    }

    int LayeredSlotsInventory::GetSlotValue(int slotIndex) const
    {
        const std::vector<int>& items = GetWornItems(slotIndex);
        // The back of the stack is the outermost layer; 0 stands for an empty part.
        return items.empty() ? 0 : items.back();
    }

    // Reports 1 however many layers are worn, which matches RemoveSlotItems taking one item at a
    // time.
    int LayeredSlotsInventory::GetSlotCount(int slotIndex) const
    {
        return GetWornItems(slotIndex).empty() ? 0 : 1;
    }

    // The slot index is ignored: food is accepted over any part, and clothes go to the part their
    // own record names.
    int LayeredSlotsInventory::GetSlotProcessCapacity(int, int value)
    {
        const BlockType* block = BlockRegistry::Block(value);
        if (block->GetNutritionalValue(value) > 0.0f)
            return 1;
        if (IsWornItem(value) && CanWear(value))
            return 1;
        return 0;
    }

    bool LayeredSlotsInventory::CanWear(int value) const
    {
        const BodyTextureRecord* record = Record(value);
        if (record == nullptr)
            return false;
        const std::vector<int>& items = GetWornItems(record->Slot);
        if (items.empty())
            return true;
        const BodyTextureRecord* outer = Record(items.back());
        // The new layer must be strictly higher than the outermost one. Over an item of layer 2, a
        // layer 3 item fits, while another of layer 2 or one of layer 1 does not. An outermost
        // item without a record blocks nothing.
        return outer == nullptr || outer->Layer() < record->Layer();
    }

    // The two output values tell the caller what it gets back for the item processed: 0 and 0 when
    // it was used up, the empty pail after pail food, or the item itself when nothing was eaten.
    void LayeredSlotsInventory::ProcessSlotItems(int, int value, int count, int processCount, int& processedValue,
                                                 int& processedCount)
    {
        processedValue = 0;
        processedCount = 0;
        if (processCount != 1)
            return;
        const BlockType* block = BlockRegistry::Block(value);
        if (block->GetNutritionalValue(value) > 0.0f)
        {
            // Food served in a pail leaves the empty pail.
            if (dynamic_cast<const FilledShellBlockBase*>(block) != nullptr)
            {
                // The empty pail takes over the data bits of the full one.
                processedValue = CellValue::Make(EmptyShellItemBlock::Index, 0, CellValue::Data(value));
                processedCount = 1;
            }
            // The hand cannot hold the container and the rest of the stack at once.
            if (count > 1 && processedCount > 0 && processedValue != value)
            {
                // Nothing is eaten here. With 3 full pails in hand the caller gets one full pail
                // back and still has 3; a single full pail passes this test and is eaten below.
                processedValue = value;
                processedCount = processCount;
                return;
            }
            VitalStatsComponent* stats = player->VitalStats();
            if (stats == nullptr || !stats->Eat(value))
            {
                // Overwrites the empty pail that may have been set above, so refused food comes
                // back whole. A player without vital stats cannot eat and lands here too.
                processedValue = value;
                processedCount = processCount;
            }
            return;
        }
        // CanWear is not asked again, so the layer order depends on the caller having got 1 from
        // GetSlotProcessCapacity. The outputs stay 0, as the item now lives in the stack.
        if (IsWornItem(value))
            if (const BodyTextureRecord* record = Record(value))
            {
                std::vector<int> stack = GetWornItems(record->Slot);
                stack.push_back(value);
                SetWornItems(record->Slot, stack);
            }
    }

    int LayeredSlotsInventory::RemoveSlotItems(int slotIndex, int count)
    {
        if (count != 1)
            return 0;
        // A copy is edited because SetWornItems compares old and new stacks and returns early when
        // they are equal; popping from the stored stack directly would skip the recomputing.
        std::vector<int> stack = GetWornItems(slotIndex);
        if (stack.empty())
            return 0;
        stack.pop_back();
        SetWornItems(slotIndex, stack);
        return 1;
    }

    void LayeredSlotsInventory::DropAllItems(const Vector3& position)
    {
        Engine::RandomGenerator r;
        for (int slot = 0; slot < SlotCount; ++slot)
        {
            if (GetSlotCount(slot) <= 0)
                continue;
            // Read before the removal, because afterwards the slot shows the next layer down.
            int value = GetSlotValue(slot);
            int removed = RemoveSlotItems(slot, GetSlotCount(slot));
            // The upward part is at least 1, so items fly upwards and the vector to normalize is
            // never zero. The speed is then drawn between 5 and 10.
            Vector3 direction(r.Float(-1.0f, 1.0f), r.Float(1.0f, 2.0f), r.Float(-1.0f, 1.0f));
            Vector3 velocity = r.Float(5.0f, 10.0f) * Vector3::Normalize(direction);
            if (removed > 0)
                droppedItems->AddDroppedItem(value, removed, position, velocity, std::nullopt);
        }
    }

    // Every change to the stacks goes through here, apart from the clearing in Load. The derived
    // figures are rebuilt from all four parts each time rather than adjusted for the single part
    // that changed.
    void LayeredSlotsInventory::SetWornItems(int slot, const std::vector<int>& values)
    {
        std::vector<int>& items = Slot(slot);
        if (items == values)
            return;
        items = values;
        texturesValid = false;
        float total = 0.0f;
        for (const std::vector<int>& part : slots)
            for (int value : part)
                if (const BodyTextureRecord* record = Record(value))
                    total += record->DensityModifier();
        // The body's density may hold other contributions, so only the change in the clothes'
        // share is added. If the clothes gave 0.10 before and give 0.25 now, the body gains 0.15,
        // and densityTotal remembers 0.25 for the next change.
        float diff = total - densityTotal;
        densityTotal += diff;
        body->Density(body->Density() + diff);
        steedMovementFactor = 1.0f;
        // Starts from a copy of each part's bare warmth, so a part without clothes still has a
        // value above zero for the divisions below.
        std::array<float, SlotCount> parts = BaseInsulations;
        for (int s = 0; s < SlotCount; ++s)
            for (int value : slots[static_cast<std::size_t>(s)])
                if (const BodyTextureRecord* record = Record(value))
                {
                    parts[static_cast<std::size_t>(s)] += record->Insulation();
                    steedMovementFactor *= record->SteedMovementFactor();
                }
        // Reciprocals are summed, so the poorest covered part weighs most. Bare parts of 2, 0.2,
        // 0.4 and 2 give 1 / (0.5 + 5 + 2.5 + 0.5), about 0.12; adding 2 to the torso raises that
        // to about 0.25.
        insulation = 1.0f / (1.0f / parts[0] + 1.0f / parts[1] + 1.0f / parts[2] + 1.0f / parts[3]);
        float least = std::min(std::min(parts[0], parts[1]), std::min(parts[2], parts[3]));
        // Comparing floats exactly works because least is a copy of one of these values. On a tie
        // the lowest index wins.
        for (int s = 0; s < SlotCount; ++s)
            if (parts[static_cast<std::size_t>(s)] == least)
            {
                leastInsulatedSlot = s;
                break;
            }
    }

    bool LayeredSlotsInventory::AreHardshipsOn() const
    {
        // A world without settings counts as having no hardships.
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        return settings != nullptr && settings->AreHardshipsOn();
    }

    // An item is worn out once its value is no longer clothing, which is how the result of
    // DamageItem is read here. Only the passed list changes, so the caller must hand it to
    // SetWornItems.
    bool LayeredSlotsInventory::RemoveWornOut(std::vector<int>& values, bool message)
    {
        bool any = false;
        for (auto it = values.begin(); it != values.end();)
        {
            if (IsWornItem(*it))
            {
                ++it;
                continue;
            }
            any = true;
            Vector3 centre = body->Position() + 0.5f * body->BoxSizeEffective();
            const BlockType* block = BlockRegistry::Block(BodyTextureItemBlock::Index);
            particles->AddParticleSystem(std::make_unique<BlockDebrisParticleSystem>(
                terrain, centre, 1.0f, block->DebrisSize, Engine::Color::White, block->AtlasSlot));
            if (message)
                if (PlayerGuiComponent* gui = player->PlayerGui())
                    gui->DisplaySmallMessage(Format(FellApartText, std::string("clothes")), Engine::Color::White, true,
                                             true);
            // Erase returns the following item, so the loop must not step forward as well.
            it = values.erase(it);
        }
        return any;
    }

    // Picks one part at random and lets its layers absorb the blow from the innermost outwards,
    // each meeting only what the previous ones left.
    float LayeredSlotsInventory::ApplyArmorProtection(float attack)
    {
        float r = random.Float();
        // The widths of these ranges are the HitChances of the parts: 0.1 for slot 3, 0.2 for slot
        // 2, 0.6 for slot 1 and 0.1 for slot 0. A roll of 0.25 hits slot 2. The thresholds are
        // written out, so a change to HitChances needs one here too.
        int slot = r < 0.1f ? 3 : r < 0.3f ? 2 : r < 0.9f ? 1 : 0;
        const BlockType* block = BlockRegistry::Block(BodyTextureItemBlock::Index);
        float durability = static_cast<float>(block->Durability + 1);
        std::vector<int> copy = GetWornItems(slot);
        const WorldSettings* settings = worldInfo->WorldSettings.get();
        // Without world settings the clothes still protect but do not wear.
        bool wears = settings != nullptr && settings->GameMode != GameMode::Creative;
        for (int& value : copy)
        {
            const BodyTextureRecord* record = Record(value);
            if (record == nullptr)
                continue;
            float damage = static_cast<float>(block->GetDataCounter(value));
            // The most this item can still take, shrinking with damage. With durability 16 after
            // the added 1, damage 4 and sturdiness 8 it is 12 / 16 * 8 = 6. A blow of 10 at
            // protection 0.5 asks for 5, so 5 is absorbed and 5 goes on to the next layer.
            float a = (durability - damage) / durability * record->Sturdiness();
            float b = attack * MathHelpers::Saturate(record->ArmorProtection());
            float absorbed = std::min(a, b);
            if (absorbed <= 0.0f)
                continue;
            attack -= absorbed;
            if (wears && record->Sturdiness() > 0.0f)
            {
                // Converts the absorbed strength to damage points: 5 of sturdiness 8 at durability
                // 16 gives 10.001. The fraction becomes the chance of one more point, so small
                // blows that come to less than a point still wear the item over time.
                float w = absorbed / record->Sturdiness() * durability + 0.001f;
                int n = static_cast<int>(std::floor(w));
                if (random.Bool(w - std::floor(w)))
                    ++n;
                value = BlockRegistry::DamageItem(value, n);
            }
            if (!record->ImpactSoundName.empty())
                audio->PlaySoundDelayed(record->ImpactSoundName, 1.0f, random.Float(-0.3f, 0.3f), body->Position(),
                                        4.0f, 0.15f);
        }
        // Items broken by the blow leave with debris but without a message, and must go before the
        // copy is stored.
        RemoveWornOut(copy, false);
        SetWornItems(slot, copy);
        return std::max(attack, 0.0f);
    }

    void LayeredSlotsInventory::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        Entities::EntityContainer& container = *Component::Container();
        worldInfo = container.FindSubsystem<WorldInfoSubsystem>(true);
        particles = container.FindSubsystem<ParticleSubsystem>(true);
        audio = container.FindSubsystem<AudioSubsystem>(true);
        gameClock = container.FindSubsystem<GameClockSubsystem>(true);
        terrain = container.FindSubsystem<TerrainSubsystem>(true);
        droppedItems = container.FindSubsystem<DroppedItemSubsystem>(true);
        // These lookups come before the stacks are read, because SetWornItems changes the body's
        // density.
        innerModel = Entity()->FindComponent<CreatureModelComponent>(true);
        body = Entity()->FindComponent<BodyComponent>(true);
        // The only optional lookup: without an outer model this stays null, and no outer texture
        // is made.
        outerModel = Entity()->FindComponent<FollowerModelComponent>(false);
        player = Entity()->FindComponent<PlayerComponent>(true);
        steedMovementFactor = 1.0f;
        insulation = 0.0f;
        leastInsulatedSlot = 3;
        for (auto& slot : slots)
            slot.clear();
        const Entities::ValueTree& worn = values.GetTree(WornItemsKey);
        for (int s = 0; s < SlotCount; ++s)
        {
            std::vector<int> items;
            std::stringstream text(worn.GetValue<std::string>(slotKeys[s]));
            std::string part;
            // Empty pieces are skipped, so "5;;7" reads as 5 and 7.
            while (std::getline(text, part, ';'))
                if (!part.empty())
                {
                    std::size_t used = 0;
                    int value = std::stoi(part, &used);
                    // std::stoi stops quietly at the first character that is not a digit, so "12x"
                    // would pass as 12 without this test. Text with no number at all, or one too
                    // large for an int, makes stoi itself throw.
                    if (used != part.size())
                        throw Engine::FormatException("A worn item is not a number.");
                    items.push_back(value);
                }
            if (!items.empty())
                SetWornItems(s, items);
        }
        // The composed pictures have to be drawn again after a device reset; the next
        // UpdateTextures does so.
        resetToken = Engine::GraphicsDevice::DeviceReset.Add([this]() { texturesValid = false; });
        subscribed = true;
    }

    void LayeredSlotsInventory::Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids)
    {
        Component::Save(values, ids);
        auto worn = std::make_shared<Entities::ValueTree>();
        for (int s = 0; s < SlotCount; ++s)
        {
            std::string text;
            for (int value : slots[static_cast<std::size_t>(s)])
            {
                if (!text.empty())
                    text += ';';
                // Written innermost first, because Load rebuilds the stack in reading order.
                text += std::to_string(value);
            }
            worn->SetValue(slotKeys[s], text);
        }
        values.SetValue(WornItemsKey, worn);
    }

    void LayeredSlotsInventory::Update(float)
    {
        bool hardships = AreHardshipsOn();
        PlayerData* record = player->PlayerData();
        if (hardships && record != nullptr && gameClock->PeriodicGameTimeEvent(0.5, 0.0))
            for (int s = 0; s < SlotCount; ++s)
            {
                // Edited as a copy, so SetWornItems sees a difference and the loop never walks a
                // vector being replaced.
                std::vector<int> copy = slots[static_cast<std::size_t>(s)];
                bool changed = false;
                for (auto it = copy.begin(); it != copy.end();)
                {
                    const BodyTextureRecord* r = Record(*it);
                    // Items without a record stay on, as there is no level to compare. Reaching
                    // exactly the required level is enough.
                    if (r == nullptr || static_cast<float>(r->PlayerLevelRequired()) <= record->Level())
                    {
                        ++it;
                        continue;
                    }
                    if (PlayerGuiComponent* gui = player->PlayerGui())
                        gui->DisplaySmallMessage(Format(LevelText, r->PlayerLevelRequired(), r->DisplayName),
                                                 Engine::Color::White, true, true);
                    droppedItems->AddDroppedItem(*it, 1, body->Position(), std::nullopt, std::nullopt);
                    it = copy.erase(it);
                    changed = true;
                }
                if (changed)
                    SetWornItems(s, copy);
            }
        BodyMotionComponent* motion = player->BodyMotion();
        // Walk and fly orders are optional, so each is tested for presence before its value. A
        // present but zero order does not count as moving.
        bool active = motion != nullptr &&
                      ((motion->WalkOrder() && *motion->WalkOrder() != Engine::Vector2(0.0f)) ||
                       (motion->FlyOrder() && *motion->FlyOrder() != Vector3(0.0f)) || motion->JumpOrder() != 0.0f);
        if (hardships && active && gameClock->PeriodicGameTimeEvent(2.0, 0.0))
        {
            double now = worldInfo->TotalGameTime();
            // The first pass only notes the time, since wear needs two moments to compare.
            if (lastWearTime)
            {
                VitalStatsComponent* stats = player->VitalStats();
                bool wet = stats != nullptr && stats->Wetness() > 0.0f;
                for (int s = 0; s < SlotCount; ++s)
                {
                    std::vector<int> copy = slots[static_cast<std::size_t>(s)];
                    bool changed = false;
                    for (int& value : copy)
                    {
                        const BodyTextureRecord* r = Record(value);
                        if (r == nullptr || r->Sturdiness() <= 0.0f)
                            continue;
                        double period = r->Sturdiness() * (wet ? 10.0 : 20.0);
                        // Wear falls due when a multiple of the period lies between the two times.
                        // With sturdiness 10 a dry item has period 200, so going from 199 to 201
                        // gives a 75% chance of one damage point; when wet the period is 100.
                        // Several multiples crossed in one gap still count once.
                        if (std::floor(now / period) > std::floor(*lastWearTime / period) && random.Float() < 0.75f)
                        {
                            value = BlockRegistry::DamageItem(value, 1);
                            changed = true;
                        }
                    }
                    // RemoveWornOut stands on the left of the or so that it runs even when changed
                    // is already true; swapped round, broken items would stay in the stack.
                    changed = RemoveWornOut(copy, true) || changed;
                    if (changed)
                        SetWornItems(s, copy);
                }
            }
            // Set only on passes where the player is moving, so the next comparison spans any rest
            // in between.
            lastWearTime = now;
        }
        // Runs on every update, whatever the hardships, so changed clothes, a new skin or a device
        // reset show up here.
        UpdateTextures();
    }

    void LayeredSlotsInventory::UpdateTextures()
    {
        // Without a record (a player entity outside the players' registry) the model keeps the
        // texture its template gives it.
        const PlayerData* record = player->PlayerData();
        if (record == nullptr || record->AppearanceName().empty())
            return;
        if (!skinTexture || record->AppearanceName() != skinName)
        {
            // Stored before loading, so a skin that fails is not tried again each frame: the name
            // then matches and the default texture is in place.
            skinName = record->AppearanceName();
            try
            {
                skinTexture = skins.GetTexture(skinName);
            }
            catch (const std::exception& e)
            {
                // A skin file removed or spoilt since it was chosen: the player is shown in the default
                // skin instead of failing every frame.
                Engine::Log::Warning("The skin " + skinName + " cannot be loaded: " + e.what());
                skinTexture =
                    Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(SkinPackManager::DefaultSkinName);
            }
            // Dropping both targets makes the blocks below create new ones in the new skin's size,
            // hand them to the models and trigger a redraw.
            if (innerTexture)
                innerTexture->Dispose();
            if (outerTexture)
                outerTexture->Dispose();
            innerTexture.reset();
            outerTexture.reset();
        }
        int width = skinTexture->Width(), height = skinTexture->Height();
        if (!innerTexture || innerTexture->Width() != width || innerTexture->Height() != height)
        {
            innerTexture = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                                  Engine::DepthFormat::None);
            // The model must be given each newly made target, or it would go on using the old one.
            innerModel->ReplacementTexture(innerTexture);
            texturesValid = false;
        }
        if (outerModel != nullptr &&
            (!outerTexture || outerTexture->Width() != width || outerTexture->Height() != height))
        {
            outerTexture = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                                  Engine::DepthFormat::None);
            outerModel->ReplacementTexture(outerTexture);
            texturesValid = false;
        }
        if (texturesValid)
            return;
        texturesValid = true;
        Compose();
    }

    // Draws the skin and the inner clothes into one target and the outer clothes into another,
    // then puts the device's previous target and viewport back, also when drawing throws.
    void LayeredSlotsInventory::Compose()
    {
        std::shared_ptr<Engine::RenderTarget> previous = Engine::GraphicsDevice::RenderTarget();
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        auto restore = [&]()
        {
            Engine::GraphicsDevice::RenderTarget(previous);
            Engine::GraphicsDevice::Viewport(viewport);
        };
        try
        {
            const Engine::Vector2 corner(0.0f, 0.0f);
            const Engine::Vector2 size(static_cast<float>(innerTexture->Width()),
                                       static_cast<float>(innerTexture->Height()));
            // Stretches the whole texture over the whole target, so clothing pictures must share
            // the skin's layout to line up with it. A missing texture is skipped. Point sampling
            // keeps the pixels hard-edged.
            auto layer = [&](const std::shared_ptr<Engine::Texture>& texture, int index, Engine::Color colour)
            {
                if (!texture)
                    return;
                renderer
                    ->GetTexturedBatch(texture, false, index, Engine::DepthStencilState::None(), nullptr,
                                       Engine::BlendState::StraightAlpha(), Engine::SamplerState::PointClamp())
                    ->QueueQuad(corner, size, 0.0f, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 1.0f), colour);
            };
            auto paint = [&](int value)
            {
                return PaletteSubsystem::PaletteColourFromTerrain(
                    terrain, BodyTextureItemBlock::GetColour(CellValue::Data(value)));
            };

            Engine::GraphicsDevice::RenderTarget(innerTexture);
            // Clears to full transparency, so places neither skin nor clothes cover stay
            // see-through.
            Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 0));
            layer(skinTexture, 0, Engine::Color::White);
            int next = 1;
            for (int s : innerOrder)
                for (int value : slots[static_cast<std::size_t>(s)])
                {
                    const BodyTextureRecord* r = Record(value);
                    if (r != nullptr && !r->IsOuterLayer)
                        layer(r->Texture, next, paint(value));
                    // Counts items that are not drawn here too, so each garment has its own rising
                    // index above the skin's 0.
                    ++next;
                }
            // The quads are only queued until now, so they must be flushed before the target is
            // switched to the outer texture.
            renderer->Flush(true, INT_MAX);
            if (outerTexture)
            {
                Engine::GraphicsDevice::RenderTarget(outerTexture);
                // The outer picture has no skin beneath it, so its numbering starts at 0 and
                // uncovered places stay transparent.
                Engine::GraphicsDevice::Clear(Engine::Color(0, 0, 0, 0));
                next = 0;
                for (int s : outerOrder)
                    for (int value : slots[static_cast<std::size_t>(s)])
                    {
                        const BodyTextureRecord* r = Record(value);
                        if (r != nullptr && r->IsOuterLayer)
                            layer(r->Texture, next, paint(value));
                        ++next;
                    }
                renderer->Flush(true, INT_MAX);
            }
        }
        catch (...)
        {
            restore();
            throw;
        }
        restore();
    }

    void LayeredSlotsInventory::Dispose()
    {
        // The models let go of the textures before those are disposed, so neither is left holding
        // a dead one.
        innerModel->ReplacementTexture(nullptr);
        if (outerModel != nullptr)
            outerModel->ReplacementTexture(nullptr);
        if (innerTexture)
            innerTexture->Dispose();
        if (outerTexture)
            outerTexture->Dispose();
        innerTexture.reset();
        outerTexture.reset();
        skinTexture.reset();
        skins.Clear();
        if (subscribed)
            Engine::GraphicsDevice::DeviceReset.Remove(resetToken);
        // Keeps the destructor from removing the same handler a second time.
        subscribed = false;
    }
} // namespace Game
