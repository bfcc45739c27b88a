#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/blocks/BlockMesh.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/Contents.h"

namespace Game
{
    // A fruit that grows through eight sizes on its vine, each size a scaled mesh of one model with
    // its own collision box and colour (young fruit green, the full one in its own colours). Data
    // bits 0-2 hold 7 - size (0 is full size 7), bit 3 marks a detached fruit (dropped or from the
    // catalogue: no vine sprite, and its counter runs), bit 4 is the counter. A detached fruit turns
    // into content 244 once its counter expires, unless it is already the spoilt look.
    class GrowingModelBlock : public BlockType
    {
    public:
        static constexpr int SpoiltContent = Contents::SpoiltGourd;
        static constexpr int DetachedFlag = 8;

        explicit GrowingModelBlock(bool useAlternateLook, std::string modelName, std::string meshName);

        // Indexed by size 0..7.
        std::array<BlockMesh, 8> TerrainMeshes;
        std::array<BlockMesh, 8> ItemMeshes;
        std::array<std::array<Engine::BoundingBox, 1>, 8> SizeCollisionBoxes{};
        const bool UseAlternateLook;

        static int GetSize(int data) { return 7 - (data & 7); }
        static int SetSize(int data, int size) { return (7 - (size & 7)) | (data & ~7); }
        static bool GetIsDetached(int data) { return (data & DetachedFlag) != 0; }
        static int SetIsDetached(int data, bool detached)
        {
            return detached ? (data | DetachedFlag) : (data & ~DetachedFlag);
        }

        int GetRotPeriod(int value) const override;
        int GetDamageDestructionValue(int value) const override;
        int SetDataCounter(int value, int n) const override;
        int GetDataCounter(int value) const override;
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
        std::span<const Engine::BoundingBox> GetCollisionBoxes(TerrainSubsystem* terrain, int value) const override;
        std::unique_ptr<ParticleSystemBase> CreateDebrisParticles(TerrainSubsystem* terrain,
                                                                  const Engine::Vector3& position, int value,
                                                                  float strength) const override;
        void DrawAsItem(Engine::BatchRenderer3D& renderer, int value, Engine::Color color, float size,
                        const Engine::Matrix& matrix, const BlockDrawContext* context) const override;
        void EmitTerrainGeometry(TerrainMesher& generator, TerrainGeometry& geometry, int value, int x, int y,
                                 int z) const override;
        float GetNutritionalValue(int value) const override;
        int GetShadowStrength(int value) const override;
        std::vector<int> EnumerateCatalogValues() const override;
        std::string GetDisplayName(TerrainSubsystem* terrain, int value) const override;
        void Initialize() override;

    private:
        std::string modelName;
        std::string meshName;
    };

    // Content 131: the gourd the warm, humid lands grow; a fresh, full-size fruit may also give a
    // few seeds' worth of experience (content 248).
    class GourdBlock final : public GrowingModelBlock
    {
    public:
        static constexpr int Index = Contents::Gourd;
        GourdBlock();
        void CollectDrops(TerrainSubsystem* terrain, int oldValue, int newValue, int toolLevel,
                          Engine::GrowableList<BlockDropEntry>& drops, bool& showDebris) override;
    };

    // Content 244: a gourd gone soft and grey; its counter ends it.
    class SpoiltGourdBlock final : public GrowingModelBlock
    {
    public:
        static constexpr int Index = Contents::SpoiltGourd;
        SpoiltGourdBlock();
    };
} // namespace Game
