/*
 * Colours, meshes, sheds and drops leaf cubes. The tinted base asks its subclass for a colour
 * through GetItemColor or GetTerrainColor and passes it to the item drawing, the mesher or the
 * debris. Seasonal leaves keep their state and progress in the cell's data: GetSeasonalData
 * computes that data from the season time, and colour, tile, shadow, drops and face visibility all
 * read it back. Shaking a turning cell sets it bare with a mark, which GetSeasonalData respects
 * until the season catches up. Evergreen leaves skip all this and use a tint map directly.
 */
#include "game/blocks/cubes/TintedCubeBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/MathHelpers.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockTintMap.h"
#include "game/blocks/shapes/CrossSpriteBlock.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"
#include "game/terrain/TerrainSubsystem.h"

namespace Game
{
    namespace
    {
        // Rounds down, where a plain cast would round towards zero: -0.5 belongs to cell -1, not
        // cell 0.
        int Floor(float v)
        {
            return static_cast<int>(std::floor(v));
        }

        // Passes a missing subsystem on as a null terrain, which GetTerrainColor has to accept.
        const Terrain* TerrainOf(const TerrainSubsystem* terrain)
        {
            return terrain ? terrain->Terrain() : nullptr;
        }
    } // namespace

    std::unique_ptr<ParticleSystemBase> TintedCubeBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                               const Engine::Vector3& position,
                                                                               int value, float strength) const
    {
        Engine::Color color =
            GetTerrainColor(value, TerrainOf(terrain), Floor(position.X), Floor(position.Y), Floor(position.Z));
        // The debris uses the tile of face 4 for the current value, so seasonal leaves shed the
        // tile of their present state.
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize, color,
                                                           GetAtlasSlotOfFace(4, value));
    }

    void TintedCubeBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                     const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        Engine::Color c = color * GetItemColor(value, context);
        BlockRegistry::DrawCubeBlock(renderer, value, Engine::Vector3(size), matrix, c, c, context);
    }

    void TintedCubeBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                              int y, int z) const
    {
        // The geometry goes to the alpha-tested subsets because the tiles have holes; in the
        // opaque subsets the holes would not be cut out.
        generator.GenerateCubeVertices(*this, value, x, y, z, GetTerrainColor(value, generator.Terrain(), x, y, z),
                                       geometry.AlphaTestSubsetsByFace);
    }

    bool TintedCubeBlock::FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                                    int z) const
    {
        // Air, the commonest neighbour of a face that shows, hides none.
        const int content = CellValue::Content(neighbourValue);
        // The unsigned cast also rejects negative face numbers, so only faces 0 to 5 take this
        // shortcut and any other goes through the full test.
        if (content == Contents::Air && static_cast<unsigned>(face) < 6u)
            return true;
        if (!BlockType::FaceShows(context, face, value, neighbourValue, x, y, z))
            return false;
        // A neighbour of the same content counts as showing here; a subclass that wants a finer
        // rule for its own kind must apply it before calling this, as the seasonal leaves do.
        if (!context || content == CellValue::Content(value) || !context->JoinsLeafKinds())
            return true;
        // The cast yields null for a neighbour that is not a tinted cube, and the face then shows.
        // Between leaves of two kinds, a bare oak cell next to a spruce cell shows its face, while
        // two leafy cells hide theirs.
        const auto* leaves = dynamic_cast<const TintedCubeBlock*>(BlockRegistry::Block(neighbourValue));
        return !leaves || IsBare(value) != leaves->IsBare(neighbourValue);
    }

    // The tint map is held by reference and must outlive the block. The four starts must follow
    // each other around the cycle, and no two neighbouring ones may be equal, or a duration
    // becomes 0 and its inverse infinite.
    SeasonalTintedCubeBlock::SeasonalTintedCubeBlock(const BlockTintMap& tintMap, Engine::Color colorA,
                                                     Engine::Color colorB, float p0, float p1, float p2, float p3,
                                                     float state1Brightness)
        : SeasonTintMap(tintMap), StateStarts{p0, p1, p2, p3}, State1ColorA(colorA), State1ColorB(colorB),
          State1Brightness(state1Brightness)
    {
        // The mesher then asks FaceShows about neighbours of the same content too: a bare cell shows
        // its faces towards leafy ones.
        ShowsFacesToSameContent = true;
        for (std::size_t i = 0; i < 4; ++i)
        {
            // The modulo closes the circle, so state 3 lasts until state 0 begins again: starts 0,
            // 0.25, 0.54 and 0.85 give durations 0.25, 0.29, 0.31 and 0.15.
            StateDurations[i] = CircularDistance(StateStarts[i], StateStarts[(i + 1) % 4]);
            InverseStateDurations[i] = 1.0f / StateDurations[i];
        }
    }

    int SeasonalTintedCubeBlock::SetProgress(int data, float f)
    {
        // The clamp to 0.999 keeps a full progress at step 7, as 8 would be masked to 0. Eight
        // equal steps are written but GetProgress divides by 7, so 0.5 is stored as 4 and reads
        // back as about 0.57.
        return (data & ~7) | (static_cast<int>(std::floor(std::clamp(f, 0.0f, 0.999f) * 8.0f)) & 7);
    }

    float SeasonalTintedCubeBlock::CircularDistance(float a, float b)
    {
        float d = b - a;
        // Subtracting the floor wraps negative differences: from 0.95 to 0.1 is -0.85, which
        // becomes 0.15.
        d -= std::floor(d);
        // A difference just below a whole number can round up to 1 itself.
        return d >= 1.0f ? 0.0f : d;
    }

    Engine::Color SeasonalTintedCubeBlock::State1Color(float h) const
    {
        return Engine::Color::Lerp(State1ColorA, State1ColorB, h);
    }

    // Works out the tint for the data's state; h from 0 to 1 picks the shade between the two
    // turning colours and matters in state 1 only.
    Engine::Color SeasonalTintedCubeBlock::ColorOf(int data, Engine::Color tint, float h) const
    {
        float progress = GetProgress(data);
        switch (GetState(data))
        {
        case 0:
            return tint;
        case 1:
        {
            // With State1Speed at 1.33 the turn is complete before the state ends: step 5 gives
            // about 0.95, and steps 6 and 7 are capped at 1.
            float p = std::min(1.0f, progress * State1Speed);
            Engine::Color color = Engine::Color::Lerp(tint, State1Color(h), p);
            // Rises from 0 at p = 0 to 1 at p = 0.5 and falls back to 0 at p = 1, so the
            // brightness starts and ends at 1 without a jump.
            float triangle = 1.0f - 2.0f * std::abs(p - 0.5f);
            return color * Engine::MathHelpers::Lerp(1.0f, State1Brightness, triangle);
        }
        case 2:
            // White leaves the bare tile in its own colours.
            return Engine::Color::White;
        default:
            return Engine::Color::Lerp(State3Color, tint, progress);
        }
    }

    Engine::Color SeasonalTintedCubeBlock::GetItemColor(int value, const BlockDrawContext* context) const
    {
        // An item has no cell to hash, so it takes the middle shade.
        return ColorOf(CellValue::Data(value), SeasonTintMap.LookupForDrawContext(context), 0.5f);
    }

    Engine::Color SeasonalTintedCubeBlock::GetTerrainColor(int value, const Terrain* terrain, int x, int y, int z) const
    {
        int data = CellValue::Data(value);
        // Each cell turns its own shade between the two colours, fixed by where it stands.
        std::uint32_t key =
            static_cast<std::uint32_t>(x) + 59u * static_cast<std::uint32_t>(y) + 2411u * static_cast<std::uint32_t>(z);
        // Dividing by 2 to the 32nd brings the hash into the range 0 to 1. The key is built from
        // unsigned numbers, so negative coordinates wrap in a defined way and a cell gets the same
        // shade at each remesh.
        float h = static_cast<float>(Engine::MathHelpers::Hash(key)) / 4294967296.0f;
        return ColorOf(data, SeasonTintMap.LookupAtCell(terrain, x, y, z), h);
    }

    bool SeasonalTintedCubeBlock::FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x,
                                            int y, int z) const
    {
        // Other contents follow the shared leaf rule. The same content is settled below, because
        // the shared rule would show each face between two such cells that the base test lets
        // through.
        if (CellValue::Content(neighbourValue) != CellValue::Content(value))
            return TintedCubeBlock::FaceShows(context, face, value, neighbourValue, x, y, z);
        if (!BlockType::FaceShows(context, face, value, neighbourValue, x, y, z))
            return false;
        return (GetState(CellValue::Data(value)) == 2) != (GetState(CellValue::Data(neighbourValue)) == 2);
    }

    bool SeasonalTintedCubeBlock::IsBare(int value) const
    {
        return GetState(CellValue::Data(value)) == 2;
    }

    // A turning cell at step 4 or more (4/7 is above 0.5, 3/7 is not) is replaced by its bare
    // form; in any other case the ordinary removal applies.
    BlockPlacement SeasonalTintedCubeBlock::GetRemovalResult(TerrainSubsystem* terrain, MinerComponent* miner,
                                                             int value, int toolValue,
                                                             const TerrainRaycastHit& hit) const
    {
        int data = CellValue::Data(value);
        if (GetState(data) != 1 || !(GetProgress(data) > 0.5f))
            return BlockType::GetRemovalResult(terrain, miner, value, toolValue, hit);
        // The particles are an extra: without a terrain, a container or a particle subsystem the
        // cell still turns bare.
        if (terrain && terrain->Container())
            if (auto* particles = terrain->Container()->FindSubsystem<ParticleSubsystem>(false))
            {
                // The turned leaves fall off the shaken cell.
                const CellFace& cell = hit.CellFace;
                Engine::Vector3 centre(static_cast<float>(cell.X) + 0.5f, static_cast<float>(cell.Y) + 0.5f,
                                       static_cast<float>(cell.Z) + 0.5f);
                // The colour comes from the old value, so the falling leaves match the cell as it
                // looked before the shake.
                particles->AddParticleSystem(std::make_unique<BlockDebrisParticleSystem>(
                    terrain, centre, 0.5f, DebrisSize,
                    GetTerrainColor(value, terrain->Terrain(), cell.X, cell.Y, cell.Z), AtlasSlot));
            }
        // Progress is kept and only the state and the mark change: data 12 (state 1, step 4)
        // becomes 20 in state 2 and 52 with the mark. The content stays the same, which is how
        // CollectDrops recognises a shake.
        int bare = SetShaken(SetState(data, 2), true);
        return BlockPlacement{CellValue::WithData(value, bare), hit.CellFace};
    }

    void SeasonalTintedCubeBlock::CollectDrops(TerrainSubsystem*, int oldValue, int newValue, int,
                                               Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        if (CellValue::Content(newValue) == CellValue::Content(oldValue))
        {
            // Shaken bare: the cell stays.
            showDebris = false;
            return;
        }
        showDebris = true;
        // One time in four a twig replaces the leaves; the two are not dropped together.
        if (Random.Float() < 0.25f)
        {
            drops.Add(BlockDropEntry{TwigBlock::Index, 1});
            return;
        }
        int oldData = CellValue::Data(oldValue);
        // Progress is levelled so that leaves cut at different steps drop as equal values: data 10
        // and 13 both drop with data 15, the turning value of the catalogue. The other states drop
        // with step 0.
        float progress = GetState(oldData) == 1 ? 0.999f : 0.0f;
        drops.Add(BlockDropEntry{CellValue::Make(DropContent, 0, SetProgress(oldData, progress)), 1});
    }

    std::string SeasonalTintedCubeBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        static constexpr std::array<const char*, 4> stateNames{"Green", "Autumn", "Bare", "Budding"};
        // GetState masks to two bits, so the index stays within the four names, whose order must
        // follow the state numbers.
        return std::string(stateNames[static_cast<std::size_t>(GetState(CellValue::Data(value)))]) + " " + DisplayName;
    }

    std::vector<int> SeasonalTintedCubeBlock::EnumerateCatalogValues() const
    {
        // Lists budding, green, turning and bare, as data 24, 0, 15 and 16. The turning entry uses
        // step 7 to show its full colour, since step 0 would look like the green one.
        return {CellValue::Make(BlockIndex, 0, SetState(0, 3)), CellValue::Make(BlockIndex, 0, SetState(0, 0)),
                CellValue::Make(BlockIndex, 0, SetState(7, 1)), CellValue::Make(BlockIndex, 0, SetState(0, 2))};
    }

    // Bare and budding cells cast less shade than leafy ones; the integer division drops any
    // remainder.
    int SeasonalTintedCubeBlock::GetShadowStrength(int value) const
    {
        switch (GetState(CellValue::Data(value)))
        {
        case 2:
            return ShadowStrength / 3;
        case 3:
            return ShadowStrength / 2;
        default:
            return ShadowStrength;
        }
    }

    // Finds the state whose span holds t by measuring how far t lies past each start. With starts
    // 0, 0.25, 0.54 and 0.85, t = 0.4 is 0.15 into state 1, about 0.52 of its 0.29, so step 4 and
    // data 12. Data bits above the state are carried over.
    int SeasonalTintedCubeBlock::GetSeasonalData(int data, float t) const
    {
        // A negative result means no state has matched yet, which also ends the loop at the first
        // match.
        int result = -1;
        int state = 3;
        for (int i = 0; i < 3 && result < 0; ++i)
        {
            float d = CircularDistance(StateStarts[static_cast<std::size_t>(i)], t);
            if (d < StateDurations[static_cast<std::size_t>(i)])
            {
                state = i;
                result = SetState(SetProgress(data, d * InverseStateDurations[static_cast<std::size_t>(i)]), i);
            }
        }
        // State 3 takes whatever the first three spans leave over, so a rounding gap between spans
        // still gets a valid state.
        if (result < 0)
            result = SetState(SetProgress(data, CircularDistance(StateStarts[3], t) * InverseStateDurations[3]), 3);
        if (IsShaken(data))
        {
            // A cell shaken bare keeps its look while the season is still turning; the mark goes once
            // the season has moved past the bare state.
            if (state == 1)
                return data;
            if (state != 2)
                result = SetShaken(result, false);
        }
        return result;
    }

    float SeasonalTintedCubeBlock::GetParticleProbability(int value) const
    {
        int data = CellValue::Data(value);
        switch (GetState(data))
        {
        case 0:
            return 0.015f;
        case 1:
            // Rises from 0.04 at step 0 to 0.16 at step 7.
            return 0.04f + 0.12f * GetProgress(data);
        default:
            return 0.0f;
        }
    }

    int SeasonalTintedCubeBlock::SeasonSlot(int value, int state2Slot, int state3Slot) const
    {
        int state = GetState(CellValue::Data(value));
        if (state == 2)
            return state2Slot;
        // A negative slot falls through to AtlasSlot, so those leaves bud with their ordinary
        // tile.
        if (state == 3 && state3Slot >= 0)
            return state3Slot;
        return AtlasSlot;
    }

    Engine::Color TintMapCubeBlock::GetItemColor(int, const BlockDrawContext* context) const
    {
        return TintMap.LookupForDrawContext(context);
    }

    Engine::Color TintMapCubeBlock::GetTerrainColor(int, const Terrain* terrain, int x, int y, int z) const
    {
        return TintMap.LookupAtCell(terrain, x, y, z);
    }

    void TintMapCubeBlock::CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                                        Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // The twig comes without a look at the tool level; only the ordinary drops are left to the
        // base class, which also sets showDebris then.
        if (Random.Float() < 0.25f)
        {
            drops.Add(BlockDropEntry{TwigBlock::Index, 1});
            showDebris = true;
            return;
        }
        BlockType::CollectDrops(terrain, oldValue, newValue, toolLevel, drops, showDebris);
    }

    std::vector<int> TintMapCubeBlock::EnumerateCatalogValues() const
    {
        // One entry is enough, as the colour comes from the climate and not from the data.
        return {CellValue::Make(BlockIndex, 0, 0)};
    }

    // The bare branches and the budding look of the leaves.
    namespace
    {
        constexpr int BareSlot = 106;
        constexpr int BuddingSlot = 107;
    } // namespace

    OakLeavesBlock::OakLeavesBlock()
        : SeasonalTintedCubeBlock(BlockTintMap::TintMap2, Engine::Color(230, 80, 0), Engine::Color(255, 130, 20), 0.0f,
                                  0.25f, 0.54f, 0.85f, 2.0f)
    {
        Flammability = 5.0f;
    }

    int OakLeavesBlock::GetAtlasSlotOfFace(int, int value) const
    {
        return SeasonSlot(value, BareSlot, BuddingSlot);
    }

    // State 0 starts at 0.95 and runs over the end of the cycle to 0.1, so at t = 0 the cell is
    // already a third of the way through it.
    BirchLeavesBlock::BirchLeavesBlock()
        : SeasonalTintedCubeBlock(BlockTintMap::TintMap3, Engine::Color(220, 170, 30), Engine::Color(255, 230, 70),
                                  0.95f, 0.1f, 0.5f, 0.83f, 1.25f)
    {
        Flammability = 5.0f;
    }

    int BirchLeavesBlock::GetAtlasSlotOfFace(int, int value) const
    {
        // The -1 keeps the ordinary tile while budding, so only the tint tells that state apart.
        return SeasonSlot(value, BareSlot, -1);
    }

    AcaciaLeavesBlock::AcaciaLeavesBlock()
        : SeasonalTintedCubeBlock(BlockTintMap::TintMap5, Engine::Color(220, 130, 20), Engine::Color(255, 190, 60),
                                  0.97f, 0.17f, 0.52f, 0.84f, 1.5f)
    {
        Flammability = 5.0f;
    }

    int AcaciaLeavesBlock::GetAtlasSlotOfFace(int, int value) const
    {
        return SeasonSlot(value, BareSlot, BuddingSlot);
    }

    PalmLeavesBlock::PalmLeavesBlock()
        : SeasonalTintedCubeBlock(BlockTintMap::TintMap6, Engine::Color(192, 100, 0), Engine::Color(192, 150, 0), 0.0f,
                                  0.25f, 0.54f, 0.85f, 1.25f)
    {
        Flammability = 5.0f;
    }

    int PalmLeavesBlock::GetAtlasSlotOfFace(int, int value) const
    {
        return SeasonSlot(value, BareSlot, -1);
    }

    // Without a season state these leaves keep one tile and are never bare, so IsBare stays at the
    // base's false.
    SpruceLeavesBlock::SpruceLeavesBlock() : TintMapCubeBlock(BlockTintMap::TintMap7) { Flammability = 5.0f; }

    PineLeavesBlock::PineLeavesBlock() : TintMapCubeBlock(BlockTintMap::TintMap4) { Flammability = 5.0f; }
} // namespace Game
