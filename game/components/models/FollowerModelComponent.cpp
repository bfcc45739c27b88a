/*
 * Poses two kinds of dependent model just before they are drawn. The follower has no motion of its
 * own: it looks up each of its bones by name in the creature model and copies pose and opacity, so
 * that model must already be posed for the frame. The fading model takes its opacity from the
 * spawn component and its placement from the frame. Both store their results through the setters
 * of ModelComponent.
 */
#include "game/components/models/FollowerModelComponent.h"

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/Model.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/SkySubsystem.h"

namespace Game
{
    void FollowerModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        ModelComponent::Load(values, entities);
        creatureModel = Entity()->FindComponent<CreatureModelComponent>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
    }

    void FollowerModelComponent::SetModel(const std::shared_ptr<Engine::Model>& value)
    {
        // The base call comes first because it fills the mesh order with one entry per mesh, which
        // the count check reads. A null model leaves that order empty and is rejected there,
        // before value is dereferenced.
        ModelComponent::SetModel(value);
        if (MeshOrder().size() != 4)
            throw Engine::InvalidOperationException("A follower model has exactly four meshes.");
        std::vector<int> order;
        for (const char* name : {"Leg1", "Leg2", "Body", "Head"})
        {
            // The draw order holds indices, so the mesh found by name is turned into its index by
            // comparing pointers.
            const Engine::ModelMesh* mesh = value->FindMesh(name, true);
            for (int i = 0; i < value->Meshes().Count(); ++i)
                if (value->Meshes()[i].get() == mesh)
                    order.push_back(i);
        }
        MeshOrder(order);
    }

    void FollowerModelComponent::AnimateModel()
    {
        Alpha(creatureModel->Alpha());
        if (!creatureModel->Model())
            return;
        const Engine::Model& own = *Model();
        const Engine::Model& followed = *creatureModel->Model();
        for (int i = 0; i < own.Bones().Count(); ++i)
        {
            const Engine::ModelBone& bone = *own.Bones()[i];
            // Matched by name because the same bone may have a different index in the two models.
            const Engine::ModelBone* match = followed.FindBone(bone.Name, true);
            // A bone the creature model left unposed passes on its empty pose, which clears any
            // earlier one here.
            SetBonePose(bone.Index, creatureModel->GetBonePose(match->Index));
        }
        if (Alpha() && *Alpha() < 1.0f)
        {
            // Before the water when the water lies between the model and the eye, after it otherwise.
            BodyComponent* body = hub->Body();
            // Only a fully immersed body counts as under water: a factor of 0.9, or no body at
            // all, counts as above it.
            bool immersed = body != nullptr && body->ImmersionFactor() >= 1.0f;
            // Bucket 3 when model and eye are on the same side of the surface, 2 when they are
            // not. A swimmer under water seen from the air compares true with false and gets 2.
            RenderBucket(immersed == (Sky()->ViewUnderWaterDepth() > 0.0f) ? 3 : 2);
        }
        else
            RenderBucket(1);
    }
} // namespace Game

namespace Game
{
    void FadingModelComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex& entities)
    {
        spawn = Entity()->FindComponent<SpawnComponent>(false);
        ModelComponent::Load(values, entities);
    }

    void FadingModelComponent::AnimateModel()
    {
        if (spawn != nullptr)
            Alpha(spawn->Opacity());
        // SetBonePose throws without a model or for an index out of range, hence the checks on the
        // model and its bone count.
        if (Model() != nullptr && Frame() != nullptr && Model()->Bones().Count() > 0)
            SetBonePose(Model()->Bones()[0]->Index, Frame()->Matrix());
    }
} // namespace Game
