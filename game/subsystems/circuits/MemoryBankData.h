#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Point3.h"
#include "entity/Subsystem.h"

namespace Game
{
    // The contents of one memory bank cell: 256 four-bit values and the level the bank put out last.
    // Its text form has one hexadecimal digit per value, address 0 first.
    class MemoryBankData
    {
    public:
        static constexpr int Size = 256;

        std::array<uint8_t, Size> Data{};
        uint8_t LastOutput = 0;

        // The value at an address 0..255; 0 outside that range.
        uint8_t Read(int address) const;
        // Stores the value, 15 at most, at an address 0..255; an address outside the range is ignored.
        void Write(int address, uint8_t value);

        MemoryBankData Copy() const { return *this; }

        // One upper-case hexadecimal digit per value; with trimTrailingZeros the zero values at the end
        // are left out (an empty bank gives the empty text).
        std::string SaveString(bool trimTrailingZeros = true) const;
        // Fills the bank from such a text: blanks are skipped, a short text leaves the rest 0. Any other
        // character, or more than 256 digits, raises a format error that names it, and the bank is
        // left as it was.
        void LoadString(std::string_view text);
    };

    // The sixteen output levels of one truth table cell, indexed by the value of its four binary
    // inputs. Its text form has one hexadecimal digit per level, index 0 first.
    class TruthTableData
    {
    public:
        static constexpr int Size = 16;

        std::array<uint8_t, Size> Levels{};

        TruthTableData Copy() const { return *this; }

        // Sixteen upper-case hexadecimal digits.
        std::string SaveString() const;
        // As MemoryBankData::LoadString, with at most sixteen digits.
        void LoadString(std::string_view text);
    };

    struct CircuitDataPointHash
    {
        size_t operator()(const Engine::Point3& p) const noexcept { return static_cast<size_t>(p.GetHashCode()); }
    };

    // Keeps the data of the memory bank cells of a world by cell point, saved with the world.
    class MemoryBankDataSubsystem : public Entities::Subsystem
    {
    public:
        // The record of the cell, or null.
        MemoryBankData* GetBlockData(const Engine::Point3& point) const;
        // Replaces the cell's record; null forgets it.
        void SetBlockData(const Engine::Point3& point, std::unique_ptr<MemoryBankData> data);

        // Each record is saved as "<x>,<y>,<z>" -> "<256 digits>;<last output>". A malformed entry
        // raises a format error naming the key.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

    private:
        std::unordered_map<Engine::Point3, std::unique_ptr<MemoryBankData>, CircuitDataPointHash> records;
    };

    // Keeps the data of the truth table cells of a world by cell point, saved with the world.
    class TruthTableDataSubsystem : public Entities::Subsystem
    {
    public:
        TruthTableData* GetBlockData(const Engine::Point3& point) const;
        void SetBlockData(const Engine::Point3& point, std::unique_ptr<TruthTableData> data);

        // Each record is saved as "<x>,<y>,<z>" -> its sixteen digits.
        void Load(Entities::ValueTree& values) override;
        void Save(Entities::ValueTree& values) override;

    private:
        std::unordered_map<Engine::Point3, std::unique_ptr<TruthTableData>, CircuitDataPointHash> records;
    };
} // namespace Game
