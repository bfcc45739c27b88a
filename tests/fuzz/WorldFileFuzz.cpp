// Feeds arbitrary bytes as a world's world file to what reads it: the world list's description of
// the world, the repair check, and the game session, which opens the world (a world of the game's
// world template without the parts that need a GL context), saves it again and closes it. Bad input
// must end in one of the engine's exceptions or a logged error, never a crash, a hang or an
// unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/XmlHelpers.h"
#include "game/shell/ContentTableManager.h"
#include "game/shell/GameSession.h"
#include "game/shell/GameTypes.h"
#include "game/worlds/WorldFile.h"
#include "game/worlds/WorldInfo.h"
#include "game/worlds/WorldStore.h"
#include "tests/fuzz/StorageFuzzSupport.h"

namespace
{
    const char* Database = R"(<Templates><Types>
<Type Name="Root" ExtraText1="" ExtraText2="" SaveOrder="0" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="" InheritanceParentTypes="" ValueObjectType="Parameter"/>
<Type Name="Folder" ExtraText1="" ExtraText2="" SaveOrder="1" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root" InheritanceParentTypes="" ValueObjectType=""/>
<Type Name="ContainerTemplate" ExtraText1="" ExtraText2="" SaveOrder="2" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root" InheritanceParentTypes="" ValueObjectType="Parameter"/>
<Type Name="SubsystemTemplate" ExtraText1="" ExtraText2="" SaveOrder="3" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="ContainerTemplate" InheritanceParentTypes="" ValueObjectType="Parameter"/>
<Type Name="Category" ExtraText1="" ExtraText2="" SaveOrder="4" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root" InheritanceParentTypes="" ValueObjectType=""/>
<Type Name="EntityTemplate" ExtraText1="" ExtraText2="" SaveOrder="5" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root" InheritanceParentTypes="EntityTemplate" ValueObjectType="Parameter"/>
<Type Name="ComponentTemplate" ExtraText1="" ExtraText2="" SaveOrder="6" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="EntityTemplate" InheritanceParentTypes="ComponentTemplate" ValueObjectType="Parameter"/>
<Type Name="ParameterSet" ExtraText1="" ExtraText2="" SaveOrder="7" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="ComponentTemplate" InheritanceParentTypes="" ValueObjectType="Parameter"/>
<Type Name="Parameter" ExtraText1="" ExtraText2="" SaveOrder="8" CanHoldValue="true" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="ComponentTemplate, SubsystemTemplate, ParameterSet" InheritanceParentTypes="" ValueObjectType=""/>
<Type Name="Annotation" ExtraText1="" ExtraText2="" SaveOrder="9" CanHoldValue="true" ExtraFlag="false" MaxNameLength="64" SaveSeparately="true" NestingParentTypes="EntityTemplate" InheritanceParentTypes="" ValueObjectType=""/>
</Types><Modules/><Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
<ContainerTemplate Name="GameProject" Guid="00000000-0000-0000-0000-000000000010">
<SubsystemTemplate Name="GameClock" Guid="00000000-0000-0000-0000-000000000011"><Parameter Name="TypeName" Value="Game::GameClockSubsystem" Type="string"/><Parameter Name="Optional" Value="false" Type="bool"/></SubsystemTemplate>
<SubsystemTemplate Name="GameInfo" Guid="00000000-0000-0000-0000-000000000012"><Parameter Name="TypeName" Value="Game::WorldInfoSubsystem" Type="string"/><Parameter Name="Optional" Value="false" Type="bool"/></SubsystemTemplate>
<SubsystemTemplate Name="Players" Guid="00000000-0000-0000-0000-000000000013"><Parameter Name="TypeName" Value="Game::PlayerRegistrySubsystem" Type="string"/><Parameter Name="Optional" Value="false" Type="bool"/></SubsystemTemplate>
<SubsystemTemplate Name="Update" Guid="00000000-0000-0000-0000-000000000014"><Parameter Name="TypeName" Value="Game::UpdateSubsystem" Type="string"/><Parameter Name="Optional" Value="false" Type="bool"/></SubsystemTemplate>
</ContainerTemplate>
<EntityTemplate Name="Thing" Guid="00000000-0000-0000-0000-000000000020"/>
</Objects></Templates>)";

    const std::string Directory = "data:Worlds/Fuzz";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool prepared = [] {
        StorageFuzz::DataRoot();
        Game::RegisterGameTypes();
        auto document = Entities::XmlHelpers::LoadXmlFromString(Database, false);
        Game::ContentTableManager::Initialize(Entities::TemplateDatabaseXml::Load(document.Root()));
        return true;
    }();
    (void)prepared;

    auto folder = StorageFuzz::DataRoot() / "cellworld" / "Worlds" / "Fuzz";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    StorageFuzz::WriteFile(folder / Game::WorldFile::FileName, std::vector<std::uint8_t>(data, data + size));

    // The world list reads what it can and logs the rest.
    std::unique_ptr<Game::WorldInfo> info = Game::WorldStore::GetWorldInfo(Directory);
    if (!info)
        abort();
    try
    {
        Game::WorldStore::RepairWorldFile(Directory);
    }
    catch (const Engine::Exception&)
    {
    }
    try
    {
        Game::GameSession::LoadWorld(*info, nullptr);
        Game::GameSession::UpdateWorld();
        Game::GameSession::SaveWorld(true, false);
    }
    catch (const Engine::Exception&)
    {
    }
    Game::GameSession::CloseWorld();
    return 0;
}
