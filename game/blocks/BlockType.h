#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector3.h"
#include "engine/platform/GrowableList.h"
#include "game/terrain/BlockPlacement.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace Engine
{
    class BatchRenderer3D;
    struct TypeInfo;
} // namespace Engine

namespace Game
{
    class CraftingRecipe;
    class MinerComponent;
    class ParticleSystemBase;
    class TerrainGeometry;
    class TerrainMesher;
    class TerrainSubsystem;

    // What a destroyed cell yields: a cell value (in the base rule a bare content index) and a count.
    struct BlockDropEntry
    {
        int Value = 0;
        int Count = 0;
    };

    // What item drawing receives: the world it is drawn in (for the current block atlas), what the
    // drawing is for (1 first-person and held items, 3 block icons; 1 and 2 make flat blocks draw as
    // extruded sprites), optional transforms, and the climate and light to draw under.
    class BlockDrawContext
    {
    public:
        TerrainSubsystem* Owner = nullptr;
        int Mode = 0;
        Engine::Matrix ViewMatrix = Engine::Matrix::Identity;
        std::optional<Engine::Matrix> ExtraTransform;
        std::optional<Engine::Vector3> BillboardDirection;
        int Humidity = 15;
        int Temperature = 8;
        int Light = 15;
        // What an item that shows a reading (the column gauge) reads where it is drawn: the
        // temperature its holder feels; none unless the drawer knows one.
        std::optional<float> Reading;
    };

    // The base of every kind of block. One instance exists per content index; the registry creates
    // it, the property table fills its public fields, and after Initialize nothing changes it, so the
    // terrain worker reads it without locks. Every question about a block is a field read or a
    // virtual call with the full cell value, so that one block can answer by its data bits.
    class BlockType
    {
    public:
        BlockType();
        virtual ~BlockType();
        BlockType(const BlockType&) = delete;
        BlockType& operator=(const BlockType&) = delete;

        std::string DisplayName;
        std::string Description;
        std::string Category;
        // Comma-separated names of the behaviour handler subsystems of this block.
        std::string BehaviourNames;
        // The name in ingredient texts ("name:data").
        std::string CraftingId;
        // Empty: the block makes no impact sound.
        std::string SoundMaterialName;
        Engine::RandomGenerator Random;
        int BlockIndex = 0;
        Engine::Vector3 IconViewOffset = Engine::Vector3(0.0f);
        Engine::Vector3 IconViewDirection = Engine::Vector3(1.0f);
        float IconViewScale = 1.0f;
        // Where the first-person view holds the item, in the frame of the eyes: low on the right, an
        // arm's length ahead, a little turned and smaller than a cell, unless a block asks otherwise.
        float FirstPersonScale = 0.3f;
        Engine::Vector3 FirstPersonOffset = Engine::Vector3(0.5f, -0.38f, -1.0f);
        // Degrees.
        Engine::Vector3 FirstPersonRotation = Engine::Vector3(0.0f, -25.0f, 0.0f);
        float InHandScale = 1.0f;
        Engine::Vector3 InHandOffset = Engine::Vector3(0.0f);
        Engine::Vector3 InHandRotation = Engine::Vector3(0.0f);
        // Data of the value the default catalogue lists; negative: none listed.
        int CatalogData = 0;
        bool IsCollidable = true;
        bool IsPlaceable = true;
        bool IsSlotMarked = false;
        bool IsModelFlag = false;
        bool IsCraftingFlag = false;
        bool IsBodyFlag = false;
        bool IsFluidBlocker = true;
        bool IsTransparent = false;
        bool ShowsFacesToSameContent = false;
        int ShadowStrength = 0;
        int LightAttenuation = 0;
        int EmittedLight = 0;
        // How strongly the block's tops take the drop shadows of creatures and items (0: not at all;
        // the shadow then passes on to the blocks below).
        float AreaEffectStrength = 0.0f;
        int DropContent = 0;
        // The fraction is the probability of one more item.
        float DropCount = 1.0f;
        // Items of content 248 dropped in addition; the fraction is the probability of one more.
        float BonusDropCount = 0.0f;
        int RequiredToolLevel = 0;
        int MaxStacking = 40;
        float BodyMotionValue = 1.0f;
        float HitResponseValue = 4.0f;
        bool DroppedItemFlagA = false;
        bool DroppedItemFlagB = false;
        // A walker's path never climbs onto a block higher than half a cell that has either flag.
        bool NoClimbFlagA = false;
        bool NoClimbFlagB = false;
        int AtlasSlot = 0;
        float DebrisSize = 1.0f;
        float FrameValueA = 0.0f;
        float FrameValueB = 0.0f;
        float ToolPowerMethod1 = 1.0f;
        float ToolPowerMethod2 = 1.0f;
        float ToolPowerMethod3 = 1.0f;
        float MeleePower = 1.0f;
        float MeleeHitProbability = 0.66f;
        float ProjectilePower = 1.0f;
        int ToolLevel = 0;
        int PlayerLevelRequired = 1;
        // -1: never wears; must lie in -1..65535.
        int Durability = -1;
        int DigMethod = 0;
        float DigResilience = 1.0f;
        float ProjectileBreakValue = 1.0f;
        bool IsAimable = false;
        bool ProjectileIgnites = false;
        bool ProjectileKeepsStill = false;
        float ProjectileSpeed = 15.0f;
        float ProjectileDamping = 0.8f;
        float ProjectileSpinFactor = 0.0f;
        bool ProjectileAlignsToVelocity = false;
        float ProjectileIgnitionChance = 0.0f;
        float HeatLevel = 0.0f;
        // As fuel of a fire (a campfire, a furnace): the heat it burns with (0: it is no fuel) and the
        // seconds one item of it burns.
        float FuelHeatLevel = 0.0f;
        float FuelFireDuration = 0.0f;
        float Flammability = 0.0f;
        float ExplosionResilience = 0.0f;
        float ExplosionPressure = 0.0f;
        bool ExplosionIncendiary = false;
        bool AlwaysDropsInExplosion = false;
        float NutritionalValue = 0.0f;
        int FoodType = 0;
        int RotPeriod = 0;
        float SicknessProbability = 0.0f;
        // Mass per cell volume: an item in a fluid is lifted by 1 / Density of its weight, so items
        // denser than 1 sink.
        float Density = 2.0f;
        // How well a player sleeps lying on the block; 0: not at all.
        float SleepSuitability = 1.0f;
        // Distance from the point where a flying item sticks to its tip, along its forward direction.
        float ProjectileTipOffset = 0.0f;
        // A flying item of the block breaks up into debris when it hits anything.
        bool DisintegratesOnHit = false;
        // Fast projectiles that hit the block may stick into it, with this probability.
        bool ProjectileStickable = false;
        float ProjectileStickProbability = 0.0f;
        // How the miner's rays treat the block (not in the property table; the block classes set them):
        // digging rays pass through it, interaction rays hit it only when it is interactive, and the
        // third kind of ray stops at it.
        bool RayPassFlag0 = false;
        bool RayTestFlag1 = false;
        bool RayStopFlag2 = false;
        // Inventory rules of the creative mode: a unique item leaves its slot when it is taken, like a
        // real item, instead of staying there without end; the creative catalogue lists the blocks in
        // ascending catalogue order (equal orders keep the table's order).
        bool IsUniqueItem = false;
        int CatalogOrder = 0;
        // A held item of the block can be edited (its handlers answer the edit button).
        bool IsEditable = false;
        // An aimed cell of the block close to the player gets its whole box outlined, not only the
        // aimed face (not in the property table; the block classes set it).
        bool ShowsTargetBox = false;
        // The kind of ground the block is: 1 for the soft ground that stones standing on it sink
        // into and lean on (the marker stones); 0 for everything else.
        int GroundType = 0;

        // The block classes' entry in the type registry: the base fields that the property table sets
        // by name (every public field above but Random, the ray flags and the three inventory fields,
        // which the block classes set). Registered on first use.
        static const Engine::TypeInfo* ReflectedType();

        // The unit box {(0,0,0)-(1,1,1)} shared by all blocks.
        static std::span<const Engine::BoundingBox> DefaultCollisionBoxes();

        // The nearest box the ray (in the cell's local units) enters; ties keep the earlier box. No
        // hit gives box index 0 and a zero box.
        std::optional<float> RaycastBoxes(const Engine::Ray3& ray, TerrainSubsystem* terrain, int value,
                                          bool useInteractionBoxes, int& boxIndex, Engine::BoundingBox& box) const;

        virtual bool GetIsCollidable(int value) const;
        // Whether a handler's flood fill (the thermometer's) stops at the cell; by default a solid
        // cell stops it.
        virtual bool IsFloodBarrier(int /*value*/) const { return IsCollidable; }
        // Whether the held item of the value is aimed rather than used at once; by default the field.
        virtual bool GetIsAimable(TerrainSubsystem* /*terrain*/, int /*value*/) const { return IsAimable; }
        // The player can interact with the cell (open, switch, ...); none by default.
        virtual bool IsInteractive(TerrainSubsystem* terrain, int value) const;
        virtual bool IsSwapAnimationNeeded(int oldValue, int newValue) const;
        virtual bool ShouldAvoid(int value) const;
        // The block is busy doing something (a fire burning); none is by default.
        virtual bool IsActive(int value) const;
        virtual float GetNutritionalValue(int value) const;
        virtual int GetEmittedLight(int value) const;
        // Boxes in cell units relative to the cell's corner; the block keeps the storage.
        virtual std::span<const Engine::BoundingBox> GetInteractionBoxes(TerrainSubsystem* terrain, int value) const;
        virtual std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const;
        // A new debris particle system, not yet added to the particle subsystem.
        virtual std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                          const Engine::Vector3& position, int value,
                                                                          float strength) const;
        virtual float GetIconViewScale(int value, const BlockDrawContext* context) const;
        virtual Engine::Vector3 GetIconViewDirection(int value, const BlockDrawContext* context) const;
        virtual Engine::Vector3 GetIconViewOffset(int value, const BlockDrawContext* context) const;
        virtual bool GetExplosionIncendiary(int value) const;
        virtual float GetExplosionPressure(int value) const;
        virtual float GetHeatLevel(int value) const;
        virtual float GetProjectilePower(int value) const;
        virtual float GetMeleeHitProbability(int value) const;
        virtual float GetMeleePower(int value) const;
        virtual float GetSicknessProbability(int value) const;
        virtual int GetRotPeriod(int value) const;
        // What an item becomes when worn out or fully spoiled.
        virtual int GetDamageDestructionValue(int value) const;
        // The wear/spoiling counter: 12 bits in data bits 4..15, clamped to 0..4095.
        virtual int SetDataCounter(int value, int n) const;
        virtual int GetDataCounter(int value) const;
        // Appends what a destroyed cell yields (the caller owns and clears the list).
        virtual void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                                  Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris);
        virtual BlockPlacement GetRemovalResult(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                                int toolValue, const TerrainRaycastHit& hit) const;
        // A Value of 0 means the item cannot be placed.
        virtual BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                            const TerrainRaycastHit& hit) const;
        // Draws the block outside the terrain (icon, hand, dropped item, projectile).
        virtual void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                const Engine::Matrix& matrix, const BlockDrawContext* context) const = 0;
        // Adds the cell's vertices to the slice; item-only blocks add nothing.
        virtual void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                         int z) const = 0;
        virtual std::string GetSoundMaterialName(TerrainSubsystem* terrain, int value) const;
        virtual int GetAtlasSlotOfFace(int face, int value) const;
        virtual int GetShadowStrength(int value) const;
        // Whether the face of this cell towards the neighbour is drawn: the neighbour's SeeThroughFace
        // of the opposite face.
        virtual bool FaceShows(TerrainMesher* context, int face, int value, int neighbourValue, int x, int y,
                               int z) const;
        virtual bool SeeThroughFace(TerrainMesher* context, int face, int value) const;
        // The grid in cell order x + 3y; an empty text is an empty slot, others are "craftingId:data".
        virtual std::shared_ptr<CraftingRecipe> MatchOwnRecipe(TerrainSubsystem* terrain,
                                                               std::span<const std::string> ingredients,
                                                               float heatLevel, float playerLevel) const;
        virtual std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const;
        virtual bool GetIsSlotMarked(TerrainSubsystem* terrain, int value) const;
        virtual std::vector<int> EnumerateCatalogValues() const;
        virtual std::string GetCategory(int value) const;
        virtual std::string GetDescription(int value) const;
        virtual std::string GetDisplayName(TerrainSubsystem* terrain, int value) const;
        // Called once by the registry's start-up steps; overrides prepare their caches and call the base.
        virtual void Initialize();
    };
} // namespace Game
