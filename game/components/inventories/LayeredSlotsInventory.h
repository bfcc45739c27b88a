#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/RandomGenerator.h"
#include "entity/Component.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/shell/content/TexturePackCache.h"
#include "game/shell/Updatable.h"

namespace Engine
{
    class BatchRenderer2D;
    class RenderTarget;
    class Texture;
} // namespace Engine

namespace Game
{
    class AudioSubsystem;
    class BodyComponent;
    class CreatureModelComponent;
    class DroppedItemSubsystem;
    class FollowerModelComponent;
    class GameClockSubsystem;
    class ParticleSubsystem;
    class PlayerComponent;
    class TerrainSubsystem;
    class WorldInfoSubsystem;
    struct BodyTextureRecord;

    // What the player wears: four parts of the body (head, torso, legs, feet), each a stack of
    // clothes, innermost first, of which only the outermost shows as the slot's item. The clothes
    // keep the player warm (Insulation, and the least covered part), change the body's density and
    // the speed of a ridden mount, take part of the blows the player takes and wear out; in the
    // world's hardships the player takes off clothes of a level not yet reached. The player's figure
    // shows the skin with the clothes drawn over it (coats on the outer layer). Dropping food on it
    // eats the food; dropping clothes on it puts them on.
    class LayeredSlotsInventory : public Entities::Component, public Updatable, public InventorySlots
    {
    public:
        static constexpr int SlotCount = 4;
        static constexpr const char* WornItemsKey = "WornItems";
        // The keys of the four parts' worn items under WornItemsKey: values joined by ';', innermost first.
        static constexpr const char* SlotItemsKeys[4] = {"Slot0Items", "Slot1Items", "Slot2Items", "Slot3Items"};
        static constexpr const char* LevelText = "You need level %d to wear the %s";
        static constexpr const char* FellApartText = "Your %s fell apart";
        // The chance that a blow meets each part, and each part's own warmth.
        static constexpr std::array<float, SlotCount> HitChances{0.1f, 0.6f, 0.2f, 0.1f};
        static constexpr std::array<float, SlotCount> BaseInsulations{2.0f, 0.2f, 0.4f, 2.0f};

        LayeredSlotsInventory();
        ~LayeredSlotsInventory() override;

        // InventorySlots: four slots; only the outermost item of a part shows.
        Entities::EntityContainer* Container() const override { return Component::Container(); }
        int SlotsCount() const override { return SlotCount; }
        int VisibleSlotsCount() const override { return SlotCount; }
        void VisibleSlotsCount(int) override {}
        int ActiveSlotIndex() const override { return -1; }
        void ActiveSlotIndex(int) override {}
        // A part outside 0..3 is an argument error (unlike other inventories).
        int GetSlotValue(int slotIndex) const override;
        int GetSlotCount(int slotIndex) const override;
        int GetSlotCapacity(int, int) const override { return 0; }
        // 1 for food and for clothes that can go on top of what is worn; else 0.
        int GetSlotProcessCapacity(int slotIndex, int value) override;
        void AddSlotItems(int, int, int) override {}
        // Eats food (leaving its container) or puts clothes on.
        void ProcessSlotItems(int slotIndex, int value, int count, int processCount, int& processedValue,
                              int& processedCount) override;
        // Takes the outermost item off (only a count of 1).
        int RemoveSlotItems(int slotIndex, int count) override;
        // Throws the outermost item of every part away; the inner layers stay on.
        void DropAllItems(const Engine::Vector3& position) override;

        const std::vector<int>& GetWornItems(int slot) const;
        void SetWornItems(int slot, const std::vector<int>& values);
        // Whether the clothes can go on top of what is worn on their part.
        bool CanWear(int value) const;
        // What is left of a blow of that strength after the clothes of the part it meets took
        // their share; they wear by what they took (not in the creative mode).
        float ApplyArmorProtection(float attack);
        // The record of a worn value, or null for a value the clothing table does not have.
        static const BodyTextureRecord* Record(int value);

        float Insulation() const { return insulation; }
        void Insulation(float value) { insulation = value; }
        int LeastInsulatedSlot() const { return leastInsulatedSlot; }
        void LeastInsulatedSlot(int value) { leastInsulatedSlot = value; }
        float SteedMovementFactor() const { return steedMovementFactor; }
        void SteedMovementFactor(float value) { steedMovementFactor = value; }
        const std::shared_ptr<Engine::RenderTarget>& InnerTexture() const { return innerTexture; }
        const std::shared_ptr<Engine::RenderTarget>& OuterTexture() const { return outerTexture; }
        bool TexturesValid() const { return texturesValid; }

        // Finds the world, the particles, the audio, the clock, the terrain, the dropped items, the
        // figure, the body and the player (all required) and the outer model; reads the four parts.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Save(Entities::ValueTree& values, Entities::EntityIdIndex& ids) override;
        int UpdateOrder() const override { return 0; }
        void Update(float dt) override;
        void Dispose() override;

        // Loads the skin when the record names another one and draws the clothes over it.
        void UpdateTextures();

        const std::shared_ptr<Engine::Texture>& SkinTexture() const { return skinTexture; }
        const std::string& SkinName() const { return skinName; }

    private:
        std::vector<int>& Slot(int slot);
        bool AreHardshipsOn() const;
        // Removes the worn-out items from the list, with a puff of debris for each; true when any went.
        bool RemoveWornOut(std::vector<int>& values, bool message);
        void Compose();

        WorldInfoSubsystem* worldInfo = nullptr;
        ParticleSubsystem* particles = nullptr;
        AudioSubsystem* audio = nullptr;
        GameClockSubsystem* gameClock = nullptr;
        TerrainSubsystem* terrain = nullptr;
        DroppedItemSubsystem* droppedItems = nullptr;
        CreatureModelComponent* innerModel = nullptr;
        BodyComponent* body = nullptr;
        FollowerModelComponent* outerModel = nullptr;
        PlayerComponent* player = nullptr;
        SkinTextureCache skins;
        std::shared_ptr<Engine::Texture> skinTexture;
        std::string skinName;
        std::shared_ptr<Engine::RenderTarget> innerTexture;
        std::shared_ptr<Engine::RenderTarget> outerTexture;
        std::unique_ptr<Engine::BatchRenderer2D> renderer;
        Engine::RandomGenerator random;
        std::array<std::vector<int>, SlotCount> slots;
        float densityTotal = 0.0f;
        std::optional<double> lastWearTime;
        bool texturesValid = false;
        float insulation = 0.0f;
        int leastInsulatedSlot = 3;
        float steedMovementFactor = 1.0f;
        std::uint64_t resetToken = 0;
        bool subscribed = false;
    };
} // namespace Game
