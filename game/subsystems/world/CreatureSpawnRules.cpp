// The spawn rules: which creatures may appear where, by the ground, the climate of the column, its
// distance from the sea, the light and the time of day, and how many come at once.

#include <algorithm>
#include <initializer_list>

#include "engine/math/Point3.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/cubes/TintedCubeBlock.h"
#include "game/generation/ContentGenerator.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/CreatureSpawnSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"

using Engine::Point3;

namespace Game
{
    namespace
    {
        // Ground contents the rules name.
        constexpr int Dirt = 2;
        constexpr int Granite = 3;
        constexpr int Sandstone = 4;
        constexpr int Gravel = 6;
        constexpr int Sand = 7;
        constexpr int Grass = 8;
        constexpr int Leaves = 12;
        // Besides serving as ground for two of the surface rules, this is the content the fluid
        // rules demand at the spawn point itself, and the one that marks a column as wet in the
        // BottomFish scan.
        constexpr int Water = 18;
        constexpr int Ice = 62;
        constexpr int Clay = 66;
        constexpr int Basalt = 67;

        bool In(int g, std::initializer_list<int> set)
        {
            return std::find(set.begin(), set.end(), g) != set.end();
        }
    } // namespace

    // Gathers in one go what the weight functions may ask about a point, so that they stay pure
    // tests on numbers. Three heights are involved: the ground is the cell below the point, the
    // light comes from the cell above it, and the climate and top height belong to the whole
    // column.
    SpawnInputs CreatureSpawnSubsystem::ReadSpawnInputs(const Point3& p) const
    {
        const Terrain& cells = *terrain->Terrain();
        SpawnInputs i;
        // Falls below zero on the sea side: the sea fish ask for values under -2, the land
        // creatures mostly for values above 20 or 40.
        i.S = terrain->ContentGenerator()->ShoreDistance(static_cast<float>(p.X), static_cast<float>(p.Z));
        i.T = cells.Temperature(p.X, p.Z);
        i.H = cells.Humidity(p.X, p.Z);
        i.Top = cells.TopHeight(p.X, p.Z);
        i.Y = p.Y;
        i.G = cells.ReadCellContent(p.X, p.Y - 1, p.Z);
        i.L = cells.ReadCellLight(p.X, p.Y + 1, p.Z);
        // The same threshold guards the constant rules in RegisterRules; the two must agree, or a
        // night rule could pass the guard and still weigh nothing.
        i.Night = sky->SkyLightIntensity() < 0.1f;
        // Goes by the block's class instead of its number, so blocks of this class count as ground
        // for the rules that test Tinted without being listed there. The cast gives null, hence
        // false, for blocks of other classes.
        i.Tinted = dynamic_cast<const TintedCubeBlock*>(BlockRegistry::Block(i.G)) != nullptr;
        return i;
    }

    // Fills the rule list. Each rule pairs a weight function, which turns the inputs of a point
    // into a score with 0 for unsuitable, with a create function, which places the creatures and
    // answers how many came. Each call appends, so a second call would enter the rules twice. The
    // stored functions outlive this method: they hold their helpers by value and the names as
    // string literals, but they keep this pointer, so the subsystem must stay at its address while
    // the rules are in use.
    void CreatureSpawnSubsystem::RegisterRules()
    {
        using Inputs = SpawnInputs;
        // Creates n of the template at the point and answers how many came.
        auto spawn = [this](const SpawnRule& rule, const char* name, const Point3& p, int n)
        { return static_cast<int>(SpawnAtPoint(rule, name, p, n).size()); };
        // Periodic and constant are passed on to the rule; constant also makes Suitability refuse
        // the rule by day. The weight and create arguments are copied into the rule, so the local
        // lambdas given here may go out of scope.
        auto add = [this](const char* name, SpawnLocation location, bool periodic, bool constant, auto weight,
                          auto create)
        {
            // The reference is used only within this call, before the next add can make the list
            // grow and move its rules.
            SpawnRule& rule = rules.emplace_back(name, location, periodic, constant);
            rule.Weight = weight;
            // The rule arrives as an argument instead of being captured, so the closure stays
            // valid when the list moves its rules.
            rule.Suitability = [this](const SpawnRule& r, const Point3& p)
            {
                // The night rules test the sky first and read nothing by day.
                if (r.Constant && !(sky->SkyLightIntensity() < 0.1f))
                    return 0.0f;
                // The creatures of the fluid rules live in water: in the hot fluid of an underground
                // pool they would burn to death as soon as they appeared.
                if (r.Location == SpawnLocation::Fluid && terrain->Terrain()->ReadCellContent(p.X, p.Y, p.Z) != Water)
                    return 0.0f;
                // Reached only after the cheap tests, because this call reads several column and
                // cell values for the point.
                return r.Weight(ReadSpawnInputs(p));
            };
            rule.Spawn = create;
        };
        // One creature of a template, or a number drawn from a..b.
        auto one = [spawn](const char* name)
        { return [spawn, name](const SpawnRule& r, const Point3& p) { return spawn(r, name, p, 1); }; };
        auto some = [this, spawn](const char* name, int a, int b)
        { return [this, spawn, name, a, b](const SpawnRule& r, const Point3& p) { return spawn(r, name, p, random.Int(a, b)); }; };
        // A group: n in 3..5, the first min(1..3, n) of one template, the rest of the other.
        auto group = [this, spawn](const char* first, const char* second)
        {
            return [this, spawn, first, second](const SpawnRule& r, const Point3& p)
            {
                int n = random.Int(3, 5);
                // As n is at least 3 and the draw at most 3, the remainder is never negative, but
                // it can be zero: n 3 and a 3 ask for three of the first template and none of the
                // second, n 5 and a 1 for one and four.
                int a = std::min(random.Int(1, 3), n);
                // The sum counts the creatures that really came, which may differ from n.
                return spawn(r, first, p, a) + spawn(r, second, p, n - a);
            };
        };

        constexpr auto Lit = SpawnLocation::LitGround;
        constexpr auto Dark = SpawnLocation::DarkGround;
        constexpr auto Fluid = SpawnLocation::Fluid;

        // 1-5: near the views every minute, and in the first spawns.
        add("Meadowbuck", Lit, true, false,
            [](const Inputs& i)
            {
                // Comparing Y with Top keeps the creature on the surface of its column; only the
                // first five rules do this, the later ones set a fixed height limit instead.
                return i.H > 8 && i.T > 4 && i.S > 40.0f && i.Y >= i.Top && (i.Tinted || In(i.G, {Dirt, Grass, Water}))
                           ? 2.0f : 0.0f;
            },
            one("Meadowbuck"));
        add("Scrubgoat", Lit, true, false,
            [](const Inputs& i)
            {
                // The climate test is the exact opposite of Meadowbuck's, so the two never score
                // at the same point: H 9 and T 5 suit Meadowbuck, H 9 and T 4 suit Scrubgoat.
                return (i.H <= 8 || i.T <= 4) && i.S > 40.0f && i.Y >= i.Top &&
                               (i.Tinted || In(i.G, {Dirt, Sand, Grass, Ice}))
                           ? 2.0f : 0.0f;
            },
            one("Scrubgoat"));
        add("Cliffgull", Lit, true, false,
            [](const Inputs& i)
            {
                // Both bounds are strict and the upper one meets the lower bound of the two rules
                // above, so this coastal strip never overlaps them; at S 40 exactly none of the
                // three scores.
                return -100.0f < i.S && i.S < 40.0f && i.Y >= i.Top && In(i.G, {Gravel, Sand, Water, Ice}) ? 2.0f : 0.0f;
            },
            one("Cliffgull"));
        add("Grassmare", Lit, true, false,
            [](const Inputs& i)
            {
                // These rules are not exclusive. On surface sand at S 35 and T 5, Cliffgull weighs
                // 2 while Grassmare and Tuskpig weigh 1.5 each.
                return i.T > 3 && i.S > 30.0f && i.Y >= i.Top && (i.Tinted || In(i.G, {Dirt, Sand, Grass})) ? 1.5f : 0.0f;
            },
            one("Grassmare"));
        add("Tuskpig", Lit, true, false,
            [](const Inputs& i)
            {
                return i.T > 3 && i.S > 20.0f && i.Y >= i.Top && (i.Tinted || In(i.G, {Dirt, Sand, Grass})) ? 1.5f : 0.0f;
            },
            some("Tuskpig", 1, 2));

        // 6-32: the first spawns of areas in daylight.
        auto lit = [](auto condition, float weight)
        { return [condition, weight](const Inputs& i) { return condition(i) ? weight : 0.0f; }; };
        add("Marshhen", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.H > 8 && i.Y < 80 && In(i.G, {Dirt, Grass}); }, 0.25f),
            one("Marshhen"));
        // Shares its limits with FrostantlerHerd except for the temperature, which splits them
        // without gap or overlap: T 8 gives Ringhorn, T 7 gives Frostantler. Moving one bound
        // means moving the other.
        add("RinghornHerd", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.H > 4 && i.T >= 8 && i.Y < 70 && In(i.G, {Dirt, Grass}); },
                0.05f),
            group("Ringhorn", "RinghornDoe"));
        add("FrostantlerHerd", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.H > 4 && i.T < 8 && i.Y < 70 && In(i.G, {Dirt, Grass}); },
                0.05f),
            group("Frostantler", "FrostantlerDoe"));
        // Lies wholly inside the FrostantlerHerd conditions, being colder and wetter, so where
        // this rule weighs 0.01 the herd weighs 0.05 as well.
        add("MossbearDen", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.H > 8 && i.T < 4 && i.Y < 70 && In(i.G, {Dirt, Grass}); },
                0.01f),
            one("Mossbear"));
        add("GreyprowlerPack", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 40.0f && i.H >= 8 && i.Y < 100 && In(i.G, {Dirt, Grass}); }, 0.075f),
            some("Greyprowler", 1, 3));
        // Dry sand only, with H from 2 up to but not including 8, where GreyprowlerPack begins;
        // the two packs never suit the same point.
        add("DuneprowlerPack", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 40.0f && i.T > 8 && 2 <= i.H && i.H < 8 && i.Y < 100 && i.G == Sand; },
                0.075f),
            some("Duneprowler", 1, 3));
        // SootcatProwl and TuftcatProwl divide the land at T 8, and the cold side reaches ten
        // cells higher.
        add("SootcatProwl", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.H >= 4 && i.T >= 8 && i.Y < 110 && In(i.G, {Dirt, Granite, Grass}); },
                0.1f),
            one("Sootcat"));
        add("TuftcatProwl", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.H >= 4 && i.T < 8 && i.Y < 120 && In(i.G, {Dirt, Granite, Grass}); },
                0.1f),
            one("Tuftcat"));
        // The negative bound lets this rule reach ice up to 40 beyond the shore on the sea side.
        add("FloebearFloe", Lit, false, false,
            lit([](const Inputs& i) { return i.S > -40.0f && i.T < 8 && i.Y < 80 && i.G == Ice; }, 0.1f),
            one("Floebear"));
        add("FarmStock", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 20.0f && i.T > 3 && i.H > 6 && i.Y < 80 && In(i.G, {Dirt, Granite, Grass}); },
                0.05f),
            [this, spawn](const SpawnRule& r, const Point3& p)
            {
                // Five chances; the temperature is read once, before the draws.
                int t = terrain->Terrain()->Temperature(p.X, p.Z);
                // Each kind is drawn on its own, so one call can bring several kinds or none. With
                // T other than 8 there are four draws, and nothing is asked for with a chance of
                // 0.65 * 0.5 * 0.5 * 0.7, about 0.11.
                int n = 0;
                if (random.Float(0.0f, 1.0f) < 0.35f)
                    n += spawn(r, "Puffsheep", p, 1);
                if (random.Float(0.0f, 1.0f) < 0.5f)
                    n += spawn(r, "Patchcow", p, 1);
                if (random.Float(0.0f, 1.0f) < 0.5f)
                    n += spawn(r, "Mudhog", p, 1);
                // The temperature stands before the draw, so a refused kind uses up no random
                // number. At T 8 neither this kind nor the next is possible and only three draws
                // are made.
                if (t > 8 && random.Float(0.0f, 1.0f) < 0.3f)
                    n += spawn(r, "Sundonkey", p, 1);
                if (t < 8 && random.Float(0.0f, 1.0f) < 0.3f)
                    n += spawn(r, "Woolyak", p, 1);
                return n;
            });
        add("RidgestriderFlock", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.T > 8 && i.H < 8 && i.Y < 80 && i.G == Sand; }, 0.05f),
            some("Ridgestrider", 1, 2));
        add("StonebadgerSett", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.T > 6 && i.Y < 120 && In(i.G, {Dirt, Granite, Sand, Grass}); },
                0.05f),
            one("Stonebadger"));
        // Differs from GreytrunkRange in the shore distance: at S 30 only this rule scores, past
        // 40 both weigh 0.03.
        add("SnoutbackWallow", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 20.0f && i.T > 8 && i.H > 7 && i.Y < 75 && In(i.G, {Dirt, Granite, Grass}); },
                0.03f),
            some("Snoutback", 1, 2));
        add("GreytrunkRange", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.T > 8 && i.H > 7 && i.Y < 75 && In(i.G, {Dirt, Granite, Grass}); },
                0.03f),
            one("Greytrunk"));
        add("GloomhyenaClan", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 40.0f && i.H > 8 && i.Y < 80 && In(i.G, {Dirt, Granite, Sand, Grass}); },
                0.02f),
            one("Gloomhyena"));
        add("FrostmuskHerd", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.T < 2 && i.Y < 90 && In(i.G, {Dirt, Granite, Sand, Grass, Ice}); },
                0.02f),
            one("Frostmusk"));
        add("FlamestripeRange", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 40.0f && i.T > 8 && i.Y < 80 && In(i.G, {Dirt, Granite, Sand, Grass}); },
                0.04f),
            one("Flamestripe"));
        // Leaves count as ground here and for ScalebackBask, so these two can appear on top of
        // trees; this one also needs H above 8.
        add("RosettecatCanopy", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.H > 8 && i.T > 8 && i.Y < 100 && In(i.G, {Dirt, Granite, Sand, Grass, Leaves}); },
                0.03f),
            one("Rosettecat"));
        add("ScalebackBask", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 40.0f && i.T > 8 && i.Y < 120 && In(i.G, {Dirt, Granite, Sand, Grass, Leaves}); },
                0.03f),
            one("Scaleback"));
        add("BandhorseHerd", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 20.0f && i.T > 8 && i.H > 7 && i.Y < 80 && In(i.G, {Dirt, Granite, Grass}); },
                0.05f),
            some("Bandhorse", 1, 2));
        // Leaves out the humidity test of BandhorseHerd but is otherwise equal, so wherever
        // Bandhorse scores this rule scores 0.05 too.
        add("HumpbisonHerd", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.T > 8 && i.Y < 80 && In(i.G, {Dirt, Granite, Grass}); },
                0.05f),
            some("Humpbison", 1, 2));
        // This rule and the next two do not test the shore distance, so they also hold on ice
        // beyond the shore. On ice at T 2, H 5 and Y 60 they weigh 0.05, 0.1 and 0.1.
        add("FrostfoxDen", Lit, false, false,
            lit([](const Inputs& i) { return i.T < 3 && i.Y < 90 && In(i.G, {Dirt, Granite, Grass, Ice}); }, 0.05f),
            some("Frostfox", 1, 3));
        add("CliffgoatLedge", Lit, false, false,
            lit([](const Inputs& i) { return i.T < 7 && i.Y < 90 && In(i.G, {Dirt, Granite, Grass, Ice}); }, 0.1f),
            some("Cliffgoat", 1, 1));
        add("DappleponyBand", Lit, false, false,
            lit([](const Inputs& i) { return i.T < 10 && i.H < 12 && i.Y < 80 && In(i.G, {Dirt, Granite, Grass, Ice}); },
                0.1f),
            some("Dapplepony", 1, 4));
        add("SandgazelleHerd", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 20.0f && i.T > 8 && i.H < 8 && i.Y < 75 && In(i.G, {Dirt, Sand, Grass}); },
                0.05f),
            some("Sandgazelle", 1, 2));
        // Covers all of SandgazelleHerd's range and goes on to wetter land: H 5 suits both, H 10
        // only this one.
        add("TallneckGrove", Lit, false, false,
            lit([](const Inputs& i)
                { return i.S > 20.0f && i.T > 8 && i.H < 12 && i.Y < 75 && In(i.G, {Dirt, Sand, Grass}); },
                0.05f),
            one("Tallneck"));
        add("HornsnoutRange", Lit, false, false,
            lit([](const Inputs& i) { return i.S > 40.0f && i.T > 8 && i.Y < 80 && In(i.G, {Dirt, Sand, Grass}); }, 0.05f),
            some("Hornsnout", 1, 2));

        // 33-38: the first spawns in dark places, of creatures of the rules above.
        auto cave = [](float weight, bool warm, bool dry)
        {
            // A flag that is false drops its climate test instead of reversing it. With warm and
            // dry both set, T 9 and H 7 give the weight, T 9 and H 8 give 0. Light and height are
            // not tested here, and the ground list has no grass.
            return [weight, warm, dry](const Inputs& i)
            {
                bool ground = In(i.G, {Dirt, Granite, Sandstone, Sand, Clay, Basalt});
                return ground && (!warm || i.T > 8) && (!dry || i.H < 8) ? weight : 0.0f;
            };
        };
        // The kind is an even draw whatever the climate, unlike above ground, where T 8 decides
        // between these two cats.
        add("CaveCats", Dark, false, false, cave(1.0f, false, false),
            [this, spawn](const SpawnRule& r, const Point3& p)
            { return random.Int(0, 1) == 0 ? spawn(r, "Tuftcat", p, 1) : spawn(r, "Sootcat", p, 1); });
        add("CaveGloomhyenas", Dark, false, false, cave(0.25f, false, false), one("Gloomhyena"));
        add("CaveFlamestripes", Dark, false, false, cave(0.25f, true, true), one("Flamestripe"));
        add("CaveRosettecats", Dark, false, false, cave(0.5f, false, false), one("Rosettecat"));
        add("CaveScalebacks", Dark, false, false, cave(0.25f, false, false), one("Scaleback"));
        add("CaveHornsnouts", Dark, false, false, cave(1.0f, true, false), one("Hornsnout"));

        // 39-48: the first spawns in fluid.
        auto fluid = [](auto weight) { return weight; };
        // The sea rules differ only in how far from the shore they begin, so they add up outwards:
        // at S -3 Reefbass is still out, at S -10 it joins, and Bluerunner waits until S is below
        // -20.
        add("SilverfinShoal", Fluid, false, false, fluid([](const Inputs& i) { return i.S < -2.0f ? 0.4f : 0.0f; }),
            one("Silverfin"));
        add("ReefbassReef", Fluid, false, false, fluid([](const Inputs& i) { return i.S < -5.0f ? 0.3f : 0.0f; }),
            one("Reefbass"));
        add("BluerunnerDeep", Fluid, false, false, fluid([](const Inputs& i) { return i.S < -20.0f ? 0.2f : 0.0f; }),
            one("Bluerunner"));
        add("FlatrayShallows", Fluid, false, false, fluid([](const Inputs& i) { return i.S < -2.0f ? 0.5f : 0.0f; }),
            one("Flatray"));
        add("Spotcod", Fluid, false, false, fluid([](const Inputs& i) { return i.S < -2.0f ? 1.0f : 0.0f; }),
            one("Spotcod"));
        add("Lakeperch", Fluid, false, false,
            fluid([](const Inputs& i) { return i.S > 10.0f && i.T >= 4 ? 1.0f : 0.0f; }), some("Lakeperch", 1, 2));
        // Never zero, so this rule suits water at any shore distance. From S -2 to 10 it is the
        // only fluid rule that scores.
        add("BottomFish", Fluid, false, false, fluid([](const Inputs& i) { return i.S < 10.0f ? 0.5f : 1.0f; }),
            [this, spawn](const SpawnRule& r, const Point3& p)
            {
                // Sand rather than earth under the water nearby: the flat sea bottom fish.
                const Terrain& cells = *terrain->Terrain();
                // Takes a vote over the 5 x 5 columns around the point. A column counts only if it
                // holds water at the point's own height, and then it has at most one vote.
                int twos = 0, sevens = 0;
                for (int x = p.X - 2; x <= p.X + 2; ++x)
                    for (int z = p.Z - 2; z <= p.Z + 2; ++z)
                    {
                        if (cells.ReadCellContent(x, p.Y, z) != Water)
                            continue;
                        // Other contents are passed over on the way down, so the first dirt or
                        // sand decides even when it lies under gravel or clay. The scan stops at
                        // height 1, and a column with neither casts no vote.
                        for (int k = p.Y - 1; k >= 1; --k)
                        {
                            int c = cells.ReadCellContent(x, k, z);
                            if (c == Dirt)
                            {
                                ++twos;
                                break;
                            }
                            if (c == Sand)
                            {
                                ++sevens;
                                break;
                            }
                        }
                    }
                // Sand needs a clear majority: 12 sand against 9 dirt gives Sandsole, while a tie,
                // including no votes at all, gives Mudcarp.
                return spawn(r, twos < sevens ? "Sandsole" : "Mudcarp", p, 1);
            });
        add("GoldminnowSchool", Fluid, false, false,
            fluid([](const Inputs& i) { return i.S > 10.0f && i.H >= 4 && i.T >= 7 ? 1.0f : 0.0f; }),
            some("Goldminnow", 2, 4));
        // The farther limit must be tested first, since S -150 also lies below -20: it gives 0.05,
        // S -50 gives 0.01 and S -20 gives 0.
        auto openSea = [](const Inputs& i) { return i.S < -100.0f ? 0.05f : (i.S < -20.0f ? 0.01f : 0.0f); };
        add("GreatfinOpenSea", Fluid, false, false, fluid(openSea), one("Greatfin"));
        add("DeepwhaleOpenSea", Fluid, false, false, fluid(openSea), one("Deepwhale"));

        // 49-58: at night, on every activation of an area, in the dim light of open ground. The night
        // is tested first: by day nothing is read.
        auto dusk = [](auto condition, float weight)
        { return [condition, weight](const Inputs& i) { return i.Night && condition(i) ? weight : 0.0f; }; };
        // Two separate ways lead here. Wet land away from the shore has no light or height limit,
        // so S 30, H 8 and L 12 pass; cool land needs Y below 90 and L of at most 7 but may lie at
        // the shore, so S 5, T 6, Y 70 and L 7 pass.
        add("NightGreyprowlers", Lit, false, true,
            dusk([](const Inputs& i)
                 { return ((i.S > 20.0f && i.H >= 8) || (i.T <= 8 && i.Y < 90 && i.L <= 7)) && In(i.G, {Dirt, Grass}); },
                 2.0f),
            some("Greyprowler", 1, 3));
        // From this rule on each night rule requires L of at most 7, read one cell above the
        // point, so a light of 8 there keeps these creatures away.
        add("NightDuneprowlers", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.T > 8 && i.H < 8 && i.Y < 90 && i.L <= 7 && i.G == Sand; },
                 2.0f),
            some("Duneprowler", 1, 3));
        add("NightSootcats", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.H >= 4 && i.T >= 8 && i.Y < 100 && i.L <= 7 && In(i.G, {Dirt, Granite, Grass}); },
                 0.5f),
            one("Sootcat"));
        // Splits with NightSootcats at T 8 as by day, but here the cold side has no humidity
        // limit.
        add("NightTuftcats", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.T < 8 && i.Y < 110 && i.L <= 7 && In(i.G, {Dirt, Granite, Grass}); },
                 0.5f),
            one("Tuftcat"));
        add("NightTuftcatsOnIce", Lit, false, true,
            dusk([](const Inputs& i) { return i.S > -40.0f && i.T < 8 && i.Y < 90 && i.L <= 7 && i.G == Ice; }, 0.25f),
            one("Tuftcat"));
        add("NightGloomhyenas", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.H > 8 && i.Y < 90 && i.L <= 7 && In(i.G, {Dirt, Granite, Grass}); },
                 0.05f),
            one("Gloomhyena"));
        add("NightFlamestripes", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.T > 8 && i.Y < 90 && i.L <= 7 && In(i.G, {Dirt, Granite, Sand, Grass}); },
                 0.25f),
            some("Flamestripe", 1, 2));
        // Sand is not accepted here, although the daylight rule for the same creature takes it.
        add("NightRosettecats", Lit, false, true,
            dusk([](const Inputs& i)
                 {
                     return i.S > 20.0f && i.T > 8 && i.H > 8 && i.Y < 100 && i.L <= 7 &&
                            In(i.G, {Dirt, Granite, Grass, Leaves});
                 },
                 0.25f),
            one("Rosettecat"));
        add("NightScalebacks", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.T > 8 && i.Y < 110 && i.L <= 7 && In(i.G, {Dirt, Granite, Grass, Leaves}); },
                 0.25f),
            one("Scaleback"));
        // Looser than HornsnoutRange: it begins at S above 20 instead of 40, adds granite and
        // reaches up to Y 99, with a weight of 1 against 0.05.
        add("NightHornsnouts", Lit, false, true,
            dusk([](const Inputs& i)
                 { return i.S > 20.0f && i.T > 8 && i.Y < 100 && i.L <= 7 && In(i.G, {Dirt, Granite, Sand, Grass}); },
                 1.0f),
            some("Hornsnout", 1, 2));
    }
} // namespace Game
