/*
 * Checks how a tone generator turns four input levels into a sample, a pitch factor and a volume,
 * and when it plays at all. The plain tests call the static choosing functions, while the fixture
 * places a generator, feeds it from sources on its connector faces and reads the last tone back. A
 * note needs the instrument input to rise from 0 and the rest after the previous note to be over.
 * The rest runs on game time, moved by Wait, whereas inputs are taken in by circuit steps, so
 * tests of timing need both. The last tests follow the coloured note particles that accompany the
 * sound.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <set>
#include <string>

#include "engine/media/ContentCache.h"

#include "game/subsystems/circuits/CircuitWorld.h"
#include "game/subsystems/circuits/ToneGeneratorElement.h"
#include "game/subsystems/particles/RainSplashParticleSystem.h"
#include "game/subsystems/particles/ParticleSubsystem.h"
#include "game/subsystems/sky/GameClockSubsystem.h"
#include "game/terrain/CellValue.h"
#include "tests/game/subsystems/circuits/gl/CircuitWorldTest.h"

namespace ToneGeneratorElementTests
{
    using namespace Game;
    using CircuitTests::CircuitWorldTest;
    using CircuitTests::TestSource;

    namespace
    {
        constexpr int Y = 5;
        constexpr int Granite = GameTests::Granite;

        // The pool keeps its dead particles too, so its size says nothing about how many notes are
        // alive.
        int Active(const BuoyantParticleSystem& notes)
        {
            return static_cast<int>(std::count_if(notes.Particles().begin(), notes.Particles().end(),
                                                  [](const auto& p) { return p.IsActive; }));
        }

        // On the floor at rotation 0 the connector faces give: 0 bottom (instrument), 3 right (note),
        // 1 left (octave), 2 top (volume); 5, into the ground, is an instrument input too.
        class ToneGeneratorTest : public CircuitWorldTest
        {
        protected:
            // The base must be set up first, and the generator must exist before the inputs,
            // because Input links each source to it.
            void SetUp() override
            {
                CircuitWorldTest::SetUp();
                SetCell(0, Y, 0, CellValue::Make(Granite, 0, 0));
                tone = &Add<ToneGeneratorElement>(CellFace(0, Y, 0, 4));
                instrument = &Input(0);
                // Only instrument and note are linked here. Octave and volume stay open, so that
                // tests can also check what the generator does without them.
                note = &Input(3);
            }
            // Puts the source in the neighbouring cell on the side of that connector face and
            // links it to the generator. Face 0 and face 3 are taken by SetUp, so tests pass 1 or
            // 2.
            TestSource& Input(int connectorFace, float voltage = 0.0f)
            {
                const Engine::Point3 d = CellFace::FaceToPoint3(connectorFace);
                TestSource& source = Source(CellFace(d.X, Y + d.Y, d.Z, 4), voltage);
                Link(source, *tone, connectorFace);
                return source;
            }
            // The single step lets the generator take in the new level before the call returns.
            // Two calls are therefore two separate changes for it, which the tests use to make a
            // fall and a rise.
            void Level(TestSource& source, int level)
            {
                SetVoltage(source, level / 15.0f);
                Steps(1);
            }
            // Lets game time pass.
            void Wait(float seconds)
            {
                // The clock takes at most 0.1 s a step.
                for (; seconds > 0.0f; seconds -= 0.1f)
                {
                    clock->FixedTimeStep(std::min(seconds, 0.1f));
                    clock->TimeSpeed(1.0f);
                    clock->Update();
                }
            }
            // These point at elements made in SetUp and are not freed here.
            ToneGeneratorElement* tone = nullptr;
            TestSource* instrument = nullptr;
            TestSource* note = nullptr;
        };
    } // namespace

    TEST(ToneGeneratorElement, ChoosesTheSampleWithTheSmallestPitchFactorOfAtLeastHalf)
    {
        const float f = ToneGeneratorElement::NoteFrequency(0, 2);
        EXPECT_NEAR(523.2505f, f, 0.001f);
        // The factor is the wanted frequency divided by that of the sample, so it halves with each
        // higher sample: 2 for sample 4, 1 for 5 and 0.5 for 6. Sample 7 would need 0.25, which is
        // under one half, so a limit of 7 still gives 6.
        const struct
        {
            int maxSample;
            int index;
            float factor;
        } cases[] = {{4, 4, 2.0f}, {5, 5, 1.0f}, {6, 6, 0.5f}, {7, 6, 0.5f}};
        for (const auto& c : cases)
        {
            auto sample = ToneGeneratorElement::ChooseSample(c.maxSample, f);
            ASSERT_TRUE(sample) << c.maxSample;
            EXPECT_EQ(c.index, sample->first) << c.maxSample;
            EXPECT_NEAR(c.factor, sample->second, 1e-5f) << c.maxSample;
        }
        // Sample 4 is the lowest there is, so a limit of 3 leaves nothing to choose and the result
        // is empty.
        EXPECT_FALSE(ToneGeneratorElement::ChooseSample(3, f));
        // Octave 0, note 0 is below every sample: the lowest plays it at half speed.
        auto low = ToneGeneratorElement::ChooseSample(7, ToneGeneratorElement::NoteFrequency(0, 0));
        ASSERT_TRUE(low);
        EXPECT_EQ(4, low->first);
        EXPECT_NEAR(0.5f, low->second, 1e-5f);
    }

    TEST(ToneGeneratorElement, ChoosesDrumsByNoteAndNothingForSilentInputs)
    {
        // Instrument 9 takes the note as the number of a drum, and numbers from 10 up have none.
        // Instruments 0 and 12 and note 15 are silent. With the same note and octave the piano
        // gets sample 6 and the bass sample 5, since the highest sample differs between
        // instruments.
        const struct
        {
            int instrument;
            int note;
            const char* name;
        } cases[] = {
            {9, 0, "Audio/Tones/Drums/Kick"},
            {9, 9, "Audio/Tones/Drums/Cymbal"},
            {9, 10, nullptr},
            {9, 14, nullptr},
            {1, 15, nullptr},
            {0, 3, nullptr},
            {12, 3, nullptr},
            {1, 0, "Audio/Tones/Piano6"},
            {15, 0, "Audio/Tones/Marimba6"},
            {10, 0, "Audio/Tones/Bass5"},
        };
        for (const auto& c : cases)
        {
            auto chosen = ToneGeneratorElement::ChooseTone(c.instrument, c.note, 2);
            if (!c.name)
                EXPECT_FALSE(chosen) << c.instrument << " " << c.note;
            else
            {
                ASSERT_TRUE(chosen) << c.instrument << " " << c.note;
                EXPECT_EQ(c.name, chosen->Name);
            }
        }
        // Drums are not tuned: octave 0 would lower a pitched instrument, but the drum keeps
        // factor 1.
        EXPECT_FLOAT_EQ(1.0f, ToneGeneratorElement::ChooseTone(9, 3, 0)->PitchFactor);
    }

    TEST_F(ToneGeneratorTest, PlaysOnceWhenTheInstrumentInputRisesFromZero)
    {
        Steps(2);
        EXPECT_FALSE(tone->LastTone()) << "instrument 0 is silent";
        Level(*note, 0);
        Level(*instrument, 1);
        ASSERT_TRUE(tone->LastTone());
        EXPECT_EQ("Audio/Tones/Piano6", tone->LastTone()->Name);
        EXPECT_FLOAT_EQ(1.0f, tone->LastVolume()) << "volume 15 without a link";
        // The time of the next allowed note moves only when a note is played, so the tests compare
        // it to tell whether one was.
        const double next = tone->NextAllowedTime();
        EXPECT_NEAR(clock->GameTime() + 0.08, next, 1e-9);

        // Held, or changed to another instrument, it plays nothing more.
        Wait(0.5f);
        Level(*instrument, 2);
        Level(*note, 4);
        EXPECT_EQ(next, tone->NextAllowedTime());
        // Back to 0 once, then up again: the next note, an octave lower by the left input.
        Input(1, 1.0f / 15.0f);
        // Going from 2 to another level above 0 is no rise from 0, so the input has to drop for
        // one step first.
        Level(*instrument, 0);
        Level(*instrument, 2);
        EXPECT_GT(tone->NextAllowedTime(), next);
        EXPECT_EQ("Audio/Tones/Organ5", tone->LastTone()->Name);
        // Note 4 in octave 1 is 4 + 12 = 16 semitones above the lowest note, a ratio of about
        // 2.52. Sample 5 lies two octaves above that lowest note, hence the division by 4 and a
        // factor of about 0.63.
        EXPECT_NEAR(std::pow(1.0594631f, 16.0f) / 4.0f, tone->LastTone()->PitchFactor, 1e-4f);
    }

    TEST_F(ToneGeneratorTest, RisingEdgesCloserThanTheRestPlayOneNote)
    {
        TestSource& volume = Input(2, 6.0f / 15.0f);
        Steps(2);
        Level(*instrument, 9);
        ASSERT_TRUE(tone->LastTone());
        EXPECT_FLOAT_EQ(6.0f / 15.0f, tone->LastVolume());
        const double first = tone->NextAllowedTime();
        Level(*instrument, 0);
        Wait(0.05f);
        Level(*instrument, 9);
        // 0.05 s is within the rest of 0.08 s, so this rise is dropped. It is not played later,
        // and it does not lengthen the rest either.
        EXPECT_EQ(first, tone->NextAllowedTime()) << "0.05 s after the first note";
        Level(*instrument, 0);
        Wait(0.05f);
        // About 0.1 s has now passed since the first note, so the next rise plays. The volume is
        // raised before it, because a note takes the volume that stands when it starts.
        Level(volume, 15);
        Level(*instrument, 9);
        EXPECT_GT(tone->NextAllowedTime(), first);
        EXPECT_FLOAT_EQ(1.0f, tone->LastVolume());
    }

    TEST_F(ToneGeneratorTest, NoteFifteenNeverPlays)
    {
        Steps(2);
        Level(*note, 15);
        Level(*instrument, 3);
        EXPECT_FALSE(tone->LastTone());
        EXPECT_EQ(0.0, tone->NextAllowedTime());
        // The rise is remembered although nothing sounded, so the instrument input must return to
        // 0 before another rise can count.
        EXPECT_EQ(3, tone->PreviousInstrument());
    }

    TEST_F(ToneGeneratorTest, EveryToneAndCircuitSoundIsShipped)
    {
        // Only entries of the sound type are collected, so an asset of another type with a
        // matching name cannot satisfy the checks.
        std::set<std::string> sounds;
        for (const auto& [name, type] : *Engine::ContentCache::List(""))
            if (type == "SoundBuffer")
                sounds.insert(name);
        // Goes through all 16 x 16 x 16 = 4096 input combinations. Silent ones return nothing and
        // are skipped, so a missing sound shows up for any input that can play.
        for (int instrument = 0; instrument < 16; ++instrument)
            for (int note = 0; note < 16; ++note)
                for (int octave = 0; octave < 16; ++octave)
                    if (auto chosen = ToneGeneratorElement::ChooseTone(instrument, note, octave))
                    {
                        EXPECT_TRUE(sounds.contains(chosen->Name)) << chosen->Name;
                    }
        for (const char* name : {CircuitWorld::ClickSound, CircuitWorld::PlateSound, CircuitWorld::DetectSound})
            EXPECT_TRUE(sounds.contains(name)) << name;
    }

    TEST_F(ToneGeneratorTest, EachNoteRisesAsAColouredNoteThatFades)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        Steps(2);
        const std::size_t before = particles->ParticleSystems().size();
        Level(*note, 0);
        Level(*instrument, 4);
        // Exactly one system was added, which is why the last one in the list can be taken as this
        // generator's.
        ASSERT_EQ(before + 1, particles->ParticleSystems().size());
        auto* notes = dynamic_cast<BuoyantParticleSystem*>(particles->ParticleSystems().back().get());
        ASSERT_NE(nullptr, notes);
        ASSERT_EQ(1, Active(*notes));
        // Two slots a side make a sheet of 2 x 2, which is where the slot range 0 to 3 below comes
        // from.
        EXPECT_EQ(notes->TextureSlotsCount(), 2);
        // A reference into the pool, so it follows the particle through the steps below. The start
        // position and the lifetime are copied out, as they are needed after those steps have
        // changed the particle.
        const auto& added = *std::find_if(notes->Particles().begin(), notes->Particles().end(),
                                          [](const auto& p) { return p.IsActive; });
        // An upright note, one of the sheet's four, white until its first step.
        EXPECT_EQ(added.Billboarding, Game::ParticleBillboarding::Upright);
        EXPECT_GE(added.TextureSlot, 0);
        EXPECT_LE(added.TextureSlot, 3);
        EXPECT_EQ(added.Color, Engine::Color::White);
        // Note 0 has a red to orange hue (0 to 22 degrees), saturation 1 at full volume.
        const Engine::Color c = added.BaseColor;
        EXPECT_GT(c.R(), 200);
        EXPECT_LT(c.B(), 40);
        const Engine::Vector3 start = added.Position;
        EXPECT_FLOAT_EQ(0.5f, start.X);
        EXPECT_FLOAT_EQ(Y + 0.3f, start.Y) << "a fifth of a cell above the floor's middle";
        const float life = added.TimeToLive;
        EXPECT_GE(life, 1.0f);
        EXPECT_LT(life, 1.5f);
        int steps = 0;
        // Simulate returns true once no particle is alive; the cap of 100 keeps a note that never
        // dies from hanging the test.
        while (!notes->Simulate(0.1f) && steps < 100)
            ++steps;
        // The note lives one to one and a half seconds; the step after its end finds none alive.
        EXPECT_GE(steps, static_cast<int>(std::floor(life / 0.1f)));
        // A life of 1.25 s, for example, allows from 12 to 14 steps. The slack covers rounding and
        // the extra step that finds the pool empty.
        EXPECT_LE(steps, static_cast<int>(std::ceil(life / 0.1f)) + 1);
        EXPECT_GT(added.Position.Y, start.Y);
    }

    TEST_F(ToneGeneratorTest, AFullPoolOfNotesDropsTheNextOne)
    {
        // Made directly and not handed to the particle subsystem, so nothing but this test adds to
        // it.
        BuoyantParticleSystem notes(Engine::Vector3(0.5f, 1.0f, 0.5f), Engine::Vector3(0.0f, 0.0f, 1.0f));
        for (int i = 0; i < BuoyantParticleSystem::Count; ++i)
            notes.AddParticle(Engine::Color(10 * i, 0, 0, 255));
        EXPECT_EQ(Active(notes), BuoyantParticleSystem::Count);
        notes.AddParticle(Engine::Color(0, 0, 255, 255));
        EXPECT_EQ(Active(notes), BuoyantParticleSystem::Count);
        for (const auto& particle : notes.Particles())
            EXPECT_EQ(particle.BaseColor.B(), 0) << "no note was written over";
        // A system never fed ends at its first step.
        BuoyantParticleSystem unfed(Engine::Vector3(0.0f), Engine::Vector3(0.0f, 1.0f, 0.0f));
        EXPECT_TRUE(unfed.Simulate(0.1f));
    }

    TEST_F(ToneGeneratorTest, TheNotesOfOneGeneratorRiseFromOneSystemOfItsOwn)
    {
        auto* particles = world->FindSubsystem<ParticleSubsystem>(true);
        Steps(2);
        const std::size_t before = particles->ParticleSystems().size();
        Level(*note, 0);
        Level(*instrument, 4);
        ASSERT_NE(tone->Notes(), nullptr);
        // Kept to compare addresses: a second note that made its own system would change the
        // pointer and raise the system count.
        BuoyantParticleSystem* first = tone->Notes();
        // The next note a little later goes into the same system.
        Level(*instrument, 0);
        // Longer than the rest of 0.08 s, so the second rise plays. The first note, which lives at
        // least 1 s, is still alive, so both are counted at the end.
        Wait(0.2f);
        Level(*instrument, 4);
        EXPECT_EQ(tone->Notes(), first);
        EXPECT_EQ(particles->ParticleSystems().size(), before + 1);
        EXPECT_EQ(Active(*first), 2);
    }
} // namespace ToneGeneratorElementTests
