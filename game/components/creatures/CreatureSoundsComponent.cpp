/*
 * Plays a creature's sounds at its body and keeps a minimum of game time between them. Load fills
 * the tables of names and ranges, the PlaySound methods pick an entry and a timer, and they all
 * end in Play, which decides whether the request is heard. Kinds 1, 2, 3, 4 and 7 share one timer,
 * so a sound of one of them holds back the others too. Footsteps go to the block sounds and touch
 * no timer.
 */
#include "game/components/creatures/CreatureSoundsComponent.h"

#include "entity/Entity.h"
#include "entity/EntityContainer.h"
#include "entity/ValueTree.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/worlds/WorldLimits.h"

namespace Game
{
    void CreatureSoundsComponent::Load(Entities::ValueTree& values, Entities::IdEntityIndex&)
    {
        gameClock = Container()->FindSubsystem<GameClockSubsystem>(true);
        audio = Container()->FindSubsystem<AudioSubsystem>(true);
        blockSounds = Container()->FindSubsystem<BlockSoundSubsystem>(true);
        creature = Entity()->FindComponent<CreatureHub>(true);
        // Slot 1 holds the alternative of kind 1, so from kind 2 on the name index equals the
        // kind, while the index into ranges is the kind minus 2: kind 4 uses soundNames[4] and
        // ranges[2].
        static const char* const nameKeys[8] = {"SoundName1", "SoundName1b", "SoundName2", "SoundName3",
                                                "SoundName4", "SoundName5",  "SoundName6", "SoundName7"};
        for (int i = 0; i < 8; ++i)
            soundNames[i] = values.GetValue<std::string>(nameKeys[i]);
        range1 = values.GetBoundedValue("Range1", 0.0f, WorldLimits::MaxRange);
        range1b = values.GetBoundedValue("Range1b", 0.0f, WorldLimits::MaxRange);
        alternateChance = values.GetBoundedValue("AlternateChance", 0.0f, 1.0f);
        static const char* const rangeKeys[6] = {"Range2", "Range3", "Range4", "Range5", "Range6", "Range7"};
        for (int i = 0; i < 6; ++i)
            ranges[i] = values.GetBoundedValue(rangeKeys[i], 0.0f, WorldLimits::MaxRange);
    }

    void CreatureSoundsComponent::PlaySound1(bool longPause)
    {
        // Without an alternative name no random draw is made and the main name is used.
        bool alternate = !soundNames[1].empty() && random.Bool(alternateChance);
        // The pause is looked for before this sound, not imposed after it: if the shared timer
        // stands at 100, a long-pause request at 105 is dropped, while PlaySound2 at 105 is heard.
        Play(alternate ? soundNames[1] : soundNames[0], alternate ? range1b : range1, generalTimer,
             longPause ? 12.0 : 1.0);
    }

    void CreatureSoundsComponent::PlaySound2() { Play(soundNames[2], ranges[0], generalTimer, 1.0); }
    void CreatureSoundsComponent::PlaySound3() { Play(soundNames[3], ranges[1], generalTimer, 1.0); }
    void CreatureSoundsComponent::PlaySound4() { Play(soundNames[4], ranges[2], generalTimer, 1.0); }
    // Kinds 5 and 6 each have a timer of their own, so they can sound right after another kind and
    // do not delay it.
    void CreatureSoundsComponent::PlaySound5() { Play(soundNames[5], ranges[3], timer5, 1.0); }
    void CreatureSoundsComponent::PlaySound6() { Play(soundNames[6], ranges[4], timer6, 1.0); }
    void CreatureSoundsComponent::PlaySound7() { Play(soundNames[7], ranges[5], generalTimer, 1.0); }

    bool CreatureSoundsComponent::PlayFootstepSound(float loudness)
    {
        return blockSounds->PlayFootstepSound(*creature, loudness);
    }

    void CreatureSoundsComponent::Play(const std::string& name, float range, double& timer, double spacing)
    {
        // Leaves before the timer is touched, so a kind without a sound does not silence the
        // others.
        if (name.empty())
            return;
        double now = gameClock->GameTime();
        if (!(now > timer + spacing))
            return;
        // The timer is the caller's field, passed by reference. Dropped requests do not reach this
        // line, so asking again and again does not lengthen the wait.
        timer = now;
        audio->PlayPositionedSound(name, 1.0f, random.Float(-0.1f, 0.1f), creature->Body()->Position(), range, false);
    }
} // namespace Game
