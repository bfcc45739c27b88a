#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "entity/Subsystem.h"
#include "game/view/Drawable.h"

namespace Engine
{
    class BatchRenderer3D;
    class Texture;
} // namespace Engine

namespace Game
{
    class BodyComponent;
    class Camera;
    class ModelComponent;
    class ModelShader;
    class ShadowSubsystem;
    class SkySubsystem;
    class TerrainSubsystem;

    // What the model drawing keeps of one model component.
    class ModelDrawRecord
    {
    public:
        ModelComponent* Component = nullptr;
        // The entity's body, when it has one.
        BodyComponent* Body = nullptr;
        // The brightness of the light at the model, sampled every 0.1 s of real time.
        float Light = 0.0f;
        double NextLightTime = 0.0;
        int LastAnimatedFrame = 0;
    };

    // Draws the models of every model component of the world. At its first draw order it rebuilds
    // its lists: the models in view of the camera, sorted by their sort keys, animated (once a frame
    // however many cameras draw them), lit from the terrain and their bones placed for the camera,
    // each in the list of its draw mode. At the second it draws the opaque and the cut-out lists, at
    // the third and fourth one translucent list each (the translucent creatures behind a water
    // surface go before the water, the others after it). Each model is one draw call: its bones are
    // the instances of the model shader. After each list come the ground shadows and each model's
    // extras, drawn through PrimitivesRenderer.
    class ModelDrawSubsystem : public Entities::Subsystem, public Drawable
    {
    public:
        // At most this many bones a model.
        static constexpr int MaxInstancesCount = 7;
        // Draws no model while set; the lists are still rebuilt.
        static inline bool DisableDrawingModels = false;

        ModelDrawSubsystem();
        ~ModelDrawSubsystem() override;

        // Finds the terrain, the sky and the shadows (required).
        void Load(Entities::ValueTree& values) override;
        void OnEntityAdded(Entities::Entity& entity) override;
        void OnEntityRemoved(Entities::Entity& entity) override;

        std::span<const int> DrawOrders() const override;
        void Draw(Camera& camera, int drawOrder) override;

        // Where model components queue their extras; flushed after the opaque and the last list.
        Engine::BatchRenderer3D& PrimitivesRenderer() { return *primitivesRenderer; }
        // Models drawn in the current frame.
        int ModelsDrawn() const { return modelsDrawn; }
        int RecordsCount() const { return static_cast<int>(records.size()); }
        // The record of a component, or null (tests).
        const ModelDrawRecord* FindRecord(const ModelComponent& component) const;
        // The lists of the last rebuild.
        const std::vector<ModelDrawRecord*>& VisibleRecords() const { return visible; }
        const std::vector<ModelDrawRecord*>& Bucket(int index) const
        {
            return buckets[static_cast<std::size_t>(index)];
        }

        void PrepareModel(ModelDrawRecord& record, Camera& camera);
        void DrawModels(Camera& camera, const std::vector<ModelDrawRecord*>& list, std::optional<float> alphaThreshold);
        void RenderModels(Camera& camera, const std::vector<ModelDrawRecord*>& list,
                          std::optional<float> alphaThreshold);
        void DrawModelExtras(Camera& camera, const std::vector<ModelDrawRecord*>& list);
        // The terrain's light at the model's eyes (or above its root bone); none where the terrain
        // has no light there.
        std::optional<float> CalculateModelLight(const ModelDrawRecord& record) const;

    private:
        TerrainSubsystem* terrain = nullptr;
        SkySubsystem* sky = nullptr;
        ShadowSubsystem* shadows = nullptr;
        std::unique_ptr<Engine::BatchRenderer3D> primitivesRenderer;
        std::vector<std::unique_ptr<ModelDrawRecord>> records;
        std::vector<ModelDrawRecord*> visible;
        std::array<std::vector<ModelDrawRecord*>, 4> buckets;
        int modelsDrawn = 0;
    };
} // namespace Game
