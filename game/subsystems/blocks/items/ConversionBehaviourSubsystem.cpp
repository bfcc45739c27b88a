/*
 * Swaps the creature that the ray meets for a new entity built from another template, found by
 * name from the creature's own. OnUse settles each refusal before it creates anything, so a
 * refused use leaves the world, the sound and the tool's wear alone. Load has to run first,
 * because OnUse plays its sound through the pointer stored there.
 */
#include "game/subsystems/blocks/items/ConversionBehaviourSubsystem.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/TemplateDatabase.h"
#include "entity/TemplateObject.h"
#include "entity/TemplateTypeSet.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/FrameComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"

namespace Game
{
    void ConversionBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
    }

    bool ConversionBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        std::optional<BodyRaycastHit> hit = miner.RaycastBody(ray, MinerComponent::InteractRaycastMode);
        if (!hit || hit->Body == nullptr)
            return false;
        BodyComponent& body = *hit->Body;
        Entities::Entity& creature = *body.Entity();
        // A body whose entity has no health component passes this test; one at zero health or less
        // takes the use but stays what it is.
        if (auto* health = creature.FindComponent<HealthComponent>(); health != nullptr && health->Health() <= 0.0f)
            return true;
        const Entities::TemplateObject* object = creature.Values().Template();
        if (object == nullptr)
            return true;
        const Entities::TemplateTypeSet& types = Container()->TypeSet();
        // A template named Cow leads to CowConverted; using the item again on the result would
        // look for CowConvertedConverted. A name with no match comes back as null and ends the use
        // below.
        const Entities::TemplateObject* converted = types.Database()->FindObjectByName(
            ConvertedTemplateName(object->Name()), types.EntityTemplateType(), false);
        if (converted == nullptr)
            return true;
        auto values = std::make_shared<Entities::ValueTree>();
        values->FillFrom(*converted);
        std::shared_ptr<Entities::Entity> entity = Entities::EntityContainer::CreateEntity(*Container(), values);
        // Place, rotation and velocity are copied before the new entity enters the container and
        // while the old body can still be read. A converted template that lacks one of these
        // components just skips that step.
        if (auto* frame = entity->FindComponent<FrameComponent>())
        {
            frame->Position(body.Position());
            frame->Rotation(body.Rotation());
        }
        if (auto* newBody = entity->FindComponent<BodyComponent>())
            newBody->Velocity(body.Velocity());
        if (auto* spawn = entity->FindComponent<SpawnComponent>())
            spawn->SpawnDuration(0.0f);
        // The old creature leaves before the new one enters, so the container does not hold both
        // on one spot.
        std::shared_ptr<Entities::Entity> removed = Container()->RemoveEntity(creature, true);
        Container()->AddEntity(entity);
        audio->PlayPositionedSound(ConversionSound, 1.0f, random.Float(-0.1f, 0.1f), ray.Position, 1.0f, true);
        miner.WearActiveTool(1);
        return true;
    }
} // namespace Game
