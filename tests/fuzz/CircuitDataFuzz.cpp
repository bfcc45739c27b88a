// Feeds arbitrary bytes to the saved records of the memory bank and truth table handlers, as a world
// keeps them: a key line, then the record's text, in the cells' section or the items' section (the
// first byte chooses). A bad key must end in a format error that leaves no record; records that
// load must save and load back to the same texts.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/subsystems/blocks/circuits/CircuitDataEditBehaviours.h"

namespace
{
    void Check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    void SameSection(const Entities::ValueTree& a, const Entities::ValueTree& b, const char* key)
    {
        const Entities::ValueTree* x = a.FindTree(key);
        const Entities::ValueTree* y = b.FindTree(key);
        Check(x && y && x->Count() == y->Count());
        for (const std::string& k : x->Keys())
            Check(x->GetValue<std::string>(k) == y->GetValue<std::string>(k));
    }

    template <class Store> void Saved(const char* section, std::string_view key, std::string_view value)
    {
        Entities::ValueTree values;
        auto records = std::make_shared<Entities::ValueTree>();
        records->SetValue(key, std::string(value));
        values.SetValue(section, records);
        Store loaded;
        try
        {
            loaded.LoadRecords(values);
        }
        catch (const Engine::FormatException&)
        {
            Check(loaded.BlockRecordCount() == 0 && loaded.ItemRecordCount() == 0);
            return;
        }
        Check(loaded.BlockRecordCount() + loaded.ItemRecordCount() == 1);
        Entities::ValueTree saved;
        loaded.Save(saved);
        Store again;
        again.LoadRecords(saved);
        Entities::ValueTree savedAgain;
        again.Save(savedAgain);
        SameSection(saved, savedAgain, Game::EditableDataStore::BlocksKey);
        SameSection(saved, savedAgain, Game::EditableDataStore::ItemsKey);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* section = (data[0] & 1) != 0 ? Game::EditableDataStore::ItemsKey : Game::EditableDataStore::BlocksKey;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t line = text.find('\n');
    if (line != std::string_view::npos)
    {
        Saved<Game::NibbleSequenceBehaviourSubsystem>(section, text.substr(0, line), text.substr(line + 1));
        Saved<Game::NibbleTableBehaviourSubsystem>(section, text.substr(0, line), text.substr(line + 1));
    }
    return 0;
}
