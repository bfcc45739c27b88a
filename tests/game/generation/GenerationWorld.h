#pragma once

#include <memory>
#include <string>

#include "entity/ContainerData.h"
#include "entity/EntityContainer.h"
#include "entity/EntityTypes.h"
#include "entity/Subsystem.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/XmlHelpers.h"
#include "game/generation/FlatTerrainGenerator.h"
#include "game/generation/NoiseTerrainGenerator.h"
#include "game/generation/TerrainGeneratorA.h"
#include "game/generation/TerrainGeneratorB.h"
#include "game/generation/TerrainGeneratorC.h"
#include "game/generation/TerrainGeneratorD.h"
#include "game/shell/GameTypes.h"
#include "game/subsystems/blocks/support/AttachedBlockBehaviourSubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"
#include "tests/entity/TestDatabase.h"

namespace GenerationTests
{
    // A subsystem without behaviour whose template entry lends its values to the terrain subsystem
    // of the world below (which, loaded, would want the renderer's subsystems too).
    class TerrainEntry : public Entities::Subsystem
    {
    };

    // A world container with the subsystems a noise generator looks up (the world information can be
    // left out), and a terrain subsystem attached to the container but not loaded: the generators
    // only reach the container through it.
    struct GenerationWorld
    {
        std::unique_ptr<Entities::EntityContainer> Container;
        Game::WorldInfoSubsystem* WorldInfo = nullptr;
        std::unique_ptr<Game::TerrainSubsystem> Owner;
    };

    inline std::string GenerationTemplatesXml(bool withWorldInfo)
    {
        std::string worldInfo = withWorldInfo ? R"(
      <SubsystemTemplate Name="WorldInfo" Guid="00000000-0000-0000-0000-000000000011">
        <Parameter Name="TypeName" Value="Game::WorldInfoSubsystem" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
      </SubsystemTemplate>)"
                                              : "";
        return std::string(R"(
  <Modules><Module Name="Engine"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010">)") +
               worldInfo + R"(
      <SubsystemTemplate Name="AttachedBlockBehaviour" Guid="00000000-0000-0000-0000-000000000012">
        <Parameter Name="TypeName" Value="Game::AttachedBlockBehaviourSubsystem" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
      </SubsystemTemplate>
      <SubsystemTemplate Name="Terrain" Guid="00000000-0000-0000-0000-000000000013">
        <Parameter Name="TypeName" Value="GenerationTest::TerrainEntry" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
      </SubsystemTemplate>
    </ContainerTemplate>
  </Objects>)";
    }

    // See-through flags for tests without the block table: air and water are see-through, the ground
    // contents are not.
    inline Game::NoiseTerrainGenerator::ContentFlags AirAndWater()
    {
        Game::NoiseTerrainGenerator::ContentFlags flags{};
        flags[0] = true;
        flags[18] = true;
        return flags;
    }

    // A world with the given seed and settings.
    inline GenerationWorld MakeGenerationWorld(int seed, const Game::WorldSettings& settings = Game::WorldSettings(),
                                               bool withWorldInfo = true)
    {
        static bool registered = []
        {
            Game::RegisterGameTypes();
            Entities::EntityTypes::RegisterSubsystem<TerrainEntry>("GenerationTest::TerrainEntry");
            return true;
        }();
        (void)registered;
        auto database = Entities::XmlHelpers::LoadXmlFromString(
            std::string("<Templates>") + EntityTests::TypesXml + GenerationTemplatesXml(withWorldInfo) + "</Templates>",
            false);
        auto typeSet =
            std::make_shared<Entities::TemplateTypeSet>(Entities::TemplateDatabaseXml::Load(database.Root()));
        auto document = Entities::XmlHelpers::LoadXmlFromString(R"(<World Name="World"/>)", false);
        Entities::ContainerData data;
        data.Load(*typeSet, document.Root(), nullptr, false);
        GenerationWorld world;
        world.Container = std::make_unique<Entities::EntityContainer>(typeSet, data);
        world.Owner = std::make_unique<Game::TerrainSubsystem>();
        world.Owner->Attach(*world.Container, world.Container->FindSubsystem<TerrainEntry>(true)->ValuesPointer());
        world.WorldInfo = world.Container->FindSubsystem<Game::WorldInfoSubsystem>(false);
        if (world.WorldInfo)
        {
            world.WorldInfo->WorldSettings = std::make_shared<Game::WorldSettings>(settings);
            world.WorldInfo->StoredInt = seed;
        }
        return world;
    }

    // The generator of the given kind for the world (as the terrain subsystem's load would choose it
    // from the world's settings).
    inline std::unique_ptr<Game::ContentGenerator> MakeGenerator(const GenerationWorld& world,
                                                                 Game::ContentGeneratorKind kind)
    {
        switch (kind)
        {
        case Game::ContentGeneratorKind::Flat:
            return std::make_unique<Game::FlatTerrainGenerator>(*world.Owner);
        case Game::ContentGeneratorKind::A:
            return std::make_unique<Game::TerrainGeneratorA>(*world.Owner);
        case Game::ContentGeneratorKind::B:
            return std::make_unique<Game::TerrainGeneratorB>(*world.Owner);
        case Game::ContentGeneratorKind::C:
            return std::make_unique<Game::TerrainGeneratorC>(*world.Owner);
        case Game::ContentGeneratorKind::D:
            break;
        }
        return std::make_unique<Game::TerrainGeneratorD>(*world.Owner);
    }

    // The settings of a world whose creation format selects the generator of the kind.
    inline Game::WorldSettings SettingsOfKind(Game::ContentGeneratorKind kind)
    {
        Game::WorldSettings settings;
        const char* versions[] = {"1.32", "1.29", "1.30", "1.31", "1.32"};
        settings.CreationFormatVersion = versions[static_cast<int>(kind)];
        if (kind == Game::ContentGeneratorKind::Flat)
            settings.TerrainGenerationMode = Game::TerrainGenerationMode::FlatContinent;
        return settings;
    }
} // namespace GenerationTests
