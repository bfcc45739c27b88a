#pragma once

// The spawn rules (numbered 1 to 58 in the order the spawn subsystem registers them) that create each
// creature template of the game, and the test whether one of them accepts the cell over which a
// creature was placed.

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/math/Point3.h"
#include "engine/math/Vector3.h"
#include "entity/Entity.h"
#include "entity/TemplateObject.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/terrain/Terrain.h"

namespace GameTests
{
    inline const std::map<std::string, std::set<int>>& RulesOf()
    {
        static const std::map<std::string, std::set<int>> map{
            {"Meadowbuck", {1}},     {"Scrubgoat", {2}},        {"Cliffgull", {3}},      {"Grassmare", {4}},
            {"Tuskpig", {5}},        {"Marshhen", {6}},          {"Ringhorn", {7}},        {"RinghornDoe", {7}},
            {"Frostantler", {8}},    {"FrostantlerDoe", {8}},   {"Mossbear", {9}},        {"Greyprowler", {10, 49}},
            {"Duneprowler", {11, 50}}, {"Sootcat", {12, 33, 51}}, {"Tuftcat", {13, 33, 52, 53}},
            {"Floebear", {14}},      {"Puffsheep", {15}},       {"Patchcow", {15}},       {"Mudhog", {15}},
            {"Sundonkey", {15}},     {"Woolyak", {15}},         {"Ridgestrider", {16}},       {"Stonebadger", {17}},
            {"Snoutback", {18}},     {"Greytrunk", {19}},       {"Gloomhyena", {20, 34, 54}}, {"Frostmusk", {21}},
            {"Flamestripe", {22, 35, 55}}, {"Rosettecat", {23, 36, 56}}, {"Scaleback", {24, 37, 57}},
            {"Bandhorse", {25}},     {"Humpbison", {26}},       {"Frostfox", {27}},       {"Cliffgoat", {28}},
            {"Dapplepony", {29}},    {"Sandgazelle", {30}},     {"Tallneck", {31}},       {"Hornsnout", {32, 38, 58}},
            {"Silverfin", {39}},     {"Reefbass", {40}},        {"Bluerunner", {41}},     {"Flatray", {42}},
            {"Spotcod", {43}},       {"Lakeperch", {44}},       {"Sandsole", {45}},       {"Mudcarp", {45}},
            {"Goldminnow", {46}},    {"Greatfin", {47}},        {"Deepwhale", {48}}};
        return map;
    }

    // The cell a creature was placed over: it is set down 1.1 above the floor of the cell it occupies.
    inline Engine::Point3 PlacementCell(const Engine::Vector3& position)
    {
        return Engine::Point3(Game::Terrain::ToCell(position.X), static_cast<int>(std::lround(position.Y - 1.1f)),
                              Game::Terrain::ToCell(position.Z));
    }

    // Whether a rule that creates the creature's template accepts the cell it was placed over, with
    // the terrain, the sky and the spawn flag as they are now.
    inline bool PlacedByItsRules(Game::CreatureSpawnSubsystem& spawn, Game::CreatureHub& hub)
    {
        Engine::Point3 cell = PlacementCell(hub.Body()->Position());
        Game::SpawnInputs inputs = spawn.ReadSpawnInputs(cell);
        auto rules = RulesOf().find(hub.Entity()->Values().Template()->Name());
        if (rules == RulesOf().end())
            return false;
        for (int k : rules->second)
        {
            const Game::SpawnRule& rule = spawn.Rules()[static_cast<std::size_t>(k - 1)];
            if (rule.Constant == hub.StateFlag() && spawn.TestSpawnPoint(cell, rule.Location) && rule.Weight(inputs) > 0.0f)
                return true;
        }
        return false;
    }
} // namespace GameTests
