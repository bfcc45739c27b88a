/*
 * Holds a model with one optional pose per bone, tests whether a camera can see it and turns the
 * poses into bone transforms for drawing. SetModel sizes the per-bone lists, so it has to come
 * before poses are set or transforms computed. A bone without a pose stays in its rest position,
 * and a pose remains until it is replaced or the model changes. The in-view flag and the bone
 * transforms belong to the camera they were last computed for and must be renewed for another one.
 */
#include "game/components/models/ModelComponent.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/Texture.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Frustum.h"
#include "engine/media/ContentCache.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/FrameComponent.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void ModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        Component::Load(values, entities);
        sky = Container()->FindSubsystem<SkySubsystem>(true);
        frame = Entity()->FindComponent<FrameComponent>(true);
        std::string modelName = values.GetValue<std::string>(ModelNameKey, "");
        Model(modelName.empty() ? nullptr : Engine::ContentCache::Get<std::shared_ptr<Engine::Model>>(modelName));
        dropsShadow = values.GetValue<bool>(DropsShadowKey, false);
        std::string textureName = values.GetValue<std::string>(TextureNameKey, "");
        replacementTexture =
            textureName.empty() ? nullptr : Engine::ContentCache::Get<std::shared_ptr<Engine::Texture>>(textureName);
        sortKey = values.GetValue<int>(SortKeyKey, 0);
        cullRadius = values.GetBoundedValue(CullRadiusKey, 1.0f, 0.0f, WorldLimits::MaxRange);
    }

    void ModelComponent::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        model = value;
        // All per-bone and per-mesh state is dropped before the null test, so no pose or index of
        // the former model survives, even when the new one is null.
        bonePoses.clear();
        boneViewTransforms.clear();
        meshOrder.clear();
        if (!model)
            return;
        const auto bones = static_cast<std::size_t>(model->Bones().Count());
        bonePoses.assign(bones, std::nullopt);
        boneViewTransforms.assign(bones, Engine::Matrix::Identity);
        for (int i = 0; i < model->Meshes().Count(); ++i)
            meshOrder.push_back(i);
    }

    void ModelComponent::CheckBoneIndex(int boneIndex) const
    {
        // Tested first because the pose list is empty without a model, and each index would
        // otherwise be reported as out of range.
        if (!model)
            throw Engine::InvalidOperationException("The model component has no model.");
        if (boneIndex < 0 || boneIndex >= static_cast<int>(bonePoses.size()))
            throw Engine::IndexOutOfRangeException("The bone index is outside the model's bones.");
    }

    std::optional<Engine::Matrix> ModelComponent::GetBonePose(int boneIndex) const
    {
        CheckBoneIndex(boneIndex);
        return bonePoses[static_cast<std::size_t>(boneIndex)];
    }

    void ModelComponent::SetBonePose(int boneIndex, const std::optional<Engine::Matrix>& pose)
    {
        CheckBoneIndex(boneIndex);
        bonePoses[static_cast<std::size_t>(boneIndex)] = pose;
    }

    void ModelComponent::UpdateInView(Camera& camera)
    {
        GameViewWidget* view = camera.GameWidget();
        // The entity whose eyes this view looks through is not drawn in it, or its own model would
        // block the picture.
        if (view != nullptr && view->IsEntityFirstPersonTarget(*Entity()))
        {
            inView = false;
            return;
        }
        float range = sky->VisibilityRange();
        Engine::Vector3 position = frame->Position();
        Engine::Vector3 d = position - camera.ViewPosition();
        // Height differences are weighted like the fog's: with a multiplier of 2, a model 30 units
        // above the camera counts as 60 away and is out of a range of 50. The negated comparison
        // that follows also rejects a distance that is not a number.
        d.Y *= sky->FogYMultiplier();
        // A model exactly at the range is out of it.
        if (!(d.LengthSquared() < range * range))
        {
            inView = false;
            return;
        }
        // The sphere is centred on the frame's position, not on the posed bones, so the radius
        // must reach the farthest part of the model from there.
        inView = camera.ViewFrustum().Intersects(Engine::BoundingSphere(position, cullRadius));
    }

    void ModelComponent::ComputeBoneViewTransforms(Camera& camera)
    {
        if (!model)
            throw Engine::InvalidOperationException("The model component has no model.");
        // Starting from the view matrix as the root's parent puts each result in view space, with
        // no separate world step.
        AccumulateBone(*model->Root(), camera.ViewMatrix());
    }

    void ModelComponent::AccumulateBone(const Engine::ModelBone& bone, const Engine::Matrix& parent)
    {
        Engine::Matrix transform = bone.Transform;
        const auto index = static_cast<std::size_t>(bone.Index);
        if (const std::optional<Engine::Matrix>& pose = bonePoses[index])
        {
            // The pose turns and scales the bone about its rest position; its translation is added to
            // that position.
            Engine::Vector3 rest = transform.Translation();
            // Without this the pose would swing the bone around its parent's origin. With a rest
            // position of (0, 2, 0) and a pose that turns and moves by (0, 0.5, 0), the bone turns
            // in place and ends at (0, 2.5, 0).
            transform.SetTranslation(Engine::Vector3(0.0f, 0.0f, 0.0f));
            transform = transform * *pose;
            transform.SetTranslation(transform.Translation() + rest);
        }
        boneViewTransforms[index] = transform * parent;
        // The parent's transform has to be finished before its children are visited, since they
        // inherit its turn, scale and position.
        for (const Engine::ModelBone* child : bone.Children())
            AccumulateBone(*child, boneViewTransforms[index]);
    }

    // Empty by default, so that only models with something extra to draw need to override it.
    void ModelComponent::DrawOverlay(Camera&) {}
} // namespace Game
