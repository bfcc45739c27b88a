#pragma once

#include <any>
#include <memory>
#include <optional>
#include <span>

#include "engine/math/BoundingBox.h"
#include "engine/math/Color.h"
#include "engine/math/Point3.h"
#include "entity/Component.h"
#include "game/shell/Updatable.h"
#include "game/terrain/CellFace.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
    class Shader;
    class SolidBatch3D;
} // namespace Engine

namespace Game
{
    class AnimatedBlockTextures;
    class PlayerComponent;
    class SkySubsystem;
    class TerrainGeometry;
    class TerrainSubsystem;

    // Works out once a frame what the player aims at (the miner's ray from the view's centre) and
    // outlines it for the player's own cameras: the face being dug, or else the aimed face and, for
    // a close cell whose block asks for it, the cell's whole box. For the eyes of a head-mounted view
    // it also shows a short fading aim ray, a small marker on the aimed surface and the aimed block
    // drawn again.
    class TargetHighlightComponent : public Entities::Component, public Updatable, public Drawable
    {
    public:
        // The shader that draws the aimed block again, and the picture of the marker.
        static constexpr const char* TargetBlockShaderName = "Shaders/TerrainOpaque";
        static constexpr const char* TargetMarkerName = "Textures/Gui/AimMarker";
        // Cells closer than this can have their box outlined.
        static constexpr float HighlightDistance = 3.0f;

        TargetHighlightComponent();
        ~TargetHighlightComponent() override;

        // The terrain, the animated block textures, the sky and the entity's player (all required) and
        // the target block's shader.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;
        void Dispose() override;

        int UpdateOrder() const override { return 201; }
        void Update(float dt) override;
        // The aim through the centre of the camera (none without one).
        void UpdateTarget(Camera* camera);
        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        // This frame's aim: a TerrainRaycastHit, BodyRaycastResult, MovingBlocksRaycastResult or the
        // bare Ray3 when nothing is within reach; empty when there was no aim ray.
        const std::any& TargetHit() const { return targetHit; }
        const std::optional<Engine::Point3>& HighlightedCell() const { return highlightedCell; }
        void HighlightedCell(const std::optional<Engine::Point3>& value) { highlightedCell = value; }

        // The world box of the cell's block: the union of its collision boxes that are not all zero,
        // or the whole cell.
        Engine::BoundingBox GetCellBoundingBox(int x, int y, int z) const;
        // Queues the four edges of one face (0..5, the cell face numbering) of the box; any other face
        // queues nothing.
        static void DrawBoxFaceOutline(Engine::SolidBatch3D& batch, int face, Engine::Color color,
                                       const Engine::Vector3& min, const Engine::Vector3& max);

        // What the last draw at order 2000 outlined: the lines queued, and whether it flushed at all.
        int LastOutlineLines() const { return lastOutlineLines; }
        // How often the aimed block's geometry has been built for the head-mounted view.
        int TargetBlockBuildCount() const { return targetBlockBuilds; }

        void DrawOutlines(Camera& camera);
        void DrawAimRay(Camera& camera);
        void DrawTargetMarker(Camera& camera);
        void DrawTargetBlock(Camera& camera);

    private:
        TerrainSubsystem* terrain = nullptr;
        AnimatedBlockTextures* animatedTextures = nullptr;
        SkySubsystem* sky = nullptr;
        PlayerComponent* player = nullptr;
        std::unique_ptr<Engine::BatchRenderer3D> batches;
        std::shared_ptr<Engine::Shader> targetBlockShader;
        std::unique_ptr<TerrainGeometry> targetBlockGeometry;
        CellFace cachedCellFace;
        int cachedValue = 0;
        std::any targetHit;
        std::optional<Engine::Point3> highlightedCell;
        int lastOutlineLines = -1;
        int targetBlockBuilds = 0;
    };
} // namespace Game
