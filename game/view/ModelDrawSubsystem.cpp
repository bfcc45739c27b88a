/*
 * Keeps one record per model component and draws the visible ones in four passes per camera. The
 * first pass fills the lists and computes each model's bones for that camera; the later passes
 * only read them. Lists and bone transforms are shared between cameras, so all passes of one
 * camera have to finish before the next camera's first pass. RenderModels feeds the shared shaders
 * from the record, the component and the sky, and DrawModelExtras then queues shadows and
 * overlays.
 */
#include "game/view/ModelDrawSubsystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/models/ModelComponent.h"
#include "game/shell/LightingTables.h"
#include "game/shell/ModelGeometryCache.h"
#include "game/subsystems/sky/ShadowSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/view/Camera.h"
#include "game/view/ModelShader.h"

namespace Game
{
    namespace
    {
        // Rebuild after the sky has set the view's fog; opaque models after the opaque terrain; the
        // translucent lists on either side of the terrain's water (100); all before the shadows (200).
        constexpr int modelDrawOrders[] = {-50, 10, 99, 101};

        // Built on the first call and shared by all subsystems of this class. Values set for one
        // list stay in the shader, which is why RenderModels sets them again for each list and
        // model.
        ModelShader& OpaqueShader()
        {
            static ModelShader shader(false, ModelDrawSubsystem::MaxInstancesCount);
            return shader;
        }

        ModelShader& AlphaTestedShader()
        {
            static ModelShader shader(true, ModelDrawSubsystem::MaxInstancesCount);
            return shader;
        }

        // Drawn where a model has no texture of its own.
        const std::shared_ptr<Engine::Texture>& WhiteTexture()
        {
            static std::shared_ptr<Engine::Texture> texture =
                Engine::Texture::FromColor(Engine::Color(255, 255, 255), 1, 1);
            return texture;
        }
    } // namespace

    ModelDrawSubsystem::ModelDrawSubsystem() : primitivesRenderer(std::make_unique<Engine::BatchRenderer3D>()) {}

    ModelDrawSubsystem::~ModelDrawSubsystem() = default;

    void ModelDrawSubsystem::Load(Entities::ValueTree& values)
    {
        Entities::Subsystem::Load(values);
        terrain = Container()->FindSubsystem<TerrainSubsystem>(true);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        shadows = Container()->FindSubsystem<ShadowSubsystem>(true);
    }

    // Makes a record for each model component of the entity; several of them share the entity's
    // one body. The sky is read here, so Load has to come first.
    void ModelDrawSubsystem::OnEntityAdded(Entities::Entity& entity)
    {
        for (const auto& component : entity.Components())
            if (auto* model = dynamic_cast<ModelComponent*>(component.get()))
            {
                auto record = std::make_unique<ModelDrawRecord>();
                record->Component = model;
                record->Body = entity.FindComponent<BodyComponent>(false);
                // The starting brightness, kept for as long as the terrain gives no light at the
                // model.
                record->Light = sky->SkyLightIntensity();
                records.push_back(std::move(record));
            }
    }

    void ModelDrawSubsystem::OnEntityRemoved(Entities::Entity& entity)
    {
        // The entity is reached through the component, so the component must still be alive and
        // attached when this runs.
        auto gone = [&](const std::unique_ptr<ModelDrawRecord>& record)
        { return record->Component->Entity() == &entity; };
        // Without this return, removing an entity that has no model would empty the lists and
        // leave the camera's remaining passes with nothing to draw.
        if (std::none_of(records.begin(), records.end(), gone))
            return;
        // The lists may still point at the record until the next rebuild.
        visible.clear();
        for (auto& bucket : buckets)
            bucket.clear();
        // Erasing destroys the records, so this has to follow the clearing of the raw pointers
        // above.
        records.erase(std::remove_if(records.begin(), records.end(), gone), records.end());
    }

    const ModelDrawRecord* ModelDrawSubsystem::FindRecord(const ModelComponent& component) const
    {
        for (const auto& record : records)
            if (record->Component == &component)
                return record.get();
        return nullptr;
    }

    std::span<const int> ModelDrawSubsystem::DrawOrders() const
    {
        return modelDrawOrders;
    }

    void ModelDrawSubsystem::Draw(Camera& camera, int drawOrder)
    {
        if (drawOrder == modelDrawOrders[0])
        {
            // Reset at each rebuild, so with several cameras the count is that of the last one.
            modelsDrawn = 0;
            for (auto& bucket : buckets)
                bucket.clear();
            visible.clear();
            for (const auto& record : records)
            {
                // Leaves out components without a model, so the lists hold only those that had one
                // at the rebuild.
                if (!record->Component->Model())
                    continue;
                record->Component->UpdateInView(camera);
                if (record->Component->InView())
                    visible.push_back(record.get());
            }
            // Ascending sort keys; equal keys keep the order of the records. An insertion sort: the
            // list is short, mostly in order already, and nothing is allocated.
            for (std::size_t i = 1; i < visible.size(); ++i)
                for (std::size_t j = i;
                     j > 0 && visible[j]->Component->SortKey() < visible[j - 1]->Component->SortKey(); --j)
                    std::swap(visible[j], visible[j - 1]);
            // Walking the sorted list fills each bucket in sorted order, so the buckets need no
            // sort of their own.
            for (ModelDrawRecord* record : visible)
            {
                PrepareModel(*record, camera);
                int mode = record->Component->RenderBucket();
                // Checked before it is used as an index. Modes 0 and 1 are drawn at order 10, mode
                // 2 at 99 and mode 3 at 101.
                if (mode < 0 || mode > 3)
                    throw Engine::IndexOutOfRangeException("A model's draw list is outside 0..3.");
                buckets[static_cast<std::size_t>(mode)].push_back(record);
            }
            return;
        }
        // Tested after the rebuild, so the lists stay current while drawing is off. The primitives
        // are cleared because no flush follows that would use up what was queued.
        if (DisableDrawingModels)
        {
            primitivesRenderer->Clear();
            return;
        }
        if (drawOrder == modelDrawOrders[1])
        {
            Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
            Engine::GraphicsDevice::BlendState(Engine::BlendState::Opaque());
            DrawModels(camera, buckets[0], std::nullopt);
            // Cut-out models show both faces of their triangles.
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullNoneScissor());
            // A threshold of 0 is still a value that is present, so it selects the alpha-tested
            // shader; nullopt selects the opaque one.
            DrawModels(camera, buckets[1], 0.0f);
            // Restores the culling that the cut-out list switched off, so that state does not
            // carry over.
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
            // Only the projection is passed, so queued primitives have to be in view space
            // already, as the bones are.
            primitivesRenderer->Flush(camera.ProjectionMatrix(), true, 0);
        }
        else if (drawOrder == modelDrawOrders[2] || drawOrder == modelDrawOrders[3])
        {
            Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
            Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullNoneScissor());
            Engine::GraphicsDevice::BlendState(Engine::BlendState::PremultipliedAlpha());
            bool last = drawOrder == modelDrawOrders[3];
            DrawModels(camera, buckets[last ? 3 : 2], std::nullopt);
            // Nothing is flushed at 99: primitives queued by that list's extras wait for the flush
            // at 101.
            if (last)
                primitivesRenderer->Flush(camera.ProjectionMatrix(), true, INT_MAX);
        }
    }

    void ModelDrawSubsystem::PrepareModel(ModelDrawRecord& record, Camera& camera)
    {
        // An equal index means that another camera has already animated the model in this frame;
        // animating again would advance it twice.
        if (record.LastAnimatedFrame < Engine::Time::FrameIndex)
        {
            record.Component->AnimateModel();
            record.LastAnimatedFrame = Engine::Time::FrameIndex;
        }
        double now = Engine::Time::RealTime();
        // NextLightTime starts at 0, so a new record is sampled at its first preparation. A sample
        // at 5.0 s sets the next to 5.1 s, and a rebuild at 5.05 s reuses the stored light.
        if (now >= record.NextLightTime)
        {
            if (std::optional<float> light = CalculateModelLight(record))
                record.Light = *light;
            // Also moved on when no light was found, so a failed sample is not retried on every
            // rebuild.
            record.NextLightTime = now + 0.1;
        }
        // Depends on the camera, so unlike animation and light it is redone at every rebuild.
        record.Component->ComputeBoneViewTransforms(camera);
    }

    void ModelDrawSubsystem::DrawModels(Camera& camera, const std::vector<ModelDrawRecord*>& list,
                                        std::optional<float> alphaThreshold)
    {
        RenderModels(camera, list, alphaThreshold);
        DrawModelExtras(camera, list);
    }

    void ModelDrawSubsystem::RenderModels(Camera& camera, const std::vector<ModelDrawRecord*>& list,
                                          std::optional<float> alphaThreshold)
    {
        if (list.empty())
            return;
        // Tests whether a threshold is present, not its value, so 0 counts as alpha testing.
        ModelShader& shader = alphaThreshold ? AlphaTestedShader() : OpaqueShader();
        Engine::Matrix view = camera.ViewMatrix();
        Engine::Vector3 eye = camera.ViewPosition();
        // The setter negates its argument again, so the two signs cancel and the shader receives
        // the table's direction turned into view space.
        shader.LightDirection1(-Engine::Vector3::TransformNormal(LightingTables::FirstLightDirection, view));
        shader.LightDirection2(-Engine::Vector3::TransformNormal(LightingTables::SecondLightDirection, view));
        shader.FogColor(Engine::Vector3(sky->ViewFogColor()));
        // Heights are given relative to the eye: with the eye at 70, a layer from 60 to 80 is
        // passed as -10 and 10.
        shader.FogBottomTopDensity(
            Engine::Vector3(sky->ViewFogBottom() - eye.Y, sky->ViewFogTop() - eye.Y, sky->ViewFogDensity()));
        shader.HazeStartDensity(Engine::Vector2(sky->ViewHazeStart(), sky->ViewHazeDensity()));
        shader.FogYMultiplier(sky->FogYMultiplier());
        // Positions reach the shader in view space, where up tilts with the camera, so the shader
        // needs the axis in that space too.
        shader.WorldUp(Engine::Vector3::TransformNormal(Engine::Vector3::UnitY, view));
        // The bones' transforms already take them into view space.
        shader.Transforms().View = Engine::Matrix::Identity;
        shader.Transforms().Projection = camera.ProjectionMatrix();
        shader.SamplerState(Engine::SamplerState::PointClamp());
        if (alphaThreshold)
            shader.AlphaThreshold(*alphaThreshold);
        for (ModelDrawRecord* record : list)
        {
            ModelComponent& component = *record->Component;
            Engine::Vector3 color = component.TintColor().value_or(Engine::Vector3(1.0f, 1.0f, 1.0f));
            float opacity = component.Alpha().value_or(1.0f);
            const std::vector<Engine::Matrix>& bones = component.BoneViewTransforms();
            // Throws for more than MaxInstancesCount bones, so it has to stand before the copy
            // into World below, which does no check of its own.
            shader.InstancesCount(static_cast<int>(bones.size()));
            // Colour is multiplied by opacity to suit the premultiplied blending of the
            // translucent lists: colour (1, 0.5, 0) at opacity 0.5 becomes (0.5, 0.25, 0, 0.5).
            shader.MaterialColor(Engine::Vector4(color * opacity, opacity));
            shader.EmissionColor(component.GlowColor().value_or(Engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f)));
            float ambient = LightingTables::Ambient * record->Light;
            shader.AmbientLightColor(Engine::Vector3(ambient, ambient, ambient));
            shader.DiffuseLightColor1(Engine::Vector3(record->Light, record->Light, record->Light));
            shader.DiffuseLightColor2(Engine::Vector3(record->Light, record->Light, record->Light));
            shader.Texture(component.ReplacementTexture() ? component.ReplacementTexture() : WhiteTexture());
            // Overwrites only as many matrices as this model has bones. Later entries may be left
            // from a larger model, and the instance count keeps them out of the upload.
            std::copy(bones.begin(), bones.end(), shader.Transforms().World.begin());
            const ModelGeometry& geometry = ModelGeometryCache::Get(component.Model(), component.MeshOrder());
            Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, &shader,
                                                          geometry.VertexBuffer.get(), geometry.IndexBuffer.get(), 0,
                                                          geometry.IndexBuffer->IndexCount());
            ++modelsDrawn;
        }
    }

    void ModelDrawSubsystem::DrawModelExtras(Camera& camera, const std::vector<ModelDrawRecord*>& list)
    {
        for (ModelDrawRecord* record : list)
        {
            ModelComponent& component = *record->Component;
            // The shadow needs a body for its place and width, while the overlay below is drawn
            // for models without one too.
            if (record->Body != nullptr && component.DropsShadow())
            {
                Engine::BoundingBox box = record->Body->BoundingBox();
                // Lifted by 0.02 to stay clear of the surface the body stands on. The size follows
                // the box's width along X: a body 0.8 wide queues 1.8. The model's opacity is
                // passed along as well.
                shadows->QueueShadow(camera, record->Body->Position() + Engine::Vector3(0.0f, 0.02f, 0.0f),
                                     2.25f * (box.Max.X - box.Min.X), component.Alpha().value_or(1.0f));
            }
            component.DrawOverlay(camera);
        }
    }

    std::optional<float> ModelDrawSubsystem::CalculateModelLight(const ModelDrawRecord& record) const
    {
        Engine::Vector3 point;
        if (record.Body != nullptr)
        {
            Engine::BoundingBox box = record.Body->BoundingBox();
            // Only the box's height is used, measured up from the body's position: a body 1.8 tall
            // is sampled 1.71 above it.
            point = record.Body->Position() + Engine::Vector3(0.0f, 0.95f * (box.Max.Y - box.Min.Y), 0.0f);
        }
        else
        {
            // Without a body: a little above the entity's reference point (the root bone sits there).
            point = record.Component->Frame()->Position() + Engine::Vector3(0.0f, 0.9f, 0.0f);
        }
        return LightingTables::CalculateSmoothLight(*terrain->Terrain(), point);
    }
} // namespace Game
