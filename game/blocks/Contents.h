#pragma once

// The content indices the game's code names, in one place. A cell keeps its content in its low ten
// bits, so each number here is also what a stored world holds for the block. Indices the game's
// rules bind a block to keep them; the game's own blocks take indices no rule binds.
namespace Game::Contents
{
    // The ground, the fluids and the plants the rules name.
    constexpr int Air = 0;
    constexpr int Dirt = 2;
    constexpr int Sandstone = 4;
    constexpr int Planks = 5;
    constexpr int Sand = 7;
    // The plain stone of the rim of a sandy marker plot.
    constexpr int SandstoneRim = 52;
    constexpr int Grass = 8;
    constexpr int OakWood = 9;
    constexpr int BirchWood = 10;
    constexpr int SpruceWood = 11;
    constexpr int Glass = 15;
    constexpr int Water = 18;
    constexpr int Snow = 61;
    constexpr int Ice = 62;
    constexpr int Magma = 92;
    constexpr int PineWood = 255;
    constexpr int PalmWood = 262;

    // The blocks with an inventory, and the crafting table.
    constexpr int CraftingTable = 27;
    constexpr int Chest = 45;
    constexpr int Furnace = 64;
    constexpr int LitFurnace = 65;
    constexpr int Dispenser = 216;

    // The circuit blocks whose settings the edit handlers keep.
    constexpr int Switch = 141;
    constexpr int Button = 142;
    constexpr int MemoryBank = 186;
    constexpr int TruthTable = 188;

    // The items the rules name: what snow and ripe wheat drop, the hand cannon's powder and wad
    // (the grain) and shot, what an egg spoils into, the item a new player starts with, the charge
    // the cell trigger sets off, the item that turns creatures into others, and the four pigments
    // of the paint pail.
    constexpr int Snowball = 85;
    constexpr int Grain = 205;
    constexpr int Powder = 109;
    constexpr int Shot = 214;
    constexpr int RottenEgg = 246;
    constexpr int StartingItem = 162;
    constexpr int TriggerCharge = 147;
    constexpr int ConversionCharm = 158;
    constexpr int RedPigment = 43;
    constexpr int YellowPigment = 24;
    constexpr int BluePigment = 103;
    constexpr int WhitePigment = 22;

    // What the upgrade of a world from format 29 makes of the contents it merges, and the light
    // cell a design glows from.
    constexpr int Rubble = 29;
    constexpr int OldBoards = 169;
    constexpr int LightCell = 17;

    // The finds of the loot of old boards, and the honeycomb of an old hive.
    constexpr int Honeycomb = 111;
    constexpr int CopperCoin = 105;
    constexpr int SilverCoin = 106;
    constexpr int GoldCoin = 107;
    constexpr int ClayBead = 234;
    constexpr int AmberBead = 235;
    constexpr int JadeBead = 236;
    constexpr int DriedHerbs = 159;
    constexpr int Salt = 207;
    constexpr int Beeswax = 179;
    constexpr int GlassMarble = 82;
    constexpr int StoneArrowhead = 113;
    constexpr int BronzePin = 114;
    constexpr int ShellNecklace = 115;
    constexpr int PewterCup = 116;
    constexpr int BoneComb = 124;
    constexpr int BronzeBell = 125;
    constexpr int Straw = 171;
    constexpr int TinSpoon = 172;

    // The plants, leaves and marks the terrain generators set.
    constexpr int OakLeaves = 12;
    constexpr int BirchLeaves = 13;
    constexpr int SpruceLeaves = 14;
    constexpr int PineLeaves = 225;
    constexpr int AcaciaLeaves = 256;
    constexpr int PalmLeaves = 263;
    constexpr int TallGrass = 19;
    constexpr int RedFlower = 20;
    constexpr int YellowFlower = 24;
    constexpr int BlueFlower = 25;
    constexpr int WildRye = 174;
    constexpr int Wheat = 204;
    constexpr int Vine = 197;
    constexpr int Twig = 23;
    constexpr int Torch = 31;
    constexpr int Spikes = 86;
    constexpr int OfferingBowl = 132;
    constexpr int MarkerStone = 189;
    constexpr int SummitFlag = 258;
    // The paint pail's yellow is the yellow flower itself.
    static_assert(YellowPigment == YellowFlower);

    // The wall-fixed blocks: the ladders.
    constexpr int WoodenLadder = 59;
    constexpr int IronLadder = 213;

    // The sapling of the six trees (its data is the tree kind), the hand cannon's shot (Shot above)
    // and the firework.
    constexpr int Sapling = 119;
    constexpr int Firework = 215;

    // What the bowls, sacks, baskets and flasks become when they are worn out.
    constexpr int CrackedBowl = 239;
    constexpr int TornSack = 240;
    constexpr int BrokenBasket = 241;
    constexpr int DriedFlask = 242;
    constexpr int EmptyFlask = 247;

    // The scratch cell that keeps the shade of the block it stands for.
    constexpr int ShadowPlaceholder = 257;

    // The blocks of the game's own that stand on indices no rule binds.
    constexpr int StoneBrickSlab = 530;
    constexpr int BasaltSlab = 531;
    constexpr int BrickSlab = 532;
    constexpr int BrickStairs = 533;
    constexpr int AcaciaWood = 534;
    constexpr int Cabinet = 535;

    // The digging tools.
    constexpr int StonePick = 536;
    constexpr int IronPick = 537;
    constexpr int StoneShovel = 538;
    constexpr int IronShovel = 539;
    constexpr int StoneAxe = 540;
    constexpr int IronAxe = 541;
} // namespace Game::Contents
