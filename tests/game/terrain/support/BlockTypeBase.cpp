// The block type base class's own behaviour, for the terrain tests and benchmarks of a tree that
// does not have game/blocks/BlockType.cpp yet (CMake adds this file only then). The operations the
// light and mesh passes rely on behave as the base class does; the rest answer their fields.
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/terrain/CellFace.h"

namespace Game
{
    BlockType::BlockType() = default;
    BlockType::~BlockType() = default;

    // The span points at a function-local static, so it stays valid for the rest of the program
    // and callers own nothing. The single box runs from (0,0,0) to (1,1,1), one full cell, and the
    // same object answers each call.
    std::span<const Engine::BoundingBox> BlockType::DefaultCollisionBoxes()
    {
        static const Engine::BoundingBox box(Engine::Vector3(0.0f), Engine::Vector3(1.0f));
        return std::span<const Engine::BoundingBox>(&box, 1);
    }

    // Reports a miss whatever the ray is. Both out parameters still get defined values, index 0
    // and a default box, so a caller that reads them after an empty result finds nothing stale.
    std::optional<float> BlockType::RaycastBoxes(const Engine::Ray3&, TerrainSubsystem*, int, bool, int& boxIndex,
                                                 Engine::BoundingBox& box) const
    {
        boxIndex = 0;
        box = Engine::BoundingBox();
        return std::nullopt;
    }

    bool BlockType::GetIsCollidable(int) const { return IsCollidable; }
    bool BlockType::IsSwapAnimationNeeded(int, int) const { return true; }
    bool BlockType::ShouldAvoid(int) const { return false; }
    float BlockType::GetNutritionalValue(int) const { return NutritionalValue; }
    int BlockType::GetEmittedLight(int) const { return EmittedLight; }
    // Forwards to GetCollisionBoxes with the same terrain and value, so here the interaction boxes
    // and the collision boxes are the same span.
    std::span<const Engine::BoundingBox> BlockType::GetInteractionBoxes(TerrainSubsystem* terrain, int value) const
    {
        return GetCollisionBoxes(terrain, value);
    }
    std::span<const Engine::BoundingBox> BlockType::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return DefaultCollisionBoxes();
    }
    std::unique_ptr<ParticleSystemBase> BlockType::CreateDebrisParticles(TerrainSubsystem*, const Engine::Vector3&, int,
                                                                         float) const
    {
        return nullptr;
    }
    float BlockType::GetIconViewScale(int, const BlockDrawContext*) const { return IconViewScale; }
    Engine::Vector3 BlockType::GetIconViewDirection(int, const BlockDrawContext*) const { return IconViewDirection; }
    Engine::Vector3 BlockType::GetIconViewOffset(int, const BlockDrawContext*) const { return IconViewOffset; }
    bool BlockType::GetExplosionIncendiary(int) const { return ExplosionIncendiary; }
    float BlockType::GetExplosionPressure(int) const { return ExplosionPressure; }
    float BlockType::GetHeatLevel(int) const { return HeatLevel; }
    float BlockType::GetProjectilePower(int) const { return ProjectilePower; }
    float BlockType::GetMeleeHitProbability(int) const { return MeleeHitProbability; }
    float BlockType::GetMeleePower(int) const { return MeleePower; }
    float BlockType::GetSicknessProbability(int) const { return SicknessProbability; }
    int BlockType::GetRotPeriod(int) const { return RotPeriod; }
    int BlockType::GetDamageDestructionValue(int) const { return 0; }
    // Hands the value back unchanged and drops the counter, so GetDataCounter afterwards gives
    // whatever the value held before.
    int BlockType::SetDataCounter(int value, int) const { return value; }
    // Reads the twelve bits 18 to 29, giving 0 to 4095. The cast to unsigned makes the shift bring
    // in zeros for a negative value. For example 1310720, which is 5 << 18, gives 5.
    int BlockType::GetDataCounter(int value) const { return (static_cast<unsigned>(value) >> 18) & 0xFFF; }
    // Adds nothing to the list and leaves its present entries alone, but does write the flag, so
    // the caller's earlier value of it does not survive.
    void BlockType::CollectDrops(TerrainSubsystem*, int, int, int, Engine::GrowableList<BlockDropEntry>&,
                                 bool& showDebris)
    {
        showDebris = false;
    }
    BlockPlacement BlockType::GetRemovalResult(TerrainSubsystem*, MinerComponent*, int, int,
                                               const TerrainRaycastHit&) const
    {
        return {};
    }
    BlockPlacement BlockType::GetPlacement(TerrainSubsystem*, MinerComponent*, int, const TerrainRaycastHit&) const
    {
        return {};
    }
    std::string BlockType::GetSoundMaterialName(TerrainSubsystem*, int) const { return SoundMaterialName; }
    // Ignores both arguments, so one slot serves whichever face is asked for.
    int BlockType::GetAtlasSlotOfFace(int, int) const { return AtlasSlot; }
    int BlockType::GetShadowStrength(int) const { return ShadowStrength; }
    // The neighbour decides, not this block: the face shows when the neighbour can be seen
    // through. The face number is turned round because the neighbour has the shared side on its
    // opposite face. With the base SeeThroughFace, a neighbour whose IsTransparent is false hides
    // the face. The looked-up block is dereferenced directly, so neighbourValue must resolve to a
    // block; the test tables see to that by filling the lookup with air first.
    bool BlockType::FaceShows(TerrainMesher* context, int face, int, int neighbourValue, int, int, int) const
    {
        return BlockRegistry::Block(neighbourValue)->SeeThroughFace(context, CellFace::OppositeFace(face), neighbourValue);
    }
    bool BlockType::SeeThroughFace(TerrainMesher*, int, int) const { return IsTransparent; }
    std::shared_ptr<CraftingRecipe> BlockType::MatchOwnRecipe(TerrainSubsystem*, std::span<const std::string>, float,
                                                              float) const
    {
        return nullptr;
    }
    std::vector<std::shared_ptr<CraftingRecipe>> BlockType::EnumerateOwnRecipes() const { return {}; }
    bool BlockType::GetIsSlotMarked(TerrainSubsystem*, int) const { return IsSlotMarked; }
    std::vector<int> BlockType::EnumerateCatalogValues() const { return {}; }
    std::string BlockType::GetCategory(int) const { return Category; }
    std::string BlockType::GetDescription(int) const { return Description; }
    std::string BlockType::GetDisplayName(TerrainSubsystem*, int) const { return DisplayName; }
    void BlockType::Initialize() {}
}
