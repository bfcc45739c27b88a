/*
 * Gathers bad block contents from many places into one list, so that a test can examine everything
 * and then show all failures at once. Check looks a cell value up in the static block registry and
 * records a line for each value it rejects; Failures and Report read those lines back.
 * NamedContents supplies name and content pairs that can be passed to Check, the name serving as
 * the place. The blocks must be registered before the first Check.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"
#include "game/terrain/CellValue.h"

namespace BlockTests
{
    // Collects the cell values that do not resolve to a registered block of the loaded table: an
    // unregistered content reads as the air block, so an item of it would be an invisible "Air".
    class ContentChecks
    {
    public:
        // Whether the value's content is a registered block other than air (with allowNothing, 0 is
        // taken too: an item that is used up).
        bool Check(int value, const std::string& where, bool allowNothing = false)
        {
            // Only the content part of the value decides the result; whatever else the value
            // carries is neither compared nor reported.
            const int content = Game::CellValue::Content(value);
            // This has to come before the lookup, because the test below rejects content 0 even
            // though air is a registered block.
            if (content == 0 && allowNothing)
                return true;
            // The lookup alone proves nothing, since an unregistered content still yields a block,
            // namely air.
            const Game::BlockType* block = Game::BlockRegistry::Block(value);
            // Comparing the index exposes that fallback: if 900 is unregistered, the block found
            // is air with index 0, which differs from 900, and the check fails.
            if (content != 0 && block != nullptr && block->BlockIndex == content)
                return true;
            // The place is the caller's own text, so it should be specific enough to find the
            // value again: "Chest slot 2" with content 900 gives "Chest slot 2: content 900". The
            // same content failing in two places is recorded twice.
            failures.push_back(where + ": content " + std::to_string(content));
            return false;
        }

        // Refers to the live list, so it must not outlive the checker, and a later failing Check
        // may invalidate iterators into it.
        const std::vector<std::string>& Failures() const { return failures; }

        // Joins the failures in the order they were found, one per line with a newline after each;
        // the text is empty when nothing failed.
        std::string Report() const
        {
            std::string text;
            for (const std::string& failure : failures)
                text += failure + "\n";
            return text;
        }

    private:
        // Grows over the whole life of the object and is never cleared, so separate results need
        // separate checkers.
        std::vector<std::string> failures;
    };

    // Every content the code names in the header of content constants, with its name.
    inline std::vector<std::pair<std::string, int>> NamedContents()
    {
        namespace C = Game::Contents;
        // The list is kept by hand: a new constant needs its own entry here, or a test that walks
        // the list passes over it. Nothing ties the text to the constant beside it, so a renamed
        // constant needs both halves changed. Being a vector of pairs, it would keep two names
        // that share one content as separate entries.
        return {
            {"Dirt", C::Dirt},
            {"Sandstone", C::Sandstone},
            {"Planks", C::Planks},
            {"Sand", C::Sand},
            {"SandstoneRim", C::SandstoneRim},
            {"Grass", C::Grass},
            {"OakWood", C::OakWood},
            {"BirchWood", C::BirchWood},
            {"SpruceWood", C::SpruceWood},
            {"Glass", C::Glass},
            {"Water", C::Water},
            {"Snow", C::Snow},
            {"Ice", C::Ice},
            {"Magma", C::Magma},
            {"PineWood", C::PineWood},
            {"PalmWood", C::PalmWood},
            {"CraftingTable", C::CraftingTable},
            {"Chest", C::Chest},
            {"Furnace", C::Furnace},
            {"LitFurnace", C::LitFurnace},
            {"Dispenser", C::Dispenser},
            {"Switch", C::Switch},
            {"Button", C::Button},
            {"MemoryBank", C::MemoryBank},
            {"TruthTable", C::TruthTable},
            {"ShadowPlaceholder", C::ShadowPlaceholder},
            {"Snowball", C::Snowball},
            {"Grain", C::Grain},
            {"Powder", C::Powder},
            {"Shot", C::Shot},
            {"RottenEgg", C::RottenEgg},
            {"StartingItem", C::StartingItem},
            {"TriggerCharge", C::TriggerCharge},
            {"RedPigment", C::RedPigment},
            {"YellowPigment", C::YellowPigment},
            {"BluePigment", C::BluePigment},
            {"WhitePigment", C::WhitePigment},
            {"StoneBrickSlab", C::StoneBrickSlab},
            {"BasaltSlab", C::BasaltSlab},
            {"BrickSlab", C::BrickSlab},
            {"BrickStairs", C::BrickStairs},
            {"AcaciaWood", C::AcaciaWood},
            {"Cabinet", C::Cabinet},
            {"ConversionCharm", C::ConversionCharm},
            {"Rubble", C::Rubble},
            {"OldBoards", C::OldBoards},
            {"LightCell", C::LightCell},
            {"Honeycomb", C::Honeycomb},
            {"CopperCoin", C::CopperCoin},
            {"SilverCoin", C::SilverCoin},
            {"GoldCoin", C::GoldCoin},
            {"ClayBead", C::ClayBead},
            {"AmberBead", C::AmberBead},
            {"JadeBead", C::JadeBead},
            {"DriedHerbs", C::DriedHerbs},
            {"Salt", C::Salt},
            {"Beeswax", C::Beeswax},
            {"GlassMarble", C::GlassMarble},
            {"StoneArrowhead", C::StoneArrowhead},
            {"BronzePin", C::BronzePin},
            {"ShellNecklace", C::ShellNecklace},
            {"PewterCup", C::PewterCup},
            {"BoneComb", C::BoneComb},
            {"BronzeBell", C::BronzeBell},
            {"Straw", C::Straw},
            {"TinSpoon", C::TinSpoon},
            {"WoodenLadder", C::WoodenLadder},
            {"IronLadder", C::IronLadder},
            {"Sapling", C::Sapling},
            {"Firework", C::Firework},
            {"CrackedBowl", C::CrackedBowl},
            {"TornSack", C::TornSack},
            {"BrokenBasket", C::BrokenBasket},
            {"DriedFlask", C::DriedFlask},
            {"EmptyFlask", C::EmptyFlask},
            {"StonePick", C::StonePick},
            {"IronPick", C::IronPick},
            {"StoneShovel", C::StoneShovel},
            {"IronShovel", C::IronShovel},
            {"StoneAxe", C::StoneAxe},
            {"IronAxe", C::IronAxe},
        };
    }
} // namespace BlockTests
