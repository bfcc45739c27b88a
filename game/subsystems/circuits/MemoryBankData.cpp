/*
 * Holds the contents of memory bank and truth table cells and converts them to and from text for
 * saving. Each subsystem owns its records in a map by cell point: Save writes them under a
 * "Blocks" tree with the point as key, and Load parses that tree into a fresh map that replaces
 * the old one only at the end. ParseDigits and the key helpers serve both kinds of data, so a
 * change to them affects both saved forms.
 */
#include "game/subsystems/circuits/MemoryBankData.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TextForms.h"
#include "entity/ValueTree.h"

namespace Game
{
    namespace
    {
        constexpr char Digits[] = "0123456789ABCDEF";

        int HexValue(char c) { return Engine::TextForms::HexDigitValue(c); }

        bool IsBlank(char c)
        {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        }

        std::string Describe(char c)
        {
            // The cast keeps bytes from 0x80 up from turning negative where char is signed;
            // otherwise they would fail to print as two digits. Control and non-ASCII bytes are
            // shown as a code, such as 0x09 for a tab.
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u < 0x7F)
                return std::string("'") + c + "'";
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", u);
            return code;
        }

        // The digits of a text form into out (the rest 0); what is wrong with the text as an error.
        template <size_t N> void ParseDigits(std::string_view text, std::array<uint8_t, N>& out, const char* what)
        {
            // Digits are collected in a local array and copied out after the last check, so a
            // throw leaves the caller's data untouched. Unfilled entries stay 0.
            std::array<uint8_t, N> parsed{};
            size_t count = 0;
            for (size_t i = 0; i < text.size(); ++i)
            {
                const char c = text[i];
                if (IsBlank(c))
                    continue;
                const int value = HexValue(c);
                if (value < 0)
                    throw Engine::FormatException(std::string(what) + " text: " + Describe(c) + " at position " +
                                                  std::to_string(i) + " is not a hexadecimal digit");
                // This is tested only once a further digit turns up, so blanks after the last
                // allowed digit are still accepted.
                if (count == N)
                    throw Engine::FormatException(std::string(what) + " text: more than " + std::to_string(N) +
                                                  " digits");
                parsed[count++] = static_cast<uint8_t>(value);
            }
            out = parsed;
        }

        std::string PointKey(const Engine::Point3& p)
        {
            return std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z);
        }

        // Reads back what PointKey writes, such as "-3,64,10". The number parser takes a minus
        // sign but no leading blank or plus, so "1, 2,3" is refused, as is a number too large for
        // int.
        Engine::Point3 ParsePointKey(std::string_view key, const char* what)
        {
            int v[3] = {};
            const char* p = key.data();
            const char* end = key.data() + key.size();
            for (int i = 0; i < 3; ++i)
            {
                auto [next, error] = std::from_chars(p, end, v[i]);
                // The end is tested before the character is read, since a key such as "1,2" stops
                // right after its second number. Only the first two numbers need a comma after
                // them.
                if (error != std::errc() || (i < 2 && (next == end || *next != ',')))
                    throw Engine::FormatException(std::string(what) + ": \"" + std::string(key) +
                                                  "\" is not a cell point x,y,z");
                p = i < 2 ? next + 1 : next;
            }
            // Text left after the third number, as in "1,2,3x", is an error and is not dropped.
            if (p != end)
                throw Engine::FormatException(std::string(what) + ": \"" + std::string(key) +
                                              "\" is not a cell point x,y,z");
            return Engine::Point3(v[0], v[1], v[2]);
        }

        template <typename Map> std::vector<Engine::Point3> SortedKeys(const Map& records)
        {
            std::vector<Engine::Point3> keys;
            keys.reserve(records.size());
            for (const auto& [point, record] : records)
                keys.push_back(point);
            // The map has no defined order, so the points are sorted by X, then Y, then Z as
            // numbers. The same records are therefore written in the same sequence at each save.
            std::sort(keys.begin(), keys.end(),
                      [](const Engine::Point3& a, const Engine::Point3& b)
                      { return std::tie(a.X, a.Y, a.Z) < std::tie(b.X, b.Y, b.Z); });
            return keys;
        }

        constexpr const char* BlocksKey = "Blocks";
    } // namespace

    uint8_t MemoryBankData::Read(int address) const
    {
        if (address < 0 || address >= Size)
            return 0;
        return Data[static_cast<size_t>(address)];
    }

    void MemoryBankData::Write(int address, uint8_t value)
    {
        if (address < 0 || address >= Size)
            return;
        // Values above 15 are capped, not masked: 200 is stored as 15, where a mask would give 8.
        Data[static_cast<size_t>(address)] = std::min<uint8_t>(value, 15);
    }

    std::string MemoryBankData::SaveString(bool trimTrailingZeros) const
    {
        size_t length = Data.size();
        // Only zeros at the end are dropped, because a digit's position is its address: 5, 0, 3
        // followed by zeros gives "503". LoadString fills the missing tail with 0 again.
        if (trimTrailingZeros)
            while (length > 0 && Data[length - 1] == 0)
                --length;
        std::string text(length, '0');
        for (size_t i = 0; i < length; ++i)
            text[i] = Digits[Data[i] & 15];
        return text;
    }

    void MemoryBankData::LoadString(std::string_view text)
    {
        ParseDigits(text, Data, "Memory bank");
    }

    std::string TruthTableData::SaveString() const
    {
        std::string text(Levels.size(), '0');
        // All sixteen levels are written, trailing zeros included, unlike the memory bank's
        // default form.
        for (size_t i = 0; i < Levels.size(); ++i)
            text[i] = Digits[Levels[i] & 15];
        return text;
    }

    void TruthTableData::LoadString(std::string_view text)
    {
        ParseDigits(text, Levels, "Truth table");
    }

    // The subsystem keeps ownership of the record. The pointer stays valid while other cells are
    // added, because each record has its own allocation, but it dangles once this cell's record is
    // replaced or erased or Load runs.
    MemoryBankData* MemoryBankDataSubsystem::GetBlockData(const Engine::Point3& point) const
    {
        auto it = records.find(point);
        return it == records.end() ? nullptr : it->second.get();
    }

    void MemoryBankDataSubsystem::SetBlockData(const Engine::Point3& point, std::unique_ptr<MemoryBankData> data)
    {
        // The map never receives a null pointer here, which lets Save dereference each record
        // without a test.
        if (data)
            records[point] = std::move(data);
        else
            records.erase(point);
    }

    void MemoryBankDataSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
        // Read into a new table, so that a bad entry leaves the records as they were.
        std::unordered_map<Engine::Point3, std::unique_ptr<MemoryBankData>, CircuitDataPointHash> loaded;
        if (const Entities::ValueTree* blocks = values.FindTree(BlocksKey))
            for (const std::string& key : blocks->Keys())
            {
                const Engine::Point3 point = ParsePointKey(key, "Memory bank data");
                const std::string& text = blocks->GetValue<std::string>(key);
                const size_t separator = text.find(';');
                auto data = std::make_unique<MemoryBankData>();
                // Without a separator the position is npos and the whole text is taken as digits,
                // leaving LastOutput at 0. "A3;7" gives 10 at address 0, 3 at address 1, zeros
                // after that, and a last output of 7.
                data->LoadString(std::string_view(text).substr(0, separator));
                if (separator != std::string::npos)
                {
                    const char* first = text.data() + separator + 1;
                    const char* last = text.data() + text.size();
                    int lastOutput = 0;
                    auto [next, error] = std::from_chars(first, last, lastOutput);
                    // The number must fill all the text after the semicolon, so "7;" at the end or
                    // "7 " is refused along with values outside the range.
                    if (error != std::errc() || next != last || lastOutput < 0 || lastOutput > 15)
                        throw Engine::FormatException("Memory bank data of " + key + ": the last output \"" +
                                                      std::string(first, last) + "\" is not a level 0..15");
                    data->LastOutput = static_cast<uint8_t>(lastOutput);
                }
                loaded[point] = std::move(data);
            }
        // Records from before the load are dropped here, also when the tree has no "Blocks" entry,
        // which leaves the table empty.
        records = std::move(loaded);
    }

    void MemoryBankDataSubsystem::Save(Entities::ValueTree& values)
    {
        Subsystem::Save(values);
        auto blocks = std::make_shared<Entities::ValueTree>();
        for (const Engine::Point3& point : SortedKeys(records))
        {
            const MemoryBankData& data = *records.at(point);
            // The last output is written in decimal, so level 12 appears as ";12" and not as a
            // hexadecimal digit. An empty bank with output 0 becomes ";0". LastOutput must stay
            // within 0..15, or Load will reject the saved entry.
            blocks->SetValue(PointKey(point), data.SaveString(true) + ";" + std::to_string(data.LastOutput));
        }
        // The tree is stored even when there are no records.
        values.SetValue(BlocksKey, blocks);
    }

    TruthTableData* TruthTableDataSubsystem::GetBlockData(const Engine::Point3& point) const
    {
        auto it = records.find(point);
        return it == records.end() ? nullptr : it->second.get();
    }

    // Takes ownership of the new table and destroys the one it replaces, so pointers obtained
    // earlier for this cell must not be used afterwards.
    void TruthTableDataSubsystem::SetBlockData(const Engine::Point3& point, std::unique_ptr<TruthTableData> data)
    {
        if (data)
            records[point] = std::move(data);
        else
            records.erase(point);
    }

    void TruthTableDataSubsystem::Load(Entities::ValueTree& values)
    {
        Subsystem::Load(values);
        // As with the memory banks, a throw while parsing destroys only this local map and leaves
        // the current records in place.
        std::unordered_map<Engine::Point3, std::unique_ptr<TruthTableData>, CircuitDataPointHash> loaded;
        if (const Entities::ValueTree* blocks = values.FindTree(BlocksKey))
            for (const std::string& key : blocks->Keys())
            {
                const Engine::Point3 point = ParsePointKey(key, "Truth table data");
                auto data = std::make_unique<TruthTableData>();
                // The whole value is digits; a truth table has no last output, so a semicolon here
                // is a format error.
                data->LoadString(blocks->GetValue<std::string>(key));
                loaded[point] = std::move(data);
            }
        records = std::move(loaded);
    }

    void TruthTableDataSubsystem::Save(Entities::ValueTree& values)
    {
        Subsystem::Save(values);
        auto blocks = std::make_shared<Entities::ValueTree>();
        // The keys come from the same map, so at() finds each of them.
        for (const Engine::Point3& point : SortedKeys(records))
            blocks->SetValue(PointKey(point), records.at(point)->SaveString());
        values.SetValue(BlocksKey, blocks);
    }
} // namespace Game
