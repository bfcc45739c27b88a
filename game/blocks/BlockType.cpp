/*
 * Gives the default answers of a block type: most getters return the matching field and ignore the
 * cell value they are handed. Some defaults build on others, so a change to one reaches further:
 * interaction boxes come from the collision boxes, debris takes its texture from the slot of a
 * face, and a face is shown or hidden by asking the neighbour's block. The fields are registered
 * by name for reflection on the first request for the type. Drops are the random part, drawn from
 * fractional counts. Initialize checks the durability, so it has to run after the fields have been
 * filled.
 */
#include "game/blocks/BlockType.h"

#include <array>
#include <cstdint>

#include "engine/core/Exceptions.h"
#include "engine/serialization/TypeRegistration.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"

namespace Game
{
    namespace
    {
        // Entry i is the face that touches face i from the neighbouring cell: 0 pairs with 2, 1
        // with 3, and 4 with 5. Applying the table twice must give back the same face.
        constexpr std::array<int, 6> oppositeFaces{2, 3, 0, 1, 5, 4};
        // The content of the second draw in CollectDrops, the same for every block that uses that
        // method; BonusDropCount sets how many.
        constexpr int bonusDropContent = Contents::Spark;

        // Whole items of a float count, plus one more with the probability of its fraction.
        int DrawCount(Engine::RandomGenerator& random, float count)
        {
            // A count of 2.25 gives n = 2 and a 0.25 chance of a third item, so the average over
            // many draws is the count itself. The generator is asked even when the fraction is 0.
            int n = static_cast<int>(count);
            if (random.Bool(count - static_cast<float>(n)))
                ++n;
            return n;
        }

        // Binds each field to a text name through its member pointer. The name is a separate
        // string, so renaming a member does not rename its property, and a new field stays unknown
        // to reflection until it is added here.
        Engine::Type RegisterFields()
        {
            Engine::TypeRegistration<BlockType> r("Game::BlockType");
            r.Property("DisplayName", &BlockType::DisplayName)
                .Property("Description", &BlockType::Description)
                .Property("Category", &BlockType::Category)
                .Property("BehaviourNames", &BlockType::BehaviourNames)
                .Property("CraftingId", &BlockType::CraftingId)
                .Property("SoundMaterialName", &BlockType::SoundMaterialName)
                .Property("BlockIndex", &BlockType::BlockIndex)
                .Property("IconViewOffset", &BlockType::IconViewOffset)
                .Property("IconViewDirection", &BlockType::IconViewDirection)
                .Property("IconViewScale", &BlockType::IconViewScale)
                .Property("FirstPersonScale", &BlockType::FirstPersonScale)
                .Property("FirstPersonOffset", &BlockType::FirstPersonOffset)
                .Property("FirstPersonRotation", &BlockType::FirstPersonRotation)
                .Property("InHandScale", &BlockType::InHandScale)
                .Property("InHandOffset", &BlockType::InHandOffset)
                .Property("InHandRotation", &BlockType::InHandRotation)
                .Property("CatalogData", &BlockType::CatalogData)
                .Property("IsCollidable", &BlockType::IsCollidable)
                .Property("IsPlaceable", &BlockType::IsPlaceable)
                .Property("IsSlotMarked", &BlockType::IsSlotMarked)
                .Property("IsModelFlag", &BlockType::IsModelFlag)
                .Property("IsCraftingFlag", &BlockType::IsCraftingFlag)
                .Property("IsBodyFlag", &BlockType::IsBodyFlag)
                .Property("IsFluidBlocker", &BlockType::IsFluidBlocker)
                .Property("IsTransparent", &BlockType::IsTransparent)
                .Property("ShowsFacesToSameContent", &BlockType::ShowsFacesToSameContent)
                .Property("ShadowStrength", &BlockType::ShadowStrength)
                .Property("LightAttenuation", &BlockType::LightAttenuation)
                .Property("EmittedLight", &BlockType::EmittedLight)
                .Property("AreaEffectStrength", &BlockType::AreaEffectStrength)
                .Property("DropContent", &BlockType::DropContent)
                .Property("DropCount", &BlockType::DropCount)
                .Property("BonusDropCount", &BlockType::BonusDropCount)
                .Property("RequiredToolLevel", &BlockType::RequiredToolLevel)
                .Property("MaxStacking", &BlockType::MaxStacking)
                .Property("BodyMotionValue", &BlockType::BodyMotionValue)
                .Property("HitResponseValue", &BlockType::HitResponseValue)
                .Property("DroppedItemFlagA", &BlockType::DroppedItemFlagA)
                .Property("DroppedItemFlagB", &BlockType::DroppedItemFlagB)
                .Property("AtlasSlot", &BlockType::AtlasSlot)
                .Property("DebrisSize", &BlockType::DebrisSize)
                .Property("FrameValueA", &BlockType::FrameValueA)
                .Property("FrameValueB", &BlockType::FrameValueB)
                .Property("ToolPowerMethod1", &BlockType::ToolPowerMethod1)
                .Property("ToolPowerMethod2", &BlockType::ToolPowerMethod2)
                .Property("ToolPowerMethod3", &BlockType::ToolPowerMethod3)
                .Property("MeleePower", &BlockType::MeleePower)
                .Property("MeleeHitProbability", &BlockType::MeleeHitProbability)
                .Property("ProjectilePower", &BlockType::ProjectilePower)
                .Property("ToolLevel", &BlockType::ToolLevel)
                .Property("PlayerLevelRequired", &BlockType::PlayerLevelRequired)
                .Property("Durability", &BlockType::Durability)
                .Property("DigMethod", &BlockType::DigMethod)
                .Property("DigResilience", &BlockType::DigResilience)
                .Property("ProjectileBreakValue", &BlockType::ProjectileBreakValue)
                .Property("IsAimable", &BlockType::IsAimable)
                .Property("ProjectileIgnites", &BlockType::ProjectileIgnites)
                .Property("ProjectileKeepsStill", &BlockType::ProjectileKeepsStill)
                .Property("ProjectileSpeed", &BlockType::ProjectileSpeed)
                .Property("ProjectileDamping", &BlockType::ProjectileDamping)
                .Property("ProjectileSpinFactor", &BlockType::ProjectileSpinFactor)
                .Property("ProjectileAlignsToVelocity", &BlockType::ProjectileAlignsToVelocity)
                .Property("ProjectileIgnitionChance", &BlockType::ProjectileIgnitionChance)
                .Property("HeatLevel", &BlockType::HeatLevel)
                .Property("FuelHeatLevel", &BlockType::FuelHeatLevel)
                .Property("FuelFireDuration", &BlockType::FuelFireDuration)
                .Property("Flammability", &BlockType::Flammability)
                .Property("ExplosionResilience", &BlockType::ExplosionResilience)
                .Property("ExplosionPressure", &BlockType::ExplosionPressure)
                .Property("ExplosionIncendiary", &BlockType::ExplosionIncendiary)
                .Property("AlwaysDropsInExplosion", &BlockType::AlwaysDropsInExplosion)
                .Property("NutritionalValue", &BlockType::NutritionalValue)
                .Property("FoodType", &BlockType::FoodType)
                .Property("RotPeriod", &BlockType::RotPeriod)
                .Property("SicknessProbability", &BlockType::SicknessProbability)
                .Property("Density", &BlockType::Density)
                .Property("ProjectileTipOffset", &BlockType::ProjectileTipOffset)
                .Property("DisintegratesOnHit", &BlockType::DisintegratesOnHit)
                .Property("ProjectileStickable", &BlockType::ProjectileStickable)
                .Property("ProjectileStickProbability", &BlockType::ProjectileStickProbability)
                .Property("GroundType", &BlockType::GroundType);
            return r.Commit();
        }
    } // namespace

    BlockType::BlockType() = default;
    BlockType::~BlockType() = default;

    // The local static makes the registration run once, on the first call, even if several threads
    // arrive together; later calls return the same type.
    const Engine::TypeInfo* BlockType::ReflectedType()
    {
        static const Engine::Type type = RegisterFields();
        return type;
    }

    // One box filling the unit cell. The span does not own its boxes, so the array is static: a
    // local one would be gone by the time the caller reads it.
    std::span<const Engine::BoundingBox> BlockType::DefaultCollisionBoxes()
    {
        static const std::array<Engine::BoundingBox, 1> boxes{Engine::BoundingBox(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f)};
        return boxes;
    }

    // Tests every box and keeps the nearest hit. The ray goes to the boxes unchanged, so it must
    // be in the same space as they are. Only the returned optional tells a hit from a miss: on a
    // miss boxIndex is 0 and box is the first box, or a default box if there are none.
    std::optional<float> BlockType::RaycastBoxes(const Engine::Ray3& ray, TerrainSubsystem* terrain, int value,
                                                 bool useInteractionBoxes, int& boxIndex,
                                                 Engine::BoundingBox& box) const
    {
        boxIndex = 0;
        box = Engine::BoundingBox();
        std::optional<float> result;
        std::span<const Engine::BoundingBox> boxes =
            useInteractionBoxes ? GetInteractionBoxes(terrain, value) : GetCollisionBoxes(terrain, value);
        for (std::size_t i = 0; i < boxes.size(); ++i)
        {
            std::optional<float> distance = ray.Intersection(boxes[i]);
            // The strict comparison lets the first of equally distant boxes win: with a miss, then
            // 2.0, 1.5 and 1.5, the result is 1.5 at index 2. The test of result must come before
            // it is dereferenced.
            if (distance && (!result || *distance < *result))
            {
                result = distance;
                boxIndex = static_cast<int>(i);
            }
        }
        // The index is 0 even for an empty span, so the check guards the element access.
        if (!boxes.empty())
            box = boxes[static_cast<std::size_t>(boxIndex)];
        return result;
    }

    bool BlockType::GetIsCollidable(int) const
    {
        return IsCollidable;
    }
    bool BlockType::IsSwapAnimationNeeded(int, int) const
    {
        return true;
    }
    bool BlockType::ShouldAvoid(int) const
    {
        return false;
    }
    // A fixed answer with no field behind it, like ShouldAvoid and IsSwapAnimationNeeded above;
    // setting block data cannot change it.
    bool BlockType::IsActive(int) const
    {
        return false;
    }
    float BlockType::GetNutritionalValue(int) const
    {
        return NutritionalValue;
    }
    int BlockType::GetEmittedLight(int) const
    {
        return EmittedLight;
    }

    // Falls through to the collision boxes, so by default both modes of RaycastBoxes test the same
    // shapes.
    std::span<const Engine::BoundingBox> BlockType::GetInteractionBoxes(TerrainSubsystem* terrain, int value) const
    {
        return GetCollisionBoxes(terrain, value);
    }

    std::span<const Engine::BoundingBox> BlockType::GetCollisionBoxes(TerrainSubsystem*, int) const
    {
        return DefaultCollisionBoxes();
    }

    // The texture is the slot of face 4 for this value, so a block with differing faces sheds
    // debris that looks like that one. DebrisSize is passed on untested; the check for a size
    // above 0 is made in CollectDrops, which reports it through showDebris.
    std::unique_ptr<ParticleSystemBase> BlockType::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                         const Engine::Vector3& position, int value,
                                                                         float strength) const
    {
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength, DebrisSize,
                                                           Engine::Color::White, GetAtlasSlotOfFace(4, value));
    }

    // The three icon view getters ignore the draw context as well as the value, so the icon is
    // framed alike wherever it is drawn.
    float BlockType::GetIconViewScale(int, const BlockDrawContext*) const
    {
        return IconViewScale;
    }
    Engine::Vector3 BlockType::GetIconViewDirection(int, const BlockDrawContext*) const
    {
        return IconViewDirection;
    }
    Engine::Vector3 BlockType::GetIconViewOffset(int, const BlockDrawContext*) const
    {
        return IconViewOffset;
    }
    bool BlockType::GetExplosionIncendiary(int) const
    {
        return ExplosionIncendiary;
    }
    float BlockType::GetExplosionPressure(int) const
    {
        return ExplosionPressure;
    }
    float BlockType::GetHeatLevel(int) const
    {
        return HeatLevel;
    }
    float BlockType::GetProjectilePower(int) const
    {
        return ProjectilePower;
    }
    float BlockType::GetMeleeHitProbability(int) const
    {
        return MeleeHitProbability;
    }
    float BlockType::GetMeleePower(int) const
    {
        return MeleePower;
    }
    float BlockType::GetSicknessProbability(int) const
    {
        return SicknessProbability;
    }
    int BlockType::GetRotPeriod(int) const
    {
        return RotPeriod;
    }
    bool BlockType::IsInteractive(TerrainSubsystem*, int) const
    {
        return false;
    }

    int BlockType::GetDamageDestructionValue(int) const
    {
        return 0;
    }

    // Stores a 12-bit counter in the cell data above its lowest four bits, and returns the new
    // value without touching any terrain. The counter is clamped, not wrapped: 5000 is stored as
    // 4095 and -3 as 0. Data 5 with counter 300 becomes 5 + 300 * 16 = 4805, from which
    // GetDataCounter reads 300 again.
    int BlockType::SetDataCounter(int value, int n) const
    {
        std::uint32_t counter = static_cast<std::uint32_t>(n < 0 ? 0 : (n > 4095 ? 4095 : n));
        // The shift is done unsigned, so a negative value brings no copies of its sign bit into
        // the data.
        std::uint32_t data = static_cast<std::uint32_t>(value) >> CellValue::DataShift;
        // Keeps the low four data bits and replaces everything above them, so an old counter
        // leaves no trace.
        data = (data & 0xFu) | (counter << 4);
        // The mask keeps the 14 bits below the data, which matches only a DataShift of 14. The
        // result uses 14 + 4 + 12 = 30 bits and so is never negative.
        return static_cast<int>((static_cast<std::uint32_t>(value) & 0x3FFFu) | (data << CellValue::DataShift));
    }

    // The 18 is the 14 bits below the data plus the four data bits under the counter; it must
    // change together with the layout in SetDataCounter.
    int BlockType::GetDataCounter(int value) const
    {
        return static_cast<int>((static_cast<std::uint32_t>(value) >> 18) & 0xFFFu);
    }

    void BlockType::CollectDrops(TerrainSubsystem*, int, int, int toolLevel,
                                 Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Set before the tool check, so a tool of too low a level still raises debris although it
        // yields no drops.
        showDebris = DebrisSize > 0.0f;
        if (toolLevel < RequiredToolLevel)
            return;
        // Air means no main drop. The bonus draw below still takes place, so such a block can
        // yield bonus items alone.
        if (DropContent != Contents::Air)
        {
            int n = DrawCount(Random, DropCount);
            // Adds one entry per item instead of one entry with a larger count, and appends to
            // whatever the list already holds. The mask strips everything but the content from
            // DropContent.
            for (int i = 0; i < n; ++i)
                drops.Add(BlockDropEntry{DropContent & CellValue::ContentMask, 1});
        }
        int m = DrawCount(Random, BonusDropCount);
        for (int i = 0; i < m; ++i)
            drops.Add(BlockDropEntry{bonusDropContent, 1});
    }

    // The cell becomes value 0 whatever block stood there; the face of the hit is passed along
    // unchanged.
    BlockPlacement BlockType::GetRemovalResult(TerrainSubsystem*, MinerComponent*, int, int,
                                               const TerrainRaycastHit& hit) const
    {
        return BlockPlacement{0, hit.CellFace};
    }

    // Places the value exactly as given, with no turning towards the miner or the face that was
    // hit.
    BlockPlacement BlockType::GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                           const TerrainRaycastHit& hit) const
    {
        return BlockPlacement{value, hit.CellFace};
    }

    std::string BlockType::GetSoundMaterialName(TerrainSubsystem*, int) const
    {
        return SoundMaterialName;
    }
    // One slot serves all faces, so with this default the choice of face 4 for debris makes no
    // difference.
    int BlockType::GetAtlasSlotOfFace(int, int) const
    {
        return AtlasSlot;
    }
    int BlockType::GetShadowStrength(int) const
    {
        return ShadowStrength;
    }

    // Decides by the neighbour alone: its block is asked whether one can see through the side
    // touching this face. For face 0 that is the neighbour's face 2. This block's own transparency
    // plays no part, so between two transparent blocks both faces show by default.
    bool BlockType::FaceShows(TerrainMesher* context, int face, int, int neighbourValue, int, int, int) const
    {
        // The cast turns a negative face into a huge number, so one comparison rejects both -1 and
        // 6 before the table is read.
        if (static_cast<unsigned>(face) >= oppositeFaces.size())
            throw Engine::IndexOutOfRangeException("The face must be 0 to 5.");
        return BlockRegistry::Block(neighbourValue)
            ->SeeThroughFace(context, oppositeFaces[static_cast<std::size_t>(face)], neighbourValue);
    }

    // The same answer for every side; FaceShows passes the side in, already turned to the
    // neighbour's point of view.
    bool BlockType::SeeThroughFace(TerrainMesher*, int, int) const
    {
        return IsTransparent;
    }

    // A null pointer means no match, and EnumerateOwnRecipes correspondingly returns an empty
    // list: by default a block brings no recipes of its own.
    std::shared_ptr<CraftingRecipe> BlockType::MatchOwnRecipe(TerrainSubsystem*, std::span<const std::string>, float,
                                                              float) const
    {
        return nullptr;
    }

    std::vector<std::shared_ptr<CraftingRecipe>> BlockType::EnumerateOwnRecipes() const
    {
        return {};
    }
    bool BlockType::GetIsSlotMarked(TerrainSubsystem*, int) const
    {
        return IsSlotMarked;
    }

    // Any negative CatalogData keeps the block out of the catalogue. From 0 upwards it is the data
    // of the single value listed, so 0 still gives one entry.
    std::vector<int> BlockType::EnumerateCatalogValues() const
    {
        if (CatalogData < 0)
            return {};
        return {CellValue::Make(BlockIndex, 0, CatalogData)};
    }

    std::string BlockType::GetCategory(int) const
    {
        return Category;
    }
    std::string BlockType::GetDescription(int) const
    {
        return Description;
    }
    std::string BlockType::GetDisplayName(TerrainSubsystem*, int) const
    {
        return DisplayName;
    }

    // Both ends are allowed: -1 and 65535 pass, -2 and 65536 throw. DisplayName is part of the
    // message, so it should be filled in by then for the faulty block to be found.
    void BlockType::Initialize()
    {
        if (Durability < -1 || Durability > 65535)
            throw Engine::InvalidOperationException("The durability of block \"" + DisplayName +
                                                    "\" must lie in -1..65535.");
    }
} // namespace Game
