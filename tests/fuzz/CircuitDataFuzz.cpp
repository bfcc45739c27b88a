// Feeds arbitrary bytes to the text forms of the memory bank and truth table records, as typed into
// their editors, and as a saved record (key line, then value) read by their data subsystems. Bad
// text must end in a format error that leaves the record as it was; text that loads must save and
// load back to the same record.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/circuits/MemoryBankData.h"

namespace
{
    void Check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    template <class Record> void TextForm(std::string_view text, Record& record, const std::string& before)
    {
        try
        {
            record.LoadString(text);
        }
        catch (const Engine::FormatException&)
        {
            Check(record.SaveString() == before);
            return;
        }
        Record back;
        back.LoadString(record.SaveString());
        Check(back.SaveString() == record.SaveString());
    }

    template <class Subsystem> void Saved(std::string_view key, std::string_view value)
    {
        Entities::ValueTree values;
        auto blocks = std::make_shared<Entities::ValueTree>();
        blocks->SetValue(key, std::string(value));
        values.SetValue("Blocks", blocks);
        Subsystem loaded;
        try
        {
            loaded.Load(values);
        }
        catch (const Engine::FormatException&)
        {
            return;
        }
        Entities::ValueTree saved;
        loaded.Save(saved);
        Subsystem again;
        again.Load(saved);
        Entities::ValueTree savedAgain;
        again.Save(savedAgain);
        const Entities::ValueTree* a = saved.FindTree("Blocks");
        const Entities::ValueTree* b = savedAgain.FindTree("Blocks");
        Check(a && b && a->Count() == b->Count());
        for (const std::string& k : a->Keys())
            Check(a->GetValue<std::string>(k) == b->GetValue<std::string>(k));
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Game::MemoryBankData bank;
    bank.LoadString("0123456789abcdef");
    TextForm(text, bank, bank.SaveString());
    Game::TruthTableData table;
    table.LoadString("F00F");
    TextForm(text, table, table.SaveString());

    const size_t line = text.find('\n');
    if (line != std::string_view::npos)
    {
        Saved<Game::MemoryBankDataSubsystem>(text.substr(0, line), text.substr(line + 1));
        Saved<Game::TruthTableDataSubsystem>(text.substr(0, line), text.substr(line + 1));
    }
    return 0;
}
