#pragma once

// Every content index of the game, in one place: each block class takes its index from here, and so
// does every handler or rule that names a content. A cell keeps its content in its low ten bits, so
// each number here is also what a stored world holds for the block. Indices the game's rules bind a
// block to keep them; the game's own blocks take indices no rule binds.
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
    constexpr int FireBowl = 130;

    // The blocks of roles without a block of their own: an iron cage and a rope ladder the motion
    // detector sees through (the ladder's steps sound as climbing), felt and brushwood that designs
    // are made of, and the brushwood and the fire bowl that a piston answers for by content.
    constexpr int IronCage = 44;
    constexpr int RopeLadder = 60;
    constexpr int Felt = 71;
    constexpr int Brushwood = 126;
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

    // The thrown charge that goes off five seconds after the throw, trailing pink smoke.
    constexpr int SmokeCharge = 228;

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

    // The thrown spear.
    constexpr int StoneSpear = 550;

    // The cubes: the ground, stone and ores, bricks, the rim stones, the farmland and the cactus,
    // the piston's arm and the fused charges.
    constexpr int Bedrock = 1;
    constexpr int Granite = 3;
    constexpr int Gravel = 6;
    constexpr int CoalOre = 16;
    constexpr int Bricks = 21;
    constexpr int Cobblestone = 26;
    constexpr int IronOre = 39;
    constexpr int CopperOre = 41;
    constexpr int Clay = 66;
    constexpr int Basalt = 67;
    constexpr int Marble = 68;
    constexpr int Mud = 72;
    constexpr int StoneBricks = 73;
    constexpr int GrassCover = 87;
    constexpr int DarkRimSlab = 95;
    constexpr int DarkRimStone = 96;
    constexpr int RockSalt = 100;
    constexpr int TinOre = 101;
    constexpr int CrystalOre = 112;
    constexpr int Cactus = 127;
    constexpr int RimSlab = 136;
    constexpr int SilverOre = 148;
    constexpr int Amber = 150;
    constexpr int Farmland = 168;
    constexpr int BuriedBoards = 190;
    constexpr int RimStone = 217;
    constexpr int PistonArm = 238;
    constexpr int CarvedJade = 370;
    constexpr int PowderKeg = 480;
    constexpr int BlastCharge = 481;

    // The blocks of other shapes: layers, sprites and small flat items, fire, the dwellers of the
    // water and the wire.
    constexpr int DryShrub = 28;
    constexpr int Flint = 79;
    constexpr int DesertFlower = 99;
    constexpr int Fire = 104;
    constexpr int FireStarter = 108;
    constexpr int Wire = 133;
    constexpr int Carpet = 208;
    constexpr int SeaUrchin = 226;
    constexpr int Starfish = 229;
    constexpr int Kelp = 232;
    constexpr int Seagrass = 233;
    constexpr int Spark = 248;
    constexpr int FallenLeaves = 261;
    constexpr int Sawdust = 264;

    // The model blocks: slabs and stairs, doors, gates and fences, walls, the gourds and the
    // furnishings.
    constexpr int DirtSlab = 35;
    constexpr int GraniteSlab = 36;
    constexpr int PlankSlab = 37;
    constexpr int CobblestoneSlab = 38;
    constexpr int SandstoneSlab = 40;
    constexpr int MarbleSlab = 42;
    constexpr int DirtStairs = 46;
    constexpr int GraniteStairs = 47;
    constexpr int PlankStairs = 48;
    constexpr int CobblestoneStairs = 49;
    constexpr int StoneBrickStairs = 50;
    constexpr int SandstoneStairs = 51;
    constexpr int MarbleStairs = 53;
    constexpr int BasaltStairs = 54;
    constexpr int PlankDoor = 56;
    constexpr int Stick = 57;
    constexpr int Pebble = 58;
    constexpr int FlowerPot = 63;
    constexpr int PaintPail = 129;
    constexpr int Gourd = 131;
    constexpr int FieldGate = 166;
    constexpr int CampBanner = 167;
    constexpr int Campfire = 209;
    constexpr int Design = 227;
    constexpr int SpoiltGourd = 244;
    constexpr int ThornBush = 265;
    constexpr int IronDoor = 350;
    constexpr int BarredDoor = 351;
    constexpr int IronGate = 352;
    constexpr int Painting = 371;
    constexpr int Shield = 372;
    constexpr int WoodenFence = 373;
    constexpr int IronRailing = 374;
    constexpr int GraniteWall = 375;
    constexpr int StoneBrickWall = 376;
    constexpr int BasaltWall = 377;
    constexpr int LeafCanopy = 378;
    constexpr int WildHive = 400;

    // The items: the pails, the weapons, the eggs and clothes, the tools and the small things a
    // player carries.
    constexpr int EmptyPail = 90;
    constexpr int PailOfWater = 91;
    constexpr int PailOfMagma = 93;
    constexpr int Fertiliser = 102;
    constexpr int PailOfMilk = 110;
    constexpr int Egg = 118;
    constexpr int PaintCleaner = 128;
    constexpr int Whistle = 160;
    constexpr int Seeds = 173;
    constexpr int CowCharm = 178;
    constexpr int Bow = 191;
    constexpr int Arrow = 192;
    constexpr int Crossbow = 200;
    constexpr int Clothes = 203;
    constexpr int HandCannon = 212;
    constexpr int PailOfSourMilk = 245;
    constexpr int PailOfGourdSoup = 251;
    constexpr int PailOfSpoiltSoup = 252;
    constexpr int Sulphur = 330;
    constexpr int SlateFlake = 331;
    constexpr int WoodChips = 332;
    constexpr int Chalk = 333;
    constexpr int RawCrystal = 334;
    constexpr int Malachite = 335;
    constexpr int ObsidianShard = 336;
    constexpr int CopperLump = 337;
    constexpr int Bone = 338;
    constexpr int Hammer = 339;
    constexpr int Chisel = 340;
    constexpr int SeaShell = 341;
    constexpr int Feather = 342;
    constexpr int Twine = 343;
    constexpr int Parchment = 420;
    constexpr int FoldedLetter = 421;
    constexpr int BroadLeaf = 422;
    constexpr int Pennant = 423;
    constexpr int PlayingCard = 424;
    constexpr int Candle = 425;
    constexpr int Pouch = 426;
    constexpr int Bandage = 427;
    constexpr int ReedAmulet = 428;
    constexpr int SilverOreAmulet = 429;
    constexpr int SlateRing = 430;
    constexpr int SilverOreBrooch = 431;
    constexpr int WoodenCasket = 432;
    constexpr int SlateTablet = 433;
    constexpr int GraniteFigurine = 434;
    constexpr int WoodenFigurine = 435;
    constexpr int ReedBracelet = 436;
    constexpr int Grindstone = 437;
    constexpr int Seal = 438;
    constexpr int IronKey = 439;
    constexpr int HandLantern = 440;
    constexpr int MilkFlask = 441;
    constexpr int TonicFlask = 442;
    constexpr int LeatherFlask = 443;
    constexpr int WheyFlask = 444;
    constexpr int RoseBowl = 445;
    constexpr int UmberBowl = 446;
    constexpr int PaleBowl = 447;
    constexpr int BurlapSack = 448;
    constexpr int GrainSack = 449;
    constexpr int FeltSack = 450;
    constexpr int PaleBasket = 451;
    constexpr int DyedBasket = 452;
    constexpr int WickerBasket = 453;
    constexpr int IronIngot = 454;
    constexpr int CopperIngot = 455;
    constexpr int BannerCompass = 456;
    constexpr int PineCone = 457;
    constexpr int SeaGlass = 458;
    constexpr int Ember = 459;
    constexpr int SlateAmulet = 461;
    constexpr int ReedRing = 462;
    constexpr int SilverOreRing = 463;
    constexpr int ReedBrooch = 464;
    constexpr int SlateBrooch = 465;
    constexpr int ReedCasket = 466;
    constexpr int SlateCasket = 467;
    constexpr int SilverOreCasket = 468;
    constexpr int ReedFigurine = 469;
    constexpr int SlateFigurine = 470;
    constexpr int SilverOreFigurine = 471;
    constexpr int SlateBracelet = 472;
    constexpr int SilverOreBracelet = 473;
    constexpr int Hoe = 492;
    constexpr int Boat = 520;

    // The circuit blocks: gates, displays, sensors, lamps, signs, hatches, conductors and the
    // signal models.
    constexpr int Trapdoor = 83;
    constexpr int IronHatch = 84;
    constexpr int Signpost = 97;
    constexpr int WallSign = 98;
    constexpr int LevelGauge = 120;
    constexpr int HumidityGauge = 121;
    constexpr int Battery = 138;
    constexpr int LightBulb = 139;
    constexpr int PressurePlate = 144;
    constexpr int Led = 152;
    constexpr int BinaryDisplay = 182;
    constexpr int SevenSegmentDisplay = 185;
    constexpr int Target = 199;
    constexpr int NoticeBoard = 210;
    constexpr int WallNoticeBoard = 211;
    constexpr int AdjustableDelayGate = 224;
    constexpr int Piston = 237;
    constexpr int LampPanel = 253;
    constexpr int LevelLed = 254;
    constexpr int NotGate = 270;
    constexpr int AndGate = 271;
    constexpr int OrGate = 272;
    constexpr int XorGate = 273;
    constexpr int NandGate = 274;
    constexpr int NorGate = 275;
    constexpr int DelayGate = 276;
    constexpr int Latch = 277;
    constexpr int RealTimeClock = 280;
    constexpr int RandomGenerator = 281;
    constexpr int DigitalToAnalogConverter = 282;
    constexpr int AnalogToDigitalConverter = 283;
    constexpr int ToneGenerator = 284;
    constexpr int Counter = 285;
    constexpr int LightSensor = 286;
    constexpr int MotionDetector = 287;
    constexpr int CellTrigger = 290;
    constexpr int CopperConductor = 291;
    constexpr int SilverConductor = 292;
    constexpr int GoldConductor = 293;
    constexpr int TinConductor = 294;
    constexpr int CobbledConductor = 295;
    constexpr int SignalFlag = 296;
    constexpr int SignalPost = 297;
    constexpr int SignalLantern = 298;
    constexpr int SignalObelisk = 299;
    constexpr int DarkSignalPost = 300;
    constexpr int BlueSignalLantern = 301;
    constexpr int DarkSignalObelisk = 302;
    constexpr int GlowBloom = 303;
    constexpr int WallPanel = 304;
} // namespace Game::Contents
