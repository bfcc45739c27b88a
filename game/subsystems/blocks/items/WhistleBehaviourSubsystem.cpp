/*
 * Makes creatures that answer calls take the user as their caller, choosing them by distance in
 * two passes over the bodies around the user. The first pass calls the close and the already
 * called ones and collects the rest; the second calls those of the rest that are about as near as
 * the nearest. Sound and wear do not depend on whether anything answers. Load has to fill the
 * subsystem pointers before the first use.
 */
#include "game/subsystems/blocks/items/WhistleBehaviourSubsystem.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/behaviours/AnswerCallBehaviour.h"
#include "game/components/player/MinerComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "game/subsystems/world/NoiseSubsystem.h"

namespace Game
{
    namespace
    {
        // Gives null both for a body without an entity and for an entity without the behaviour, so
        // callers need a single test.
        AnswerCallBehaviour* SummonOf(BodyComponent& body)
        {
            return body.Entity() != nullptr ? body.Entity()->FindComponent<AnswerCallBehaviour>() : nullptr;
        }
    } // namespace

    void WhistleBehaviourSubsystem::Load(Entities::ValueTree& values)
    {
        BlockBehaviourSubsystem::Load(values);
        bodyTracking = Container()->FindSubsystem<BodyTrackingSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        noise = Container()->FindSubsystem<NoiseSubsystem>(true);
    }

    bool WhistleBehaviourSubsystem::OnUse(const Engine::Ray3& ray, MinerComponent& miner)
    {
        audio->PlayRandomPositionedSound(SoundDirectory, 1.0f, Random.Float(-0.2f, 0.0f), ray.Position, 4.0f, true);
        CreatureHub* creature = miner.Creature();
        BodyComponent* user = creature != nullptr ? creature->Body() : nullptr;
        // Without a body there is nobody to follow and no centre to search from, so only the sound
        // and the wear remain.
        if (user != nullptr)
        {
            noise->MakeNoise(user, 0.5f, 30.0f);
            Engine::Vector3 p = user->Position();
            std::vector<BodyComponent*> bodies;
            bodyTracking->FindBodiesAroundPoint(Engine::Vector2(p.X, p.Z), SearchRadius, bodies);
            float nearest = std::numeric_limits<float>::infinity();
            std::vector<BodyComponent*> far;
            for (BodyComponent* body : bodies)
            {
                AnswerCallBehaviour* summon = SummonOf(*body);
                if (summon == nullptr || !summon->AnswersCalls())
                    continue;
                float d = Engine::Vector3::Distance(body->Position(), p);
                // Creatures that already have a caller are switched to this user at any distance
                // found, and they do not count towards the nearest.
                if (d > NearDistance && summon->Caller() == nullptr)
                {
                    far.push_back(body);
                    nearest = std::min(nearest, d);
                }
                else
                    summon->Caller(user);
            }
            // The limit is known only once all bodies have been seen. With distances 10, 13, 14
            // and 20 it is 10 + 4 = 14, so those at 10 and 13 come; 14 itself is left out.
            // SummonOf cannot give null here, as the first pass kept only bodies that have the
            // behaviour.
            for (BodyComponent* body : far)
                if (Engine::Vector3::Distance(body->Position(), p) < nearest + NearDistance)
                    SummonOf(*body)->Caller(user);
        }
        miner.WearActiveTool(1);
        return true;
    }
} // namespace Game
