/*
 * Keeps one countdown, the burn time, that decides whether an entity is on fire, and drives
 * flames, smoke and sound from it. Update first runs the burning part, which may end the fire by
 * time or by water, then clears the effects if nothing burns, and last checks for new contact with
 * fire. A fire caught in that last step therefore shows its flames from the next update on. The
 * particle subsystem owns the flame and smoke systems; the pointers kept here only observe them
 * and are checked before use.
 */
#include "game/components/creatures/BurningComponent.h"

#include <algorithm>

#include "engine/math/BoundingBox.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/blocks/Contents.h"
#include "game/blocks/shapes/FluidLikeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/subsystems/audio/AmbientSoundMixer.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/particles/FlameParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/particles/SmokeBurstParticleSystem.h"
#include "game/subsystems/particles/SmokeParticleSystems.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/Terrain.h"
#include "game/terrain/TerrainSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    namespace
    {
        constexpr int FireContent = Contents::Fire;
        // A cell that burns inside, away from its faces.
        constexpr int GlowingContent = Contents::Campfire;
        // Touching checks must follow one another without a miss. They run about one unit of game
        // time apart, so the fifth comes roughly four units after the first.
        constexpr int TouchesToCatchFire = 5;
    } // namespace

    BurningComponent::BurningComponent() = default;

    BurningComponent::~BurningComponent() = default;

    void BurningComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        terrainSubsystem = Container()->FindSubsystem<TerrainSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(false);
        ambientSounds = Container()->FindSubsystem<AmbientSoundMixer>(false);
        particles = Container()->FindSubsystem<ParticleSubsystem>(false);
        sky = Container()->FindSubsystem<SkySubsystem>(false);
        body = Entity()->FindComponent<BodyComponent>(true);
        float value = values.GetBoundedValue("BurnTime", 0.0f, WorldLimits::MaxDuration);
        // The attacker is not saved, so a fire restored from the values starts without one.
        if (value > 0.0f)
            SetOnFire(nullptr, value);
    }

    void BurningComponent::Save(Entities::ValueTree& values, Entities::EntityIdIndex&)
    {
        values.SetValue("BurnTime", burnTime);
    }

    // The longer of the two times wins: with 10 left, a duration of 4 changes nothing and 15
    // raises it to 15. A duration of 0 or less neither lights nor shortens a fire.
    void BurningComponent::SetOnFire(CreatureHub* newAttacker, float duration)
    {
        // Has to be tested before the burn time is raised below, since afterwards every fire would
        // look like one already running.
        if (!IsBurning())
            attacker = newAttacker;
        burnTime = std::max(burnTime, duration);
    }

    // Only the state is cleared here; the flames and smoke are stopped when Update next finds the
    // entity not burning.
    void BurningComponent::Extinguish()
    {
        attacker = nullptr;
        burnTime = 0.0f;
    }

    // The burn time is left alone, so an entity that is added again while still burning gets new
    // flames from Update.
    void BurningComponent::OnEntityRemoved()
    {
        StopFlames();
    }

    // Can be called repeatedly: once both pointers are null it does nothing, which Update relies
    // on by calling it in each update without a fire. An expired token means the flame system is
    // gone, so its pointer is dropped without being followed.
    void BurningComponent::StopFlames()
    {
        // A stopped flame lets its tongues finish; the particles then drop it.
        if (flames != nullptr && !flamesToken.expired())
            flames->IsStopped(true);
        flames = nullptr;
        // Smoke() reads the smoke pointer, so it has to be asked before that pointer is cleared.
        if (BodyPuffParticleSystem* puffs = Smoke())
            puffs->IsStopped = true;
        smoke = nullptr;
    }

    BodyPuffParticleSystem* BurningComponent::Smoke() const
    {
        // Smoke the particles have already let go of is not touched.
        return smoke != nullptr && particles != nullptr && particles->HoldsParticleSystem(smoke) ? smoke : nullptr;
    }

    void BurningComponent::Update(float dt)
    {
        if (!IsAddedToContainer())
            return;
        if (IsBurning())
        {
            // Clamped at zero, so 0.01 left with a step of 0.02 ends at 0. The rest of this block
            // still runs for that last step, and the effects are stopped further down in the same
            // update.
            burnTime = std::max(burnTime - dt, 0.0f);
            Engine::BoundingBox box = body->BoundingBox();
            Engine::Vector3 centre = (box.Min + box.Max) * 0.5f;
            // Half the narrower horizontal side: a box 0.8 by 1.2 wide gives 0.4.
            float size = 0.5f * std::min(box.Max.X - box.Min.X, box.Max.Z - box.Min.Z);
            if (flames == nullptr && particles != nullptr)
            {
                float range = sky != nullptr ? sky->VisibilityRange() : 64.0f;
                auto system = std::make_unique<FlameParticleSystem>(centre, size, range);
                flames = system.get();
                // The pointer and the token are taken before the move below hands the system over,
                // because the local owner is empty afterwards.
                flamesToken = system->LifeToken();
                particles->AddParticleSystem(std::move(system));
            }
            // A flame system that the particles dropped while the fire still burns is forgotten
            // here, and the next update creates another.
            if (flames != nullptr && flamesToken.expired())
                flames = nullptr;
            if (flames != nullptr)
            {
                // The flames rise from the middle of the body's lower half.
                flames->Position(Engine::Vector3(centre.X, box.Min.Y + 0.25f * (box.Max.Y - box.Min.Y), centre.Z));
                flames->Size(size);
            }
            // Smoke puffs up around the burning body as it goes.
            BodyPuffParticleSystem* puffs = Smoke();
            if (puffs == nullptr && particles != nullptr)
            {
                auto system = std::make_unique<BodyPuffParticleSystem>();
                puffs = smoke = system.get();
                system->Position = centre;
                system->Size = size;
                particles->AddParticleSystem(std::move(system));
            }
            if (puffs != nullptr)
            {
                puffs->Position = centre;
                puffs->Size = size;
            }
            // Water puts the fire out with a hiss.
            if (body->ImmersionFactor() > 0.5f && dynamic_cast<TintedFluidBlock*>(body->ImmersionFluidBlock()))
            {
                // The burn time is now 0, so the check after this block stops the flames and smoke
                // in this same update. The centre and size worked out above still serve for the
                // sound and the burst.
                Extinguish();
                if (audio != nullptr)
                    audio->PlayPositionedSound(ExtinguishSoundName, 1.0f, 0.0f, centre, 4.0f, true);
                // A burst of smoke where the fire went out.
                if (particles != nullptr)
                    particles->AddParticleSystem(std::make_unique<SmokeBurstParticleSystem>(
                        terrainSubsystem, Engine::Vector3(centre.X, box.Max.Y, centre.Z), 2.0f * size));
            }
            // The distance is measured only twice a second; in between, the last loudness is
            // reused. The shared fire volume is only ever raised here, so of several fires the
            // loudest counts: 0.3 already there and 0.7 from this one give 0.7.
            if (audio != nullptr && Engine::Time::PeriodicEvent(0.5, 0.0))
                loudness =
                    AudioSubsystem::CalculateVolume(audio->CalculateListenerDistance(body->Position()), 2.0f, 2.0f);
            if (ambientSounds != nullptr)
                ambientSounds->FireVolume(std::max(ambientSounds->FireVolume(), loudness));
        }
        // Tested anew rather than as an else, because the block above may just have ended the
        // fire.
        if (!IsBurning())
        {
            StopFlames();
            loudness = 0.0f;
        }
        double time = gameClock->GameTime();
        if (time > nextTouchCheckTime)
        {
            // The random interval keeps entities from all scanning the terrain in the same update.
            // Both ways of catching fire below wait for this check, but deep enough contact with a
            // hot fluid lights the entity at once, without the count.
            nextTouchCheckTime = time + static_cast<double>(random.Float(0.9f, 1.1f));
            isTouchingFire = TouchesFireCells();
            if (isTouchingFire)
            {
                // Counting on past 5 lengthens the fire at every further touching check.
                if (++touchCount >= TouchesToCatchFire)
                    SetOnFire(nullptr, random.Float(12.0f, 15.0f));
            }
            else
                touchCount = 0;
            // The opaque fluids are the hot ones.
            if (body->ImmersionFactor() > 0.2f && dynamic_cast<OpaqueFluidBlock*>(body->ImmersionFluidBlock()))
                SetOnFire(nullptr, random.Float(12.0f, 15.0f));
        }
    }

    // Scans the cells the grown box spans and stops at the first burning part it meets. Glowing
    // cells burn only with data above 0, and only from 0.2 to 0.8 on each axis. The quarter cell
    // of growth matters there: a body whose underside is level with the cell's top reaches down to
    // 0.75 and so still meets it.
    bool BurningComponent::TouchesFireCells() const
    {
        Engine::BoundingBox box = body->BoundingBox();
        box.Min = box.Min - Engine::Vector3(0.25f, 0.25f, 0.25f);
        box.Max = box.Max + Engine::Vector3(0.25f, 0.25f, 0.25f);
        const Terrain& terrain = *terrainSubsystem->Terrain();
        auto meets = [&](const Engine::Vector3& min, const Engine::Vector3& max)
        { return box.Intersects(Engine::BoundingBox(min, max)); };
        const Terrain::CellSpan xs = Terrain::ToCellSpan(box.Min.X, box.Max.X);
        const Terrain::CellSpan ys = Terrain::ToCellSpan(box.Min.Y, box.Max.Y);
        const Terrain::CellSpan zs = Terrain::ToCellSpan(box.Min.Z, box.Max.Z);
        for (int x = xs.First; x <= xs.Last; ++x)
            for (int y = ys.First; y <= ys.Last; ++y)
                for (int z = zs.First; z <= zs.Last; ++z)
                {
                    int value = terrain.ReadCell(x, y, z);
                    int content = CellValue::Content(value);
                    int data = CellValue::Data(value);
                    Engine::Vector3 c(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    if (content == FireContent)
                    {
                        // Data 0 means the whole cell burns. The continue then skips the bit
                        // tests, none of which could match.
                        if (data == 0)
                        {
                            if (meets(c, c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                                return true;
                            continue;
                        }
                        // Each of the low four data bits burns one half of the cell.
                        if ((data & 1) != 0 &&
                            meets(c + Engine::Vector3(0.0f, 0.0f, 0.5f), c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                            return true;
                        // Bits 1 and 4 stand for the upper and lower half along Z, bits 2 and 8
                        // for the same along X. For a cell at X 10 with data 2, fire fills 10.5 to
                        // 11: a body reaching 10.2 grows to 10.45 and misses, one reaching 10.3
                        // grows to 10.55 and can touch.
                        if ((data & 2) != 0 &&
                            meets(c + Engine::Vector3(0.5f, 0.0f, 0.0f), c + Engine::Vector3(1.0f, 1.0f, 1.0f)))
                            return true;
                        if ((data & 4) != 0 && meets(c, c + Engine::Vector3(1.0f, 1.0f, 0.5f)))
                            return true;
                        if ((data & 8) != 0 && meets(c, c + Engine::Vector3(0.5f, 1.0f, 1.0f)))
                            return true;
                    }
                    else if (content == GlowingContent && data > 0 &&
                             meets(c + Engine::Vector3(0.2f, 0.2f, 0.2f), c + Engine::Vector3(0.8f, 0.8f, 0.8f)))
                        return true;
                }
        return false;
    }
} // namespace Game
