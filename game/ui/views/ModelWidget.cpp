/*
 * Draws one model inside the interface with its own camera, light and depth. Measuring decides
 * whether a draw is wanted; Draw then builds the view matrix, walks the bone tree to get one
 * view-space matrix a bone, and hands these to a shared shader as its instance transforms. The
 * projection passes through the widget's own place on the screen, so the model follows the layout
 * and transforms of the interface. The override list runs parallel to the model's bones, so a
 * model has to be set before its overrides.
 */
#include "game/ui/views/ModelWidget.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Time.h"
#include "game/shell/ModelGeometryCache.h"
#include "game/ui/DrawContext.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/view/ModelShader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Game
{
    namespace
    {
        // Both shaders are built on the first call, whichever one is asked for, and are shared by
        // all the widgets. Values set for one widget stay in the shader, so Draw sets its
        // parameters anew each time.
        ModelShader& Shader(bool alphaTested)
        {
            static ModelShader opaque(false, ModelDrawSubsystem::MaxInstancesCount);
            static ModelShader cutOut(true, ModelDrawSubsystem::MaxInstancesCount);
            return alphaTested ? cutOut : opaque;
        }

        // A single white texel, made on first use and shared. Sampled, it leaves the material
        // colour as it is.
        const std::shared_ptr<Engine::Texture>& White()
        {
            static std::shared_ptr<Engine::Texture> texture =
                Engine::Texture::FromColor(Engine::Color(255, 255, 255), 1, 1);
            return texture;
        }
    } // namespace

    ModelWidget::ModelWidget()
    {
        IsHitTestVisible(false);
    }

    void ModelWidget::Model(std::shared_ptr<Engine::Model> value)
    {
        // Setting the same model again keeps the overrides. PlayerModelWidget relies on this, as
        // it sets its model at every measure.
        if (value == model)
            return;
        model = std::move(value);
        // One empty slot a bone. With no model the list is empty, so the overloads that take an
        // index throw for every index.
        boneTransforms.assign(model ? static_cast<size_t>(model->Bones().Count()) : 0, std::nullopt);
    }

    void ModelWidget::SetBoneTransform(const std::string& boneName, const Engine::Matrix& transform)
    {
        if (!model)
            throw Engine::InvalidOperationException("The model widget has no model.");
        const Engine::ModelBone* bone = model->FindBone(boneName, true);
        boneTransforms[static_cast<size_t>(bone->Index)] = transform;
    }

    std::optional<Engine::Matrix> ModelWidget::GetBoneTransform(int boneIndex) const
    {
        if (boneIndex < 0 || boneIndex >= static_cast<int>(boneTransforms.size()))
            throw Engine::IndexOutOfRangeException("The bone index is outside the model's bones.");
        return boneTransforms[static_cast<size_t>(boneIndex)];
    }

    void ModelWidget::SetBoneTransform(int boneIndex, const std::optional<Engine::Matrix>& transform)
    {
        if (boneIndex < 0 || boneIndex >= static_cast<int>(boneTransforms.size()))
            throw Engine::IndexOutOfRangeException("The bone index is outside the model's bones.");
        boneTransforms[static_cast<size_t>(boneIndex)] = transform;
    }

    // The length of autoRotation is the speed and its direction the axis: (0, 2, 0) turns about y
    // at 2 radians a second.
    Engine::Matrix ModelWidget::Spin(double realTime) const
    {
        float speed = autoRotation.Length();
        // Leaves before the division by the speed below, which a zero vector would turn into an
        // invalid axis.
        if (speed == 0.0f)
            return Engine::Matrix::Identity;
        // Each widget is offset by up to ten seconds, so that equal spins do not turn in step.
        auto h = static_cast<int>(reinterpret_cast<std::uintptr_t>(this) >> 4);
        // The remainder keeps the sign of h, so the shift lies between -9.99 and 9.99 seconds.
        // With h % 1000 at 250 it is 2.5 seconds, which at 2 radians a second puts the widget 5
        // radians ahead.
        float t = static_cast<float>(realTime) + static_cast<float>(h % 1000) / 100.0f;
        return Engine::Matrix::CreateFromAxisAngle(autoRotation / speed, speed * t);
    }

    void ModelWidget::MeasureOverride(Engine::Vector2)
    {
        IsDrawRequired(model != nullptr);
        DesiredSize(size);
    }

    // Walks the tree depth first. A bone's result is stored before its children are visited, since
    // they take it as their parent matrix.
    void ModelWidget::Accumulate(const Engine::ModelBone& bone, const Engine::Matrix& parent,
                                 std::vector<Engine::Matrix>& out) const
    {
        Engine::Matrix transform = bone.Transform;
        const auto index = static_cast<size_t>(bone.Index);
        // BoneTransforms() hands out the list itself, so its length may have been changed by a
        // caller and is checked here.
        if (index < boneTransforms.size() && boneTransforms[index])
        {
            // The rest position is taken out while the override is applied and then put back, so
            // that the bone turns in place. A bone at (0, 1.5, 0) given a quarter turn about z
            // would otherwise swing out to (-1.5, 0, 0). A translation inside the override is
            // added to the rest position.
            Engine::Vector3 rest = transform.Translation();
            transform.SetTranslation(Engine::Vector3(0.0f, 0.0f, 0.0f));
            transform = transform * *boneTransforms[index];
            transform.SetTranslation(transform.Translation() + rest);
        }
        out[index] = transform * parent;
        for (const Engine::ModelBone* child : bone.Children())
            Accumulate(*child, out[index], out);
    }

    std::vector<Engine::Matrix> ModelWidget::BoneViewTransforms(const Engine::Matrix& view) const
    {
        // The result is indexed by bone index, not by the order of the walk, and is empty without
        // a model.
        std::vector<Engine::Matrix> out(model ? static_cast<size_t>(model->Bones().Count()) : 0);
        // Matrices apply from left to right: the fixed rotation first, then the spin, then the
        // camera's view.
        if (model && model->Root())
            Accumulate(*model->Root(), modelRotation * Spin(Engine::Time::RealTime()) * view, out);
        return out;
    }

    Engine::Matrix ModelWidget::CameraProjection() const
    {
        Engine::Vector2 size = ActualSize();
        // Needs a height other than zero; Draw turns empty widgets away before it gets here.
        float aspect = size.X / size.Y;
        if (isPerspective)
            return Engine::Matrix::CreatePerspectiveFieldOfView(viewFov, aspect, 0.1f, 100.0f);
        // A negative width is worked out from the height and the widget's shape, and a negative
        // height from the width. With a height of 2 on a widget of 200 by 100, the aspect is 2 and
        // the width becomes 4.
        float width = orthographicSize.X, height = orthographicSize.Y;
        if (width < 0.0f)
            width = height / aspect;
        else if (height < 0.0f)
            height = width * aspect;
        return Engine::Matrix::CreateOrthographic(width, height, 0.0f, orthographicSize.Z);
    }

    // Takes the camera's clip space to widget units with y pointing down, through the widget's
    // global transform to the screen, and back to the clip space of the whole viewport. For a
    // widget of 200 by 100 with an identity transform in a viewport of 800 by 600, the camera's
    // corner (1, 1) goes to (200, 0) and then to (-0.5, 1).
    Engine::Matrix ModelWidget::ProjectionMatrix(float viewportWidth, float viewportHeight) const
    {
        Engine::Vector2 size = ActualSize();
        return CameraProjection() *
               Engine::Matrix::CreateScaleTranslation(0.5f * size.X, -0.5f * size.Y, size.X / 2.0f, size.Y / 2.0f) *
               GlobalTransform() *
               Engine::Matrix::CreateScaleTranslation(2.0f / viewportWidth, -2.0f / viewportHeight, -1.0f, 1.0f);
    }

    void ModelWidget::Draw(DrawContext&)
    {
        // Each bone takes one instance slot of the shader, so a model with more bones than slots
        // is not drawn at all.
        if (!model || model->Bones().Count() > ModelDrawSubsystem::MaxInstancesCount)
            return;
        // Written as a negated test so that a size that is not a number is turned away too.
        if (!(ActualSize().X > 0.0f && ActualSize().Y > 0.0f))
            return;
        Engine::Viewport viewport = Engine::GraphicsDevice::Viewport();
        Engine::Matrix view = Engine::Matrix::CreateLookAt(viewPosition, viewTarget, Engine::Vector3(0.0f, 1.0f, 0.0f));
        Engine::Matrix projection =
            ProjectionMatrix(static_cast<float>(viewport.Width), static_cast<float>(viewport.Height));
        ModelShader& shader = Shader(useAlphaThreshold);
        std::vector<Engine::Matrix> bones = BoneViewTransforms(view);
        shader.InstancesCount(static_cast<int>(bones.size()));
        std::copy(bones.begin(), bones.end(), shader.Transforms().World.begin());
        // The view is already in the World matrices, and setting it here as well would apply it
        // twice.
        shader.Transforms().View = Engine::Matrix::Identity;
        shader.Transforms().Projection = projection;
        Engine::Color tint = color * GlobalColorTransform();
        float alpha = static_cast<float>(tint.A()) / 255.0f;
        Engine::Vector3 rgb(static_cast<float>(tint.R()) / 255.0f, static_cast<float>(tint.G()) / 255.0f,
                            static_cast<float>(tint.B()) / 255.0f);
        // The colour is multiplied by its alpha to suit the premultiplied blend state chosen
        // below.
        shader.MaterialColor(Engine::Vector4(rgb * alpha, alpha));
        shader.EmissionColor(Engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
        shader.AmbientLightColor(Engine::Vector3(0.66f, 0.66f, 0.66f));
        shader.DiffuseLightColor1(Engine::Vector3(1.0f, 1.0f, 1.0f));
        shader.DiffuseLightColor2(Engine::Vector3(0.0f, 0.0f, 0.0f));
        // One light from above, to one side and behind the model as the camera first sees it; the
        // bones carry the view, so the light turns into view space with them.
        shader.LightDirection1(
            Engine::Vector3::TransformNormal(Engine::Vector3::Normalize(Engine::Vector3(1.0f, 1.0f, 1.0f)), view));
        shader.LightDirection2(Engine::Vector3(0.0f, 1.0f, 0.0f));
        // No fog in the interface.
        shader.FogColor(Engine::Vector3(0.0f, 0.0f, 0.0f));
        shader.FogBottomTopDensity(Engine::Vector3(0.0f, 0.0f, 0.0f));
        shader.HazeStartDensity(Engine::Vector2(1e6f, 0.0f));
        shader.FogYMultiplier(0.0f);
        // Directions go to the shader in view space, like the bones.
        shader.WorldUp(Engine::Vector3::TransformNormal(Engine::Vector3::UnitY, view));
        shader.SamplerState(Engine::SamplerState::PointClamp());
        if (useAlphaThreshold)
            shader.AlphaThreshold(0.0f);
        shader.Texture(textureOverride ? textureOverride : White());
        // The model is depth-tested against itself alone: its place starts at the far plane.
        DrawContext::ClearDepthUnder(*this);
        Engine::GraphicsDevice::DepthStencilState(Engine::DepthStencilState::Default());
        Engine::GraphicsDevice::RasterizerState(Engine::RasterizerState::CullCounterClockwiseScissor());
        // Only the tint's alpha decides the blending; the texture's alpha plays no part in the
        // choice.
        Engine::GraphicsDevice::BlendState(alpha < 1.0f ? Engine::BlendState::PremultipliedAlpha()
                                                        : Engine::BlendState::Opaque());
        // Lists every mesh index from 0 up, so that the cache returns geometry for the whole model
        // and one draw call is enough.
        std::vector<int> meshes(static_cast<size_t>(model->Meshes().Count()));
        std::iota(meshes.begin(), meshes.end(), 0);
        const ModelGeometry& geometry = ModelGeometryCache::Get(model, meshes);
        Engine::GraphicsDevice::DrawIndexedPrimitives(Engine::PrimitiveType::TriangleList, &shader,
                                                      geometry.VertexBuffer.get(), geometry.IndexBuffer.get(), 0,
                                                      geometry.IndexBuffer->IndexCount());
    }
} // namespace Game
