// Feeds arbitrary bytes to the entity library's XML readers: a template database (with value trees
// filled from every object), a saved world read against a fixed database, or a value tree, each
// saved again after loading. Bad input must end in one of the engine's exceptions, never a crash, a
// hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/platform/Log.h"
#include "entity/ContainerData.h"
#include "entity/EntityNames.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "entity/XmlHelpers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace
{
    // The nine template types, a world and two entity templates, one inheriting from the other.
    const char* WorldDatabase = R"(<Templates><Types>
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
<ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010"><SubsystemTemplate Name="Time"><Parameter Name="Now" Value="0" Type="double"/></SubsystemTemplate></ContainerTemplate>
<EntityTemplate Name="A" Guid="00000000-0000-0000-0000-000000000020"><ComponentTemplate Name="Body"><Parameter Name="Mass" Value="1" Type="float"/><ParameterSet Name="Box"><Parameter Name="Size" Value="1,1,1" Type="Vector3"/></ParameterSet></ComponentTemplate></EntityTemplate>
<EntityTemplate Name="B" Guid="00000000-0000-0000-0000-000000000030" InheritsFrom="00000000-0000-0000-0000-000000000020"/>
</Objects></Templates>)";

    // The types are parsed from the fixed text on the first world input and shared, unchanged, by
    // later ones. An engine exception thrown here would be swallowed by the entry point and every
    // world input would end early without a report, so the text must stay loadable when the
    // reader's rules change.
    const Entities::TemplateTypeSet& WorldTypes()
    {
        static const Entities::TemplateTypeSet typeSet = [] {
            auto document = Entities::XmlHelpers::LoadXmlFromString(WorldDatabase, false);
            return Entities::TemplateTypeSet(Entities::TemplateDatabaseXml::Load(document.Root()));
        }();
        return typeSet;
    }

    // The input's own root element picks the reader, so plain XML files serve as seeds without a
    // leading choice byte. The World name is tested first and wins even if the element also has a
    // types child; whatever fits neither test is read as a value tree. Engine exceptions pass
    // through to the entry point.
    void Exercise(pugi::xml_node root)
    {
        if (std::string_view(root.name()) == "World")
        {
            Entities::ContainerData data;
            // The input sets the last argument through its Skip attribute, so both settings can be
            // reached; without the attribute it is false.
            data.Load(WorldTypes(), root, nullptr, root.attribute("Skip").as_bool());
            Entities::XmlDocument saved;
            data.Save(saved.Document().append_child("World"));
            // The text is discarded: the point is only that saving and printing whatever loaded
            // come to an end.
            Entities::XmlHelpers::SaveXmlToString(saved.Document(), true);
            return;
        }
        if (root.child(Entities::Names::TypesElement))
        {
            auto database = Entities::TemplateDatabaseXml::Load(root);
            int filled = 0;
            database->Root()->ForEachNested(nullptr, false, [&](Entities::TemplateObject& object)
                {
                    // At most 200 trees are filled for one input: the 201st object returns false
                    // before any work, which bounds the time a database of many small objects can
                    // take.
                    if (++filled > 200)
                        return false;
                    // Each object gets a new tree, so values left by one cannot clash with those
                    // of the next.
                    Entities::ValueTree tree;
                    // A failure is caught for each object, because an exception leaving the
                    // callback would skip the remaining objects and the save below.
                    try
                    {
                        tree.FillFrom(object);
                    }
                    catch (const Engine::Exception&)
                    {
                    }
                    return true;
                });
            Entities::XmlDocument saved;
            // This saves the same database the trees were filled from, so the writer also runs
            // after the objects have been read through.
            Entities::TemplateDatabaseXml::Save(saved.Document().append_child("Templates"), *database);
            Entities::XmlHelpers::SaveXmlToString(saved.Document(), true);
        }
        else
        {
            Entities::ValueTree tree;
            tree.Load(root);
            Entities::XmlDocument saved;
            tree.Save(saved.Document().append_child("Values"));
            // The second load reads the nodes just written, without printing them to text first.
            // It goes into a new tree, so nothing from the first load is there already. The two
            // trees are not compared.
            Entities::ValueTree again;
            again.Load(saved.Root());
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The static initializer runs once per process, before the first parse, and keeps messages
    // below error level from flooding the output of a long run.
    static bool quiet = [] {
        Engine::Log::MinimumLogType(Engine::LogType::Error);
        return true;
    }();
    (void)quiet;
    // Only the engine's exceptions count as a proper refusal. One of another type leaves the
    // function and libFuzzer reports it as a crash.
    try
    {
        // The bytes have no terminating zero, so the length goes along with them; an empty input
        // needs no special case, since no byte is read here. The document owns the nodes and must
        // stay alive until Exercise returns, because a pugi::xml_node is only a handle into it.
        auto document = Entities::XmlHelpers::LoadXmlFromString(std::string_view(reinterpret_cast<const char*>(data), size), false);
        Exercise(document.Root());
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
