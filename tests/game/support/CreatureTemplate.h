#pragma once

// The entity template of a whole creature (or, with the player's hub, a player): body, hub, health,
// voice, model, spawn, fire and body motion with plain parameters that a test may override.

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace GameTests
{
    // The template database's id of a test template object by number.
    inline std::string TemplateId(int n)
    {
        char text[40];
        std::snprintf(text, sizeof text, "00000000-0000-0000-0000-%012x", n);
        return std::string(text);
    }

    // A parameter element of a template.
    inline std::string TemplateParameter(const std::string& name, const std::string& type, const std::string& value)
    {
        return "<Parameter Name=\"" + name + "\" Value=\"" + value + "\" Type=\"" + type + "\"/>";
    }

    // An empty set of saved slots, as the inventories' templates have.
    inline std::string TemplateSlots(int guid)
    {
        return "<ParameterSet Name=\"Slots\" Guid=\"" + TemplateId(guid) + "\"/>";
    }

    // One component of an entity template: its type, its update order and further parameter elements.
    inline std::string ComponentTemplate(const std::string& name, int guid, const std::string& type, int order,
                                         const std::string& parameters = "")
    {
        return "<ComponentTemplate Name=\"" + name + "\" Guid=\"" + TemplateId(guid) + "\">" +
               TemplateParameter("TypeName", "string", type) + TemplateParameter("Optional", "bool", "false") +
               TemplateParameter("Order", "int", std::to_string(order)) + parameters + "</ComponentTemplate>";
    }

    // hubType: "Game::CreatureHub" or "Game::PlayerComponent"; overrides replace parameter values by
    // name (the names are unique across the components); extraTypes: further components without
    // parameters. guid numbers the template and its components (guid .. guid + 8 and one more for
    // each further component) and must keep clear of the other templates of the world. model: the
    // model component's type and its parameters (name, type, value), the plain creature model
    // without parameters by default.
    struct ModelPart
    {
        std::string TypeName = "Game::CreatureModelComponent";
        std::vector<std::array<std::string, 3>> Parameters;
    };

    // The model part of a four-legged creature of the shipped models: its model and texture, a cull
    // radius of 2 with a shadow, and the tests' gait (animation speed 0.5, legs swinging 0.6 in front
    // and 0.5 behind, 1.5 times that in the gallop, a bob of 0.1, pawing while grazing).
    inline ModelPart FourLeggedModel(const std::string& creature, bool canTrot = true, bool canGallop = true,
                                     bool gallopSound = false)
    {
        auto flag = [](bool value) { return std::string(value ? "true" : "false"); };
        return {"Game::CreatureModelD",
                {{"ModelName", "string", "Models/Creatures/" + creature},
                 {"TextureName", "string", "Textures/Creatures/" + creature},
                 {"CullRadius", "float", "2"},
                 {"DropsShadow", "bool", "true"},
                 {"SortKey", "int", "0"},
                 {"WalkAnimationSpeed", "float", "0.5"},
                 {"FrontLegsAngle", "float", "0.6"},
                 {"HindLegsAngle", "float", "0.5"},
                 {"GallopLegsFactor", "float", "1.5"},
                 {"WalkBobHeight", "float", "0.1"},
                 {"PawWhenFeeding", "bool", "true"},
                 {"CanGallop", "bool", flag(canGallop)},
                 {"CanTrot", "bool", flag(canTrot)},
                 {"GallopSound", "bool", flag(gallopSound)}}};
    }

    // The model part of a swimmer of the shipped models: a stroke of 2 a second, the tail beating
    // sideways or, for the whales, up and down.
    inline ModelPart SwimmerModel(const std::string& creature, bool verticalTail)
    {
        return {"Game::CreatureModelB",
                {{"ModelName", "string", "Models/Creatures/" + creature},
                 {"TextureName", "string", "Textures/Creatures/" + creature},
                 {"CullRadius", "float", "4"},
                 {"DropsShadow", "bool", "false"},
                 {"SortKey", "int", "0"},
                 {"IsTailVertical", "bool", verticalTail ? "true" : "false"},
                 {"SwimAnimationSpeed", "float", "2"}}};
    }

    // The model part of a bird of the shipped models (three wing beats a second, one stride per unit
    // of speed, two pecks a second, a bob of 0.1) and of a two-legged runner (half a stride per unit
    // of speed, a swing of 0.5, a bob of 0.1).
    inline ModelPart BirdModel(const std::string& creature)
    {
        return {"Game::CreatureModelA",
                {{"ModelName", "string", "Models/Creatures/" + creature},
                 {"TextureName", "string", "Textures/Creatures/" + creature},
                 {"CullRadius", "float", "1"},
                 {"DropsShadow", "bool", "true"},
                 {"SortKey", "int", "0"},
                 {"FlapFrequency", "float", "3"},
                 {"WalkAnimationSpeed", "float", "1"},
                 {"FeedSpeed", "float", "2"},
                 {"WalkBobHeight", "float", "0.1"}}};
    }
    inline ModelPart RunnerModel(const std::string& creature)
    {
        return {"Game::CreatureModelC",
                {{"ModelName", "string", "Models/Creatures/" + creature},
                 {"TextureName", "string", "Textures/Creatures/" + creature},
                 {"CullRadius", "float", "2"},
                 {"DropsShadow", "bool", "true"},
                 {"SortKey", "int", "0"},
                 {"WalkAnimationSpeed", "float", "0.5"},
                 {"WalkLegsAngle", "float", "0.5"},
                 {"WalkBobHeight", "float", "0.1"}}};
    }

    inline std::string CreatureTemplate(const std::string& name, int guid,
                                        const std::string& hubType = "Game::CreatureHub",
                                        const std::map<std::string, std::string>& overrides = {},
                                        const std::vector<std::string>& extraTypes = {}, const ModelPart& model = {})
    {
        struct Parameter
        {
            std::string Name;
            std::string Type;
            std::string Value;
        };
        struct Part
        {
            std::string Name;
            std::string TypeName;
            std::vector<Parameter> Parameters;
        };
        std::vector<Part> parts{
            {"Body",
             "Game::BodyComponent",
             {{"Position", "Vector3", "0, 0, 0"},
              {"Rotation", "Quaternion", "0, 0, 0, 1"},
              {"BoxSize", "Vector3", "0.6, 1.8, 0.6"},
              {"CanCrouch", "bool", "true"},
              {"Mass", "float", "70"},
              {"Density", "float", "0.95"},
              {"AirDrag", "Vector2", "0.25, 0.25"},
              {"FluidDrag", "Vector2", "2, 2"},
              {"FluidSwayAngle", "float", "0"},
              {"FluidTurnSpeed", "float", "0"},
              {"CanFreezeInIce", "bool", "true"},
              {"Velocity", "Vector3", "0, 0, 0"},
              {"MaxSmoothRiseHeight", "float", "0.5"},
              {"ParentBody", "Game::EntityReference", "null:"},
              {"ParentOffset", "Vector3", "0, 0, 0"},
              {"ParentOffsetRotation", "Quaternion", "0, 0, 0, 1"}}},
            {"Hub",
             hubType,
             {{"StateFlag", "bool", "false"},
              {"Category", "int", "1"},
              {"Title", "string", "Tester"},
              {"Phrases", "string", "pushed,tripped"}}},
            {"Health",
             "Game::HealthComponent",
             {{"Toughness", "float", "24"},
              {"SafeLandingSpeed", "float", "10"},
              {"BurnResistance", "float", "5"},
              {"RemainsLifetime", "float", "10"},
              {"RespirationKind", "int", "0"},
              {"SuffersOutOfWater", "bool", "false"},
              {"Health", "float", "1"},
              {"Breath", "float", "1"},
              {"BreathCapacity", "float", "10"},
              {"TimeOfDeath", "double", "-1"},
              {"DeathCause", "string", ""}}},
            {"Sounds",
             "Game::CreatureSoundsComponent",
             {{"SoundName1", "string", ""},
              {"SoundName1b", "string", ""},
              {"SoundName2", "string", ""},
              {"SoundName3", "string", "Audio/Creatures/Pain"},
              {"SoundName4", "string", ""},
              {"SoundName5", "string", ""},
              {"SoundName6", "string", ""},
              {"SoundName7", "string", ""},
              {"Range1", "float", "8"},
              {"Range1b", "float", "8"},
              {"AlternateChance", "float", "0"},
              {"Range2", "float", "6"},
              {"Range3", "float", "6"},
              {"Range4", "float", "6"},
              {"Range5", "float", "6"},
              {"Range6", "float", "6"},
              {"Range7", "float", "6"}}},
            {"Model", model.TypeName, {}},
            {"Spawn",
             "Game::SpawnComponent",
             {{"KeepFlag", "bool", "false"}, {"SpawnTime", "double", "-1"}, {"DespawnTime", "double", "-1"}}},
            {"Burning", "Game::BurningComponent", {{"BurnTime", "float", "0"}}},
            {"Motion",
             "Game::BodyMotionComponent",
             {{"IsCreativeFlying", "bool", "false"},
              {"Acceleration", "float", "4"},
              {"WalkSpeed", "float", "4"},
              {"LadderSpeed", "float", "2"},
              {"JumpSpeed", "float", "6"},
              {"CreativeFlySpeed", "float", "12"},
              {"FlySpeed", "float", "0"},
              {"SwimSpeed", "float", "2"},
              {"TurnSpeed", "float", "3"},
              {"LookSpeed", "float", "3"},
              {"InAirWalkFactor", "float", "0.2"},
              {"TurningWalkFactor", "float", "0"},
              {"MinTraction", "float", "0.05"},
              {"RecenterYaw", "bool", "false"},
              {"RecenterPitch", "bool", "false"}}},
        };
        for (const auto& p : model.Parameters)
            parts[4].Parameters.push_back(Parameter{p[0], p[1], p[2]});
        for (size_t i = 0; i < extraTypes.size(); ++i)
            parts.push_back(Part{"Extra" + std::to_string(i), extraTypes[i], {}});
        auto id = TemplateId;
        std::string xml = "<EntityTemplate Name=\"" + name + "\" Guid=\"" + id(guid) + "\">";
        for (size_t i = 0; i < parts.size(); ++i)
        {
            const Part& part = parts[i];
            xml += std::string("<ComponentTemplate Name=\"") + part.Name + "\" Guid=\"" +
                   id(guid + 1 + static_cast<int>(i)) + "\"><Parameter Name=\"TypeName\" Value=\"" + part.TypeName +
                   "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>"
                   "<Parameter Name=\"Order\" Value=\"" +
                   std::to_string(i) + "\" Type=\"int\"/>";
            for (const Parameter& p : part.Parameters)
            {
                auto found = overrides.find(p.Name);
                xml += std::string("<Parameter Name=\"") + p.Name + "\" Value=\"" +
                       (found != overrides.end() ? found->second : p.Value) + "\" Type=\"" + p.Type + "\"/>";
            }
            xml += "</ComponentTemplate>";
        }
        return xml + "</EntityTemplate>";
    }

    // A creature template with a step sound of the creature's own on a sound material, in its voice's
    // footstep table (numbered by guid), which comes before the world's.
    inline std::string WithOwnFootstep(std::string xml, int guid, const std::string& material, const std::string& sound)
    {
        char id[40];
        std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x", guid);
        std::size_t voice = xml.find("Name=\"Sounds\"");
        xml.insert(xml.find("</ComponentTemplate>", voice),
                   std::string("<ParameterSet Name=\"FootstepSounds\" Guid=\"") + id + "\"><Parameter Name=\"" +
                       material + "\" Value=\"" + sound + "\" Type=\"string\"/></ParameterSet>");
        return xml;
    }

    // A whole creature with the player's hub (template guid and its parts as CreatureTemplate numbers
    // them) and, beside it, what a player uses its hands with: a player inventory of 16 slots (the
    // first active), a miner, the player's interface and input; those number their guids from
    // partsGuid (partsGuid .. partsGuid + 4).
    inline std::string PlayerWithMinerTemplate(const std::string& name, int guid, int partsGuid)
    {
        auto component = [](const char* part, int id, const char* type, const std::string& parameters)
        {
            return std::string("<ComponentTemplate Name=\"") + part + "\" Guid=\"" + TemplateId(id) +
                   "\"><Parameter Name=\"TypeName\" Value=\"" + type +
                   "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>" + parameters +
                   "</ComponentTemplate>";
        };
        std::string creature = CreatureTemplate(name, guid, "Game::PlayerComponent", {{"Mass", "10"}, {"Density", "1"}});
        std::string player = creature.substr(0, creature.rfind("</EntityTemplate>"));
        player += component("Inventory", partsGuid, "Game::PlayerInventory",
                            "<Parameter Name=\"Order\" Value=\"9\" Type=\"int\"/>"
                            "<Parameter Name=\"SlotsCount\" Value=\"16\" Type=\"int\"/>"
                            "<Parameter Name=\"ActiveSlotIndex\" Value=\"0\" Type=\"int\"/>"
                            "<ParameterSet Name=\"Slots\" Guid=\"" + TemplateId(partsGuid + 1) + "\"/>") +
                  component("Miner", partsGuid + 2, "Game::MinerComponent",
                            "<Parameter Name=\"Order\" Value=\"10\" Type=\"int\"/>"
                            "<Parameter Name=\"MeleePower\" Value=\"1\" Type=\"float\"/>"
                            "<Parameter Name=\"AutoInteractRate\" Value=\"0\" Type=\"float\"/>") +
                  component("Gui", partsGuid + 3, "Game::PlayerGuiComponent", "<Parameter Name=\"Order\" Value=\"11\" Type=\"int\"/>") +
                  component("Input", partsGuid + 4, "Game::PlayerInputComponent",
                            "<Parameter Name=\"Order\" Value=\"12\" Type=\"int\"/>");
        return player + "</EntityTemplate>";
    }
} // namespace GameTests
