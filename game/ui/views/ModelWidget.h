#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "game/ui/WidgetBase.h"

#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
    class Model;
    class ModelBone;
    class Texture;
} // namespace Engine

namespace Game
{
    // One 3-D model drawn inside the interface, lit by a directional light and seen through a camera
    // of its own (a perspective one from ViewPosition to ViewTarget, or an orthographic box). The
    // whole model turns by ModelRotation, and each bone may carry a rotation on top of its own
    // transform. Takes no input: pointers pass through to what lies behind.
    class ModelWidget : public WidgetBase
    {
    public:
        ModelWidget();

        const std::shared_ptr<Engine::Model>& Model() const { return model; }
        // Every bone override is dropped when the model changes.
        void Model(std::shared_ptr<Engine::Model> value);
        // One entry per bone of the model; absent entries leave the bone as the model has it.
        std::vector<std::optional<Engine::Matrix>>& BoneTransforms() { return boneTransforms; }
        // Sets the override of the named bone; a name the model lacks is a not-found error.
        void SetBoneTransform(const std::string& boneName, const Engine::Matrix& transform);
        // The override of a bone by its index; absent removes it.
        std::optional<Engine::Matrix> GetBoneTransform(int boneIndex) const;
        void SetBoneTransform(int boneIndex, const std::optional<Engine::Matrix>& transform);
        // Null draws the model's own texture (plain white here).
        const std::shared_ptr<Engine::Texture>& TextureOverride() const { return textureOverride; }
        void TextureOverride(std::shared_ptr<Engine::Texture> value) { textureOverride = std::move(value); }
        const Engine::Matrix& ModelRotation() const { return modelRotation; }
        void ModelRotation(const Engine::Matrix& value) { modelRotation = value; }
        // A continuous spin: the axis, and its length the speed in radians a second; zero: none.
        Engine::Vector3 AutoRotation() const { return autoRotation; }
        void AutoRotation(Engine::Vector3 value) { autoRotation = value; }
        // The turn of the spin at the time (seconds of real time); widgets spin out of step.
        Engine::Matrix Spin(double realTime) const;
        // The material colour, times the widget's colour transform.
        Engine::Color Color() const { return color; }
        void Color(Engine::Color value) { color = value; }

        Engine::Vector3 ViewPosition() const { return viewPosition; }
        void ViewPosition(Engine::Vector3 value) { viewPosition = value; }
        Engine::Vector3 ViewTarget() const { return viewTarget; }
        void ViewTarget(Engine::Vector3 value) { viewTarget = value; }
        // Vertical field of view in radians (perspective).
        float ViewFov() const { return viewFov; }
        void ViewFov(float value) { viewFov = value; }
        bool IsPerspective() const { return isPerspective; }
        void IsPerspective(bool value) { isPerspective = value; }
        // The height of the orthographic box (its width follows the widget's shape).
        float OrthographicFrustumSize() const { return orthographicFrustumSize; }
        void OrthographicFrustumSize(float value) { orthographicFrustumSize = value; }
        bool UseAlphaThreshold() const { return useAlphaThreshold; }
        void UseAlphaThreshold(bool value) { useAlphaThreshold = value; }
        Engine::Vector2 Size() const { return size; }
        void Size(Engine::Vector2 value) { size = value; }

        void MeasureOverride(Engine::Vector2 parentAvailableSize) override;
        void Draw(DrawContext& dc) override;

        // The bones' transforms to view space for the view matrix: each bone's own transform, turned
        // about its rest position by its override, times its parent's; the root also by the model
        // rotation.
        std::vector<Engine::Matrix> BoneViewTransforms(const Engine::Matrix& view) const;

    private:
        void Accumulate(const Engine::ModelBone& bone, const Engine::Matrix& parent,
                        std::vector<Engine::Matrix>& out) const;

        std::shared_ptr<Engine::Model> model;
        std::vector<std::optional<Engine::Matrix>> boneTransforms;
        std::shared_ptr<Engine::Texture> textureOverride;
        Engine::Matrix modelRotation = Engine::Matrix::Identity;
        Engine::Vector3 autoRotation{0.0f, 0.0f, 0.0f};
        Engine::Color color = Engine::Color::White;
        Engine::Vector3 viewPosition{0.0f, 1.0f, -3.0f};
        Engine::Vector3 viewTarget{0.0f, 1.0f, 0.0f};
        float viewFov = 0.8f;
        bool isPerspective = false;
        float orthographicFrustumSize = 2.0f;
        bool useAlphaThreshold = false;
        Engine::Vector2 size{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    };
} // namespace Game
