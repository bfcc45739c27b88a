// The miner's ray query (what the creature points at) and its strikes.
#include "game/components/MinerComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Point3.h"
#include "entity/Entity.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/common/TypedRaycast.h"
#include "game/components/BodyComponent.h"
#include "game/components/CreatureHub.h"
#include "game/components/CreatureModelComponent.h"
#include "game/components/PlayerComponent.h"
#include "game/subsystems/AudioSubsystem.h"
#include "game/subsystems/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainSubsystem.h"

#include <cmath>
#include <limits>

namespace Game
{
    namespace
    {
        // Stands for the distance of a kind of target that the ray did not meet, so a miss loses
        // the comparison against a real hit.
        constexpr float Infinity = std::numeric_limits<float>::infinity();
        // Strikes follow each other no faster than this (game seconds).
        constexpr double HitInterval = 0.66;
        constexpr const char* SwingSoundName = "Audio/Swing";

        // Whether a cell stops the ray of the mode: digging passes through the blocks that let it,
        // interaction tests those for being interactive, the third kind stops at the blocks that say so.
        bool IsRayHit(TerrainSubsystem* terrain, int value, int mode)
        {
            const BlockType& block = *BlockRegistry::Block(CellValue::Content(value));
            switch (mode)
            {
            case 0:
                return !block.RayPassFlag0;
            case 1:
                // A block without RayTestFlag1 stops the ray outright; one with the flag stops it
                // only when it reports itself interactive for this cell value.
                return !block.RayTestFlag1 || block.IsInteractive(terrain, value);
            case 2:
                return block.RayStopFlag2;
            default:
                // An unknown mode hits no terrain, though bodies and moving blocks are still
                // searched.
                return false;
            }
        }

        Engine::RandomGenerator& StrikeRandom()
        {
            // One generator, made on the first call and shared by the strikes of all miners.
            static Engine::RandomGenerator random;
            return random;
        }
    } // namespace

    // The returned any holds the nearest body, moving-blocks or terrain hit, or the ray itself
    // when none is strictly nearest, so a caller must check which type it received. The three
    // flags are unnamed here and do not affect the result.
    std::any MinerComponent::UntypedRaycast(Engine::Ray3 ray, int32_t mode, bool, bool, bool)
    {
        float reach = Reach();
        Engine::Vector3 start = ray.Position;
        // Reach counts from the eyes, not from where the ray starts.
        Engine::Vector3 eye = creature != nullptr && creature->CreatureModel() != nullptr
                                  ? creature->CreatureModel()->EyePosition()
                                  : start;
        Engine::Vector3 direction = Engine::Vector3::Normalize(ray.Direction);
        // The search ends 15 units from the ray's start, so a longer reach finds nothing beyond
        // that.
        Engine::Vector3 end = start + direction * 15.0f;
        BodyComponent* ownBody = creature != nullptr ? creature->Body() : nullptr;
        auto withinReach = [&](float distance)
        { return Engine::Vector3::DistanceSquared(start + direction * distance, eye) <= reach * reach; };

        auto bodyHit = bodyTracking->Raycast(
            start, end, 0.0f,
            [&](BodyComponent& body, float distance)
            {
                if (!withinReach(distance) || body.Entity() == Entity())
                    return false;
                // Bodies joined to the creature's own as parent or child are skipped, so a rider
                // does not point at its mount, nor the mount at its rider.
                if (ownBody != nullptr && (ownBody->IsChildOf(&body) || body.IsChildOf(ownBody)))
                    return false;
                // A body counts only when the centre of its box lies within about 45 degrees of
                // the ray (cosine above 0.7). This drops a body whose box the ray merely grazes
                // from close by.
                Engine::BoundingBox box = body.BoundingBox();
                Engine::Vector3 centre = (box.Min + box.Max) * 0.5f;
                return Engine::Vector3::Dot(Engine::Vector3::Normalize(centre - start), direction) > 0.7f;
            });
        auto blocksHit = movingBlocks->Raycast(start, end, true);
        auto terrainHit = terrain->Raycast(start, end, true, true, [&](int value, float distance)
                                           { return withinReach(distance) && IsRayHit(terrain, value, mode); });
        // With a body at 3, no moving blocks and terrain at 5, the body wins. With no hit at all
        // the three distances are equally infinite, no comparison holds, and the ray is returned.
        float dBody = bodyHit ? bodyHit->Distance : Infinity;
        float dBlocks = blocksHit ? blocksHit->Distance : Infinity;
        float dTerrain = terrainHit ? terrainHit->Distance : Infinity;
        if (dBody < dBlocks && dBody < dTerrain)
            return *bodyHit;
        if (dBlocks < dBody && dBlocks < dTerrain)
            return *blocksHit;
        if (dTerrain < dBody && dTerrain < dBlocks)
            return *terrainHit;
        return ray;
    }

    std::optional<TerrainRaycastHit> MinerComponent::RaycastTerrain(const Engine::Ray3& ray, int mode, bool flag1,
                                                                    bool flag2, bool flag3)
    {
        return TypedRaycast<TerrainRaycastHit>(*this, ray, mode, flag1, flag2, flag3);
    }

    std::optional<BodyRaycastHit> MinerComponent::RaycastBody(const Engine::Ray3& ray, int mode, bool flag1, bool flag2,
                                                              bool flag3)
    {
        return TypedRaycast<BodyRaycastHit>(*this, ray, mode, flag1, flag2, flag3);
    }

    std::optional<MovingBlocksRaycastHit> MinerComponent::RaycastMovingBlocks(const Engine::Ray3& ray, int mode,
                                                                              bool flag1, bool flag2, bool flag3)
    {
        return TypedRaycast<MovingBlocksRaycastHit>(*this, ray, mode, flag1, flag2, flag3);
    }

    void MinerComponent::Hit(BodyComponent& body, const Engine::Vector3& hitPoint, const Engine::Vector3& hitDirection)
    {
        double now = gameClock->GameTime();
        if (now - lastHitTime <= HitInterval)
            return;
        // The time is taken before the tool check, so a refused strike also uses up the interval.
        // After a strike at 10.0, a call at 10.5 is ignored and one at 10.7 goes through.
        lastHitTime = now;
        int held = ActiveBlockValue();
        if (!MeetsToolLevel(held))
        {
            RefuseTool(held, true);
            return;
        }
        const BlockType& block = *BlockRegistry::Block(CellValue::Content(held));
        // An empty hand strikes with the bare meleePower. With a block power of 2 and a meleePower
        // of 1, the random factor gives 1.6 to 2.4.
        float power = (held != 0 ? block.GetMeleePower(held) * meleePower : meleePower) * random.Float(0.8f, 1.2f);
        float probability = held != 0 ? block.GetMeleeHitProbability(held) : 0.66f;
        // A still target is easier to hit.
        if (body.Velocity().Length() < 0.05f)
            probability *= 2.0f;
        // Only a player can miss: for other creatures the sound, the chance and the strength
        // factor are skipped and the strike lands.
        bool hit = true;
        if (player != nullptr)
        {
            audio->PlayPositionedSound(SwingSoundName, 1.0f, random.Float(-0.2f, 0.2f), body.Position(), 3.0f, false);
            hit = random.Bool(probability);
            power *= StrengthFactor();
        }
        if (hit)
        {
            StrikeBody(body, creature, true, hitPoint, hitDirection, power);
            // The tool wears only when the strike lands, while the swing below follows a miss as
            // well.
            WearActiveTool(1);
        }
        Swing(false);
    }

    void MinerComponent::StrikeBody(BodyComponent& target, CreatureHub* attacker, bool melee, const Engine::Vector3&,
                                    const Engine::Vector3& hitDirection, float attackPower)
    {
        // Damage comes with the creatures' health; the knock-back is here.
        float speed = 0.0f;
        // A melee knock-back grows with the square root of the mass ratio. An attacker of mass 70
        // against a target of 280 gives 0.5 and a speed of 2.75; a power of 2 or more raises that
        // to 0.625 and about 3.44. Saturate caps it at 5.5, which equal masses already reach.
        // Other strikes push at 2 if they have any power, else not at all.
        if (melee && attacker != nullptr && attacker->Body() != nullptr)
        {
            float factor = attackPower >= 2.0f ? 1.25f : 1.0f;
            float x = factor * std::pow(attacker->Body()->Mass() / target.Mass(), 0.5f);
            speed = 5.5f * Engine::MathHelpers::Saturate(x);
        }
        else if (attackPower > 0.0f)
            speed = 2.0f;
        if (speed > 0.0f)
        {
            Engine::RandomGenerator& random = StrikeRandom();
            Engine::Vector3 jitter = random.ScaledVector3(0.1f);
            // The jitter and the upward 0.2 are added before normalising, so they bend the
            // direction and lift the target a little without changing the strength of the push.
            target.AddImpulse(speed * Engine::Vector3::Normalize(hitDirection + jitter + Engine::Vector3(0.0f, 0.2f, 0.0f)));
        }
    }
} // namespace Game
