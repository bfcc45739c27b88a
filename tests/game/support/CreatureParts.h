#pragma once

// Creature templates for the tests and benchmarks of creatures: further components with their
// parameters added to the plain creature template, the parts that move a creature, a test creature
// under every name the spawn rules create, and the subsystems of a world with creatures.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/RandomGenerator.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/components/body/BodyComponent.h"
#include "game/generation/ContentGenerator.h"
#include "game/terrain/ChunkLightPass.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunk.h"
#include "game/terrain/TerrainSubsystem.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/TestWorld.h"

namespace GameTests
{
    // A further component of a creature template: its type and its parameters (name, type, value).
    struct ExtraComponent
    {
        std::string TypeName;
        std::vector<std::tuple<std::string, std::string, std::string>> Parameters;
    };

    // The creature template with the further components added after the standard ones; they take the
    // guids from guid + 0x40 on. The model is the plain creature model unless one is given.
    inline std::string CreatureWithComponents(const std::string& name, int guid, const std::vector<ExtraComponent>& extra,
                                              const std::map<std::string, std::string>& overrides = {},
                                              const ModelPart& model = {})
    {
        std::string xml = CreatureTemplate(name, guid, "Game::CreatureHub", overrides, {}, model);
        std::string parts;
        for (std::size_t i = 0; i < extra.size(); ++i)
        {
            char id[40];
            std::snprintf(id, sizeof id, "00000000-0000-0000-0000-%012x", guid + 0x40 + static_cast<int>(i));
            parts += "<ComponentTemplate Name=\"Part" + std::to_string(i) + "\" Guid=\"" + id +
                     "\"><Parameter Name=\"TypeName\" Value=\"" + extra[i].TypeName +
                     "\" Type=\"string\"/><Parameter Name=\"Optional\" Value=\"false\" Type=\"bool\"/>"
                     "<Parameter Name=\"Order\" Value=\"" + std::to_string(20 + i) + "\" Type=\"int\"/>";
            for (const auto& [key, type, value] : extra[i].Parameters)
                parts += "<Parameter Name=\"" + key + "\" Value=\"" + value + "\" Type=\"" + type + "\"/>";
            parts += "</ComponentTemplate>";
        }
        return xml.insert(xml.rfind("</EntityTemplate>"), parts);
    }

    // The components that move a creature.
    inline std::vector<ExtraComponent> MovingParts()
    {
        return {{"Game::SteeringComponent", {}}, {"Game::LocomotionComponent", {}}};
    }

    // The shipped four-legged land creatures (Sandleaper, Marshox and Dunehump are no longer placed by
    // a rule, their rules now place birds and runners, but stay for the worlds that hold them), the
    // birds and two-legged runners, then the swimmers.
    inline const std::vector<std::string>& LandCreatureNames()
    {
        static const std::vector<std::string> names{
            "Meadowbuck",  "Scrubgoat",   "Sandleaper", "Grassmare",  "Tuskpig",     "Marshox",    "Ringhorn",
            "RinghornDoe", "Frostantler", "FrostantlerDoe", "Mossbear", "Greyprowler", "Duneprowler", "Sootcat",
            "Tuftcat",     "Floebear",    "Puffsheep",  "Patchcow",   "Mudhog",      "Sundonkey",  "Woolyak",
            "Dunehump",    "Stonebadger", "Snoutback",  "Greytrunk",  "Gloomhyena",  "Frostmusk",  "Flamestripe",
            "Rosettecat",  "Scaleback",   "Bandhorse",  "Humpbison",  "Frostfox",    "Cliffgoat",  "Dapplepony",
            "Sandgazelle", "Tallneck",    "Hornsnout"};
        return names;
    }
    inline const std::vector<std::string>& BirdAndRunnerNames()
    {
        static const std::vector<std::string> names{"Cliffgull", "Marshhen", "Ridgestrider"};
        return names;
    }
    // The tame kinds of the creatures that carry riders: no rule places them.
    inline const std::vector<std::string>& SaddledNames()
    {
        static const std::vector<std::string> names{"GrassmareSaddled", "BandhorseSaddled", "DappleponySaddled",
                                                    "SundonkeySaddled", "DunehumpSaddled"};
        return names;
    }
    inline const std::vector<std::string>& SwimmerNames()
    {
        static const std::vector<std::string> names{"Silverfin", "Reefbass", "Bluerunner", "Flatray",
                                                    "Spotcod",   "Lakeperch", "Sandsole",  "Mudcarp",
                                                    "Goldminnow", "Greatfin", "Deepwhale"};
        return names;
    }

    // Plain test creatures under every name the rules create (land ones roam, swimmers only swim),
    // guids from guid on.
    inline std::string RuleCreatureTemplates(int guid)
    {
        std::string xml;
        for (const std::string& name : LandCreatureNames())
        {
            std::vector<ExtraComponent> parts = MovingParts();
            parts.push_back({"Game::RoamBehaviour", {}});
            parts.push_back({"Game::BehaviourSelector", {}});
            xml += CreatureWithComponents(name, guid, parts, {{"BoxSize", "0.8, 1.2, 0.8"}});
            guid += 0x80;
        }
        for (const std::string& name : BirdAndRunnerNames())
        {
            std::vector<ExtraComponent> parts = MovingParts();
            parts.push_back({"Game::RoamBehaviour", {}});
            parts.push_back({"Game::BehaviourSelector", {}});
            xml += CreatureWithComponents(name, guid, parts, {{"BoxSize", "0.5, 0.6, 0.5"}});
            guid += 0x80;
        }
        for (const std::string& name : SwimmerNames())
        {
            xml += CreatureWithComponents(name, guid, MovingParts(),
                                          {{"BoxSize", "0.5, 0.4, 0.5"}, {"WalkSpeed", "0"}, {"Density", "1"}, {"RespirationKind", "1"}, {"BreathCapacity", "1000"}});
            guid += 0x80;
        }
        return xml;
    }

    // Whether the body is inside solid cells: its box, less the 0.04 that the body's collision
    // allows on the sides and less the band at its feet in which it rises smoothly onto a step,
    // overlaps a collision box of a collidable cell. A sideways move tests a box 0.04 shorter at
    // each end, so a step up to the rise height and 0.04 more is climbed: the band is that high.
    // With a shift, the box is tested moved by it (where a body set down in the air lands, say).
    inline bool EntersSolidCells(const Game::BodyComponent& body, const Game::Terrain& terrain,
                                 Engine::Vector3 shift = Engine::Vector3(0.0f, 0.0f, 0.0f))
    {
        Engine::BoundingBox box = body.BoundingBox();
        box.Min += shift;
        box.Max += shift;
        box.Min.X += 0.05f;
        box.Min.Z += 0.05f;
        box.Max.X -= 0.05f;
        box.Max.Z -= 0.05f;
        box.Min.Y += body.MaxSmoothRiseHeight() + 0.04f + 0.01f;
        box.Max.Y -= 0.01f;
        for (int x = Game::Terrain::ToCell(box.Min.X); x <= Game::Terrain::ToCell(box.Max.X); ++x)
            for (int y = Game::Terrain::ToCell(box.Min.Y); y <= Game::Terrain::ToCell(box.Max.Y); ++y)
                for (int z = Game::Terrain::ToCell(box.Min.Z); z <= Game::Terrain::ToCell(box.Max.Z); ++z)
                {
                    int value = terrain.ReadCell(x, y, z);
                    const Game::BlockType* block = Game::BlockRegistry::Block(value);
                    if (!block->IsCollidable)
                        continue;
                    Engine::Vector3 corner(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    for (const Engine::BoundingBox& b : block->GetCollisionBoxes(nullptr, value))
                    {
                        Engine::BoundingBox cell(b.Min + corner, b.Max + corner);
                        if (cell.Min.X < box.Max.X && box.Min.X < cell.Max.X && cell.Min.Y < box.Max.Y &&
                            box.Min.Y < cell.Max.Y && cell.Min.Z < box.Max.Z && box.Min.Z < cell.Max.Z)
                            return true;
                    }
                }
        return false;
    }

    // The chunks from (firstX, firstZ) to (lastX, lastZ) generated by the world's own generator, lit
    // by the sun and their light sources, and ready (state 9).
    inline void GenerateReadyChunks(Game::TerrainSubsystem& terrainSubsystem, int firstX, int lastX, int firstZ,
                                    int lastZ)
    {
        Game::Terrain& terrain = *terrainSubsystem.Terrain();
        const Game::ContentGenerator& generator = *terrainSubsystem.ContentGenerator();
        for (int cx = firstX; cx <= lastX; ++cx)
            for (int cz = firstZ; cz <= lastZ; ++cz)
            {
                Game::TerrainChunk& chunk = *terrain.AllocateChunk(cx, cz);
                generator.GenerateChunkPass1(chunk);
                generator.GenerateChunkPass2(chunk);
                generator.GenerateChunkPass3(chunk);
                generator.GenerateChunkPass4(chunk);
            }
        Game::ChunkLightPass light(terrain);
        for (Game::TerrainChunk* chunk : *terrain.AllChunks())
            light.GenerateChunkSunLightAndHeight(*chunk, 15);
        for (Game::TerrainChunk* chunk : *terrain.AllChunks())
            light.GenerateChunkLightSources(*chunk);
        light.PropagateLightSources();
        for (Game::TerrainChunk* chunk : *terrain.AllChunks())
            chunk->State = 9;
    }

    // The same for the chunks from (first, first) to (last, last).
    inline void GenerateReadyChunks(Game::TerrainSubsystem& terrainSubsystem, int first, int last)
    {
        GenerateReadyChunks(terrainSubsystem, first, last, first, last);
    }

    // count entities of the template, each standing on the ground of a column drawn at random from
    // x and z in -40..39 (within the chunks -3..2), in the world.
    inline std::vector<std::shared_ptr<Entities::Entity>> PlaceOnGround(Entities::EntityContainer& world,
                                                                       const std::string& templateName, int count,
                                                                       int seed)
    {
        Game::Terrain& terrain = *world.FindSubsystem<Game::TerrainSubsystem>(true)->Terrain();
        Engine::RandomGenerator random(seed);
        std::vector<std::shared_ptr<Entities::Entity>> placed;
        for (int i = 0; i < count; ++i)
        {
            int x = random.Int(-40, 39), z = random.Int(-40, 39);
            auto entity = CreateEntity(world, templateName);
            entity->FindComponent<Game::BodyComponent>(true)->Position(
                Engine::Vector3(static_cast<float>(x) + 0.5f, static_cast<float>(terrain.ScanTopHeight(x, z) + 1),
                                static_cast<float>(z) + 0.5f));
            world.AddEntity(entity);
            placed.push_back(entity);
        }
        return placed;
    }

    // The subsystems of a whole test world with creatures. The path finding comes before the
    // terrain, so that its worker has stopped when the terrain is disposed.
    inline std::vector<std::string> CreatureWorldSubsystems()
    {
        std::vector<std::string> names = AllWorldSubsystems();
        names.insert(std::find(names.begin(), names.end(), "TerrainSubsystem"), "PathfindingSubsystem");
        names.push_back("EntityStorageSubsystem");
        names.push_back("CreatureSpawnSubsystem");
        names.push_back("MarkedCellsSubsystem");
        names.push_back("GlowSubsystem");
        return names;
    }

} // namespace GameTests
