// The shipped player's body in a whole world: healing that follows hunger and sleep, the red tint and
// the cry of the hurt, the harm and the message of the world's height band, the pictures of the
// temperature bar, the sound of a blow that worn clothes take, the squelch of a wet player's steps,
// and the hop onto a step that the game's step-up setting switches.

#include <cmath>
#include <string>
#include <vector>

#include "game/blocks/items/BodyTextureItemBlock.h"
#include "game/components/creatures/StepUpComponent.h"
#include "game/components/player/PlayerGuiComponent.h"
#include "game/shell/SettingsManager.h"
#include "game/shell/Subtexture.h"
#include "game/shell/TextureAtlas.h"
#include "entity/ValueTree.h"
#include "game/subsystems/audio/AudioSubsystem.h"
#include "game/subsystems/audio/BlockSoundSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/ui/controls/MessageStackWidget.h"
#include "game/ui/controls/ValueBarWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/game/components/player/gl/SurvivalWorld.h"
#include "tests/game/support/PlayerInterface.h"

namespace PlayerBodyTests
{
    using Engine::Vector3;

    namespace
    {
        class PlayerBodyTest : public GameTests::SurvivalWorldTest
        {
        protected:
            void SetUp() override
            {
                SurvivalWorldTest::SetUp();
                info = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                audio = world->FindSubsystem<Game::AudioSubsystem>(true);
            }

            // The names of the sounds waiting to be played.
            std::vector<std::string> Queued() const
            {
                std::vector<std::string> names;
                for (const auto& queued : audio->QueuedSounds())
                    names.push_back(queued.Name);
                return names;
            }

            static int Clothes(int index) { return Game::CellValue::Make(Game::BodyTextureItemBlock::Index, 0, index); }

            Game::WorldInfoSubsystem* info = nullptr;
            Game::AudioSubsystem* audio = nullptr;
            // The interface's widgets, where a test binds them: kept until the player has left the world.
            std::shared_ptr<Game::CanvasWidget> root;
            Entities::ValueTree soundParameters;
        };
    } // namespace

    TEST_F(PlayerBodyTest, HealingFollowsTheFoodAndTheSleepOfThePlayer)
    {
        struct Case
        {
            const char* What;
            Game::GameMode Mode;
            float Food;
            float SleepFactor;
            float PerSecond;
        };
        const Case cases[] = {
            {"fed", Game::GameMode::Normal, 0.8f, 0.0f, 1.0f / 900.0f},
            {"hungry", Game::GameMode::Normal, 0.4f, 0.0f, 0.0f},
            {"starving", Game::GameMode::Normal, 0.0f, 0.0f, 0.0f},
            {"hungry but asleep", Game::GameMode::Normal, 0.4f, 1.0f, 1.0f / 600.0f},
            {"starving and asleep", Game::GameMode::Normal, 0.0f, 1.0f, 0.0f},
            {"starving in the gentle mode", Game::GameMode::Gentle, 0.0f, 0.0f, 1.0f / 60.0f},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            settings->GameMode = c.Mode;
            vitals->Food(c.Food);
            sleep->SleepFactor(c.SleepFactor);
            health->Health(0.5f);
            Frame(1.0f / 60.0f, info, health);
            float before = health->Health();
            for (int i = 0; i < 600; ++i)
                Frame(1.0f / 60.0f, info, health);
            EXPECT_NEAR(health->Health() - before, 10.0f * c.PerSecond, 2e-5f);
        }
    }

    TEST_F(PlayerBodyTest, AHurtPlayerCriesOutAndSeesRedThatFadesAgain)
    {
        Frame(1.0f / 60.0f, overlays, health);
        EXPECT_EQ(overlays->RedVignette(), 0.0f);
        EXPECT_TRUE(Queued().empty());
        health->Injure(0.2f, nullptr, false, "test");
        Frame(1.0f / 60.0f, overlays, health);
        // The tint is four times the health lost, and the pain sound is on its way.
        EXPECT_NEAR(overlays->RedVignette(), 0.8f, 1e-4f);
        EXPECT_EQ(Queued(), std::vector<std::string>{"Audio/Human/Pain"});
        for (int i = 0; i < 60; ++i)
            Frame(1.0f / 60.0f, overlays, health);
        // A second on: 0.8 x 0.2.
        EXPECT_NEAR(overlays->RedVignette(), 0.16f, 1e-3f);
        for (int i = 0; i < 180; ++i)
            Frame(1.0f / 60.0f, overlays, health);
        EXPECT_EQ(overlays->RedVignette(), 0.0f);
    }

    TEST_F(PlayerBodyTest, OutsideTheHeightBandThePlayerIsHurtEveryTwoSecondsAndTold)
    {
        Game::MessageStackWidget* messages = GameTests::BindPlayerInterface(*player, root).MessageWidget();
        ASSERT_NE(messages, nullptr);
        struct Case
        {
            const char* What;
            float Y;
            float Lost;
        };
        const Case cases[] = {
            {"inside the world", 100.0f, 0.0f}, {"below it", -3.0f, 0.2f}, {"above it", 300.0f, 0.2f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.What);
            player->Body()->Position(Vector3(0.5f, c.Y, 0.5f));
            health->Health(1.0f);
            // Four and a half seconds: two of the two-second ticks.
            for (int i = 0; i < 270; ++i)
                Frame(1.0f / 60.0f, info, health);
            // Less the little that heals meanwhile.
            EXPECT_NEAR(1.0f - health->Health(), c.Lost, 0.006f);
            std::vector<std::string> shown = messages->Texts();
            if (c.Lost > 0.0f)
            {
                ASSERT_FALSE(shown.empty());
                EXPECT_EQ(shown.back(), Game::HealthComponent::HeightBandMessage);
            }
            else
                EXPECT_TRUE(shown.empty());
        }
    }

    TEST_F(PlayerBodyTest, TheTemperatureBarShowsThePictureOfTheSurroundingsWarmth)
    {
        Game::ValueBarWidget* bar = GameTests::BindPlayerInterface(*player, root).TemperatureBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Subtexture(), nullptr);
        for (int i = 0; i < 120; ++i)
            Frame(1.0f / 60.0f, vitals);
        int icon = vitals->TemperatureIcon();
        ASSERT_GE(icon, 0);
        ASSERT_LT(icon, 7);
        ASSERT_NE(bar->Subtexture(), nullptr);
        EXPECT_EQ(bar->Subtexture(),
                  Game::TextureAtlas::GetSubtexture(Game::VitalStatsComponent::TemperatureIconNames[icon]));
    }

    TEST_F(PlayerBodyTest, TheSevenPicturesOfTheTemperatureBarAreShipped)
    {
        for (int i = 0; i < 7; ++i)
        {
            auto picture = Game::TextureAtlas::GetSubtexture(Game::VitalStatsComponent::TemperatureIconNames[i]);
            ASSERT_NE(picture, nullptr);
            EXPECT_NE(picture->Texture, nullptr);
            for (int j = 0; j < i; ++j)
                EXPECT_NE(
                    picture->Texture,
                    Game::TextureAtlas::GetSubtexture(Game::VitalStatsComponent::TemperatureIconNames[j])->Texture);
        }
    }

    TEST_F(PlayerBodyTest, WornClothesThatTakeABlowAreHeard)
    {
        // A fur coat over the torso, boots on the feet and a hat that takes no part of a blow.
        clothing->SetWornItems(0, {Clothes(29)});
        clothing->SetWornItems(1, {Clothes(4)});
        clothing->SetWornItems(3, {Clothes(3)});
        Frame(1.0f / 60.0f, info);
        int absorbed = 0;
        for (int i = 0; i < 100; ++i)
        {
            std::size_t before = audio->QueuedSounds().size();
            float left = clothing->ApplyArmorProtection(1.0f);
            std::vector<std::string> names = Queued();
            if (left < 1.0f)
            {
                ++absorbed;
                ASSERT_EQ(names.size(), before + 1);
                // The coat takes a tenth, the boots a fifth.
                EXPECT_EQ(names.back(), left > 0.85f ? "Audio/Clothing/Fur" : "Audio/Clothing/Leather") << left;
                EXPECT_LE(std::abs(audio->QueuedSounds().back().Pitch), 0.3f);
            }
            else
                EXPECT_EQ(names.size(), before);
        }
        EXPECT_GT(absorbed, 0);
    }

    TEST_F(PlayerBodyTest, AWetPlayersStepsSquelchTheLouderTheWetter)
    {
        // The block sounds with a step on stone and the player's layer (the fixture keeps the tables
        // while the world lives).
        Entities::ValueTree& parameters = soundParameters;
        auto steps = std::make_shared<Entities::ValueTree>();
        steps->SetValue("Stone", std::string("Audio/Footsteps/Stone"));
        steps->SetValue(Game::BlockSoundSubsystem::PlayerLayerKey, std::string("Audio/Footsteps/Squelch"));
        parameters.SetValue(Game::BlockSoundSubsystem::FootstepSoundsKey, steps);
        auto* sounds = world->FindSubsystem<Game::BlockSoundSubsystem>(true);
        sounds->Load(parameters);
        player->Body()->StandingOnValue(Game::CellValue::Make(GameTests::Granite, 0, 0));
        struct Case
        {
            float Wetness;
            bool Layer;
        };
        for (Case c : {Case{0.0f, false}, Case{0.5f, true}, Case{1.0f, true}})
        {
            SCOPED_TRACE(c.Wetness);
            vitals->Wetness(c.Wetness);
            std::size_t before = audio->QueuedSounds().size();
            ASSERT_TRUE(sounds->PlayFootstepSound(*player, 1.0f));
            const auto& queued = audio->QueuedSounds();
            ASSERT_EQ(queued.size(), before + (c.Layer ? 2u : 1u));
            EXPECT_EQ(queued[before].Name, "Audio/Footsteps/Stone");
            if (c.Layer)
            {
                EXPECT_EQ(queued[before + 1].Name, "Audio/Footsteps/Squelch");
                EXPECT_EQ(queued[before + 1].Pitch, queued[before].Pitch);
                // 0.7 x wetness^4 against the step's 0.75.
                EXPECT_NEAR(queued[before + 1].Volume / queued[before].Volume, 0.7f * std::pow(c.Wetness, 4.0f) / 0.75f,
                            1e-4f);
            }
        }
    }

    TEST_F(PlayerBodyTest, TheStepUpSettingMakesThePlayerHopOntoAStepItWalksAgainst)
    {
        // A step of one cell at x = 2, on the player's right.
        Fill(2, 5, -3, 4, 5, 3, GameTests::Granite);
        Steps(30);
        auto* stepUp = player->Entity()->FindComponent<Game::StepUpComponent>(true);
        Game::BodyMotionComponent* motion = player->BodyMotion();
        // Walks to the right against the step for up to a second: the first jump order given.
        auto walk = [&]
        {
            for (int i = 0; i < 60; ++i)
            {
                motion->WalkOrder(Engine::Vector2(1.0f, 0.0f));
                motion->JumpOrder(0.0f);
                player->Body()->Velocity(Vector3(3.0f, player->Body()->Velocity().Y, 0.0f));
                Step();
                stepUp->Update(1.0f / 60.0f);
                if (motion->JumpOrder() > 0.0f)
                    return motion->JumpOrder();
            }
            return 0.0f;
        };
        const bool setting = Game::SettingsManager::ControlsSwitchD();
        Game::SettingsManager::ControlsSwitchD(false);
        EXPECT_EQ(walk(), 0.0f) << "the setting off";
        Game::SettingsManager::ControlsSwitchD(true);
        // The hop clears the step: 10 units a second squared of gravity.
        float order = walk();
        EXPECT_GT(order, 0.0f) << "the setting on";
        float speed = order * motion->JumpSpeed();
        EXPECT_GT(speed * speed / 20.0f, 1.1f);
        Game::SettingsManager::ControlsSwitchD(setting);
    }
} // namespace PlayerBodyTests
