#pragma once

#include <memory>

#include <array>

#include "game/blocks/Contents.h"
#include "game/blocks/circuits/MountedModelCircuitBlock.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace Game
{
    // The lights and displays that show a circuit signal: small models mounted on any face of their
    // supporting cell (the seven-segment display on side faces only), inputs on every connector face
    // around it. Data bits 0-2 hold the mounting face; the coloured ones keep a palette colour 0..7
    // in bits 3-5. Their display elements light glow points over the model.

    // A mounted display that keeps its mounting face in the data bits of FaceMask and its variant in
    // those of VariantMask, and is placed on the clicked face (its other data bits kept).
    template <typename TBase, int FaceMask, int VariantMask> class FaceInDataBlock : public TBase
    {
    public:
        using TBase::TBase;

        int GetMountingFace(int value) const override { return CellValue::Data(value) & FaceMask; }
        int VariantIndex(int value) const override { return CellValue::Data(value) & VariantMask; }
        BlockPlacement GetPlacement(TerrainSubsystem*, MinerComponent*, int value,
                                    const TerrainRaycastHit& hit) const override
        {
            return PlaceOnFace(value, FaceMask, hit);
        }

        // The item value with the face field (its low bits in mask) replaced by the clicked face.
        static BlockPlacement PlaceOnFace(int value, int faceMask, const TerrainRaycastHit& hit)
        {
            const int data = (CellValue::Data(value) & ~faceMask) | (hit.CellFace.Face & faceMask);
            return BlockPlacement{CellValue::WithData(value, data), hit.CellFace};
        }
    };

    // Content 152: a single LED in one of the eight palette colours.
    class LedBlock final : public FaceInDataBlock<MountedModelCircuitBlock, 7, 0x3FFFF>
    {
    public:
        static constexpr int Index = Contents::Led;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        static constexpr const char* ModelName = "Models/Circuits/Displays";

        LedBlock();
        std::array<BlockMesh, 8> ItemMeshes;

        static int GetMountingFaceOfData(int data) { return data & 7; }
        static int SetMountingFaceOfData(int data, int face) { return (data & ~7) | (face & 7); }
        static int GetColor(int data) { return (data >> 3) & 7; }
        static int SetColor(int data, int color) { return (data & ~0x38) | ((color & 7) << 3); }

        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
        void Initialize() override;
    };

    // Content 254: an LED whose colour follows the input level.
    class LevelLedBlock final : public FaceInDataBlock<MountedModelCircuitBlock, 7, 0x3FFFF>
    {
    public:
        static constexpr int Index = Contents::LevelLed;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        LevelLedBlock();
        std::vector<int> EnumerateCatalogValues() const override;
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
        void Initialize() override;
    };

    // Content 253: a lamp panel covering the face it is mounted on.
    class LevelLampBlock final : public FaceInDataBlock<CoveringMountedModelCircuitBlock, 7, 7>
    {
    public:
        static constexpr int Index = Contents::LampPanel;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        LevelLampBlock();
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
        void Initialize() override;
    };

    // What the two coloured display panels share: colour bits 3-5, one item per colour index, named
    // by colour, dropped with their colour.
    class ColouredDisplayBlock : public CoveringMountedModelCircuitBlock
    {
    public:
        ColouredDisplayBlock(int variantCount, int faceMask, std::string meshModel, std::string meshName);
        const int FaceMask;
        const std::string MeshModel;
        const std::string MeshName;

        int GetMountingFace(int value) const override;
        int VariantIndex(int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        void Initialize() override;
    };

    // Content 182: four lights showing the bits of the input level.
    class BinaryDisplayBlock final : public ColouredDisplayBlock
    {
    public:
        static constexpr int Index = Contents::BinaryDisplay;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        BinaryDisplayBlock();
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    // Content 185: a digit of seven segments; mounted on side faces only (data bits 0-1).
    class SevenSegmentDisplayBlock final : public ColouredDisplayBlock
    {
    public:
        static constexpr int Index = Contents::SevenSegmentDisplay;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        SevenSegmentDisplayBlock();
        std::vector<std::shared_ptr<CraftingRecipe>> EnumerateOwnRecipes() const override;
        // Nothing is placed on a floor or a ceiling.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
    };

    // The two sensors: outputs on every connector face around the mounting face; data is the face.
    class MountedSensorBlock : public MountedModelCircuitBlock
    {
    public:
        MountedSensorBlock(std::string modelName, std::string meshName);
        const std::string ModelName;
        const std::string MeshName;
        int GetMountingFace(int value) const override;
        int VariantIndex(int value) const override;
        // The placed data is exactly the clicked face.
        BlockPlacement GetPlacement(TerrainSubsystem* terrain, MinerComponent* miner, int value,
                                    const TerrainRaycastHit& hit) const override;
        void Initialize() override;
    };

    class LightSensorBlock final : public MountedSensorBlock
    {
    public:
        static constexpr int Index = Contents::LightSensor;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        LightSensorBlock() : MountedSensorBlock("Models/Circuits/LightSensor", "LightSensor") {}
    };

    class MotionDetectorBlock final : public MountedSensorBlock
    {
    public:
        static constexpr int Index = Contents::MotionDetector;
        std::unique_ptr<CircuitElement> CreateCircuitElement(CircuitSubsystem& subsystem, int value, int x, int y,
                                                             int z) const override;
        MotionDetectorBlock() : MountedSensorBlock("Models/Circuits/MotionDetector", "MotionDetector") {}
    };
} // namespace Game
