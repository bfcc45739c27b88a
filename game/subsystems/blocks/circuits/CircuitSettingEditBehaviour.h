#pragma once

#include "game/blocks/Contents.h"
#include "game/subsystems/blocks/BlockBehaviourSubsystem.h"

#include <cstdint>

namespace Game
{
    class CircuitSubsystem;
    class InventorySlots;

    // The 8-bit setting that the adjustable delay gate (content 224) keeps in data bits 5-12 (value
    // bits 19-26).
    struct CircuitSetting
    {
        static constexpr int Content = Contents::AdjustableDelayGate;
        static constexpr int Shift = 5;
        static constexpr int Mask = 0xFF << Shift;

        static constexpr int Get(int data) { return (data >> Shift) & 0xFF; }
        // The data with the setting's low 8 bits put in; data bits 0-4 and 13-17 kept.
        static constexpr int Set(int data, int setting) { return (data & ~Mask) | ((setting & 0xFF) << Shift); }
    };

    class CircuitSettingEditBehaviour;

    // Writes a setting confirmed for a placed block back into its cell, from the value the cell had
    // when the dialog opened (only while the cell still holds that block), and queues the cell's circuit element for
    // the next step so that it runs with the new setting.
    class BlockSettingEditHandler
    {
    public:
        BlockSettingEditHandler(CircuitSettingEditBehaviour& behaviour, int value, int x, int y, int z);

        void Apply(int setting) const;

        int Data() const { return data; }
        int Value() const { return value; }

    private:
        CircuitSettingEditBehaviour* behaviour;
        int data;
        int value;
        int x;
        int y;
        int z;
    };

    // Writes a setting confirmed for an item in an inventory slot back into that slot: the items the
    // slot held when the dialog opened are taken out and as many edited ones put back, so a stack
    // keeps its size. A slot that holds something else by then is left alone.
    class InventorySettingEditHandler
    {
    public:
        InventorySettingEditHandler(InventorySlots& inventory, int value, int slotIndex, int count);

        void Apply(int setting) const;

        int Data() const { return data; }
        int Value() const { return value; }
        int Count() const { return count; }

    private:
        InventorySlots* inventory;
        int data;
        int value;
        int slotIndex;
        int count;
    };

    // The block handler of the adjustable delay gate: editing a placed gate or a gate item opens the
    // setting dialog over the player's interface with the current setting, and a confirmed setting
    // is written back through the matching handler.
    class CircuitSettingEditBehaviour : public BlockBehaviourSubsystem
    {
    public:
        // Finds the terrain and the circuit subsystem (both required).
        void Load(Entities::ValueTree& values) override;

        std::span<const int> HandledBlocks() const override;
        bool OnEditInventoryItem(InventorySlots& inventory, int slotIndex, PlayerComponent& player) override;
        bool OnEditBlock(int x, int y, int z, int value, PlayerComponent& player) override;

        Game::CircuitSubsystem* CircuitSubsystem() const { return circuits; }
        void CircuitSubsystem(Game::CircuitSubsystem* value) { circuits = value; }

    private:
        Game::CircuitSubsystem* circuits = nullptr;
    };
} // namespace Game
