// Feeds arbitrary bytes to what worlds keep of signs and of the table and sequence blocks: a sign as
// the world file's value tree holds it (its cell, four lines with their colours and an address), the
// lines as they are printed on the boards, and the text forms of a sequence and of a table. Bad input
// must end in one of the engine's exceptions, never a crash or a hang; what loads must save and load
// back the same, and a printed line stays within its row and holds no control characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/shell/GameTypes.h"
#include "game/subsystems/blocks/circuits/NibbleSequence.h"
#include "game/subsystems/blocks/circuits/NibbleTable.h"
#include "game/subsystems/blocks/containers/SignSubsystem.h"

namespace
{
    void Check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    void Printed(const std::string& line)
    {
        const std::u16string printed = Game::SignSubsystem::PrintedLine(line);
        Check(printed.size() <= static_cast<std::size_t>(Game::SignSubsystem::MaxPrintedCharacters));
        for (char16_t c : printed)
            Check(c >= 32 && c != 127);
    }

    void SavedSigns(std::string_view text)
    {
        Entities::ValueTree tree;
        try
        {
            auto document = Entities::XmlHelpers::LoadXmlFromString(text, false);
            tree.Load(document.Root());
        }
        catch (const Engine::Exception&)
        {
            return;
        }
        for (const Entities::ValueTree::Entry& entry : tree)
        {
            Engine::Point3 point;
            Game::SignData sign;
            try
            {
                sign = Game::SignSubsystem::ReadSavedSign(entry.Value.Tree(), point);
            }
            catch (const Engine::Exception&)
            {
                continue;
            }
            for (const std::string& line : sign.Lines)
                Printed(line);
            auto saved = Game::SignSubsystem::WriteSavedSign(point, sign);
            Engine::Point3 again;
            Game::SignData back = Game::SignSubsystem::ReadSavedSign(saved.get(), again);
            Check(again == point && back.Lines == sign.Lines && back.Colors == sign.Colors && back.Url == sign.Url);
        }
    }

    template <class Record> void TextForm(std::string_view text)
    {
        Record record;
        record.LoadString(text);
        Record back;
        back.LoadString(record.SaveString());
        Check(back.SaveString() == record.SaveString());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The value types that saved trees name.
    static const bool registered = []
    {
        Game::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Printed(std::string(text));
    SavedSigns(text);
    TextForm<Game::NibbleSequence>(text);
    Game::NibbleSequence sequence;
    sequence.LoadString(text);
    Check(sequence.Data.size() <= static_cast<std::size_t>(Game::NibbleSequence::MaxCount));
    Check(sequence.Extra >= 0 && sequence.Extra <= 15);
    TextForm<Game::NibbleTable>(text);
    Game::NibbleTable table;
    table.LoadBinary(text);
    Game::NibbleTable binary;
    binary.LoadBinary(table.SaveBinary());
    Check(binary.SaveBinary() == table.SaveBinary());
    return 0;
}
