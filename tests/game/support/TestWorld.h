#pragma once

// A small world for the game's GL tests: the shipped content package (shaders, flame sheet), the
// world subsystems registered by name, and an entity container built from a template database
// that lists the wanted subsystems.

#include "engine/media/ContentCache.h"
#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/XmlHelpers.h"
#include "game/subsystems/AnimatedBlockTextures.h"
#include "game/subsystems/BlocksTextureSubsystem.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/subsystems/SkySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/entity/TestDatabase.h"
#include "tests/support/ShippedContent.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace GameTests
{
    // Registers the package beside the executable once per process.
    using Tests::AddShippedContent;

    inline void RegisterWorldSubsystems()
    {
        static bool registered = []
        {
            Entities::EntityTypes::RegisterSubsystem<Game::GameClockSubsystem>("Game::GameClockSubsystem");
            Entities::EntityTypes::RegisterSubsystem<Game::BlocksTextureSubsystem>("Game::BlocksTextureSubsystem");
            Entities::EntityTypes::RegisterSubsystem<Game::AnimatedBlockTextures>("Game::AnimatedBlockTextures");
            Entities::EntityTypes::RegisterSubsystem<Game::SkySubsystem>("Game::SkySubsystem");
            Entities::EntityTypes::RegisterSubsystem<Game::TerrainSubsystem>("Game::TerrainSubsystem");
            return true;
        }();
        (void)registered;
    }

    // The subsystems of a whole test world, in load order.
    inline const std::vector<std::string>& AllWorldSubsystems()
    {
        static const std::vector<std::string> names{"GameClockSubsystem", "BlocksTextureSubsystem",
                                                    "AnimatedBlockTextures", "SkySubsystem", "TerrainSubsystem"};
        return names;
    }

    // A loaded world holding the named subsystems (type names without "Game::"). The block atlas
    // must be registered as content first.
    inline std::unique_ptr<Entities::EntityContainer> BuildWorld(const std::vector<std::string>& subsystems)
    {
        AddShippedContent();
        RegisterWorldSubsystems();
        std::string objects = R"(<Modules><Module Name="Engine"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010">)";
        int guid = 0x11;
        for (const std::string& name : subsystems)
        {
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-0000000000%02x", guid++);
            objects +=
                "<SubsystemTemplate Name=\"" + name + "\" Guid=\"" + id +
                "\"><Parameter Name=\"TypeName\" Value=\"Game::" + name +
                "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/></SubsystemTemplate>";
        }
        objects += "</ContainerTemplate></Objects>";
        auto database = Entities::XmlHelpers::LoadXmlFromString(
            std::string("<Templates>") + EntityTests::TypesXml + objects + "</Templates>", false);
        auto typeSet =
            std::make_shared<Entities::TemplateTypeSet>(Entities::TemplateDatabaseXml::Load(database.Root()));
        auto world = Entities::XmlHelpers::LoadXmlFromString(R"(<World Name="World"><Entities/></World>)", false);
        Entities::ContainerData data;
        data.Load(*typeSet, world.Root(), nullptr, false);
        return std::make_unique<Entities::EntityContainer>(typeSet, data);
    }
} // namespace GameTests
