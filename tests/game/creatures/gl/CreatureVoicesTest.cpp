// The voices of the shipped creatures: their templates name generated voices that the content holds,
// and creatures roaming near a listener are heard through the real audio (OpenAL Soft's null device)
// in a bounded time.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/media/ContentCache.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "entity/ValueTree.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/shell/SettingsManager.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/PlayerRegistrySubsystem.h"
#include "game/ui/views/GameViewWidget.h"
#include "game/view/Camera.h"
#include "game/view/GameViewsSubsystem.h"
#include "tests/game/creatures/gl/CreatureWorld.h"
#include "tests/game/support/ShippedTemplates.h"

namespace CreatureVoicesTests
{
    using Engine::Vector3;

    namespace
    {
        // Runs the shipped templates in the creature world with a mixer up and the sound volume at
        // full. One test reads the voice names straight from the template values and looks them up
        // in the content; the other ticks live creatures and pumps the audio subsystem itself,
        // because Tick updates only the components of the test's entities.
        class CreatureVoicesTest : public GameTests::CreatureWorldTest
        {
        protected:
            // Every creature as the game ships it.
            std::string MoreTemplates() const override { return GameTests::ShippedEntityTemplates(Names()); }

            static std::vector<std::string> Names()
            {
                std::vector<std::string> names = GameTests::LandCreatureNames();
                names.insert(names.end(), GameTests::SwimmerNames().begin(), GameTests::SwimmerNames().end());
                return names;
            }

            // The base comes first because it provides the world in which the audio subsystem is
            // found. The volume is read before it is overwritten, so that TearDown can put it
            // back.
            void SetUp() override
            {
                CreatureWorldTest::SetUp();
                savedVolume = Game::SettingsManager::SoundsVolume();
                Game::SettingsManager::SoundsVolume(1.0f);
                Engine::Mixer::Initialize();
                audio = world->FindSubsystem<Game::AudioSubsystem>(true);
            }

            // Undoes SetUp in reverse: the base's teardown runs while the mixer is still up. The
            // volume is a static setting that outlives the fixture, so without the last line later
            // tests would run at 1.
            void TearDown() override
            {
                CreatureWorldTest::TearDown();
                Engine::Mixer::Shutdown();
                Game::SettingsManager::SoundsVolume(savedVolume);
            }

            // The voice names of the template's sounds component by kind (1 idle, 2 attack, 3 pain).
            std::map<int, std::string> VoiceNames(const std::string& templateName) const
            {
                auto creature = GameTests::EntityValues(*world, templateName);
                std::map<int, std::string> names;
                // Entries that are not trees or carry no TypeName are skipped. A template without
                // the sounds component yields an empty map, which callers read through operator[]
                // as empty names.
                for (const auto& entry : *creature)
                    if (Entities::ValueTree* tree = entry.Value.Tree();
                        tree && tree->Find("TypeName") &&
                        tree->GetValue<std::string>("TypeName") == "Game::CreatureSoundsComponent")
                        for (int kind : {1, 2, 3})
                            names[kind] = tree->GetValue<std::string>("SoundName" + std::to_string(kind));
                return names;
            }

            Game::AudioSubsystem* audio = nullptr;
            float savedVolume = 1.0f;
        };
    } // namespace

    TEST_F(CreatureVoicesTest, EveryCreatureHasAnIdleVoiceAndACryOfPainThatTheContentHolds)
    {
        std::vector<std::string> names = Names();
        std::set<std::string> idle;
        for (const std::string& name : names)
        {
            std::map<int, std::string> voice = VoiceNames(name);
            for (int kind : {1, 3})
            {
                // A missing name ends the whole test here, while a name that the content lacks is
                // only recorded, so one run lists every such voice.
                ASSERT_FALSE(voice[kind].empty()) << name << " kind " << kind;
                auto buffer = Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(voice[kind], false);
                EXPECT_TRUE(buffer) << name << " " << voice[kind];
            }
            // The attack voice is optional, but one that is named must exist.
            if (!voice[2].empty())
            {
                EXPECT_TRUE(Engine::ContentCache::Get<std::shared_ptr<Engine::SoundBuffer>>(voice[2], false)) << name;
            }
            idle.insert(voice[1]);
        }
        // A few voices shared by kinds of creatures, not one for all.
        EXPECT_GE(idle.size(), 6u);
        // The division is of integers: 21 names would give 10, so at most 9 different voices.
        // Together with the lower bound of 6 this needs at least 14 names.
        EXPECT_LT(idle.size(), names.size() / 2);
        EXPECT_EQ(VoiceNames("Patchcow")[1], VoiceNames("Marshox")[1]);
        EXPECT_NE(VoiceNames("Patchcow")[1], VoiceNames("Puffsheep")[1]);
        EXPECT_NE(VoiceNames("Deepwhale")[1], VoiceNames("Silverfin")[1]);
    }

    TEST_F(CreatureVoicesTest, CreaturesRoamingNearAListenerAreHeardWithinTwoMinutes)
    {
        // A listener: a player's view, whose camera stands near the pen.
        auto player = std::make_shared<Game::PlayerData>();
        world->FindSubsystem<Game::PlayerRegistrySubsystem>(true)->AddPlayer(player);
        auto* views = world->FindSubsystem<Game::GameViewsSubsystem>(true);
        // Guards the call of back() below, which is undefined on an empty list.
        ASSERT_FALSE(views->GameViews().empty());
        Vector3 listener = views->GameViews().back()->ActiveCamera()->ViewPosition();
        ASSERT_LT(Vector3::Distance(listener, Vector3(0.0f, 5.0f, 0.0f)), 20.0f);

        // A pen of low granite walls with hunters and grazers of the shipped templates.
        Fill(-9, 5, -9, 9, 7, 9, GameTests::Granite);
        // Emptying the inside of the solid block leaves a wall one cell thick, so this must follow
        // the granite fill.
        Fill(-8, 5, -8, 8, 7, 8, 0);
        UpdateTopHeights();
        std::set<std::string> idle;
        // Creatures stand 2 apart in x, from -6.5 to 5.5. The first four have a negative x and go
        // to z -3.5, the last three, from 1.5 on, to z 3.5.
        float x = -6.5f;
        for (const char* name : {"Greyprowler", "Sootcat", "Tuftcat", "Frostfox", "Patchcow", "Scrubgoat", "Tuskpig"})
        {
            AddCreature(name, Vector3(x, 5.0f, x < 0.0f ? -3.5f : 3.5f));
            idle.insert(VoiceNames(name)[1]);
            x += 2.0f;
        }

        std::optional<std::string> heard;
        // 7200 frames of 1/60 s are the two minutes; the loop ends at the first idle voice that
        // comes due.
        for (int frame = 0; frame < 60 * 120 && !heard; ++frame)
        {
            Tick();
            // The audio plays what has come due while the game runs at its own pace.
            clock->FixedTimeStep(std::nullopt);
            // Tick sets its own fixed step again on the next frame, so these settings hold only
            // for the audio update.
            clock->TimeSpeed(1.0f);
            Engine::Time::FrameDuration = 1.0f / 60.0f;
            // Noted before the update, which is expected to take the sound off the queue. Sounds
            // timed for later do not count as due.
            std::optional<std::string> due;
            for (const auto& queued : audio->QueuedSounds())
                if (idle.count(queued.Name) != 0 && queued.Time <= clock->GameTime())
                    due = queued.Name;
            int before = audio->SoundsCount();
            audio->Update(1.0f / 60.0f);
            if (due)
            {
                bool left = true;
                // Only entries already due count as left behind; the same voice queued for a later
                // time may stay.
                for (const auto& queued : audio->QueuedSounds())
                    left = left && !(queued.Name == *due && queued.Time <= clock->GameTime());
                EXPECT_TRUE(left) << *due << " stayed in the queue";
                EXPECT_GT(audio->SoundsCount(), before) << *due << " did not play";
                heard = due;
            }
        }
        ASSERT_TRUE(heard) << "two minutes without an idle voice";
        EXPECT_TRUE(idle.count(*heard) != 0);
    }
} // namespace CreatureVoicesTests
