#pragma once

// A small world for the game's GL tests: the shipped content package (shaders, flame sheet), the
// world subsystems registered by name, and an entity container built from a template database
// that lists the wanted subsystems.

#include "engine/media/ContentCache.h"
#include "entity/ContainerData.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockRegistry.h"
#include "game/shell/FrameTaskQueue.h"
#include "game/shell/GameTypes.h"
#include "game/shell/LightingTables.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/blocks/textures/BlocksTextureSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldFormatVersions.h"
#include "tests/entity/TestDatabase.h"
#include "tests/game/support/ShippedTemplates.h"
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
    // and the lighting tables; what the game's start-up does before a world loads. Building the
    // table is most of what a world test's set-up costs, so a process builds it once and builds it
    // again only after something else has rebuilt or reloaded the table (tests that change a block's
    // field put it back).
    inline void InitializeBlocks()
    {
        static int builtVersion = -1;
        AddShippedContent();
        Game::LightingTables::Initialize();
        Game::FrameTaskQueue::Reset();
        if (builtVersion == Game::BlockRegistry::TableVersion())
            return;
        Game::BlockRegistry::Initialize();
        ShippedTemplatesForBlocks templates;
        while (Game::FrameTaskQueue::Run())
        {
        }
        builtVersion = Game::BlockRegistry::TableVersion();
    }

    // The subsystems of a whole test world, in load order (the day cycle and the sky read the world
    // information and the time of day as they load).
    inline const std::vector<std::string>& AllWorldSubsystems()
    {
        static const std::vector<std::string> names{"UpdateSubsystem",
                                                    "PlayerRegistrySubsystem",
                                                    "GameClockSubsystem",
                                                    "WorldInfoSubsystem",
                                                    "SeasonSubsystem",
                                                    "TimeOfDaySubsystem",
                                                    "WeatherSubsystem",
                                                    "GameViewsSubsystem",
                                                    "DrawSubsystem",
                                                    "Fluid18BehaviourSubsystem",
                                                    "Fluid92BehaviourSubsystem",
                                                    "SkySubsystem",
                                                    "ParticleSubsystem",
                                                    "ExplosionSubsystem",
                                                    "FireBehaviourSubsystem",
                                                    "AmbientSoundMixer",
                                                    "DroppedItemSubsystem",
                                                    "BlockBehaviourRegistry",
                                                    "RicochetBehaviourSubsystem",
                                                    "ExplodeOnHitBehaviourSubsystem",
                                                    "BlocksTextureSubsystem",
                                                    "AnimatedBlockTextures",
                                                    "PaletteSubsystem",
                                                    "CircuitSubsystem",
                                                    "CircuitSettingEditBehaviour",
                                                    "AttachedBlockBehaviourSubsystem",
                                                    "ConnectingPostBehaviourSubsystem",
                                                    "TerrainSubsystem",
                                                    "TemperatureSubsystem",
                                                    "ThermometerBehaviourSubsystem",
                                                    "AudioSubsystem",
                                                    "BodyTrackingSubsystem",
                                                    "MovingBlocksSubsystem",
                                                    "BlockSoundSubsystem",
                                                    "PlayerStatisticsStore",
                                                    "NoiseSubsystem",
                                                    "ItemScannerSubsystem",
                                                    "VoxelDesignSubsystem",
                                                    "ShadowSubsystem",
                                                    "ProjectileSubsystem",
                                                    "ThrowingBehaviourSubsystem",
                                                    "TimedExplosiveBehaviourSubsystem",
                                                    "PlantSupportBehaviourSubsystem",
                                                    "ModelDrawSubsystem"};
        return names;
    }

    // Where BuildWorld takes a world's template database from its text (a whole <Templates>
    // document): null builds it anew; the test programs share one for each text
    // (SharedTemplates.h).
    using WorldDatabaseSource = std::shared_ptr<Entities::TemplateDatabase> (*)(const std::string& xml);
    inline WorldDatabaseSource& WorldDatabases()
    {
        static WorldDatabaseSource source = nullptr;
        return source;
    }

    // A loaded world holding the named subsystems (type names without "Game::", or full type names
    // with their namespace for the tests' own types). The block atlas
    // must be registered as content first.
    // The world information of a new world of the current format (its chunks go to the storage
    // folder directory, a "data:" path). entityTemplates: further template objects (XML) beside the
    // world's, such as entity templates; overrides: values by subsystem (its type name without
    // namespace) that replace the template's, as the game session hands the views container over;
    // worldXml: the world's saved state (a world file's text).
    inline std::unique_ptr<Entities::EntityContainer>
    BuildWorld(const std::vector<std::string>& subsystems, const std::string& directory = "data:Worlds/Test",
               const std::string& entityTemplates = "", const Entities::ValueTree* overrides = nullptr,
               const std::string& worldXml = R"(<World Name="World"><Entities/></World>)")
    {
        AddShippedContent();
        RegisterWorldSubsystems();
        std::string objects = R"(<Modules><Module Name="Engine"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010">)";
        int guid = 0x11;
        for (const std::string& name : subsystems)
        {
            char id[48];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-0000000000%02x", guid++);
            objects += "<SubsystemTemplate Name=\"" +
                       name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1) + "\" Guid=\"" + id +
                       "\"><Parameter Name=\"TypeName\" Value=\"" +
                       (name.find("::") == std::string::npos ? "Game::" + name : name) +
                       "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>";
            if (name == "WorldInfoSubsystem")
                objects += "<Parameter Name=\"Name\" Value=\"Test world\" Type=\"string\"/>"
                           "<Parameter Name=\"CreationFormatVersion\" Value=\"" +
                           std::string(Game::WorldFormatVersions::Text(Game::WorldFormatVersions::Current)) +
                           "\" Type=\"string\"/><Parameter Name=\"DirectoryName\" Value=\"" + directory +
                           "\" Type=\"string\"/>";
            objects += "</SubsystemTemplate>";
        }
        objects += "</ContainerTemplate>" + entityTemplates + "</Objects>";
        std::string templates = std::string("<Templates>") + EntityTests::TypesXml + objects + "</Templates>";
        std::shared_ptr<Entities::TemplateDatabase> database;
        if (WorldDatabases())
            database = WorldDatabases()(templates);
        else
            database =
                Entities::TemplateDatabaseXml::Load(Entities::XmlHelpers::LoadXmlFromString(templates, false).Root());
        auto typeSet = std::make_shared<Entities::TemplateTypeSet>(std::move(database));
        auto world = Entities::XmlHelpers::LoadXmlFromString(worldXml, false);
        Entities::ContainerData data;
        data.Load(*typeSet, world.Root(), overrides, false);
        return std::make_unique<Entities::EntityContainer>(typeSet, data);
    }

    // The template of an entity made of components of the given types (full type names), for
    // BuildWorld's entityTemplates; guid numbers the template and its components (guid + 1, + 2, ...)
    // and must keep clear of the world's own (below 0x100).
    inline std::string EntityTemplateXml(const std::string& name, int guid,
                                         const std::vector<std::string>& componentTypes)
    {
        auto id = [](int n)
        {
            char text[40];
            std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012x", n);
            return std::string(text);
        };
        std::string xml = "<EntityTemplate Name=\"" + name + "\" Guid=\"" + id(guid) + "\">";
        for (size_t i = 0; i < componentTypes.size(); ++i)
        {
            const std::string& type = componentTypes[i];
            xml += "<ComponentTemplate Name=\"" + type.substr(type.rfind(':') + 1) + "\" Guid=\"" +
                   id(guid + 1 + static_cast<int>(i)) + "\"><Parameter Name=\"TypeName\" Value=\"" + type +
                   "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>"
                   "<Parameter Name=\"Order\" Value=\"" +
                   std::to_string(i) + "\" Type=\"int\"/></ComponentTemplate>";
        }
        return xml + "</EntityTemplate>";
    }

    // The values of a new entity of the world's entity template of that name.
    inline std::shared_ptr<Entities::ValueTree> EntityValues(const Entities::EntityContainer& world,
                                                             const std::string& templateName)
    {
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(
            *world.TypeSet().Database()->FindObjectByName(templateName, world.TypeSet().EntityTemplateType(), true));
        return values;
    }

    // A new entity of the world from one of its entity templates, loaded but not yet added.
    inline std::shared_ptr<Entities::Entity> CreateEntity(Entities::EntityContainer& world, const std::string& name)
    {
        return Entities::EntityContainer::CreateEntity(world, EntityValues(world, name));
    }
} // namespace GameTests
