#pragma once

// A whole creature with the player's hub and, beside it, what acts with a held item: a player
// inventory of 16 slots (slot 0 active), a miner, the player's interface and input. Its guids are
// base + 3 .. base + 7 for those four components and base + 0x10 on for the creature's own.

#include <cstdio>
#include <string>

#include "tests/game/support/CreatureTemplate.h"

namespace GameTests
{
    inline std::string MinerTemplate(const std::string& name, int base)
    {
        auto id = [](int guid)
        {
            char text[40];
            std::snprintf(text, sizeof text, "00000000-0000-0000-0000-000000000%03x", guid);
            return std::string(text);
        };
        auto component = [&id](const char* componentName, int guid, const char* type, const std::string& parameters)
        {
            return std::string("<ComponentTemplate Name=\"") + componentName + "\" Guid=\"" + id(guid) +
                   "\"><Parameter Name=\"TypeName\" Value=\"" + type +
                   "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>" + parameters +
                   "</ComponentTemplate>";
        };
        std::string creature =
            CreatureTemplate(name, base + 0x10, "Game::PlayerComponent", {{"Mass", "10"}, {"Density", "1"}});
        std::string miner = creature.substr(0, creature.rfind("</EntityTemplate>"));
        miner += component("Inventory", base + 3, "Game::PlayerInventory",
                           "<Parameter Name=\"Order\" Value=\"9\" Type=\"int\"/>"
                           "<Parameter Name=\"SlotsCount\" Value=\"16\" Type=\"int\"/>"
                           "<Parameter Name=\"ActiveSlotIndex\" Value=\"0\" Type=\"int\"/>"
                           "<ParameterSet Name=\"Slots\" Guid=\"" + id(base + 4) + "\"/>") +
                 component("Miner", base + 5, "Game::MinerComponent",
                           "<Parameter Name=\"Order\" Value=\"10\" Type=\"int\"/>"
                           "<Parameter Name=\"MeleePower\" Value=\"1\" Type=\"float\"/>"
                           "<Parameter Name=\"AutoInteractRate\" Value=\"0\" Type=\"float\"/>") +
                 component("Gui", base + 6, "Game::PlayerGuiComponent", "<Parameter Name=\"Order\" Value=\"11\" Type=\"int\"/>") +
                 component("Input", base + 7, "Game::PlayerInputComponent", "<Parameter Name=\"Order\" Value=\"12\" Type=\"int\"/>") +
                 "</EntityTemplate>";
        return miner;
    }
} // namespace GameTests
