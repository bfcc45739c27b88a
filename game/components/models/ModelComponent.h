#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "entity/Component.h"

namespace Engine
{
    class Model;
    class ModelBone;
    class Texture;
} // namespace Engine

namespace Game
{
    class Camera;
    class FrameComponent;
    class SkySubsystem;

    // Gives an entity a skinned model: the model, a pose per bone that animating subclasses write,
    // each bone's transform into the camera's view space for drawing, the order of the meshes and the
    // drawing attributes (opacity, tint, glow, a replacement texture, a ground shadow, the draw list).
    // The base neither draws nor updates: the model drawing subsystem drives it once per drawn frame
    // and camera (visibility, animation, bone transforms, then drawing). Nothing is saved.
    class ModelComponent : public Entities::Component
    {
    public:
        // Parameter keys of the template.
        static constexpr const char* ModelNameKey = "ModelName";
        static constexpr const char* DropsShadowKey = "DropsShadow";
        static constexpr const char* TextureNameKey = "TextureName";
        static constexpr const char* SortKeyKey = "SortKey";
        static constexpr const char* CullRadiusKey = "CullRadius";

        // Finds the sky and the frame (required), then loads the model and the texture by name (an
        // empty name: none) and reads the shadow flag, the sort key and the cull radius.
        void Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities) override;

        const std::shared_ptr<Engine::Model>& Model() const { return model; }
        // Calls SetModel.
        void Model(const std::shared_ptr<Engine::Model>& value) { SetModel(value); }
        // A new model (or none) discards every pose and the mesh order: each bone gets an absent pose
        // and a view transform, and the meshes are drawn in their own order.
        virtual void SetModel(const std::shared_ptr<Engine::Model>& value);

        // The pose of a bone; absent means the bone's own transform. Index-out-of-range error outside
        // the model's bones, invalid-operation error without a model.
        std::optional<Engine::Matrix> GetBonePose(int boneIndex) const;
        void SetBonePose(int boneIndex, const std::optional<Engine::Matrix>& pose);

        // InView = not the first-person target of the camera's view, closer to the camera than the
        // sky's view range (the vertical distance scaled by the sky's factor) and touching the frustum.
        virtual void UpdateInView(Camera& camera);
        // Fills BoneViewTransforms from the bone tree, the poses and the camera's view matrix. Needs a
        // model.
        void ComputeBoneViewTransforms(Camera& camera);
        // Writes the poses and the drawing attributes; at most once per drawn frame, before
        // ComputeBoneViewTransforms. Nothing in the base.
        virtual void AnimateModel() {}
        // Extra things drawn with the model, after its shadow. Nothing in the base.
        virtual void DrawOverlay(Camera& camera);

        // 0..3: the renderer's list: opaque, cut-out, and the two translucent lists.
        virtual int RenderBucket() const { return renderBucket; }
        virtual void RenderBucket(int value) { renderBucket = value; }

        const std::shared_ptr<Engine::Texture>& ReplacementTexture() const { return replacementTexture; }
        void ReplacementTexture(const std::shared_ptr<Engine::Texture>& value) { replacementTexture = value; }
        const std::vector<int>& MeshOrder() const { return meshOrder; }
        void MeshOrder(const std::vector<int>& value) { meshOrder = value; }
        const std::vector<Engine::Matrix>& BoneViewTransforms() const { return boneViewTransforms; }
        void BoneViewTransforms(const std::vector<Engine::Matrix>& value) { boneViewTransforms = value; }
        float CullRadius() const { return cullRadius; }
        void CullRadius(float value) { cullRadius = value; }
        std::optional<float> Alpha() const { return alpha; }
        void Alpha(std::optional<float> value) { alpha = value; }
        std::optional<Engine::Vector3> TintColor() const { return tintColor; }
        void TintColor(std::optional<Engine::Vector3> value) { tintColor = value; }
        std::optional<Engine::Vector4> GlowColor() const { return glowColor; }
        void GlowColor(std::optional<Engine::Vector4> value) { glowColor = value; }
        bool DropsShadow() const { return dropsShadow; }
        void DropsShadow(bool value) { dropsShadow = value; }
        int SortKey() const { return sortKey; }
        void SortKey(int value) { sortKey = value; }
        bool InView() const { return inView; }
        void InView(bool value) { inView = value; }

        SkySubsystem* Sky() const { return sky; }
        FrameComponent* Frame() const { return frame; }

    private:
        void AccumulateBone(const Engine::ModelBone& bone, const Engine::Matrix& parent);
        void CheckBoneIndex(int boneIndex) const;

        SkySubsystem* sky = nullptr;
        FrameComponent* frame = nullptr;
        std::shared_ptr<Engine::Model> model;
        std::vector<std::optional<Engine::Matrix>> bonePoses;
        std::shared_ptr<Engine::Texture> replacementTexture;
        std::vector<int> meshOrder;
        std::vector<Engine::Matrix> boneViewTransforms;
        float cullRadius = 0.0f;
        std::optional<float> alpha;
        std::optional<Engine::Vector3> tintColor;
        std::optional<Engine::Vector4> glowColor;
        bool dropsShadow = false;
        int sortKey = 0;
        int renderBucket = 0;
        bool inView = false;
    };
} // namespace Game
