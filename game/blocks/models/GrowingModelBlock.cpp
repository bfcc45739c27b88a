/*
 * Shows a fruit in eight sizes, 0 to 7, in a fresh and a spoilt look chosen once by a constructor
 * flag. Initialize builds a terrain mesh, an item mesh and a collision box per size, and the
 * drawing and box methods then look them up by the size held in the value's data. The same data
 * also tells whether the fruit is detached from its vine and holds a one-bit counter, which drops
 * carry along and spoiling clears. The two concrete blocks at the end share the model and set
 * their own rot period.
 */
#include "game/blocks/models/GrowingModelBlock.h"

#include <algorithm>
#include <utility>

#include "game/blocks/BlockRegistry.h"
#include "game/blocks/models/ModelBlockRecipe.h"
#include "game/subsystems/particles/BlockDebrisParticleSystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainMesher.h"

namespace Game
{
    namespace
    {
        // The vine's sprites: a grey sprout under the smallest fruit, leaves under the growing ones.
        constexpr int sproutSlot = 11;
        constexpr int vineSlot = 28;
        constexpr Engine::Color sproutColor(160, 160, 160);
        // The young fruit's colour; it lightens towards the full size's.
        constexpr Engine::Color youngColor(0, 128, 128);
        constexpr Engine::Color ripeningColor(80, 255, 255);
        // Where the spoilt look's tiles lie from the fresh ones in the atlas: 6 columns left, 4 rows
        // down.
        const Engine::Matrix spoiltTileShift = Engine::Matrix::CreateTranslation(-0.375f, 0.25f, 0.0f);
    } // namespace

    // The names are only stored here; the model is loaded in Initialize. The flag decides the
    // tint, the atlas tiles, the display name and what the block turns into when destroyed by
    // damage.
    GrowingModelBlock::GrowingModelBlock(bool useAlternateLook, std::string modelName, std::string meshName)
        : UseAlternateLook(useAlternateLook), modelName(std::move(modelName)), meshName(std::move(meshName))
    {
    }

    // Only a detached fruit gets the block's period; one still on its vine gets 0.
    int GrowingModelBlock::GetRotPeriod(int value) const
    {
        return GetIsDetached(CellValue::Data(value)) ? RotPeriod : 0;
    }

    int GrowingModelBlock::GetDamageDestructionValue(int value) const
    {
        // The spoilt look is the last stage, so it leaves nothing behind but the value 0.
        if (UseAlternateLook)
            return 0;
        // The fresh fruit becomes a spoilt one with the same data, so size and detached state
        // carry over. Only the counter starts again at 0.
        return SetDataCounter(CellValue::Make(SpoiltContent, 0, CellValue::Data(value)), 0);
    }

    // The counter is bit 4 of the data and holds just 0 or 1: data 9 with n = 1 becomes 25, while
    // n = 2 wraps to 0. Size and detached bits below it are untouched.
    int GrowingModelBlock::SetDataCounter(int value, int n) const
    {
        const int data = (CellValue::Data(value) & ~16) | ((n & 1) << 4);
        return CellValue::WithData(value, data);
    }

    int GrowingModelBlock::GetDataCounter(int value) const
    {
        return (CellValue::Data(value) >> 4) & 1;
    }

    void GrowingModelBlock::CollectDrops(TerrainSubsystem*, int oldValue, int, int,
                                         Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        // Size 0 is only a sprout and drops no fruit, but it still shows debris.
        const int data = CellValue::Data(oldValue);
        if (GetSize(data) > 0)
        {
            // The same size, detached, with its counter.
            const int dropped = CellValue::Make(BlockIndex, 0, (data & 7) | DetachedFlag);
            drops.Add(BlockDropEntry{SetDataCounter(dropped, GetDataCounter(oldValue)), 1});
        }
        showDebris = true;
    }

    std::span<const Engine::BoundingBox> GrowingModelBlock::GetCollisionBoxes(TerrainSubsystem*, int value) const
    {
        // There is no range check here: the lookup relies on GetSize staying within 0..7.
        return SizeCollisionBoxes[static_cast<std::size_t>(GetSize(CellValue::Data(value)))];
    }

    std::unique_ptr<ParticleSystemBase> GrowingModelBlock::CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                                 const Engine::Vector3& position,
                                                                                 int value, float strength) const
    {
        const int size = GetSize(CellValue::Data(value));
        // The same scale as the meshes in Initialize, so debris grows with the fruit: 0.2 at size
        // 0, about 0.54 at size 3 and 1 at size 7.
        const float f = 0.2f + 0.8f * static_cast<float>(size) / 7.0f;
        const Engine::Color color = size == 7 ? Engine::Color::White : youngColor;
        return std::make_unique<BlockDebrisParticleSystem>(terrain, position, strength * 1.5f, DebrisSize * f, color,
                                                           AtlasSlot);
    }

    void GrowingModelBlock::DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                                       const Engine::Matrix& matrix, const BlockDrawContext* context) const
    {
        BlockRegistry::DrawMeshAsItem(renderer, ItemMeshes[static_cast<std::size_t>(GetSize(CellValue::Data(value)))],
                                      color, 2.0f * size, matrix, context);
    }

    void GrowingModelBlock::EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x,
                                                int y, int z) const
    {
        const int data = CellValue::Data(value);
        const int size = GetSize(data);
        // Size 0 has an empty terrain mesh and is shown by the sprout sprite alone. Sizes 1 to 6
        // show the fruit, plus the vine's leaves while attached; a full-size or detached fruit
        // stands without leaves.
        if (size > 0)
            generator.GenerateMeshVertices(x, y, z, TerrainMeshes[static_cast<std::size_t>(size)], Engine::Color::White,
                                           std::nullopt, *geometry.SubsetAlphaTest);
        if (size == 0)
            generator.GenerateCrossfaceVertices(value, x, y, z, sproutColor, sproutSlot, *geometry.SubsetAlphaTest);
        else if (size <= 6 && !GetIsDetached(data))
            generator.GenerateCrossfaceVertices(value, x, y, z, Engine::Color::White, vineSlot,
                                                *geometry.SubsetAlphaTest);
    }

    float GrowingModelBlock::GetNutritionalValue(int value) const
    {
        // All three low data bits must be 0 for the fruit to feed; the detached flag and the
        // counter play no part.
        return (CellValue::Data(value) & 7) == 0 ? NutritionalValue : 0.0f;
    }

    int GrowingModelBlock::GetShadowStrength(int value) const
    {
        return GetSize(CellValue::Data(value));
    }

    std::vector<int> GrowingModelBlock::EnumerateCatalogValues() const
    {
        // A sample of four sizes, all detached, so the catalogue offers loose fruit and no growing
        // plants.
        std::vector<int> values;
        for (int size : {1, 3, 5, 7})
            values.push_back(CellValue::Make(BlockIndex, 0, SetSize(DetachedFlag, size)));
        return values;
    }

    std::string GrowingModelBlock::GetDisplayName(TerrainSubsystem*, int value) const
    {
        const bool small = GetSize(CellValue::Data(value)) < 7;
        if (UseAlternateLook)
            return small ? "Small Spoilt Gourd" : "Spoilt Gourd";
        return small ? "Young Gourd" : "Gourd";
    }

    void GrowingModelBlock::Initialize()
    {
        const ModelMeshSource source = ModelBlockRecipe::GetMesh(modelName, meshName);
        for (int i = 0; i < 8; ++i)
        {
            const float t = static_cast<float>(i) / 7.0f;
            // The scale runs from 0.2 to 1 in even steps; size 3 gives about 0.54.
            const float s = 0.2f + 0.8f * t;
            // How far the fruit sits from the cell centre along both X and Z. The offset grows
            // with the fruit up to a scale of 0.7, then shrinks to 0 at full size: size 1 is moved
            // by about 0.09, size 5 by 0.16 and size 7 stands in the centre.
            const float m = std::min(0.3f * s, 0.7f * (1.0f - s));
            Engine::Color color = Engine::Color::White;
            if (!UseAlternateLook)
            {
                // Size 3, for example, comes out near (34, 182, 182). The spoilt look skips this
                // and keeps plain white.
                color = Engine::Color::Lerp(youngColor, ripeningColor, t);
                // The full-size fruit alone gets its red back, and with it the colours of its tile.
                if (i == 7)
                    color = Engine::Color(std::uint8_t{255}, color.G(), color.B(), color.A());
            }
            BlockMesh& terrainMesh = TerrainMeshes[static_cast<std::size_t>(i)];
            BlockMesh& itemMesh = ItemMeshes[static_cast<std::size_t>(i)];
            // Size 0 gets no terrain part, which the box loop below has to allow for; its item
            // mesh is still built, at scale 0.2.
            if (i > 0)
                ModelBlockRecipe::AddPart(terrainMesh, source,
                                          Engine::Matrix::CreateScale(s) *
                                              Engine::Matrix::CreateTranslation(0.5f + m, 0.0f, 0.5f + m),
                                          false, color);
            ModelBlockRecipe::AddPart(
                itemMesh, source,
                Engine::Matrix::CreateScale(s) * Engine::Matrix::CreateTranslation(0.0f, -0.23f, 0.0f), false, color);
            if (UseAlternateLook)
            {
                // Both meshes move to the spoilt tiles, so the two looks can share one model.
                terrainMesh.TransformTextureCoordinates(spoiltTileShift, -1);
                itemMesh.TransformTextureCoordinates(spoiltTileShift, -1);
            }
            terrainMesh.Trim();
            itemMesh.Trim();
        }
        for (int i = 0; i < 8; ++i)
        {
            const BlockMesh& mesh = TerrainMeshes[static_cast<std::size_t>(i)];
            // The empty mesh of size 0 has no vertices to measure, so it starts from a single
            // point on the floor at the cell centre.
            Engine::BoundingBox box =
                mesh.Vertices.Count() > 0
                    ? mesh.CalculateBoundingBox()
                    : Engine::BoundingBox(Engine::Vector3(0.5f, 0.0f, 0.5f), Engine::Vector3(0.5f, 0.0f, 0.5f));
            const float width = box.Max.X - box.Min.X;
            // Small fruit would be hard to hit, so a box narrower than 0.8 is widened about its
            // own centre and its top set to 0.4. The X width alone decides, and Z grows by the
            // same amount. The point box of size 0 has width 0, is widened by 0.4 on each side and
            // ends as 0.1 to 0.9 in X and Z.
            if (width < 0.8f)
            {
                const float widen = (0.8f - width) / 2.0f;
                box.Min.X -= widen;
                box.Max.X += widen;
                box.Min.Z -= widen;
                box.Max.Z += widen;
                box.Max.Y = 0.4f;
            }
            SizeCollisionBoxes[static_cast<std::size_t>(i)][0] = box;
        }
        BlockType::Initialize();
    }

    GourdBlock::GourdBlock() : GrowingModelBlock(false, "Models/Gourd", "Gourd")
    {
        // Handed out by GetRotPeriod, and so only once the fruit is detached.
        RotPeriod = 240;
        NutritionalValue = 0.3f;
    }

    void GourdBlock::CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                                  Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris)
    {
        GrowingModelBlock::CollectDrops(terrain, oldValue, newValue, toolLevel, drops, showDebris);
        // An extra drop in about half the cases, on top of the fruit from the base class. The mask
        // covers the low four bits and leaves out the counter: data 0 and 16 qualify, 8 does not.
        // The random draw is made only when the data fits.
        if ((CellValue::Data(oldValue) & 15) == 0 && Random.Bool(0.5f))
            drops.Add(BlockDropEntry{248, 1});
    }

    // Uses the same model as the fresh block; the flag alone gives it the shifted tiles, the white
    // tint and the spoilt names.
    SpoiltGourdBlock::SpoiltGourdBlock() : GrowingModelBlock(true, "Models/Gourd", "Gourd")
    {
        RotPeriod = 120;
    }
} // namespace Game
