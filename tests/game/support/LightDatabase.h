#pragma once

// A template database of worlds that need no GL context, for tests and fuzz targets.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/worlds/WorldFile.h"
#include "tests/entity/TestDatabase.h"

namespace GameTests
{
    // The XML of a template database with the game's world template: the game clock, the game
    // information, the players and the update subsystem, then the given (template name, type name)
    // subsystems (one named like a built-in one takes its place); further template objects (entity
    // templates) may follow it.
    inline std::string LightDatabaseXml(const std::vector<std::pair<std::string, std::string>>& extra = {},
                                        const std::string& moreObjects = std::string())
    {
        std::vector<std::pair<std::string, std::string>> subsystems{
            {"GameClock", "Game::GameClockSubsystem"},
            {Game::WorldFile::GameInfoName, "Game::WorldInfoSubsystem"},
            {Game::WorldFile::PlayersName, "Game::PlayerRegistrySubsystem"},
            {"Update", "Game::UpdateSubsystem"}};
        for (const auto& [name, type] : extra)
        {
            auto same = std::find_if(subsystems.begin(), subsystems.end(),
                                     [&name](const auto& built) { return built.first == name; });
            if (same != subsystems.end())
                same->second = type;
            else
                subsystems.emplace_back(name, type);
        }
        std::string objects = R"(<Modules><Module Name="Engine"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <ContainerTemplate Name=")" +
                              std::string(Game::WorldFile::ProjectTemplateName) +
                              R"(" Guid="00000000-0000-0000-0000-000000000010">)";
        int guid = 0x11;
        for (const auto& [name, type] : subsystems)
        {
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x", static_cast<unsigned>(guid++));
            objects +=
                "<SubsystemTemplate Name=\"" + name + "\" Guid=\"" + id + "\"><Parameter Name=\"TypeName\" Value=\"" +
                type +
                "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/></SubsystemTemplate>";
        }
        objects += "</ContainerTemplate>" + moreObjects + "</Objects>";
        return std::string("<Templates>") + EntityTests::TypesXml + objects + "</Templates>";
    }

} // namespace GameTests
