/*
 * Finds what the player is aiming at and marks it in that player's own view. Update casts a ray
 * from the active camera and keeps the result in targetHit, plus the cell to box in
 * highlightedCell, and the draw passes read both. The early pass draws the aim ray, a marker and
 * the aimed block again for cameras with an eye, and the late pass draws black outlines. The aimed
 * block's mesh is cached and rebuilt only when the cell, its value or the hit face changes. Load
 * must come before Update and Draw, since it finds the terrain, sky, textures, player and shader.
 */
#include "game/components/player/TargetHighlightComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/graphics/Texture.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Ray3.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/LadderBlock.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/subsystems/blocks/textures/AnimatedBlockTextures.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/SingleSubsetGeometry.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainChunkGeometry.h"
#include "game/terrain/TerrainRaycastHit.h"
#include "game/terrain/TerrainShaders.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/terrain/TerrainVertex.h"
#include "game/ui/ContainerWidget.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/MovingBlocksSubsystem.h"

using Engine::BoundingBox;
using Engine::Color;
using Engine::Vector3;

namespace Game
{
    namespace
    {
        // The first entry is the pass for the ray, marker and block, which Draw picks out by
        // comparing with it; any other order draws the outlines.
        constexpr int drawOrders[] = {1, 2000};

        const BlockType& HighlightedBlockOf(int value)
        {
            int content = CellValue::Content(value);
            // The size is checked first so that the lookup after it stays inside the registry. An
            // empty slot is refused in the same way, so callers get a reference to a real block.
            if (content >= static_cast<int>(BlockRegistry::GetBlocks().size()) ||
                BlockRegistry::Block(content) == nullptr)
                throw Engine::IndexOutOfRangeException("The cell's content is beyond the block registry.");
            return *BlockRegistry::Block(content);
        }

        // The blocks whose hits are kept a little away from the eye and marked facing the viewer: the
        // ones a ray may start inside (ladders), as the miner's rays treat them.
        bool IsDistanceFloorBlock(const BlockType& block)
        {
            return dynamic_cast<const LadderBlock*>(&block) != nullptr;
        }
    } // namespace

    TargetHighlightComponent::TargetHighlightComponent() : batches(std::make_unique<Engine::BatchRenderer3D>()) {}

    TargetHighlightComponent::~TargetHighlightComponent()
    {
        // Inside the destructor this call runs this class's own Dispose, which does nothing more
        // if the mesh has already been released.
        Dispose();
    }

    void TargetHighlightComponent::Load(Entities::ValueTree&, Entities::IdEntityIndex&)
    {
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        animatedTextures = Container()->FindSubsystem<AnimatedBlockTextures>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        player = Entity()->FindComponent<PlayerComponent>(true);
        targetBlockShader = Engine::ContentCache::Get<std::shared_ptr<Engine::Shader>>(TargetBlockShaderName);
    }

    // Only the cached mesh is released, because DrawTargetBlock also calls this before each
    // rebuild and goes on using the shader and the batches.
    void TargetHighlightComponent::Dispose()
    {
        if (targetBlockGeometry)
            targetBlockGeometry->Dispose();
        targetBlockGeometry.reset();
    }

    std::span<const int> TargetHighlightComponent::DrawOrders() const
    {
        return drawOrders;
    }

    void TargetHighlightComponent::Update(float)
    {
        // This platform has no head-mounted view: the aim is the ray through the centre of the
        // player's active camera.
        GameViewWidget* view = player->ViewWidget();
        // Without a view or an active camera, the null passed here clears the target.
        UpdateTarget(view != nullptr ? view->ActiveCamera() : nullptr);
    }

    void TargetHighlightComponent::UpdateTarget(Camera* camera)
    {
        // The cell is cleared before anything can return, so a box from the last frame does not
        // linger when nothing is aimed at.
        highlightedCell.reset();
        MinerComponent* miner = player->Miner();
        if (camera == nullptr || miner == nullptr)
        {
            targetHit.reset();
            return;
        }
        // The result is kept untyped: it may hold a terrain hit, a body, moving blocks, a bare ray
        // or nothing, and readers ask for the type they can handle.
        targetHit = miner->UntypedRaycast(Engine::Ray3(camera->ViewPosition(), camera->ViewDirection()),
                                          MinerComponent::DigRaycastMode, true, true, true);
        // The pointer form of any_cast gives null for another type or an empty result, and
        // otherwise points into targetHit itself, so the change to Distance below is seen by the
        // draw methods.
        auto* hit = std::any_cast<TerrainRaycastHit>(&targetHit);
        // A hit that is too far away loses only the box. targetHit stays set, so DrawOutlines can
        // still outline the face.
        if (hit == nullptr || hit->Distance >= HighlightDistance)
            return;
        int value = terrain->Terrain()->ReadCell(hit->CellFace.X, hit->CellFace.Y, hit->CellFace.Z);
        const BlockType& block = HighlightedBlockOf(value);
        // A ray that starts inside a ladder can hit at distance 0. The floor of 0.1 leaves the aim
        // ray some length: 0.02 becomes 0.1, and 1.5 stays as it is.
        if (IsDistanceFloorBlock(block))
            hit->Distance = std::max(hit->Distance, 0.1f);
        // The block type decides whether it gets the whole box; the face outline does not depend
        // on this.
        if (block.ShowsTargetBox)
            highlightedCell = hit->CellFace.Point();
    }

    void TargetHighlightComponent::Draw(Camera& camera, int drawOrder)
    {
        GameViewWidget* view = camera.GameWidget();
        // Each player's target is drawn only in the view that shows the same player data. The null
        // test matters because two missing records would otherwise compare as equal.
        if (view == nullptr || player->PlayerData() == nullptr || view->PlayerData() != player->PlayerData())
            return;
        if (drawOrder == drawOrders[0])
        {
            DrawAimRay(camera);
            // The marker has to come before the block, since its depth values keep the block drawn
            // next from covering it.
            DrawTargetMarker(camera);
            DrawTargetBlock(camera);
        }
        else
            DrawOutlines(camera);
    }

    void TargetHighlightComponent::DrawOutlines(Camera& camera)
    {
        // -1 tells a pass that drew no outlines because of an early return from one that ran and
        // queued 0 lines.
        lastOutlineLines = -1;
        if (camera.UsesMovementControls())
            return;
        HealthComponent* health = player->Health();
        // Written as a negation so that a health value that is not a number also counts as dead.
        if (health != nullptr && !(health->Health() > 0.0f))
            return;
        PlayerGuiComponent* gui = player->PlayerGui();
        // Hiding the player's interface hides the outlines with it. A missing interface or root
        // does not.
        if (gui != nullptr && gui->GuiRoot() != nullptr && !gui->GuiRoot()->IsVisible())
            return;
        // With the depth test off, the outlines show through whatever lies in front of the cell.
        Engine::SolidBatch3D* batch = batches->GetSolidBatch(0, Engine::DepthStencilState::None());
        // The batch's earlier vertex count is noted so that lastOutlineLines covers only the lines
        // added here, at two vertices a line. One face outline adds 8 vertices and so counts as 4.
        int first = batch->LineVertices.Count();
        // The outline fades with the fog at the centre of the box: fog 0 gives full black, fog
        // 0.25 leaves three quarters of it and fog 1 makes it vanish.
        auto colorOf = [&](const BoundingBox& box)
        { return Color::Black * (1.0f - sky->CalculateFog(camera.ViewPosition(), (box.Min + box.Max) * 0.5f)); };
        MinerComponent* miner = player->Miner();
        if (miner != nullptr && miner->DigTarget())
        {
            // While digging only the dug face is outlined.
            const CellFace& dug = *miner->DigTarget();
            BoundingBox box = GetCellBoundingBox(dug.X, dug.Y, dug.Z);
            DrawBoxFaceOutline(*batch, dug.Face, colorOf(box), box.Min, box.Max);
        }
        else
        {
            if (const auto* hit = std::any_cast<TerrainRaycastHit>(&targetHit))
            {
                // The face and the whole box may both be drawn, because the face needs only a
                // terrain hit while the box also needs highlightedCell.
                BoundingBox box = GetCellBoundingBox(hit->CellFace.X, hit->CellFace.Y, hit->CellFace.Z);
                DrawBoxFaceOutline(*batch, hit->CellFace.Face, colorOf(box), box.Min, box.Max);
            }
            if (highlightedCell)
            {
                BoundingBox box = GetCellBoundingBox(highlightedCell->X, highlightedCell->Y, highlightedCell->Z);
                batch->QueueBoundingBox(box, colorOf(box));
            }
        }
        lastOutlineLines = (batch->LineVertices.Count() - first) / 2;
        batches->Flush(camera.ViewProjectionMatrix(), true, INT_MAX);
    }

    // Joins the block's collision boxes into one and moves it from cell coordinates into the
    // world. A half-height box from (0, 0, 0) to (1, 0.5, 1) in cell (4, 60, 7) becomes (4, 60, 7)
    // to (5, 60.5, 8). The cell is read now, so the box fits what is there at the time of drawing.
    BoundingBox TargetHighlightComponent::GetCellBoundingBox(int x, int y, int z) const
    {
        int value = terrain->Terrain()->ReadCell(x, y, z);
        const BlockType& block = HighlightedBlockOf(value);
        std::span<const BoundingBox> boxes = block.GetCollisionBoxes(terrain, value);
        Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        // A block without collision boxes is outlined as a full cell, so that it can still be seen
        // as the target.
        if (boxes.empty())
            return BoundingBox(p, p + Vector3(1.0f, 1.0f, 1.0f));
        std::optional<BoundingBox> all;
        const BoundingBox zero(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        for (const BoundingBox& box : boxes)
        {
            // An all-zero box is a placeholder with no extent. Joining it would stretch the result
            // to the cell's corner: a box starting at x 0.4 would then start at 0.
            if (box == zero)
                continue;
            all = all ? BoundingBox::Union(*all, box) : box;
        }
        // Reached when every box was zero, which is treated like having no boxes.
        if (!all)
            all = BoundingBox(Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f));
        return BoundingBox(all->Min + p, all->Max + p);
    }

    void TargetHighlightComponent::DrawBoxFaceOutline(Engine::SolidBatch3D& batch, int face, Color color,
                                                      const Vector3& min, const Vector3& max)
    {
        const float x0 = min.X, y0 = min.Y, z0 = min.Z, x1 = max.X, y1 = max.Y, z1 = max.Z;
        auto line = [&](float ax, float ay, float az, float bx, float by, float bz)
        { batch.QueueLine(Vector3(ax, ay, az), Vector3(bx, by, bz), color); };
        // The face number picks the side that is held fixed: 0 is the largest z, 1 the largest x,
        // 2 the smallest z, 3 the smallest x, 4 the top and 5 the bottom. Each case draws that
        // side's four edges, and any other number draws nothing.
        switch (face)
        {
        case 0:
            line(x0, y0, z1, x1, y0, z1);
            line(x1, y1, z1, x0, y1, z1);
            line(x1, y0, z1, x1, y1, z1);
            line(x0, y1, z1, x0, y0, z1);
            break;
        case 1:
            line(x1, y0, z1, x1, y1, z1);
            line(x1, y0, z0, x1, y1, z0);
            line(x1, y1, z0, x1, y1, z1);
            line(x1, y0, z0, x1, y0, z1);
            break;
        case 2:
            line(x0, y0, z0, x1, y0, z0);
            line(x1, y0, z0, x1, y1, z0);
            line(x1, y1, z0, x0, y1, z0);
            line(x0, y1, z0, x0, y0, z0);
            break;
        case 3:
            line(x0, y1, z1, x0, y0, z1);
            line(x0, y1, z0, x0, y0, z0);
            line(x0, y0, z0, x0, y0, z1);
            line(x0, y1, z0, x0, y1, z1);
            break;
        case 4:
            line(x1, y1, z1, x0, y1, z1);
            line(x1, y1, z0, x0, y1, z0);
            line(x0, y1, z0, x0, y1, z1);
            line(x1, y1, z0, x1, y1, z1);
            break;
        case 5:
            line(x0, y0, z1, x1, y0, z1);
            line(x0, y0, z0, x1, y0, z0);
            line(x0, y0, z0, x0, y0, z1);
            line(x1, y0, z0, x1, y0, z1);
            break;
        default:
            break;
        }
    }

    void TargetHighlightComponent::DrawAimRay(Camera& camera)
    {
        // The ray is drawn only for a camera that has an eye and only when the last update stored
        // some result.
        if (!camera.Eye() || !targetHit.has_value())
            return;
        Engine::Ray3 ray;
        float length = 2.0f;
        // The stored type is tried case by case. Each hit brings its own ray and stops it at the
        // hit, at most 2 long, while a bare ray keeps the full length of 2.
        if (const auto* t = std::any_cast<TerrainRaycastHit>(&targetHit))
            ray = t->Ray, length = std::min(t->Distance, 2.0f);
        else if (const auto* b = std::any_cast<BodyRaycastResult>(&targetHit))
            ray = b->Ray, length = std::min(b->Distance, 2.0f);
        else if (const auto* m = std::any_cast<MovingBlocksRaycastResult>(&targetHit))
            ray = m->Ray, length = std::min(m->Distance, 2.0f);
        else if (const auto* r = std::any_cast<Engine::Ray3>(&targetHit))
            ray = *r;
        else
            return;
        Color c1 = Color::White * 0.5f;
        // The far end grows clearer with length: a ray of 2 ends fully transparent, while one
        // stopped at 0.5 is only a quarter of the way there and so visibly ends on its target.
        Color c2 = Color::Lerp(c1, Color::Transparent, Engine::MathHelpers::Saturate(length / 2.0f));
        Engine::SolidBatch3D* batch = batches->GetSolidBatch(0);
        batch->QueueLine(ray.Position, ray.Position + ray.Direction * length, c1, c2);
        batch->Flush(camera.ViewProjectionMatrix(), Engine::Vector4::One, true);
    }

    void TargetHighlightComponent::DrawTargetMarker(Camera& camera)
    {
        const auto* hit = std::any_cast<TerrainRaycastHit>(&targetHit);
        if (!camera.Eye() || hit == nullptr)
            return;
        Vector3 p = hit->HitPoint(0.0f);
        // On a ladder the marker is turned back along the ray to face the viewer, because the ray
        // may have started inside the block; elsewhere it lies flat on the hit face.
        Vector3 n = IsDistanceFloorBlock(HighlightedBlockOf(hit->Value)) ? -hit->Ray.Direction
                                                                         : CellFace::FaceToVector3(hit->CellFace.Face);
        float d = Vector3::Distance(camera.ViewPosition(), p);
        // This is half the marker's width. It grows with distance so that the marker stays
        // visible, up to 0.07 from a distance of 5: at distance 2 it is 0.046, so the marker is
        // 0.092 wide.
        float s = 0.03f + std::min(0.008f * d, 0.04f);
        // The marker is lifted off the surface in proportion to distance, 0.02 at distance 2,
        // because depth values get coarser farther away and the two would otherwise flicker.
        float o = 0.01f * d;
        // The helper axis must not be parallel to the normal, or the cross product would be zero
        // and could not be normalized. A top face with normal (0, 1, 0) therefore uses X, and a
        // side face uses Y.
        Vector3 axis = std::fabs(Vector3::Dot(n, Vector3::UnitY)) < 0.5f ? Vector3::UnitY : Vector3::UnitX;
        Vector3 r = Vector3::Normalize(Vector3::Cross(n, axis));
        Vector3 u = Vector3::Normalize(Vector3::Cross(n, r));
        auto texture = Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(TargetMarkerName);
        // The marker's own pixels keep their depth, so that the aimed block drawn again next does not
        // cover them; its clear pixels are cut out and leave the block whole.
        Engine::TexturedBatch3D* batch =
            batches->GetTexturedBatch(texture, true, 0, Engine::DepthStencilState::Default(), nullptr, nullptr,
                                      Engine::SamplerState::LinearClamp());
        // The corners go round the quad in the same order as the texture coordinates, and all four
        // are shifted by the same lift along the normal.
        batch->QueueQuad(p + s * (-r + u) + o * n, p + s * (r + u) + o * n, p + s * (r - u) + o * n,
                         p + s * (-r - u) + o * n, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 0.0f),
                         Engine::Vector2(1.0f, 1.0f), Engine::Vector2(0.0f, 1.0f), Color::White);
        batch->Flush(camera.ViewProjectionMatrix(), Engine::Vector4::One, true);
    }

    void TargetHighlightComponent::DrawTargetBlock(Camera& camera)
    {
        const auto* hit = std::any_cast<TerrainRaycastHit>(&targetHit);
        if (!camera.Eye() || hit == nullptr)
            return;
        // The cell is read again instead of using the value stored in the hit, so a block that
        // changed since the ray was cast is drawn as it is now.
        int value = terrain->Terrain()->ReadCell(hit->CellFace.X, hit->CellFace.Y, hit->CellFace.Z);
        const BlockType& block = HighlightedBlockOf(value);
        // Building the mesh is the costly part, so it is reused while the player keeps aiming at
        // the same face of an unchanged cell.
        if (!targetBlockGeometry || value != cachedValue || !(hit->CellFace == cachedCellFace))
        {
            Dispose();
            targetBlockGeometry = SingleSubsetGeometry();
            block.EmitTerrainGeometry(*terrain->Mesher(), *targetBlockGeometry, value, hit->CellFace.X, hit->CellFace.Y,
                                      hit->CellFace.Z);
            // These two must be updated together with the mesh, since they are what the test above
            // compares on the next frame.
            cachedCellFace = hit->CellFace;
            cachedValue = value;
            ++targetBlockBuilds;
        }
        Vector3 p = camera.InvertedViewMatrix().Translation();
        // The origin is the camera's position rounded down in x and z, with height 0. It keeps the
        // numbers in the transform small, which preserves float precision far from the world's
        // centre.
        Vector3 origin(std::floor(p.X), 0.0f, std::floor(p.Z));
        Engine::Matrix view = camera.ViewMatrix();
        // The view keeps only its rotation, as the camera's position is already in origin - p. For
        // a camera at (1000.3, 70, -20.6) the origin is (1000, 0, -21) and the shift is (-0.3,
        // -70, -0.4).
        view.SetTranslation(Vector3(0.0f, 0.0f, 0.0f));
        Engine::Matrix transform = Engine::Matrix::CreateTranslation(origin - p) * view * camera.ProjectionMatrix();
        // This draw goes straight to the device and not through a batch, so it has to set the
        // depth, culling and blending states itself.
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
        Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
        namespace names = TerrainShaders;
        Engine::Shader& shader = *targetBlockShader;
        // The shader must get the same origin that the transform was built with, or the block
        // would be drawn away from its cell.
        shader.GetParameter(names::OriginOffset)->SetValue(Engine::Vector2(origin.X, origin.Z));
        shader.GetParameter(names::Transform)->SetValue(transform);
        shader.GetParameter(names::ViewPosition)->SetValue(p);
        shader.GetParameter(names::Texture)->SetValue(animatedTextures->Texture());
        shader.GetParameter(names::SamplerState)->SetValue(Engine::SamplerState::PointClamp());
        shader.GetParameter(names::FogScale)->SetValue(sky->FogYMultiplier());
        shader.GetParameter(names::FogColor)->SetValue(Vector3(sky->ViewFogColor()));
        shader.GetParameter(names::FogLayer)
            ->SetValue(Vector3(sky->ViewFogBottom(), sky->ViewFogTop(), sky->ViewFogDensity()));
        shader.GetParameter(names::FogRange)->SetValue(Engine::Vector2(sky->ViewHazeStart(), sky->ViewHazeDensity()));
        // Only subset 4 of the mesh is drawn. A block that put no indices there is skipped, which
        // avoids an empty draw call.
        const TerrainGeometrySubset& subset = *targetBlockGeometry->Subsets[4];
        if (!subset.Indices || subset.Indices->Count() == 0)
            return;
        // The whole vertex and index arrays go out in one call, so the ranges start at 0 and span
        // the full counts.
        Engine::GraphicsDevice::DrawUserIndexedPrimitives(
            Engine::PrimitiveType::TriangleList, &shader, TerrainVertex::VertexDeclaration(), subset.Vertices->Array(),
            int64_t{subset.Vertices->Count()}, 0, subset.Vertices->Count(), subset.Indices->Array(),
            int64_t{subset.Indices->Count()}, 0, subset.Indices->Count());
    }
} // namespace Game
