// Creatures of the shipped four-legged models drawn by the model drawing through real GL ES 2.0 on
// a flat granite floor: their pixels appear where their bodies are, the sky light at them lights
// them, fading ones are blended, the model shader keeps its parameters and instance limits, and a
// hunter's body box takes in most of what is drawn of it.

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/Ray3.h"
#include "engine/math/Vector4.h"
#include "engine/media/ContentCache.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/models/CreatureModelA.h"
#include "game/components/models/CreatureModelB.h"
#include "game/components/models/CreatureModelC.h"
#include "game/components/models/CreatureModelD.h"
#include "game/subsystems/sky/ShadowSubsystem.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/ModelDrawSubsystem.h"
#include "game/view/ModelShader.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ModelChecks.h"
#include "tests/game/support/TestCamera.h"

#include <pugixml.hpp>

namespace ModelDrawGlTests
{
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Side of the square target in pixels. The same value has to be passed to ToPixel, or a
        // projected point would not match the image read back from the target.
        constexpr int Size = 128;
        // Both the clear colour and the colour that the tests compare pixels with exactly. It is
        // pure blue, so red in a pixel can only come from something drawn, and its mean brightness
        // is (0 + 0 + 255) / 3 = 85.
        const Color Background(0, 0, 255, 255);

        // Every four-legged creature the content ships.
        const char* const FourLegged[] = {
            "Meadowbuck",  "Scrubgoat",   "Sandleaper",     "Grassmare", "Tuskpig",     "Marshox",     "Ringhorn",
            "RinghornDoe", "Frostantler", "FrostantlerDoe", "Mossbear",  "Greyprowler", "Duneprowler", "Sootcat",
            "Tuftcat",     "Floebear",    "Puffsheep",      "Patchcow",  "Mudhog",      "Sundonkey",   "Woolyak",
            "Dunehump",    "Stonebadger", "Snoutback",      "Greytrunk", "Gloomhyena",  "Frostmusk",   "Flamestripe",
            "Rosettecat",  "Scaleback",   "Bandhorse",      "Humpbison", "Frostfox",    "Cliffgoat",   "Dapplepony",
            "Sandgazelle", "Tallneck",    "Hornsnout",
        };

        // Every swimmer the content ships, and whether its tail beats up and down.
        const std::pair<const char*, bool> Swimmers[] = {
            {"Silverfin", false},  {"Reefbass", false},  {"Bluerunner", false}, {"Flatray", false},
            {"Spotcod", false},    {"Lakeperch", false}, {"Sandsole", false},   {"Mudcarp", false},
            {"Goldminnow", false}, {"Greatfin", false},  {"Deepwhale", true}};

        // Saved beside the test binary, to be looked at.
        void Save(const Engine::Image& image, const char* name)
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            // The file name is relative, so the picture lands in the directory the test is run
            // from, and the truncating open replaces the one from the previous run.
            Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
        }

        // Plain mean of the three colour channels. Alpha is left out, so a blended pixel is judged
        // by its resulting colour alone.
        float Brightness(Color c)
        {
            return static_cast<float>(c.R() + c.G() + c.B()) / 3.0f;
        }

        // Base of all the fixtures here: a floor with its top at height 5, open sky over it, and a
        // small offscreen target. Tests place creatures with AddCreature, render a frame and then
        // read the subsystem's counters and records, which describe the latest frame drawn.
        class ModelDrawGlTest : public GameTests::BodyWorldTest
        {
        protected:
            // Derived fixtures append to this text instead of replacing it. The ids here end at
            // 0x620 and the derived ones start at 0x700, so the two ranges don't meet. "Plain" is
            // given no model, which is what lets a test tell a model component from a drawable
            // model.
            std::string MoreTemplates() const override
            {
                return GameTests::CreatureTemplate("Buck", 0x600, "Game::CreatureHub", {}, {},
                                                   GameTests::FourLeggedModel("Meadowbuck")) +
                       GameTests::CreatureTemplate("Bear", 0x610, "Game::CreatureHub", {}, {},
                                                   GameTests::FourLeggedModel("Floebear")) +
                       GameTests::CreatureTemplate("Plain", 0x620);
            }

            void SetUp() override
            {
                // The base class has to run first, because the lookups below need its world.
                BodyWorldTest::SetUp();
                models = world->FindSubsystem<Game::ModelDrawSubsystem>(true);
                shadows = world->FindSubsystem<Game::ShadowSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                GameTests::ClearSkyForModels(*sky, Background);
                // Open sky over the floor.
                Fill(-32, 5, -32, 31, 40, 31, Game::CellValue::Make(0, 15, 0));
                // The depth buffer matters here: without it, the parts of a creature would cover
                // each other in drawing order and not by distance. One mip level is enough, as the
                // image is only read back.
                target = std::make_shared<Engine::RenderTarget>(Size, Size, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
            }

            void TearDown() override
            {
                // The switch is static and outlives the fixture, so it is put back here and not in
                // the test that sets it. That way it is reset even when that test stops early, and
                // later tests still draw.
                Game::ModelDrawSubsystem::DisableDrawingModels = false;
                target->Dispose();
                BodyWorldTest::TearDown();
            }

            // Position and spawn time are set before the entity joins the world, so it enters
            // already in place. The new entity goes to the end of the entities list, which the
            // hunter test relies on when it pops its creature off again. The returned reference is
            // usable as long as the entity is kept.
            Game::CreatureHub& AddCreature(const std::string& templateName, const Vector3& position)
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(position);
                // Long since spawned: opaque.
                hub->Spawn()->SpawnTime(worldInfo->TotalGameTime() - 100.0);
                world->AddEntity(entity);
                entities.push_back(entity);
                return *hub;
            }

            // One frame of the model drawing (and the shadows) through the camera into the target.
            std::shared_ptr<Engine::Image> Draw(Game::Camera& camera)
            {
                // Starts a new frame, so a second Draw in the same test is a frame of its own. A
                // record's LastAnimatedFrame is compared with this counter.
                ++Engine::Time::FrameIndex;
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Background, 1.0f);
                // Runs every pass the subsystem asks for, in its own sequence. The visible records
                // and the drawn count that the tests read are the outcome of this loop, so they
                // mean nothing before the first Draw.
                for (int order : models->DrawOrders())
                    models->Draw(camera, order);
                // Has to follow the models: drawing them is what queues the shadow quads, and this
                // call paints and empties that queue.
                shadows->Draw(camera, shadows->DrawOrders()[0]);
                // Read back while the target is still bound. Passing null afterwards takes the
                // target off the device, so later drawing does not go into it.
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                return image;
            }

            // The mean colour of a square of pixels around a point.
            static Vector3 Mean(const Engine::Image& image, Vector2 centre, int radius)
            {
                return GameTests::MeanColor(image, centre, radius);
            }

            // These four are looked up in SetUp and belong to the world, so they are not to be
            // used once the base TearDown has run.
            Game::ModelDrawSubsystem* models = nullptr;
            Game::ShadowSubsystem* shadows = nullptr;
            Game::SkySubsystem* sky = nullptr;
            Game::WorldInfoSubsystem* worldInfo = nullptr;
            std::shared_ptr<Engine::RenderTarget> target;
        };
    } // namespace

    // The floor itself is never painted here, because only the model and shadow subsystems draw.
    // That is why the pixels under the feet can be expected to show the clear colour.
    TEST_F(ModelDrawGlTest, ACreaturesPixelsAppearWhereItsBodyIs)
    {
        Game::CreatureHub& buck = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        AddCreature("Plain", Vector3(4.5f, 5.0f, 0.5f));
        // Seen from its left side, a little from above.
        GameTests::TestCamera camera(1, Vector3(-3.5f, 6.5f, 0.5f), Vector3(0.5f, 5.6f, 0.5f), Vector3(0, 1, 0));
        auto image = Draw(camera);
        Save(*image, "model_draw_buck.png");
        EXPECT_EQ(models->RecordsCount(), 2) << "every model component has its record";
        EXPECT_EQ(models->VisibleRecords().size(), 1u) << "a model component without a model is skipped";
        EXPECT_EQ(models->ModelsDrawn(), 1);

        // A body's position is at its feet, so 0.85 is added to aim at the trunk. The pixel is
        // kept and used again for the column of the background checks and for the empty frame at
        // the end.
        Vector2 body = camera.ToPixel(buck.Body()->Position() + Vector3(0, 0.85f, 0), Size, Size);
        Vector3 mean = Mean(*image, body, 2);
        // On a missed creature the mean would be the background's, with red 0 and blue 255, so
        // this comparison fails clearly when the body is not where it is projected.
        EXPECT_GT(mean.X, mean.Z) << "the fawn coat, not the blue background";
        EXPECT_GT(mean.X, 60.0f);
        // Below the feet and far above the back there is only the background.
        EXPECT_EQ(image->GetPixel(static_cast<int>(body.X), Size - 2), Background);
        EXPECT_EQ(image->GetPixel(static_cast<int>(body.X), 2), Background);

        // Beyond the view range nothing is drawn.
        sky->VisibilityRange(2.0f);
        // The camera stands about 4.3 from the buck's feet (4 across, 1.5 up), which is beyond the
        // range of 2 just set. The creature is still in the world, so only the range can have
        // removed it from the frame.
        image = Draw(camera);
        EXPECT_EQ(models->ModelsDrawn(), 0);
        EXPECT_EQ(image->GetPixel(static_cast<int>(body.X), static_cast<int>(body.Y)), Background);
    }

    TEST_F(ModelDrawGlTest, TheSkyLightAtACreatureLightsIt)
    {
        // The same creature twice: one under the open sky, one in a dark spot.
        Game::CreatureHub& lit = AddCreature("Bear", Vector3(-1.5f, 5.0f, 0.5f));
        Game::CreatureHub& dark = AddCreature("Bear", Vector3(2.5f, 5.0f, 0.5f));
        // Light 2 in place of 15 for the cells x 1 to 5, y 5 to 9, z -3 to 4. The bear at x 2.5
        // stands inside that block and the one at x -1.5 outside it. The cells have to change
        // before Draw, since the light is read from the records of that frame.
        Fill(1, 5, -3, 5, 9, 4, Game::CellValue::Make(0, 2, 0));
        GameTests::TestCamera camera(1, Vector3(0.5f, 6.5f, 7.5f), Vector3(0.5f, 5.6f, 0.5f), Vector3(0, 1, 0));
        auto image = Draw(camera);
        Save(*image, "model_draw_light.png");
        // An assertion and not an expectation: the records fetched next are dereferenced, so the
        // test must not go on when a bear was not drawn.
        ASSERT_EQ(models->ModelsDrawn(), 2);
        const Game::ModelDrawRecord* litRecord = models->FindRecord(*lit.CreatureModel());
        const Game::ModelDrawRecord* darkRecord = models->FindRecord(*dark.CreatureModel());
        // Full light 15 comes out as 1. The dark bear's light 2 has to end below 0.4, which leaves
        // room for the exact curve between the two.
        EXPECT_NEAR(litRecord->Light, 1.0f, 1e-4f);
        EXPECT_LT(darkRecord->Light, 0.4f);
        Vector3 litMean = Mean(*image, camera.ToPixel(lit.Body()->Position() + Vector3(0, 0.7f, 0), Size, Size), 2);
        Vector3 darkMean = Mean(*image, camera.ToPixel(dark.Body()->Position() + Vector3(0, 0.7f, 0), Size, Size), 2);
        float litBrightness = (litMean.X + litMean.Y + litMean.Z) / 3.0f;
        float darkBrightness = (darkMean.X + darkMean.Y + darkMean.Z) / 3.0f;
        // The bare background averages only 85, so passing 150 also shows that the sampled spot
        // lies on the bear. The dark bear is then measured against this value: a lit mean of 160
        // would require less than 80.
        EXPECT_GT(litBrightness, 150.0f) << "a pale coat in daylight";
        EXPECT_LT(darkBrightness, 0.5f * litBrightness);
    }

    TEST_F(ModelDrawGlTest, AFadingCreatureIsBlendedWithWhatLiesBehindIt)
    {
        Game::CreatureHub& bear = AddCreature("Bear", Vector3(0.5f, 5.0f, 0.5f));
        GameTests::TestCamera camera(1, Vector3(0.5f, 6.5f, 6.5f), Vector3(0.5f, 5.6f, 0.5f), Vector3(0, 1, 0));
        Vector2 body = camera.ToPixel(bear.Body()->Position() + Vector3(0, 0.7f, 0), Size, Size);
        // The opaque brightness is taken first, from a frame of its own, before the spawn times
        // are changed. The temporary image lives until the end of the statement, by which time the
        // pixel has been turned into a number.
        float opaque = Brightness((*Draw(camera)).GetPixel(static_cast<int>(body.X), static_cast<int>(body.Y)));
        // A fade of 2 seconds that began 1 second ago puts the bear at its halfway point. This
        // overrides the long past spawn time that AddCreature had set.
        bear.Spawn()->SpawnDuration(2.0f);
        bear.Spawn()->SpawnTime(worldInfo->TotalGameTime() - 1.0);
        auto image = Draw(camera);
        Save(*image, "model_draw_fading.png");
        // The fading bear has to move from the first bucket to the last one used here, and not be
        // listed in both, or it would be drawn opaque as well as blended.
        EXPECT_EQ(models->Bucket(3).size(), 1u);
        EXPECT_TRUE(models->Bucket(0).empty());
        Color half = image->GetPixel(static_cast<int>(body.X), static_cast<int>(body.Y));
        // At half strength the background alone adds about 127 of its 255 blue, so 100 is passed
        // even if the coat adds little.
        EXPECT_GT(half.B(), 100) << "the blue background shows through";
        // An even mix lies between the coat's brightness and the background's 85. For a coat of
        // 150 that is about 117, so the blended pixel must not come out much brighter than the
        // opaque one. The 40 is slack.
        EXPECT_LT(Brightness(half), opaque + 40.0f);
        // The background has no red, so this part of the pixel has to come from the coat: the bear
        // is faded but not gone.
        EXPECT_GT(half.R(), 40);
    }

    TEST_F(ModelDrawGlTest, WithDrawingDisabledTheListsAreStillBuiltButNothingIsDrawn)
    {
        Game::CreatureHub& buck = AddCreature("Buck", Vector3(0.5f, 5.0f, 0.5f));
        GameTests::TestCamera camera(1, Vector3(-3.5f, 6.5f, 0.5f), Vector3(0.5f, 5.6f, 0.5f), Vector3(0, 1, 0));
        // Set before the frame is drawn. Only the drawing is switched off, so the visible list is
        // still expected to hold the buck while the drawn count stays at 0.
        Game::ModelDrawSubsystem::DisableDrawingModels = true;
        auto image = Draw(camera);
        EXPECT_EQ(models->VisibleRecords().size(), 1u);
        EXPECT_EQ(models->ModelsDrawn(), 0);
        Vector2 body = camera.ToPixel(buck.Body()->Position() + Vector3(0, 0.85f, 0), Size, Size);
        EXPECT_EQ(image->GetPixel(static_cast<int>(body.X), static_cast<int>(body.Y)), Background);
        // The rebuild still animated it in this frame.
        const Game::ModelDrawRecord* record = models->FindRecord(*buck.CreatureModel());
        EXPECT_EQ(record->LastAnimatedFrame, Engine::Time::FrameIndex);
    }

    // The frame is run by hand because Draw would also paint the shadows and so empty the queue
    // before it could be counted. No pixels are read, only the length of the queue between the two
    // steps.
    TEST_F(ModelDrawGlTest, ACreatureCastsAShadowOnTheFloorUnderIt)
    {
        AddCreature("Bear", Vector3(0.5f, 5.0f, 0.5f));
        GameTests::TestCamera camera(1, Vector3(0.5f, 9.0f, 6.5f), Vector3(0.5f, 5.0f, 0.5f), Vector3(0, 1, 0));
        ++Engine::Time::FrameIndex;
        for (int order : models->DrawOrders())
            models->Draw(camera, order);
        EXPECT_GT(shadows->QueuedQuadsCount(), 0) << "on the granite tops under the bear";
        shadows->Draw(camera, 200);
        EXPECT_EQ(shadows->QueuedQuadsCount(), 0) << "drawn and emptied";
    }

    TEST_F(ModelDrawGlTest, TheModelShaderKeepsItsParametersAndItsInstanceLimit)
    {
        // Both shaders are built for 7 instances and differ only in alpha testing, so differences
        // between them below come from that flag.
        Game::ModelShader plain(false, 7);
        Game::ModelShader cut(true, 7);
        EXPECT_FALSE(plain.HasAlphaThreshold());
        EXPECT_TRUE(cut.HasAlphaThreshold());
        // The macros are compared as ordered lists: the instance limit is always passed on, and
        // the alpha test macro comes in front of it only when asked for.
        EXPECT_EQ(Game::ModelShader::PrepareShaderMacros(false, 7),
                  (std::vector<Engine::ShaderMacro>{Engine::ShaderMacro("MAX_INSTANCES", "7")}));
        EXPECT_EQ(Game::ModelShader::PrepareShaderMacros(true, 7),
                  (std::vector<Engine::ShaderMacro>{Engine::ShaderMacro("ALPHA_TESTED"),
                                                    Engine::ShaderMacro("MAX_INSTANCES", "7")}));
        // A shader built without alpha testing has no threshold to set, so the setter throws
        // instead of ignoring the value. Callers have to check HasAlphaThreshold first.
        EXPECT_THROW(plain.AlphaThreshold(0.5f), Engine::InvalidOperationException);
        plain.InstancesCount(7);
        EXPECT_EQ(plain.InstancesCount(), 7);
        // One above the limit and one below zero. A refused count must leave the 7 set before in
        // place, so the check comes ahead of the assignment in the setter.
        for (int wrong : {8, -1})
        {
            EXPECT_THROW(plain.InstancesCount(wrong), Engine::InvalidOperationException) << wrong;
            EXPECT_EQ(plain.InstancesCount(), 7);
        }
        // The direction is stored reversed and not normalised: (0, 2, 0) becomes (0, -2, 0). Zeros
        // that turn into -0.0f in the reversal still compare equal to 0.0f, so the exact
        // comparison holds.
        plain.LightDirection1(Vector3(0, 2, 0));
        EXPECT_EQ(plain.GetParameter("LightDirection1")->Floats(), (std::vector<float>{0.0f, -2.0f, 0.0f}));
    }

    namespace
    {
        // Every four-legged creature, in rows on the floor.
        class CreatureLineupGlTest : public ModelDrawGlTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string xml = ModelDrawGlTest::MoreTemplates();
                // Ids rise by 0x10 for each creature, so the 38 names run from 0x700 to 0x950,
                // clear of those in the base fixture.
                int guid = 0x700;
                for (const char* name : FourLegged)
                {
                    xml += GameTests::CreatureTemplate(name, guid, "Game::CreatureHub", {}, {},
                                                       GameTests::FourLeggedModel(name));
                    guid += 0x10;
                }
                return xml;
            }
        };
    } // namespace

    TEST_F(CreatureLineupGlTest, EveryFourLeggedCreatureHasItsBonesAndIsDrawn)
    {
        std::vector<Game::CreatureHub*> creatures;
        int i = 0;
        for (const char* name : FourLegged)
        {
            // Seven to a row and 4 apart both ways. Index 8 stands at x -8, z -6, and the last
            // one, index 37, at x -4, z 10, so the whole lineup stays on the floor.
            float x = -12.0f + 4.0f * static_cast<float>(i % 7);
            float z = -10.0f + 4.0f * static_cast<float>(i / 7);
            creatures.push_back(&AddCreature(name, Vector3(x, 5.0f, z)));
            // A cast to a reference throws when the creature has another kind of model, which
            // fails the test at once instead of leaving a null pointer behind.
            auto& model = dynamic_cast<Game::CreatureModelD&>(*creatures.back()->CreatureModel());
            // The shader refuses a count above its instance limit, so a model's bones are held to
            // the subsystem's maximum. A newly added creature with too many bones shows up here by
            // name.
            EXPECT_LE(model.Model()->Bones().Count(), Game::ModelDrawSubsystem::MaxInstancesCount) << name;
            EXPECT_EQ(model.Model()->Root()->Name, "Body") << name;
            EXPECT_EQ(model.ReplacementTexture()->Width(), 64) << name;
            ++i;
        }
        // Seen from the front left and above (they face -Z), the nearest row at the bottom.
        constexpr int width = 1280, height = 960;
        // The lineup needs a larger, wider picture than the fixture's target, so it has its own,
        // which this test disposes itself at the end.
        auto lineup = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        GameTests::TestCamera camera(1, Vector3(-6.0f, 11.0f, -21.0f), Vector3(0.0f, 5.0f, 0.0f), Vector3(0, 1, 0),
                                     1.2f, static_cast<float>(width) / static_cast<float>(height));
        // The steps of Draw are repeated here for the larger target, but without painting the
        // shadows. A pixel that differs from the clear colour therefore comes from a model.
        ++Engine::Time::FrameIndex;
        Engine::GraphicsDevice::RenderTarget(lineup);
        // The same colour is written out again in the pixel check at the end of the test; the two
        // have to be changed together.
        Engine::GraphicsDevice::Clear(Color(110, 160, 90, 255), 1.0f);
        for (int order : models->DrawOrders())
            models->Draw(camera, order);
        auto image = lineup->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*image, "creature_lineup.png");
        EXPECT_EQ(models->ModelsDrawn(), static_cast<int>(std::size(FourLegged)));
        for (std::size_t k = 0; k < creatures.size(); ++k)
        {
            // The body bone sits in the middle of the trunk.
            float middle = creatures[k]->CreatureModel()->Model()->Root()->Transform.Translation().Y;
            Vector2 p = camera.ToPixel(creatures[k]->Body()->Position() + Vector3(0, middle, 0), width, height);
            // The bounds are checked before the pixel is read, so the coordinates handed to
            // GetPixel are inside the image. A creature placed out of the camera's view ends the
            // test here with its name.
            ASSERT_TRUE(p.X >= 0.0f && p.X < width && p.Y >= 0.0f && p.Y < height) << FourLegged[k];
            EXPECT_NE(image->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y)), Color(110, 160, 90, 255))
                << FourLegged[k];
        }
        lineup->Dispose();
    }

    namespace
    {
        class SwimmerLineupGlTest : public ModelDrawGlTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string xml = ModelDrawGlTest::MoreTemplates();
                int guid = 0x700;
                // The second part of each pair goes to the model builder, so the one swimmer whose
                // tail beats up and down gets that movement in its template.
                for (const auto& [name, vertical] : Swimmers)
                {
                    xml += GameTests::CreatureTemplate(name, guid, "Game::CreatureHub", {}, {},
                                                       GameTests::SwimmerModel(name, vertical));
                    guid += 0x10;
                }
                return xml;
            }
        };
    } // namespace

    TEST_F(SwimmerLineupGlTest, EverySwimmerHasItsTailAndIsDrawn)
    {
        std::vector<Game::CreatureHub*> swimmers;
        float z = -9.0f;
        for (const auto& [name, vertical] : Swimmers)
        {
            // One behind the other in the air above the floor, the whale at the end.
            swimmers.push_back(&AddCreature(name, Vector3(0.5f, 7.0f, z)));
            // The first ten stand 1.8 apart, from z -9 to 7.2, and the whale gets a gap of 7 and
            // stands at 14.2. The middle of that row is (-9 + 14.2) / 2 = 2.6, which is the z of
            // the camera below, so adding or moving a swimmer means moving the camera too.
            z += std::string(name) == "Greatfin" ? 7.0f : 1.8f;
            auto& model = *swimmers.back()->CreatureModel();
            EXPECT_EQ(model.Model()->Root()->Name, "Body") << name;
            // The lookup result is compared with null, so a swimmer without a second tail bone is
            // reported by name and the loop goes on to the others.
            EXPECT_NE(model.Model()->FindBone("Tail2", false), nullptr) << name;
        }
        constexpr int width = 1280, height = 640;
        auto lineup = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        // From their left side.
        GameTests::TestCamera camera(1, Vector3(-12.0f, 9.0f, 2.6f), Vector3(0.5f, 7.5f, 2.6f), Vector3(0, 1, 0), 1.4f,
                                     static_cast<float>(width) / static_cast<float>(height));
        // Shadows are left out here as well, so that only a swimmer can change a pixel from the
        // clear colour.
        ++Engine::Time::FrameIndex;
        Engine::GraphicsDevice::RenderTarget(lineup);
        Engine::GraphicsDevice::Clear(Color(60, 110, 170, 255), 1.0f);
        for (int order : models->DrawOrders())
            models->Draw(camera, order);
        auto image = lineup->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*image, "swimmer_lineup.png");
        EXPECT_EQ(models->ModelsDrawn(), static_cast<int>(std::size(Swimmers)));
        for (std::size_t k = 0; k < swimmers.size(); ++k)
        {
            float middle = swimmers[k]->CreatureModel()->Model()->Root()->Transform.Translation().Y;
            Vector2 p = camera.ToPixel(swimmers[k]->Body()->Position() + Vector3(0, middle, 0), width, height);
            ASSERT_TRUE(p.X >= 0.0f && p.X < width && p.Y >= 0.0f && p.Y < height) << Swimmers[k].first;
            EXPECT_NE(image->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y)), Color(60, 110, 170, 255))
                << Swimmers[k].first;
        }
        lineup->Dispose();
    }

    namespace
    {
        // The birds and the two-legged runner: a gull landed and one in flight, a hen and a runner in
        // mid-stride.
        class TwoLeggedLineupGlTest : public ModelDrawGlTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                return ModelDrawGlTest::MoreTemplates() +
                       GameTests::CreatureTemplate("Cliffgull", 0x700, "Game::CreatureHub", {{"FlySpeed", "4"}}, {},
                                                   GameTests::BirdModel("Cliffgull")) +
                       GameTests::CreatureTemplate("Marshhen", 0x710, "Game::CreatureHub", {}, {},
                                                   GameTests::BirdModel("Marshhen")) +
                       GameTests::CreatureTemplate("Ridgestrider", 0x720, "Game::CreatureHub", {}, {},
                                                   GameTests::RunnerModel("Ridgestrider"));
            }
        };
    } // namespace

    TEST_F(TwoLeggedLineupGlTest, BirdsAndTheRunnerAreDrawnLandedInFlightAndInStride)
    {
        // A cell value of granite with no light, used only to tell a body what it stands on.
        const int granite = Game::CellValue::Make(GameTests::Granite, 0, 0);
        Game::CreatureHub& landed = AddCreature("Cliffgull", Vector3(-1.5f, 5.0f, 0.5f));
        // Set by hand, since the test draws without stepping the world. The flying gull is
        // deliberately given no such value: that and its height of 6.6 over the floor at 5 are
        // what set it apart from the landed one.
        landed.Body()->StandingOnValue(granite);
        Game::CreatureHub& flying = AddCreature("Cliffgull", Vector3(-0.3f, 6.6f, -0.5f));
        Game::CreatureHub& hen = AddCreature("Marshhen", Vector3(0.9f, 5.0f, 0.5f));
        hen.Body()->StandingOnValue(granite);
        Game::CreatureHub& strider = AddCreature("Ridgestrider", Vector3(2.6f, 5.0f, 1.0f));
        strider.Body()->StandingOnValue(granite);
        // Both gulls come from the same template, so differences between them later come from
        // their standing and their phases, not from the model. The reference casts throw if the
        // bird template yields another model class.
        auto& gull = dynamic_cast<Game::CreatureModelA&>(*landed.CreatureModel());
        auto& flier = dynamic_cast<Game::CreatureModelA&>(*flying.CreatureModel());
        ASSERT_TRUE(gull.HasWings());
        // Landed the wings rest folded (phase 1); in flight they are caught half-way up the beat.
        gull.FlapPhase(1.0f);
        flier.FlapPhase(0.45f);
        // A quarter of the way through the movement cycle, so that the runner is caught with its
        // legs apart and not at rest.
        strider.CreatureModel()->MovementAnimationPhase(0.25f);
        for (Game::CreatureHub* hub : {&landed, &flying, &hen, &strider})
            EXPECT_EQ(hub->CreatureModel()->Model()->Root()->Name, "Body");
        EXPECT_TRUE(dynamic_cast<Game::CreatureModelC&>(*strider.CreatureModel()).HasNeck());
        constexpr int width = 960, height = 640;
        auto lineup = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                             Engine::DepthFormat::Depth16);
        // From the front left (they face -Z) and a little above.
        GameTests::TestCamera camera(1, Vector3(-2.0f, 6.6f, -3.2f), Vector3(0.6f, 5.7f, 0.5f), Vector3(0, 1, 0), 1.0f,
                                     static_cast<float>(width) / static_cast<float>(height));
        ++Engine::Time::FrameIndex;
        Engine::GraphicsDevice::RenderTarget(lineup);
        Engine::GraphicsDevice::Clear(Color(110, 160, 90, 255), 1.0f);
        // Besides painting, this leaves the bone transforms of the frame in the models. The wing
        // check below depends on them, so it has to come after this loop.
        for (int order : models->DrawOrders())
            models->Draw(camera, order);
        auto image = lineup->GetImage();
        Engine::GraphicsDevice::RenderTarget(nullptr);
        Save(*image, "two_legged_lineup.png");
        EXPECT_EQ(models->ModelsDrawn(), 4);
        // The left wing spreads along its bone's -X: landed its tip hangs below the shoulder, in flight
        // it is raised above it.
        auto world = [&](Game::CreatureHub& hub, const char* bone, const Vector3& local)
        {
            // The bone transforms are kept in view space, so they are multiplied by the inverse of
            // the view matrix to get back to world space. The bone comes first and the view
            // second. This holds only for the camera that the last frame was drawn with.
            auto& model = *hub.CreatureModel();
            auto index = static_cast<std::size_t>(model.Model()->FindBone(bone)->Index);
            return Vector3::Transform(local, model.BoneViewTransforms()[index] * camera.InvertedViewMatrix());
        };
        for (auto [hub, above] : {std::pair{&landed, false}, std::pair{&flying, true}})
        {
            // The bone's own origin is the shoulder, and the point 0.3 out along -X stands for the
            // tip. Both go through the same transform, so only the slope of the wing decides the
            // comparison.
            float shoulder = world(*hub, "Wing1", Vector3(0, 0, 0)).Y;
            float tip = world(*hub, "Wing1", Vector3(-0.3f, 0, 0)).Y;
            // The two checks together need a clear slope one way: 0.2 over a length of 0.3 is
            // about 42 degrees if the bone does not scale. A level wing fails for either gull, as
            // it is neither clearly above nor clearly below the shoulder.
            EXPECT_EQ(tip > shoulder + 0.2f, above);
            EXPECT_EQ(tip < shoulder - 0.2f, !above);
        }
        for (Game::CreatureHub* hub : {&landed, &flying, &hen, &strider})
        {
            // The body bone sits in the middle of the trunk.
            float middle = hub->CreatureModel()->Model()->Root()->Transform.Translation().Y;
            Vector2 p = camera.ToPixel(hub->Body()->Position() + Vector3(0, middle, 0), width, height);
            // As in the other lineups, the pixel is read only once it is known to lie inside the
            // image.
            ASSERT_TRUE(p.X >= 0.0f && p.X < width && p.Y >= 0.0f && p.Y < height);
            EXPECT_NE(image->GetPixel(static_cast<int>(p.X), static_cast<int>(p.Y)), Color(110, 160, 90, 255));
        }
        lineup->Dispose();
    }

    namespace
    {
        // The creatures that carry riders, each as it comes wild and in its saddled kind.
        const char* const Rideable[] = {"Grassmare", "Bandhorse", "Dapplepony", "Sundonkey", "Dunehump"};

        class SaddleGlTest : public ModelDrawGlTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                // Two templates for each name, the wild kind and then the one with "Saddled"
                // added, so five names give ten ids from 0x700 to 0x790. The test builds the same
                // names when it adds the creatures.
                std::string xml = ModelDrawGlTest::MoreTemplates();
                int guid = 0x700;
                for (const char* name : Rideable)
                    for (const std::string& kind : {std::string(name), std::string(name) + "Saddled"})
                    {
                        xml += GameTests::CreatureTemplate(kind, guid, "Game::CreatureHub", {}, {},
                                                           GameTests::FourLeggedModel(kind));
                        guid += 0x10;
                    }
                return xml;
            }
        };

        // The saddle cloth's deep red, which no coat of the rideable creatures comes near.
        bool IsSaddleCloth(Color c)
        {
            // Red has to be more than 2.5 times green and blue, written in whole numbers. (120,
            // 40, 30) passes, since 120 is above 100 and 75, while a brown of (120, 60, 40) fails
            // against 150. The floor of 90 keeps out nearly black pixels, where such ratios mean
            // little.
            return c.R() > 90 && c.R() > 5 * c.G() / 2 && c.R() > 5 * c.B() / 2;
        }
    } // namespace

    // Each creature alone in the middle of the frame, seen from its left and a little above: the saddled
    // kind shows the red cloth of its saddle over the upper half of its trunk, the wild kind none.
    TEST_F(SaddleGlTest, OnlyTheSaddledKindsWearASaddleOnTheirBacks)
    {
        constexpr int size = 320;
        std::vector<std::pair<std::string, Game::CreatureHub*>> lineup;
        // Ten creatures 6 apart stand from z -27 to 27. Earlier ones stay in the world while later
        // ones are drawn, so this distance is what keeps the neighbours, and their red cloth, out
        // of a picture.
        float z = -27.0f;
        for (const char* name : Rideable)
            for (bool saddled : {false, true})
            {
                std::string kind = std::string(name) + (saddled ? "Saddled" : "");
                Game::CreatureHub& hub = AddCreature(kind, Vector3(0.5f, 5.0f, z));
                lineup.emplace_back(kind, &hub);
                z += 6.0f;
                // The saddle is a second mesh on the body bone: it moves with the body.
                const Engine::Model& model = *hub.CreatureModel()->Model();
                // Counts the meshes hanging directly on the root bone: the trunk alone for a wild
                // creature, trunk and saddle for a saddled one. A saddle on another bone would
                // leave the count at 1 and fail.
                int onBody = 0;
                for (const auto& mesh : model.Meshes())
                    onBody += mesh->ParentBone == model.Root() ? 1 : 0;
                EXPECT_EQ(onBody, saddled ? 2 : 1) << kind;

                // From as far as the creature is tall.
                float middle = model.Root()->Transform.Translation().Y;
                Vector3 at = hub.Body()->Position() + Vector3(0.0f, middle, 0.0f);
                // The distance grows with the height of the trunk, so small and tall creatures
                // fill the frame alike. With the trunk's middle at 0.8, the camera stands 3.12 to
                // the side and 1.8 above it.
                GameTests::TestCamera camera(1, at + Vector3(-1.2f - 2.4f * middle, 1.0f + middle, 0.0f), at,
                                             Vector3(0, 1, 0), 0.9f);
                auto image = GameTests::DrawModels(*models, camera, size, size, Background);
                int cloth = 0;
                // Sum of the rows of the cloth pixels; divided by their number it gives the mean
                // row. Rows count downwards, so a smaller mean is higher up. The camera looks
                // straight at the middle of the trunk, so that point lies at row 160 of 320, and a
                // mean of 130 would pass.
                float rows = 0.0f;
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        if (IsSaddleCloth(image->GetPixel(x, y)))
                        {
                            ++cloth;
                            rows += static_cast<float>(y);
                        }
                // A wild creature must not have a single cloth pixel, so this also guards the
                // colour test itself: a coat that came too near the red would fail here.
                if (!saddled)
                {
                    EXPECT_EQ(cloth, 0) << kind;
                    continue;
                }
                if (std::string(name) == "Dapplepony")
                    Save(*image, "saddled_pony.png");
                // This expectation does not stop the test, so a count of 0 still reaches the
                // division below, where the maximum with 1 keeps it from dividing by zero.
                EXPECT_GT(cloth, 300) << kind;
                // Above the middle of the trunk, where the body bone sits.
                EXPECT_LT(rows / static_cast<float>(std::max(cloth, 1)), camera.ToPixel(at, size, size).Y) << kind;
            }

        // All of them, wild and saddled in turn, side by side to look at.
        for (std::size_t k = 0; k < lineup.size(); ++k)
            lineup[k].second->Body()->Position(Vector3(0.5f, 5.0f, -13.5f + 3.0f * static_cast<float>(k)));
        // The ten now stand 3 apart from z -13.5 to 13.5, evenly to both sides of the camera at z
        // 0. They were moved, not added again, so the drawn count has to equal the length of the
        // lineup.
        constexpr int width = 1280, height = 480;
        GameTests::TestCamera camera(1, Vector3(-6.5f, 7.8f, 0.0f), Vector3(0.5f, 5.8f, 0.0f), Vector3(0, 1, 0), 1.5f,
                                     static_cast<float>(width) / static_cast<float>(height));
        Save(*GameTests::DrawModels(*models, camera, width, height, Background), "saddled_lineup.png");
        EXPECT_EQ(models->ModelsDrawn(), static_cast<int>(lineup.size()));
    }

    namespace
    {
        // The box size of the shipped creature's body.
        std::string ShippedBoxSize(const std::string& name)
        {
            pugi::xml_node root = Engine::ContentCache::GetXml("Templates/Database");
            // Goes through the tree depth first and takes the first template with that name. If
            // there is none, pugixml gives an empty node, and searching it and reading its
            // attribute yield an empty text instead of failing.
            pugi::xml_node creature = root.find_node(
                [&name](pugi::xml_node node)
                { return std::string(node.name()) == "EntityTemplate" && name == node.attribute("Name").value(); });
            // Takes the first such parameter at any depth inside the template. A size that is only
            // inherited from another template is not followed up.
            pugi::xml_node box = creature.find_node(
                [](pugi::xml_node node) {
                    return std::string(node.name()) == "Parameter" &&
                           std::string(node.attribute("Name").value()) == "BoxSize";
                });
            return box.attribute("Value").value();
        }

        // The four-legged creatures that hunt.
        const char* const Hunters[] = {"Tuskpig",    "Marshox",   "Mossbear",   "Greyprowler", "Duneprowler",
                                       "Sootcat",    "Tuftcat",   "Floebear",   "Mudhog",      "Woolyak",
                                       "Snoutback",  "Greytrunk", "Gloomhyena", "Frostmusk",   "Flamestripe",
                                       "Rosettecat", "Scaleback", "Humpbison",  "Frostfox",    "Hornsnout"};

        // The hunters, with their drawn models and the body boxes they ship with.
        class StrikeAreaGlTest : public ModelDrawGlTest
        {
        protected:
            std::string MoreTemplates() const override
            {
                std::string xml = ModelDrawGlTest::MoreTemplates();
                int guid = 0x700;
                for (const char* name : Hunters)
                {
                    // The shipped size is written into the test template, so the box being
                    // measured is the one players meet and changes along with the content
                    // database.
                    xml += GameTests::CreatureTemplate(name, guid, "Game::CreatureHub",
                                                       {{"BoxSize", ShippedBoxSize(name)}}, {},
                                                       GameTests::FourLeggedModel(name));
                    guid += 0x10;
                }
                return xml;
            }

            // The share of the creature's drawn pixels whose ray from the camera enters its body's box,
            // where a blow aimed at that pixel would land (struck pixels are reddened in the picture).
            float StruckShare(Game::CreatureHub& creature, GameTests::TestCamera& camera, const std::string& picture)
            {
                // Draw is not used here, because it would paint the shadow too, and its pixels
                // would be counted as part of the creature.
                ++Engine::Time::FrameIndex;
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Background, 1.0f);
                for (int order : models->DrawOrders())
                    models->Draw(camera, order);
                auto image = target->GetImage();
                Engine::GraphicsDevice::RenderTarget(nullptr);
                // Undoes view and projection together, which turns a point on the screen back into
                // a point in the world.
                Engine::Matrix inverse = Engine::Matrix::Invert(camera.ViewProjectionMatrix());
                Engine::BoundingBox box = creature.Body()->BoundingBox();
                int drawn = 0, struck = 0;
                for (int y = 0; y < Size; ++y)
                    for (int x = 0; x < Size; ++x)
                    {
                        Color c = image->GetPixel(x, y);
                        // The test is exact, so a pixel counts as drawn as soon as it differs from
                        // the clear colour at all. Anything else in the picture would count too,
                        // so the creature has to be alone in the world.
                        if (c == Background)
                            continue;
                        ++drawn;
                        // From the pixel's centre to the range -1 to 1: with 128 pixels, column 0
                        // becomes -0.992 and column 127 becomes 0.992. The vertical one is turned
                        // round, as rows count downwards while the screen axis points up, so row 0
                        // becomes 0.992.
                        float nx = (static_cast<float>(x) + 0.5f) / Size * 2.0f - 1.0f;
                        float ny = 1.0f - (static_cast<float>(y) + 0.5f) / Size * 2.0f;
                        // A point on the far plane under this pixel. After the inverse projection
                        // its W is no longer 1, so the coordinates have to be divided by it before
                        // they are a position in the world.
                        Engine::Vector4 far = Engine::Vector4::Transform(Engine::Vector4(nx, ny, 1.0f, 1.0f), inverse);
                        Vector3 end(far.X / far.W, far.Y / far.W, far.Z / far.W);
                        // Starts at the eye and runs through the pixel, the same line that the
                        // drawn pixel was seen along. It is normalised, so the ray does not depend
                        // on how far off the far plane is.
                        Engine::Ray3 ray(camera.ViewPosition(), Vector3::Normalize(end - camera.ViewPosition()));
                        if (ray.Intersection(box))
                        {
                            ++struck;
                            // Only the picture is changed. The pixel was read and counted before,
                            // and each one is visited once, so the reddening cannot affect the
                            // share.
                            image->SetPixel(x, y, Color(255, c.G() / 2, c.B() / 2, 255));
                        }
                    }
                if (!picture.empty())
                    Save(*image, picture.c_str());
                // With nothing drawn the share is 0 and not a division by zero, so a hunter that
                // is missing from the frame fails both limits in the test below.
                return drawn > 0 ? static_cast<float>(struck) / static_cast<float>(drawn) : 0.0f;
            }
        };
    } // namespace

    // A blow lands where the ray meets the body's box: every hunter's box takes in most of what is drawn
    // of it, seen from the side from a few steps off and head-on from as close as it bites, from the
    // height of a player's eyes. A box much narrower than the drawn trunk left the head and the rear out.
    TEST_F(StrikeAreaGlTest, AHuntersBoxTakesInMostOfItsDrawnBody)
    {
        // Hunters are measured one at a time: each is added, seen from two sides and taken out
        // again, all on the same spot.
        for (const char* name : Hunters)
        {
            SCOPED_TRACE(name);
            // Facing -Z, its feet at 5.
            Game::CreatureHub& creature = AddCreature(name, Vector3(0.5f, 5.0f, 0.5f));
            // Half the box's height above the feet: a box 1.2 high would put it at 5.6. Both
            // cameras look at this point, so the box is centred in the picture whatever the
            // hunter's size.
            const Vector3 middle(0.5f, 5.0f + creature.Body()->BoxSize().Y / 2.0f, 0.5f);
            GameTests::TestCamera side(1, Vector3(-2.5f, 6.7f, 0.5f), middle, Vector3(0, 1, 0));
            // The hunter faces -Z, so 0.9 towards -Z is right in front of it. The eyes are at 6.7
            // in both views, 1.7 above the floor.
            GameTests::TestCamera biting(1, Vector3(0.5f, 6.7f, 0.5f - 0.9f), middle, Vector3(0, 1, 0));
            // Only this one hunter's pictures are saved; the others pass an empty name, which
            // StruckShare takes as no picture.
            const bool prowler = std::string(name) == "Greyprowler";
            float fromTheSide = StruckShare(creature, side, prowler ? "strike_area_prowler_side.png" : "");
            float biteRange = StruckShare(creature, biting, prowler ? "strike_area_prowler_bite.png" : "");
            // The box's size is added to the message, so a failure names the value in the content
            // that has to be looked at.
            EXPECT_GE(fromTheSide, 0.45f) << "box " << ShippedBoxSize(name);
            EXPECT_GE(biteRange, 0.55f) << "box " << ShippedBoxSize(name);
            (void)world->RemoveEntity(*creature.Entity(), true);
            // AddCreature put this hunter last, so this drops exactly the entity just removed from
            // the world. Left in place, it would share the spot and the picture with the next
            // hunter and spoil its share. The creature reference must not be used after this.
            entities.pop_back();
        }
    }
} // namespace ModelDrawGlTests
