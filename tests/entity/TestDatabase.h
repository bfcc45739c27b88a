/*
 * Holds a complete template database as XML text and turns it into a loaded database for tests.
 * The type table says which kinds of object may nest in or inherit from which, and the object list
 * uses those kinds, so the two texts have to be changed together. DatabaseXml joins them under one
 * root element, and LoadTestDatabase parses the result and hands the root to the database loader.
 * A separate log sink lets a test look at the messages that such work produces.
 */
#pragma once

#include "engine/platform/Log.h"
#include "entity/TemplateDatabaseXml.h"
#include "entity/TemplateTypeSet.h"
#include "entity/XmlHelpers.h"

#include <memory>
#include <string>
#include <vector>

namespace EntityTests
{
    // Types of a small template database: folders, containers with subsystems, entities with
    // components, parameter sets, parameters and separately saved annotations.
    inline const char* TypesXml = R"(
  <Types>
    <Type Name="Root" ExtraText1="" ExtraText2="" SaveOrder="0" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="" InheritanceParentTypes="" ValueObjectType="Parameter"/>
    <Type Name="Folder" ExtraText1="folder" ExtraText2="" SaveOrder="1" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root, Folder" InheritanceParentTypes="" ValueObjectType=""/>
    <Type Name="ContainerTemplate" ExtraText1="" ExtraText2="" SaveOrder="2" CanHoldValue="false" ExtraFlag="true" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root,Folder" InheritanceParentTypes="ContainerTemplate" ValueObjectType="Parameter"/>
    <Type Name="SubsystemTemplate" ExtraText1="" ExtraText2="" SaveOrder="3" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="ContainerTemplate" InheritanceParentTypes="SubsystemTemplate" ValueObjectType="Parameter"/>
    <Type Name="Category" ExtraText1="" ExtraText2="x" SaveOrder="4" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root Folder" InheritanceParentTypes="" ValueObjectType=""/>
    <Type Name="EntityTemplate" ExtraText1="" ExtraText2="" SaveOrder="5" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="Root, Folder, Category" InheritanceParentTypes="EntityTemplate" ValueObjectType="Parameter"/>
    <Type Name="ComponentTemplate" ExtraText1="" ExtraText2="" SaveOrder="6" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="EntityTemplate" InheritanceParentTypes="ComponentTemplate" ValueObjectType="Parameter"/>
    <Type Name="ParameterSet" ExtraText1="" ExtraText2="" SaveOrder="7" CanHoldValue="false" ExtraFlag="false" MaxNameLength="64" SaveSeparately="false" NestingParentTypes="ComponentTemplate, SubsystemTemplate, ParameterSet, ContainerTemplate, EntityTemplate" InheritanceParentTypes="ParameterSet" ValueObjectType="Parameter"/>
    <Type Name="Parameter" ExtraText1="" ExtraText2="" SaveOrder="8" CanHoldValue="true" ExtraFlag="false" MaxNameLength="32" SaveSeparately="false" NestingParentTypes="ComponentTemplate, SubsystemTemplate, ParameterSet, ContainerTemplate, EntityTemplate, Root" InheritanceParentTypes="Parameter" ValueObjectType=""/>
    <Type Name="Annotation" ExtraText1="" ExtraText2="" SaveOrder="9" CanHoldValue="true" ExtraFlag="false" MaxNameLength="64" SaveSeparately="true" NestingParentTypes="EntityTemplate, ComponentTemplate" InheritanceParentTypes="" ValueObjectType=""/>
  </Types>)";

    // Templates: a world with three subsystems (one optional and unknown); a creature with a body,
    // health and an optional unknown component; a cow inheriting from it that overrides one body
    // value and adds a brain; a ghost whose brain lacks the body it needs.
    inline const char* ObjectsXml = R"(
  <Modules><Module Name="Engine"/><Module Name="Plugins.Unknown"/></Modules>
  <Objects RootGuid="00000000-0000-0000-0000-0000000000ff">
    <Annotation Name="CowNote" Guid="00000000-0000-0000-0000-000000000090" Value="Moo" Type="string" NestedIn="00000000-0000-0000-0000-000000000030"/>
    <Folder Name="Worlds" Guid="00000000-0000-0000-0000-000000000001">
      <ContainerTemplate Name="World" Guid="00000000-0000-0000-0000-000000000010" Description="The test world">
        <SubsystemTemplate Name="Bodies" Guid="00000000-0000-0000-0000-000000000012">
          <Parameter Name="TypeName" Value="Test::BodySubsystem" Type="string"/>
          <Parameter Name="Optional" Value="false" Type="bool"/>
          <Parameter Name="LoadAfter" Value=" Time ,," Type="string"/>
        </SubsystemTemplate>
        <SubsystemTemplate Name="Time" Guid="00000000-0000-0000-0000-000000000011">
          <Parameter Name="TypeName" Value="Test::TimeSubsystem" Type="string"/>
          <Parameter Name="Optional" Value="false" Type="bool"/>
          <Parameter Name="Speed" Value="1.5" Type="float"/>
        </SubsystemTemplate>
        <SubsystemTemplate Name="Sky" Guid="00000000-0000-0000-0000-000000000013">
          <Parameter Name="TypeName" Value="Test::NoSuchSubsystem" Type="string"/>
          <Parameter Name="Optional" Value="true" Type="bool"/>
        </SubsystemTemplate>
      </ContainerTemplate>
    </Folder>
    <EntityTemplate Name="Creature" Guid="00000000-0000-0000-0000-000000000020">
      <ComponentTemplate Name="Body" Guid="00000000-0000-0000-0000-000000000021">
        <Parameter Name="TypeName" Value="Test::BodyComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="0" Type="int"/>
        <Parameter Name="Mass" Value="10" Type="float"/>
        <Parameter Name="Position" Value="1, 2, 3" Type="Vector3"/>
        <ParameterSet Name="Box" Guid="00000000-0000-0000-0000-000000000022">
          <Parameter Name="Size" Value="0.5, 1, 0.5" Type="Vector3"/>
          <Parameter Name="Tint" Value="255, 0, 0, 255" Type="Color"/>
        </ParameterSet>
      </ComponentTemplate>
      <ComponentTemplate Name="Health" Guid="00000000-0000-0000-0000-000000000023">
        <Parameter Name="TypeName" Value="Test::HealthComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="1" Type="int"/>
        <Parameter Name="Health" Value="100" Type="float"/>
        <Parameter Name="Label" Value="{Body} of {..}" Type="TemplateReference"/>
        <Parameter Name="MassCopy" Value="{../Body/Mass}" Type="TemplateReference"/>
        <Parameter Name="HealthCopy" Value="{Health}" Type="TemplateReference"/>
        <Parameter Name="Missing" Value="{Nothing}" Type="TemplateReference"/>
      </ComponentTemplate>
      <ComponentTemplate Name="Glow" Guid="00000000-0000-0000-0000-000000000024">
        <Parameter Name="TypeName" Value="Test::NoSuchComponent" Type="string"/>
        <Parameter Name="Optional" Value="true" Type="bool"/>
        <Parameter Name="Order" Value="5" Type="int"/>
      </ComponentTemplate>
    </EntityTemplate>
    <EntityTemplate Name="Cow" Guid="00000000-0000-0000-0000-000000000030" InheritsFrom="00000000-0000-0000-0000-000000000020">
      <ComponentTemplate Name="Body" Guid="00000000-0000-0000-0000-000000000031">
        <Parameter Name="Mass" Value="500" Type="float"/>
      </ComponentTemplate>
      <ComponentTemplate Name="Brain" Guid="00000000-0000-0000-0000-000000000032">
        <Parameter Name="TypeName" Value="Test::BrainComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="-1" Type="int"/>
        <Parameter Name="Target" Value="0" Type="int"/>
      </ComponentTemplate>
    </EntityTemplate>
    <EntityTemplate Name="Ghost" Guid="00000000-0000-0000-0000-000000000040">
      <ComponentTemplate Name="Brain" Guid="00000000-0000-0000-0000-000000000041">
        <Parameter Name="TypeName" Value="Test::BrainComponent" Type="string"/>
        <Parameter Name="Optional" Value="false" Type="bool"/>
        <Parameter Name="Order" Value="0" Type="int"/>
        <Parameter Name="Target" Value="0" Type="int"/>
      </ComponentTemplate>
    </EntityTemplate>
    <EntityTemplate Name="Rock" Guid="00000000-0000-0000-0000-000000000050"/>
  </Objects>)";

    // The texts hold irregularities on purpose useful to a loader test, so tidying them loses
    // coverage. NestingParentTypes separates names by comma, by comma and space, and by space
    // alone. CowNote stands at the top and points through NestedIn to Cow, which is defined
    // further down. Bodies comes before the Time it loads after, and its LoadAfter list has stray
    // blanks and empty items. Sky and Glow are optional and name types that RegisterTestTypes does
    // not register. Component Order values run from -1 to 5 with gaps, so Cow's Brain has a lower
    // order than the Body it looks up.
    inline std::string DatabaseXml()
    {
        // The first piece is made a std::string because the two texts are plain character
        // pointers, which cannot be added to a literal. Types stand before the Modules and Objects
        // that ObjectsXml brings, all as children of the one Templates root. Cow shows what the
        // joined data has to yield: its own Body entry gives only Mass 500, so Position 1, 2, 3
        // and the Box group have to come from Creature.
        return std::string("<Templates>") + TypesXml + ObjectsXml + "</Templates>";
    }

    // Keeps every message logged while it is installed.
    class CaptureSink : public Engine::ILogSink
    {
    public:
        // The log type is dropped, so warnings and errors cannot be told apart here; a test can
        // compare only the texts and their number. The sink receives messages only between being
        // added to the log and being removed, and keeps them afterwards.
        void Log(Engine::LogType, const std::string& message) override { Messages.push_back(message); }
        // In order of arrival, and never cleared by the sink, so a reused sink still holds the
        // messages of its earlier use.
        std::vector<std::string> Messages;
    };

    // Parses the text anew on each call. It does not register the test types, so a test that
    // creates containers or entities from the result also has to call RegisterTestTypes. Health's
    // Label is typed TemplateReference here but read as a std::string, and value trees do not
    // convert between types, so its reference must have become text before the component loads.
    inline std::shared_ptr<Entities::TemplateDatabase> LoadTestDatabase()
    {
        // Kept in a local variable because Root gives only a handle into the document, which has
        // to stay alive until the database loader below has returned.
        auto document = Entities::XmlHelpers::LoadXmlFromString(DatabaseXml(), false);
        return Entities::TemplateDatabaseXml::Load(document.Root());
    }
}
