/*
 * Gives each game information tree of a loaded world file two default values, a boolean and a
 * float. Their texts and type words are prepared once, ahead of the loop over the trees, and go
 * out through AppendValue.
 */
#include "game/worlds/GameInfoDefaultsConverter.h"

#include <string>

#include "engine/math/MathHelpers.h"
#include "engine/serialization/TextForms.h"
#include "engine/serialization/TypeNames.h"
#include "game/subsystems/sky/SeasonSubsystem.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldSettings.h"

namespace Game
{
    void GameInfoDefaultsConverter::ConvertValues(pugi::xml_node root)
    {
        const std::string falseText(Engine::TextForms::FalseWord);
        // The phase boundaries 0, 0.25, 0.5 and 0.75: the offset lies halfway into the first phase.
        const std::string offsetText = Engine::TextForms::FormatFloat(
            Engine::MathHelpers::Lerp(SeasonSubsystem::SeasonStarts[0], SeasonSubsystem::SeasonStarts[1], 0.5f));
        // The aliases are picked by position: entry 0 has to stay the boolean type and entry 9 the
        // float, since a reordered table would still compile and write wrong type texts.
        const std::string boolType(Engine::TypeNames::BuiltinAliases[0].ShortName);
        const std::string floatType(Engine::TypeNames::BuiltinAliases[9].ShortName);
        for (pugi::xml_node tree : TreesNamed(SubsystemsSection(root), WorldFile::GameInfoName))
        {
            AppendValue(tree, WorldSettings::Keys::AdjustableFlag, boolType.c_str(), falseText.c_str());
            // With boundaries 0 and 0.25 the offset written is 0.125.
            AppendValue(tree, WorldSettings::Keys::OldTimeOfYear, floatType.c_str(), offsetText.c_str());
        }
    }
} // namespace Game
