#pragma once

// Every spelling of the entity library's data: XML element and attribute names, value-tree keys,
// the template type names the runtime looks for, reference tokens and limits. Kept in one place so
// that the template database file, value trees and saved worlds always agree.
namespace Entities::Names
{
    // Attributes shared by the template database, value trees and saved containers.
    inline constexpr const char* NameAttribute = "Name";
    inline constexpr const char* IdAttribute = "Guid";
    inline constexpr const char* TypeAttribute = "Type";
    inline constexpr const char* ValueAttribute = "Value";

    // Value trees.
    inline constexpr const char* ValueElement = "Value";
    inline constexpr const char* ValuesElement = "Values";

    // Template database file.
    inline constexpr const char* TypesElement = "Types";
    inline constexpr const char* TypeElement = "Type";
    inline constexpr const char* ModulesElement = "Modules";
    inline constexpr const char* ModuleElement = "Module";
    inline constexpr const char* ObjectsElement = "Objects";
    inline constexpr const char* RootIdAttribute = "RootGuid";
    inline constexpr const char* ExtraText1Attribute = "ExtraText1";
    inline constexpr const char* ExtraText2Attribute = "ExtraText2";
    inline constexpr const char* SaveOrderAttribute = "SaveOrder";
    inline constexpr const char* CanHoldValueAttribute = "CanHoldValue";
    inline constexpr const char* ExtraFlagAttribute = "ExtraFlag";
    inline constexpr const char* MaxNameLengthAttribute = "MaxNameLength";
    inline constexpr const char* SaveSeparatelyAttribute = "SaveSeparately";
    inline constexpr const char* NestingParentTypesAttribute = "NestingParentTypes";
    inline constexpr const char* InheritanceParentTypesAttribute = "InheritanceParentTypes";
    inline constexpr const char* ValueObjectTypeAttribute = "ValueObjectType";
    inline constexpr const char* DescriptionAttribute = "Description";
    inline constexpr const char* InheritanceParentAttribute = "InheritsFrom";
    inline constexpr const char* NestingParentAttribute = "NestedIn";
    inline constexpr const char* RootTypeName = "Root";
    inline constexpr const char* TypeListSeparator = ", ";

    // Saved containers and entities.
    inline constexpr const char* ContainerValuesElement = "Subsystems";
    inline constexpr const char* EntityRecordsElement = "Entities";
    inline constexpr const char* EntityRecordElement = "Entity";
    inline constexpr const char* EntityIdAttribute = "Id";

    // Keys of component and subsystem entries.
    inline constexpr const char* TypeNameKey = "TypeName";
    inline constexpr const char* OptionalKey = "Optional";
    inline constexpr const char* OrderKey = "Order";
    inline constexpr const char* LoadAfterKey = "LoadAfter";

    // The template types the runtime tells apart, in the order of the type set's fields.
    inline constexpr const char* ExtraType1Name = "Folder";
    inline constexpr const char* ContainerTemplateTypeName = "ContainerTemplate";
    inline constexpr const char* SubsystemTemplateTypeName = "SubsystemTemplate";
    inline constexpr const char* ExtraType2Name = "Category";
    inline constexpr const char* EntityTemplateTypeName = "EntityTemplate";
    inline constexpr const char* ComponentTemplateTypeName = "ComponentTemplate";
    inline constexpr const char* ExtraType3Name = "ParameterSet";
    inline constexpr const char* ExtraType4Name = "Parameter";
    inline constexpr const char* ExtraType5Name = "Annotation";

    // Template references: "{name}", "{../Body/Mass}", "{6f1c...}" inside a reference value.
    inline constexpr char ReferenceOpen = '{';
    inline constexpr char ReferenceClose = '}';
    inline constexpr const char* ReferenceMarks = "{}";
    inline constexpr const char* UnresolvedReferencePrefix = "[unresolved reference ";
    inline constexpr const char* UnresolvedReferenceSuffix = "]";
    inline constexpr const char* SelfToken = ".";
    inline constexpr const char* ParentToken = "..";
    inline constexpr const char* AncestorPrefix = "...";
    inline constexpr const char* BaseToken = "^";
    inline constexpr const char* BaseAncestorPrefix = "^^^";

    // Code modules that value types live in. Built-in and engine types belong to the engine.
    inline constexpr const char* EngineModule = "Engine";
    inline constexpr const char* EntitiesModule = "Entities";

    // Limits against hostile or broken data: nesting of XML elements and value trees, and the
    // length of an inheritance chain.
    inline constexpr int MaxNestingDepth = 256;
    inline constexpr int MaxInheritanceChain = 4096;
}
