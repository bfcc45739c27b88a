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
#include "game/blocks/BlockRegistry.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/AnimatedBlockTextures.h"
#include "game/subsystems/BlocksTextureSubsystem.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/subsystems/SkySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldFormatVersions.h"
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
        Game::RegisterGameTypes();
    }

    // The game's block table from the shipped classes and property table, every block initialised,
    // and the lighting tables; what the game's start-up does before a world loads.
    inline void InitializeBlocks()
    {
        AddShippedContent();
        Game::LightingTables::Initialize();
        Game::FrameTaskQueue::Reset();
        Game::BlockRegistry::Initialize();
        while (Game::FrameTaskQueue::Run())
        {
        }
    }

    // The subsystems of a whole test world, in load order (the day cycle and the sky read the world
    // information and the time of day as they load).
    inline const std::vector<std::string>& AllWorldSubsystems()
    {
        static const std::vector<std::string> names{
            "UpdateSubsystem",        "PlayerRegistrySubsystem", "GameClockSubsystem",     "WorldInfoSubsystem",
            "SeasonSubsystem",        "TimeOfDaySubsystem",      "WeatherSubsystem",       "GameViewsSubsystem",
            "DrawSubsystem",
            "Fluid18BehaviourSubsystem", "SkySubsystem",         "ParticleSubsystem",      "DroppedItemSubsystem",
            "BlockBehaviourRegistry", "BlocksTextureSubsystem",  "AnimatedBlockTextures",  "PaletteSubsystem",
            "CircuitSubsystem",       "AttachedBlockBehaviourSubsystem", "TerrainSubsystem"};
        return names;
    }

    // A loaded world holding the named subsystems (type names without "Game::", or full type names
    // with their namespace for the tests' own types). The block atlas
    // must be registered as content first.
    // The world information of a new world of the current format (its chunks go to the storage
    // folder directory, a "data:" path).
    inline std::unique_ptr<Entities::EntityContainer> BuildWorld(const std::vector<std::string>& subsystems,
                                                                 const std::string& directory = "data:Worlds/Test")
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
                "<SubsystemTemplate Name=\"" + name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1) +
                "\" Guid=\"" + id +
                "\"><Parameter Name=\"TypeName\" Value=\"" + (name.find("::") == std::string::npos ? "Game::" + name : name) +
                "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>";
            if (name == "WorldInfoSubsystem")
                objects += "<Parameter Name=\"Name\" Value=\"Test world\" Type=\"string\"/>"
                           "<Parameter Name=\"CreationFormatVersion\" Value=\"" +
                           std::string(Game::WorldFormatVersions::Text(Game::WorldFormatVersions::Current)) +
                           "\" Type=\"string\"/><Parameter Name=\"DirectoryName\" Value=\"" + directory +
                           "\" Type=\"string\"/>";
            objects += "</SubsystemTemplate>";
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
