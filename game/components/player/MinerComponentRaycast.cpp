// The miner's ray query (what the creature points at) and its strikes.
#include "game/components/player/MinerComponent.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Point3.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/BlockType.h"
#include "game/blocks/shapes/LadderBlock.h"
#include "game/common/TypedRaycast.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/DamageableObjectComponent.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/inventories/LayeredSlotsInventory.h"
#include "game/components/models/CreatureModelComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/components/player/PlayerLevelComponent.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/FloatingTextParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/world/PlayerStatisticsStore.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Game
{
    namespace
    {
        // Stands for a query that found nothing. As infinity is never less than another distance,
        // an empty result cannot win the comparison in UntypedRaycast.
        constexpr float NoHitDistance = std::numeric_limits<float>::infinity();
        // Strikes follow each other no faster than this (game seconds).
        constexpr double HitInterval = 0.66;
        constexpr const char* SwingSoundName = "Audio/Swing";
        constexpr const char* StrikeSoundName = "Audio/Strike";
        constexpr const char* NoPlayerStrikesText = "Players cannot be attacked in this world";
        constexpr const char* MissText = "Miss";

        // A blow's damage as the floating number shows it: whole points, or one decimal below ten.
        std::string DamageText(float dealt)
        {
            // snprintf cuts the text at 31 characters, so a huge number cannot overrun the buffer.
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, dealt >= 10.0f ? "-%.0f" : "-%.1f", static_cast<double>(dealt));
            std::string text = buffer;
            // The one-decimal form drops a zero decimal: 3.0 becomes "-3.0" and then "-3", while
            // 3.5 stays "-3.5". A blow of 9.96 takes the same form, rounds to "-10.0" and ends as
            // "-10".
            if (text.ends_with(".0"))
                text.resize(text.size() - 2);
            return text;
        }
        // Causes of death of a strike whose attacker is unknown.
        constexpr std::array<const char*, 6> AnonymousCauses = {"Struck down",        "Beaten to death",
                                                                "Killed by a blow",   "Knocked out for good",
                                                                "Hit once too often", "Overpowered"};
        // A title starting with one of these letters takes the first article.
        constexpr const char* FirstArticleLetters = "AEIOUaeiou";

        // Whether the world lets players strike each other.
        bool PlayersMayBeAttacked(const WorldSettings& settings)
        {
            return settings.PlayerVersusPlayer();
        }

        // The start-cell class: the blocks a body stands inside while it climbs, whose cell the ray
        // leaves behind when it points away from the cell's centre.
        bool IsStartCellBlock(const BlockType& block)
        {
            // The cast also accepts classes derived from LadderBlock, so a new kind of ladder
            // needs no entry here.
            return dynamic_cast<const LadderBlock*>(&block) != nullptr;
        }

        // Whether a cell stops the ray of the mode: digging passes through the blocks that let it,
        // interaction tests those for being interactive, the third kind stops at the blocks that say so,
        // gathering stops at every cell the ray meets (the terrain's ray skips empty cells).
        bool IsRayHit(TerrainSubsystem* terrain, int value, int mode)
        {
            // A cell value carries more than the kind of block. Content takes out the part that
            // indexes the registry, while the whole value goes on to IsInteractive, which may
            // depend on the rest.
            const BlockType& block = *BlockRegistry::Block(CellValue::Content(value));
            switch (mode)
            {
            case 0:
                return !block.RayPassFlag0;
            case 1:
                // A block without the flag stops the ray at once, and IsInteractive is asked just
                // for flagged ones. A flagged block that is not interactive lets the ray through
                // to what lies behind it.
                return !block.RayTestFlag1 || block.IsInteractive(terrain, value);
            case 2:
                return block.RayStopFlag2;
            case 3:
                return true;
            default:
                // An unknown mode stops at no cell, so such a query can still return a body or
                // moving blocks but no terrain.
                return false;
            }
        }

        Engine::RandomGenerator& StrikeRandom()
        {
            // StrikeBody is static and has no component whose generator it could use, so all
            // strikes draw from this one, created at the first strike. The draws of one strike
            // therefore shift those of the next, whoever strikes.
            static Engine::RandomGenerator random;
            return random;
        }
    } // namespace

    // Runs three separate queries over one segment, for bodies, moving blocks and terrain, and
    // returns the hit with the smallest distance from the ray's start. The caller learns the kind
    // of hit from the type held in the std::any.
    std::any MinerComponent::UntypedRaycast(Engine::Ray3 ray, int32_t mode, bool, bool, bool)
    {
        float reach = Reach();
        Engine::Vector3 start = ray.Position;
        // Reach counts from the eyes, not from where the ray starts.
        Engine::Vector3 eye = creature != nullptr && creature->CreatureModel() != nullptr
                                  ? creature->CreatureModel()->EyePosition()
                                  : start;
        // With a direction of length one, a distance along the ray is also a length in the world,
        // which withinReach relies on when it rebuilds the hit point.
        Engine::Vector3 direction = Engine::Vector3::Normalize(ray.Direction);
        // The segment limits the search as well: nothing farther than 15 from the start is found,
        // however long the reach is.
        Engine::Vector3 end = start + direction * 15.0f;
        BodyComponent* ownBody = creature != nullptr ? creature->Body() : nullptr;
        // Tests a sphere around the eye with squared lengths, which saves a root. With a reach of
        // 5 and a ray that starts 4 behind the eye and passes through it, a hit at distance 8 lies
        // 4 from the eye and counts, while one at 9.5 lies 5.5 away and does not.
        auto withinReach = [&](float distance)
        { return Engine::Vector3::DistanceSquared(start + direction * distance, eye) <= reach * reach; };

        auto bodyHit = bodyTracking->Raycast(
            start, end, 0.0f,
            [&](BodyComponent& body, float distance)
            {
                if (!withinReach(distance) || body.Entity() == Entity())
                    return false;
                // Bodies joined as parent and child, in either direction, do not block each
                // other's rays, so a creature attached to another body can point past it.
                if (ownBody != nullptr && (ownBody->IsChildOf(&body) || body.IsChildOf(ownBody)))
                    return false;
                Engine::BoundingBox box = body.BoundingBox();
                Engine::Vector3 centre = (box.Min + box.Max) * 0.5f;
                // The body's centre must lie within about 45 degrees of the ray, as the cosine of
                // that angle is about 0.7. This refuses a body whose box the ray merely grazes
                // close to the start, or whose centre is behind it.
                return Engine::Vector3::Dot(Engine::Vector3::Normalize(centre - start), direction) > 0.7f;
            });
        auto blocksHit = movingBlocks->Raycast(start, end, true);
        Engine::Point3 startCell(Terrain::ToCell(start.X), Terrain::ToCell(start.Y), Terrain::ToCell(start.Z));
        // The centre decides which way is "away" in the ladder test below. At X 3.2 in cell 3 the
        // centre is at 3.5; looking towards smaller X gives 0.3 * -1, which is negative, so the
        // ladder is passed. Looking towards larger X gives a positive product and the ladder can
        // be hit.
        Engine::Vector3 startCellCentre =
            Engine::Vector3(static_cast<float>(startCell.X), static_cast<float>(startCell.Y),
                            static_cast<float>(startCell.Z)) +
            Engine::Vector3(0.5f);
        auto terrainHit = terrain->Raycast(start, end, true, true,
                                           [&](int value, float distance)
                                           {
                                               if (!withinReach(distance))
                                                   return false;
                                               // From inside a ladder the ray looking away from it goes on to what is
                                               // beyond.
                                               if (distance == 0.0f &&
                                                   IsStartCellBlock(*BlockRegistry::Block(CellValue::Content(value))) &&
                                                   Engine::Vector3::Dot(startCellCentre - start, direction) < 0.0f)
                                                   return false;
                                               return IsRayHit(terrain, value, mode);
                                           });
        float dBody = bodyHit ? bodyHit->Distance : NoHitDistance;
        float dBlocks = blocksHit ? blocksHit->Distance : NoHitDistance;
        float dTerrain = terrainHit ? terrainHit->Distance : NoHitDistance;
        // The comparisons are strict, so a winner must be nearer than both others. With no hits
        // all three distances are infinite and the ray itself is returned; the same happens when
        // the two nearest hits are equally far.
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
        // UntypedRaycast does the work for this and the two wrappers below, which differ in the
        // wanted hit type. The flags are handed on but do not change its result.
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

    // One blow with the held item: it checks the interval and the tool level, works out power and
    // chance, then leaves damage and push to StrikeBody. A miss still swings the arm and counts as
    // an attempt.
    void MinerComponent::Hit(BodyComponent& body, const Engine::Vector3& hitPoint, const Engine::Vector3& hitDirection)
    {
        double now = gameClock->GameTime();
        // Uses game time, not real time. Calls that come too early are dropped without a swing,
        // sound or message, so a caller may repeat the call each frame.
        if (now - lastHitTime <= HitInterval)
            return;
        // Set before the tool check, so a refused tool also uses up the interval and the refusal
        // is not repeated on every call.
        lastHitTime = now;
        int held = ActiveBlockValue();
        if (!MeetsToolLevel(held))
        {
            RefuseTool(held, true);
            return;
        }
        const BlockType& block = *BlockRegistry::Block(CellValue::Content(held));
        // Both the item's power and the own meleePower count, with a spread of a fifth either way:
        // an item of 3 with a meleePower of 1 gives 2.4 to 3.6. An empty hand strikes with
        // meleePower alone.
        float power = (held != 0 ? block.GetMeleePower(held) * meleePower : meleePower) * random.Float(0.8f, 1.2f);
        float probability = held != 0 ? block.GetMeleeHitProbability(held) : 0.66f;
        // A still target is easier to hit.
        if (body.Velocity().Length() < 0.05f)
            probability *= 2.0f;
        // The chance is rolled for players only. Other creatures land each blow that gets this
        // far, and neither the swing sound nor StrengthFactor applies to them.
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
            // Only a landed blow wears the tool; a miss costs nothing.
            WearActiveTool(1);
        }
        else if (player != nullptr && particles != nullptr)
        {
            // The creature's own velocity is added so that the text keeps pace with a moving
            // player instead of falling behind.
            Engine::Vector3 velocity = hitDirection;
            if (creature->Body() != nullptr)
                velocity += creature->Body()->Velocity();
            particles->AddParticleSystem(std::make_unique<FloatingTextParticleSystem>(
                hitPoint + 0.75f * hitDirection, velocity, Engine::Color::White, MissText));
        }
        // Blows dropped by the interval or refused for the tool level returned earlier and are not
        // counted.
        if (PlayerStatistics* statistics = creature != nullptr ? creature->GetPlayerStatistics() : nullptr)
        {
            ++statistics->HitsAttempted;
            if (hit)
                ++statistics->HitsLanded;
        }
        Swing(false);
    }

    // Applies a blow in a fixed order: the rule on players, armour, resilience, health, damageable
    // object, then the push. Being static, it finds sounds, particles and settings through the
    // target's container, and does without those that are absent.
    void MinerComponent::StrikeBody(BodyComponent& target, CreatureHub* attacker, bool melee,
                                    const Engine::Vector3& hitPoint, const Engine::Vector3& hitDirection,
                                    float attackPower)
    {
        Engine::RandomGenerator& random = StrikeRandom();
        Entities::Entity& targetEntity = *target.Entity();
        // The cast of a null attacker gives null, so an anonymous strike skips the rule on players
        // and the floating number.
        auto* attackingPlayer = dynamic_cast<PlayerComponent*>(attacker);
        if (attackingPlayer != nullptr && targetEntity.FindComponent<PlayerComponent>() != nullptr)
        {
            auto* worldInfo = targetEntity.Container()->FindSubsystem<WorldInfoSubsystem>(false);
            if (worldInfo != nullptr && !PlayersMayBeAttacked(*worldInfo->WorldSettings))
            {
                if (attackingPlayer->PlayerGui() != nullptr)
                    attackingPlayer->PlayerGui()->DisplaySmallMessage(NoPlayerStrikesText, Engine::Color::White, true,
                                                                      true);
                // Leaves before the push too, so a forbidden blow does not even move the other
                // player.
                return;
            }
        }
        float power = attackPower;
        if (power > 0.0f)
        {
            // Worn armour takes its share first.
            if (auto* clothing = targetEntity.FindComponent<LayeredSlotsInventory>())
                power = clothing->ApplyArmorProtection(power);
            if (auto* level = targetEntity.FindComponent<PlayerLevelComponent>())
                power /= level->ResilienceFactor();
            if (auto* health = targetEntity.FindComponent<HealthComponent>())
            {
                // Toughness turns power into a share of health. A power of 10 that armour cuts to
                // 6 and a ResilienceFactor of 1.5 to 4 costs a target of Toughness 2 a loss of 2.
                float loss = power / health->Toughness();
                std::string cause;
                if (attacker != nullptr && !attacker->Phrases().empty())
                {
                    const auto& phrases = attacker->Phrases();
                    const std::string& title = attacker->Title();
                    // The test for an empty title matters: strchr also finds the closing zero of
                    // the letters, so an empty title would otherwise count as starting with a
                    // vowel. "Ox" gives " by an Ox", "Wolf" gives " by a Wolf".
                    bool first = !title.empty() && std::strchr(FirstArticleLetters, title[0]) != nullptr;
                    cause = phrases[static_cast<std::size_t>(random.Int(static_cast<int>(phrases.size())))] +
                            (first ? " by an " : " by a ") + title;
                }
                else
                    cause = AnonymousCauses[static_cast<std::size_t>(random.Int(0, 5))];
                // Read before Injure, because the number shown comes from the health really lost,
                // not from the loss asked for. Multiplying by Toughness turns it back into points
                // of power.
                float before = health->Health();
                health->Injure(loss, attacker, false, cause);
                if (loss > 0.0f)
                {
                    if (auto* audio = targetEntity.Container()->FindSubsystem<AudioSubsystem>(false))
                        audio->PlayPositionedSound(StrikeSoundName, 1.0f, random.Float(-0.3f, 0.3f), target.Position(),
                                                   4.0f, false);
                    // The attacking player sees the damage the blow did float up from where it landed.
                    float dealt = (before - health->Health()) * health->Toughness();
                    auto* particles = targetEntity.Container()->FindSubsystem<ParticleSubsystem>(false);
                    if (attackingPlayer != nullptr && dealt > 0.0f && particles != nullptr)
                    {
                        Engine::Vector3 velocity = hitDirection;
                        if (attacker->Body() != nullptr)
                            velocity += attacker->Body()->Velocity();
                        particles->AddParticleSystem(std::make_unique<FloatingTextParticleSystem>(
                            hitPoint + 0.75f * hitDirection, velocity, Engine::Color::White, DamageText(dealt)));
                    }
                }
            }
            // Not an alternative to health: an entity with both components takes both losses, each
            // divided by its own Toughness. The sound plays at each blow that costs something, not
            // just at the one that breaks the object.
            if (auto* object = targetEntity.FindComponent<DamageableObjectComponent>())
            {
                float loss = power / object->Toughness();
                object->Damage(loss);
                auto* audio = targetEntity.Container()->FindSubsystem<AudioSubsystem>(false);
                if (loss > 0.0f && audio != nullptr && !object->BreakSound().empty())
                    audio->PlayPositionedSound(object->BreakSound(), 1.0f, random.Float(-0.3f, 0.3f), target.Position(),
                                               4.0f, false);
            }
        }
        // The push: a melee blow pushes by the weight of the attacker against the target's.
        float speed = 0.0f;
        float stun = 0.0f;
        if (melee && attacker != nullptr && attacker->Body() != nullptr)
        {
            // The power here is what armour and resilience left over, so protection can also take
            // away the stronger push.
            float factor = power >= 2.0f ? 1.25f : 1.0f;
            // The root softens differences in mass, and Saturate caps the push at 5.5 and the stun
            // at 0.25. An attacker of 20 against a target of 80 gives 0.5, or 0.625 with the
            // factor 1.25, hence a speed of about 3.4.
            float x = Engine::MathHelpers::Saturate(factor * std::pow(attacker->Body()->Mass() / target.Mass(), 0.5f));
            speed = 5.5f * x;
            stun = 0.25f * x;
        }
        else if (power > 0.0f)
        {
            // Strikes that are not melee, or have no attacker with a body, push by a fixed amount
            // whatever the masses, and only if some power is left.
            speed = 2.0f;
            stun = 0.2f;
        }
        if (speed > 0.0f)
        {
            Engine::Vector3 jitter = random.ScaledVector3(0.1f);
            // The small upward part lifts the target a little. Normalizing after the additions
            // means that jitter and lift change the direction of the push but not its strength.
            target.AddImpulse(speed *
                              Engine::Vector3::Normalize(hitDirection + jitter + Engine::Vector3(0.0f, 0.2f, 0.0f)));
            if (auto* motion = targetEntity.FindComponent<BodyMotionComponent>())
                motion->StunTime(std::max(motion->StunTime(), stun));
        }
    }
} // namespace Game
