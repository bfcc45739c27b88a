/*
 * Brings a creature to dropped food and lets it eat, through a state machine that runs Inactive,
 * Move, Eat, with Retarget as a detour when the item has moved. Item events and a periodic rescan
 * fill the food set from which a target is picked. Importance is the bid to run: Move and Eat give
 * up by setting it to zero, and fall back to Inactive once the behaviour is no longer active.
 * Satiation is the brake, since the bid is raised only while it is below 1.
 */
#include "game/components/creatures/behaviours/EatBehaviour.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/FoodType.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/LocomotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/CreatureSoundsComponent.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/DroppedItemSubsystem.h"
#include "game/terrain/CellValue.h"

using Engine::Vector3;

namespace Game
{
    namespace
    {
        using BehaviourStates::Inactive;
        using BehaviourStates::Move;
        constexpr const char* Retarget = "Retarget";
        constexpr const char* Eat = "Eat";
    } // namespace

    void EatBehaviour::OnEntityAdded()
    {
        // A suitable new item becomes the target at once if there is none, without waiting for a
        // search. The tokens are kept so that OnEntityRemoved can take these handlers off again.
        addedToken = pickables->DroppedItemAdded.Add(
            [this](DroppedItem& pickable)
            {
                if (TryAddFood(pickable) && target == nullptr)
                    target = &pickable;
            });
        removedToken = pickables->DroppedItemRemoved.Add([this](DroppedItem& pickable) { OnPickableRemoved(pickable); });
    }

    void EatBehaviour::OnEntityRemoved()
    {
        pickables->DroppedItemAdded.Remove(addedToken);
        pickables->DroppedItemRemoved.Remove(removedToken);
        // Out of the world nothing is known of its items.
        foodSet.clear();
        target = nullptr;
        // A refresh time of zero makes the next FindFood rebuild the emptied set.
        nextRefreshTime = 0.0;
    }

    void EatBehaviour::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        clock = Container()->FindSubsystem<GameClockSubsystem>(true);
        pickables = Container()->FindSubsystem<DroppedItemSubsystem>(true);
        hub = Entity()->FindComponent<CreatureHub>(true);
        locomotion = Entity()->FindComponent<LocomotionComponent>(true);
        // One slot per food type, indexed by its number; types missing from the tree keep 0 and
        // are not eaten.
        foodFactors.assign(static_cast<std::size_t>(LargestFoodType + 1), 0.0f);
        if (Entities::ValueTree* factors = values.FindTree("FoodFactors"))
            for (const Entities::ValueTree::Entry& entry : *factors)
            {
                FoodType type = ParseFoodType(entry.Key);
                const float* factor = entry.Value.TryGet<float>();
                if (factor == nullptr)
                    throw Engine::InvalidCastException("A food factor is not a float.");
                foodFactors[static_cast<std::size_t>(type)] = *factor;
            }
        machine.AddState(
            Inactive,
            [this]
            {
                target = nullptr;
                importance = 0.0f;
            },
            [this] { UpdateInactive(); });
        machine.AddState(Move, [this] { EnterMove(); }, [this] { UpdateMove(); });
        // Waits for a quarter-second tick, phased by the instance hash, before entering Move again
        // for a new order. An item that keeps moving thus does not cause an order on each frame.
        machine.AddState(Retarget, nullptr,
                         [this]
                         {
                             if (target != nullptr)
                                 hub->CreatureModel()->LookAtOrder(target->Position);
                             if (clock->PeriodicGameTimeEvent(0.25, (InstanceHash() % 100) * 0.01))
                                 machine.TransitionTo(Move);
                         });
        machine.AddState(
            Eat,
            [this]
            {
                eatTimeLeft = random.Float(4.0f, 5.0f);
                missTime = 0.0f;
            },
            [this] { UpdateEat(); });
        machine.TransitionTo(Inactive);
    }

    float EatBehaviour::GetFoodFactor(int foodType) const
    {
        if (foodType < 0 || foodType >= static_cast<int>(foodFactors.size()))
            return 0.0f;
        return foodFactors[static_cast<std::size_t>(foodType)];
    }

    void EatBehaviour::Update(float)
    {
        // One unit lasts 100 s: from 1.5, hunger returns after about 50 s. The clamp ends at
        // exactly 0, which EnterMove compares against.
        if (satiation > 0.0f)
            satiation = std::max(satiation - 0.01f * clock->FrameDelta(), 0.0f);
        machine.Update();
    }

    // True means that the item qualifies, even if it was already in the set; the handler for new
    // items relies on this as a test.
    bool EatBehaviour::TryAddFood(DroppedItem& pickable)
    {
        int type = BlockRegistry::Block(CellValue::Content(pickable.Value))->FoodType;
        if (GetFoodFactor(type) > 0.0f &&
            Vector3::DistanceSquared(pickable.Position, hub->Body()->Position()) < 256.0f)
        {
            if (std::find(foodSet.begin(), foodSet.end(), &pickable) == foodSet.end())
                foodSet.push_back(&pickable);
            return true;
        }
        return false;
    }

    void EatBehaviour::OnPickableRemoved(DroppedItem& pickable)
    {
        // The set and the target are plain pointers, so both must let go of an item that leaves
        // the world.
        foodSet.erase(std::remove(foodSet.begin(), foodSet.end(), &pickable), foodSet.end());
        if (target == &pickable)
            target = nullptr;
    }

    DroppedItem* EatBehaviour::FindFood(const Vector3& position)
    {
        double now = clock->GameTime();
        // The rebuild drops items that have drifted out of range, which the add and remove events
        // do not report.
        if (now > nextRefreshTime)
        {
            nextRefreshTime = now + random.Float(2.0f, 4.0f);
            foodSet.clear();
            for (const auto& pickable : pickables->DroppedItems())
                TryAddFood(*pickable);
            if (target != nullptr && std::find(foodSet.begin(), foodSet.end(), target) == foodSet.end())
                target = nullptr;
        }
        for (DroppedItem* pickable : foodSet)
        {
            float d2 = Vector3::DistanceSquared(position, pickable->Position);
            // The chance is 1 - d²/256: at distance 8 it is 1 - 64/256 = 75 %. The first item to
            // pass wins, so earlier ones are favoured, and null can come back from a set that is
            // not empty.
            if (random.Float(0.0f, 1.0f) > d2 / 256.0f)
                return pickable;
        }
        return nullptr;
    }

    void EatBehaviour::UpdateInactive()
    {
        if (satiation < 1.0f)
        {
            // A target found by the search below raises the importance only on the next update,
            // because the target is tested first.
            if (target != nullptr)
                importance = random.Float(5.0f, 10.0f);
            else if (clock->GameTime() > nextFindTime)
            {
                nextFindTime = clock->GameTime() + random.Float(2.0f, 4.0f);
                target = FindFood(hub->Body()->Position());
            }
        }
        if (IsActive())
        {
            machine.TransitionTo(Move);
            // Attempts count per activation. Resetting them in EnterMove would let Eat and Move
            // alternate without end.
            attempts = 0;
        }
    }

    void EatBehaviour::EnterMove()
    {
        // Without a target no order is given, and UpdateMove then drops the importance.
        if (target == nullptr)
            return;
        float speed = satiation == 0.0f ? random.Float(0.5f, 0.7f) : 0.5f;
        int steps = satiation == 0.0f ? 1000 : 500;
        // The gap between eye and body is added to the range, so that the head rather than the
        // body's centre is brought near the food.
        float e = Vector3::Distance(hub->CreatureModel()->EyePosition(), hub->Body()->Position());
        locomotion->SetMoveTarget(target->Position, speed, 1.0f + e, steps, true, false, true, nullptr);
        if (random.Float(0.0f, 1.0f) < 0.66f)
            hub->Sounds()->PlaySound1(true);
    }

    void EatBehaviour::UpdateMove()
    {
        if (!IsActive())
            machine.TransitionTo(Inactive);
        else if (target == nullptr)
            importance = 0.0f;
        else if (locomotion->IsStuck())
        {
            // Being stuck is paid for in satiation: from 0.5 it rises to 1.25 and the search rests
            // for about 25 s, while from 0.2 it reaches only 0.95 and may go on.
            importance = 0.0f;
            satiation += 0.75f;
        }
        else if (locomotion->Target())
        {
            // An item more than 0.25 (0.0625 squared) from the ordered destination needs a new
            // order. Having no destination left, without being stuck, counts as arrival and leads
            // to Eat.
            if (Vector3::DistanceSquared(*locomotion->Target(), target->Position) > 0.0625f)
                machine.TransitionTo(Retarget);
        }
        else
            machine.TransitionTo(Eat);
        // Scaling by the frame time keeps the mean rate the same at any frame rate, here about one
        // sound in 10 s.
        if (random.Float(0.0f, 1.0f) < 0.1f * clock->FrameDelta())
            hub->Sounds()->PlaySound1(true);
        if (target != nullptr)
            hub->CreatureModel()->LookAtOrder(target->Position);
        else
            hub->CreatureModel()->LookRandomOrder(true);
    }

    void EatBehaviour::UpdateEat()
    {
        float dt = clock->FrameDelta();
        if (!IsActive())
            machine.TransitionTo(Inactive);
        if (target == nullptr)
            importance = 0.0f;
        if (target != nullptr)
        {
            Vector3 eye = hub->CreatureModel()->EyePosition();
            // The mouth is below the eye at the body's height, so a high head does not count as
            // distance. It must be within 0.8 (0.64 squared) of the item.
            Vector3 mouth(eye.X, hub->Body()->Position().Y, eye.Z);
            if (Vector3::DistanceSquared(mouth, target->Position) < 0.64f)
            {
                // Eating time runs only within reach and is kept when the item slips away briefly,
                // whereas the miss time starts over.
                eatTimeLeft -= dt;
                missTime = 0.0f;
                if (eatTimeLeft <= 0.0)
                {
                    satiation += 1.0f;
                    target->Count = std::max(target->Count - 1, 0);
                    if (target->Count == 0)
                    {
                        target->ToRemove = true;
                        importance = 0.0f;
                    }
                    else if (random.Float(0.0f, 1.0f) < 0.5f)
                        importance = 0.0f;
                }
            }
            else
            {
                float e = Vector3::Distance(eye, hub->Body()->Position());
                locomotion->SetMoveTarget(target->Position, 0.3f, 0.5f + e, 0, false, true, false, nullptr);
                missTime += dt;
            }
            if (missTime > 3.0f)
            {
                // More than 3 s out of reach is a miss. The first two misses go back to Move for a
                // new approach; the third gives up and adds satiation, as being stuck does.
                ++attempts;
                if (attempts < 3)
                    machine.TransitionTo(Move);
                else
                {
                    importance = 0.0f;
                    satiation += 0.75f;
                }
            }
        }
        hub->CreatureModel()->FeedOrder(true);
        if (random.Float(0.0f, 1.0f) < 0.1f * dt)
            hub->Sounds()->PlaySound1(true);
        if (random.Float(0.0f, 1.0f) < 1.5f * dt)
            hub->Sounds()->PlayFootstepSound(2.0f);
    }
} // namespace Game
