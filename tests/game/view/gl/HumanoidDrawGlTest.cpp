// Humanoid figures of the shipped player models drawn by the model drawing through real GL ES 2.0
// on a flat granite floor: a figure's skin where its body is, the outer layer that follows its bones
// and draws nothing while nothing is worn, and both classes in the eight built-in skins side by side.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/Model.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Texture.h"
#include "engine/media/ContentCache.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/platform/Time.h"
#include "entity/Entity.h"
#include "game/blocks/cubes/CubeBlock.h"
#include "game/components/body/BodyComponent.h"
#include "game/components/body/BodyMotionComponent.h"
#include "game/components/creatures/CreatureHub.h"
#include "game/components/creatures/HealthComponent.h"
#include "game/components/creatures/SpawnComponent.h"
#include "game/components/inventories/InventorySlots.h"
#include "game/components/models/CreatureModelE.h"
#include "game/components/models/FollowerModelComponent.h"
#include "game/components/player/MinerComponent.h"
#include "game/components/player/PlayerComponent.h"
#include "game/shell/content/SkinPackManager.h"
#include "game/subsystems/sky/SkySubsystem.h"
#include "game/subsystems/world/PlayerData.h"
#include "game/subsystems/world/WorldInfoSubsystem.h"
#include "game/terrain/CellValue.h"
#include "game/view/ModelDrawSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"
#include "tests/game/support/CreatureTemplate.h"
#include "tests/game/support/ModelChecks.h"
#include "tests/game/support/TestCamera.h"

namespace HumanoidDrawGlTests
{
    using Engine::Color;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        // Pure blue marks the pixels where nothing was drawn; the checks compare with it exactly.
        // Its red and green are 0, so WhitePixels can never count it.
        const Color Background(0, 0, 255, 255);

        // The line-up picks a skin by k % 8 and names it in failure messages by a % 8, so this one
        // order serves both the figures and the reports.
        const char* const SkinNames[8] = {"$WalkerMoss",   "$WalkerAmber", "$WalkerSlate",  "$WalkerFern",
                                          "$ClimberRowan", "$ClimberWren", "$ClimberHazel", "$ClimberBirch"};

        // The pictures go to the working directory for a person to look at, replacing those of an
        // earlier run; no check reads them back. Binary mode matters because newline translation
        // on some platforms would corrupt a PNG.
        void Save(const Engine::Image& image, const char* name)
        {
            std::ofstream out(name, std::ios::binary | std::ios::trunc);
            Engine::ImageFile::Save(image, out, Engine::ImageFileFormat::Png, false);
        }

        // Each entry is a parameter's name, its type and its value as text. The texture given here
        // is only the starting one: AddFigure replaces it with the requested skin, while the hero
        // keeps it.
        GameTests::ModelPart Figure(const std::string& model)
        {
            return {"Game::CreatureModelE",
                    {{"ModelName", "string", "Models/Players/" + model},
                     {"TextureName", "string", "Textures/Skins/WalkerMoss"},
                     {"CullRadius", "float", "2"},
                     {"DropsShadow", "bool", "false"},
                     {"SortKey", "int", "0"},
                     {"WalkAnimationSpeed", "float", "0.5"},
                     {"WalkLegsAngle", "float", "0.6"},
                     {"WalkBobHeight", "float", "0.05"}}};
        }

        // A figure of the class's model with its outer layer.
        std::string FigureTemplate(const std::string& name, int guid, const std::string& model)
        {
            // The outer layer's id is the template's guid plus 0x0f, for example 0x60f for the
            // figure at 0x600, which keeps it below the next template at 0x620.
            std::string xml = GameTests::CreatureTemplate(name, guid, "Game::CreatureHub", {}, {}, Figure(model));
            std::string outer = GameTests::ComponentTemplate(
                "OuterModel", guid + 0x0f, "Game::FollowerModelComponent", 20,
                GameTests::TemplateParameter("ModelName", "string", "Models/Players/" + model + "Outer") +
                    GameTests::TemplateParameter("TextureName", "string", "Textures/Players/OuterLayer") +
                    GameTests::TemplateParameter("SortKey", "int", "1") +
                    GameTests::TemplateParameter("CullRadius", "float", "2"));
            // The component is inserted just before the last closing tag, so it becomes part of
            // the template. If the tag were not found, rfind would return npos and insert would
            // throw std::out_of_range.
            xml.insert(xml.rfind("</EntityTemplate>"), outer);
            return xml;
        }

        // A player's figure with a miner and a bag whose first slot is the hand's.
        std::string HeroTemplate()
        {
            // The inventory is spliced in as the outer layer is above, but the hero gets no outer
            // layer. Slot 0 of its 16 slots is the active one, which is where the held item test
            // puts its block.
            std::string xml = GameTests::CreatureTemplate(
                "Hero", 0x640, "Game::PlayerComponent", {},
                {"Game::MinerComponent", "Game::PlayerGuiComponent", "Game::PlayerInputComponent"}, Figure("Walker"));
            xml.insert(xml.rfind("</EntityTemplate>"),
                       GameTests::ComponentTemplate("Inventory", 0x660, "Game::PlayerInventory", 30,
                                                    GameTests::TemplateParameter("SlotsCount", "int", "16") +
                                                        GameTests::TemplateParameter("ActiveSlotIndex", "int", "0") +
                                                        GameTests::TemplateSlots(0x661)));
            return xml;
        }

        // Adds humanoid templates to the body test world and draws them into images. The tests
        // place figures with AddFigure or AddHero, draw through a test camera, and use that
        // camera's ToPixel to find the pixels where a point of the body must appear.
        class HumanoidDrawGlTest : public GameTests::BodyWorldTest
        {
        protected:
            // The ids 0x600, 0x620 and 0x640 lie 0x20 apart to leave room for the components added
            // to each template; the hero's inventory continues at 0x660. A new template needs a
            // range that overlaps none of these.
            std::string MoreTemplates() const override
            {
                return FigureTemplate("WalkerFigure", 0x600, "Walker") +
                       FigureTemplate("ClimberFigure", 0x620, "Climber") + HeroTemplate();
            }

            void SetUp() override
            {
                // The base class goes first because the subsystems are taken from the world it
                // sets up. The cells filled below begin at y = 5, the height at which the figures'
                // feet are placed.
                BodyWorldTest::SetUp();
                models = world->FindSubsystem<Game::ModelDrawSubsystem>(true);
                sky = world->FindSubsystem<Game::SkySubsystem>(true);
                worldInfo = world->FindSubsystem<Game::WorldInfoSubsystem>(true);
                GameTests::ClearSkyForModels(*sky, Background);
                // Open sky over the floor.
                Fill(-32, 5, -32, 31, 40, 31, Game::CellValue::Make(0, 15, 0));
            }

            // Position, spawn time and skin are set before the entity joins the world. The
            // entities list keeps the entity alive, so the returned reference stays good for the
            // whole test.
            Game::CreatureHub& AddFigure(const std::string& templateName, const Vector3& position,
                                         const std::string& skin = "$WalkerMoss")
            {
                auto entity = GameTests::CreateEntity(*world, templateName);
                auto* hub = entity->FindComponent<Game::CreatureHub>(true);
                hub->Body()->Position(position);
                // A spawn time 100 seconds back in game time makes the figure one that appeared
                // long ago, so its looks do not depend on having just spawned.
                hub->Spawn()->SpawnTime(worldInfo->TotalGameTime() - 100.0);
                hub->CreatureModel()->ReplacementTexture(Game::SkinPackManager::LoadTexture(skin));
                world->AddEntity(entity);
                entities.push_back(entity);
                return *hub;
            }

            std::shared_ptr<Engine::Image> Draw(Game::Camera& camera, int width, int height)
            {
                return GameTests::DrawModels(*models, camera, width, height, Background);
            }

            // The pixels of a square around a point that are nearly white.
            static int WhitePixels(const Engine::Image& image, Vector2 centre, int radius)
            {
                // The square includes both edges, so radius 12 covers 25 x 25 = 625 pixels.
                // Nothing is clamped to the image: callers must choose a centre at least radius
                // pixels away from the border.
                int count = 0;
                for (int y = static_cast<int>(centre.Y) - radius; y <= static_cast<int>(centre.Y) + radius; ++y)
                    for (int x = static_cast<int>(centre.X) - radius; x <= static_cast<int>(centre.X) + radius; ++x)
                    {
                        Color c = image.GetPixel(x, y);
                        count += c.R() > 200 && c.G() > 200 && c.B() > 200 ? 1 : 0;
                    }
                return count;
            }

            // The hero standing at (0.5, 5, 0.5), long since spawned, with its record named Wren.
            Game::PlayerComponent* AddHero(Game::PlayerData& record)
            {
                // The record gets its name and index before the hero enters the world. The
                // component receives the address of the caller's record, so the name that is drawn
                // comes from that same object.
                auto entity = GameTests::CreateEntity(*world, "Hero");
                auto* hero = entity->FindComponent<Game::PlayerComponent>(true);
                hero->Body()->Position(Vector3(0.5f, 5.0f, 0.5f));
                hero->Spawn()->SpawnTime(worldInfo->TotalGameTime() - 100.0);
                record.PlayerIndex(1);
                record.Name("Wren");
                hero->PlayerData(&record);
                world->AddEntity(entity);
                entities.push_back(entity);
                return hero;
            }

            // The triangles queued in the model drawing's batches for the extras.
            int QueuedTriangles() const
            {
                // Three indices make a triangle. The sum covers whatever the batches hold at that
                // moment, including leftovers of an earlier drawing, so callers clear the renderer
                // before the drawing they want to measure.
                int count = 0;
                for (const auto* batch : models->PrimitivesRenderer().TexturedBatches())
                    count += batch->TriangleIndices.Count() / 3;
                return count;
            }

            Game::ModelDrawSubsystem* models = nullptr;
            Game::SkySubsystem* sky = nullptr;
            Game::WorldInfoSubsystem* worldInfo = nullptr;
        };
    } // namespace

    TEST_F(HumanoidDrawGlTest, AFiguresSkinAppearsWhereItsBodyIs)
    {
        Game::CreatureHub& figure = AddFigure("WalkerFigure", Vector3(0.5f, 5.0f, 0.5f));
        // Seen from the front (it faces -Z), at chest height.
        constexpr int size = 160;
        // The camera stands 3 units in front of the figure at the same x, aimed one unit above its
        // feet, so the body is centred across the image.
        GameTests::TestCamera camera(1, Vector3(0.5f, 6.2f, -2.5f), Vector3(0.5f, 6.0f, 0.5f), Vector3(0, 1, 0));
        auto image = Draw(camera, size, size);
        Save(*image, "humanoid_front.png");
        EXPECT_EQ(models->ModelsDrawn(), 2) << "the figure and its outer layer";

        // The moss-green shirt over the chest, the skin of the face, nothing above the head.
        Vector3 p = figure.Body()->Position();
        // ToPixel must get the same width and height as the drawing did, or the point would land
        // on another pixel.
        Vector2 chest = camera.ToPixel(p + Vector3(0.0f, 1.1f, 0.0f), size, size);
        Color c = image->GetPixel(static_cast<int>(chest.X), static_cast<int>(chest.Y));
        // Channels are compared with one another instead of with fixed values, so the check holds
        // whatever brightness the lighting gives the shirt.
        EXPECT_GT(c.G(), c.R()) << "green";
        EXPECT_GT(c.G(), c.B());
        // The point lies 0.2 towards -Z, on the side that faces the camera.
        Vector2 face = camera.ToPixel(p + Vector3(0.0f, 1.52f, -0.2f), size, size);
        Color f = image->GetPixel(static_cast<int>(face.X), static_cast<int>(face.Y));
        EXPECT_GT(f.R(), f.B()) << "a warm skin tone";
        Vector2 above = camera.ToPixel(p + Vector3(0.0f, 2.1f, 0.0f), size, size);
        EXPECT_EQ(image->GetPixel(static_cast<int>(above.X), static_cast<int>(above.Y)), Background);
        // Beside the figure, past its arms: the background.
        Vector2 beside = camera.ToPixel(p + Vector3(0.7f, 1.1f, 0.0f), size, size);
        EXPECT_EQ(image->GetPixel(static_cast<int>(beside.X), static_cast<int>(beside.Y)), Background);
    }

    TEST_F(HumanoidDrawGlTest, TheOuterLayerFollowsTheFiguresBonesAndShowsNothingWhileNothingIsWorn)
    {
        Game::CreatureHub& figure = AddFigure("WalkerFigure", Vector3(0.5f, 5.0f, 0.5f));
        auto* outer = figure.Entity()->FindComponent<Game::FollowerModelComponent>(true);
        // Casting to a reference throws std::bad_cast if the model is of another type, so the test
        // stops here instead of going on with a null pointer.
        auto& model = dynamic_cast<Game::CreatureModelE&>(*figure.CreatureModel());
        // Its four meshes are drawn legs first, then the body and the head.
        std::vector<int> order;
        // The expected order is worked out from mesh names because the model file decides the
        // indices. If the file held Body, Head, Leg1, Leg2, the order would be 2, 3, 0, 1. A
        // missing name makes the list shorter and the comparison fail.
        for (const char* name : {"Leg1", "Leg2", "Body", "Head"})
            for (int i = 0; i < outer->Model()->Meshes().Count(); ++i)
                if (outer->Model()->Meshes()[i]->Name == name)
                    order.push_back(i);
        EXPECT_EQ(outer->MeshOrder(), order);

        // Turning the head away from the body keeps the comparison from passing merely because
        // both models are in their rest pose. This has to come before the drawing, whose poses are
        // read afterwards.
        figure.BodyMotion()->LookAngles(Vector2(0.5f, 0.0f));
        constexpr int size = 96;
        GameTests::TestCamera camera(1, Vector3(0.5f, 6.2f, -2.5f), Vector3(0.5f, 6.0f, 0.5f), Vector3(0, 1, 0));
        auto clear = Draw(camera, size, size);
        ASSERT_TRUE(outer->InView());
        for (const char* name : {"Body", "Head", "Leg1", "Leg2", "Hand1", "Hand2"})
        {
            // Each model looks up the bone by name for itself, since the two files may number
            // their bones differently.
            auto own = outer->GetBonePose(outer->Model()->FindBone(name)->Index);
            auto followed = model.GetBonePose(model.Model()->FindBone(name)->Index);
            // The assertions stop the test before an empty optional is dereferenced below.
            ASSERT_TRUE(own.has_value()) << name;
            ASSERT_TRUE(followed.has_value()) << name;
            // Exact equality is wanted: the layer must take over the figure's pose, not arrive at
            // a similar one.
            EXPECT_EQ(*own, *followed) << name;
        }
        EXPECT_EQ(outer->RenderBucket(), 1) << "cut out where the layer is clear";
        EXPECT_EQ(outer->Alpha(), model.Alpha());

        // Clear: the shirt shows through. Painted: the layer covers it, turned with the head.
        Vector3 p = figure.Body()->Position();
        Vector2 chest = camera.ToPixel(p + Vector3(0.0f, 1.1f, 0.0f), size, size);
        Color shirt = clear->GetPixel(static_cast<int>(chest.X), static_cast<int>(chest.Y));
        EXPECT_GT(shirt.G(), shirt.R());
        // A single opaque colour covers the layer wherever its texture coordinates point, so the
        // chest pixel must turn red if the layer is drawn over the shirt.
        outer->ReplacementTexture(Engine::Texture::FromColor(Color(255, 0, 0, 255), 4, 4));
        auto painted = Draw(camera, size, size);
        Save(*painted, "humanoid_outer_layer.png");
        Color layer = painted->GetPixel(static_cast<int>(chest.X), static_cast<int>(chest.Y));
        // The ratio leaves room for shading: a red of 120 passes only with green and blue both
        // below 60.
        EXPECT_GT(layer.R(), 2 * layer.G());
        EXPECT_GT(layer.R(), 2 * layer.B());
        // The test made this texture, so it disposes of it. The layer still refers to it, so
        // nothing may be drawn after this.
        outer->ReplacementTexture()->Dispose();

        // A model of other than four meshes is refused.
        EXPECT_THROW(outer->Model(model.Model()), Engine::InvalidOperationException);
    }

    TEST_F(HumanoidDrawGlTest, BothClassesInEveryBuiltInSkinStandApartAtAGlance)
    {
        // One row: the first class in its four skins and the others, then the second class likewise.
        std::vector<Game::CreatureHub*> figures;
        // Values 0 to 7 of k give the first class and 8 to 15 the second. With 0.9 between
        // neighbours, x runs from -6.75 to 6.75, so the row is centred on the camera's x = 0.
        for (int k = 0; k < 16; ++k)
            figures.push_back(&AddFigure(k < 8 ? "WalkerFigure" : "ClimberFigure",
                                         Vector3(-6.75f + 0.9f * static_cast<float>(k), 5.0f, 0.0f), SkinNames[k % 8]));
        constexpr int width = 1280, height = 720;
        // The aspect ratio is divided as floats; as integers, 1280 / 720 would be 1 and the
        // picture would be distorted.
        GameTests::TestCamera camera(1, Vector3(0.0f, 7.0f, -12.0f), Vector3(0.0f, 6.0f, 0.0f), Vector3(0, 1, 0), 0.75f,
                                     static_cast<float>(width) / static_cast<float>(height));
        auto image = Draw(camera, width, height);
        Save(*image, "humanoid_lineup.png");
        // Sixteen figures, each with an outer layer that counts as a model of its own.
        EXPECT_EQ(models->ModelsDrawn(), 32);

        // Each figure's colours at the hair over its brow, its chest and its right thigh.
        const Vector3 spots[3] = {Vector3(0.0f, 1.5f, -0.2f), Vector3(0.0f, 1.1f, -0.12f), Vector3(0.09f, 0.5f, -0.1f)};
        // The outer index follows the order in which the figures were added, which the comparison
        // below relies on to tell class and skin from a position.
        std::vector<std::array<Vector3, 3>> colours;
        for (Game::CreatureHub* figure : figures)
        {
            Vector3 p = figure->Body()->Position();
            std::array<Vector3, 3> c;
            for (int i = 0; i < 3; ++i)
            {
                Vector2 at = camera.ToPixel(p + spots[i], width, height);
                // A spot that misses the figure is reported here. Otherwise two misses would only
                // compare blue with blue and look like two skins that are too alike.
                EXPECT_NE(image->GetPixel(static_cast<int>(at.X), static_cast<int>(at.Y)), Background);
                c[static_cast<std::size_t>(i)] = GameTests::MeanColor(*image, at, 1);
            }
            colours.push_back(c);
        }
        // Two skins of a class differ clearly in at least one of the three.
        for (std::size_t a = 0; a < colours.size(); ++a)
            for (std::size_t b = a + 1; b < colours.size(); ++b)
            {
                // Division by 8 gives the class, so figures 3 and 5 are compared while 3 and 11
                // are skipped. That leaves 28 pairs in each class, 56 in all.
                if (a / 8 != b / 8)
                    continue;
                // Only the greatest difference counts, so two skins may share their hair or
                // trousers as long as another spot sets them apart.
                float most = 0.0f;
                for (std::size_t i = 0; i < 3; ++i)
                {
                    Vector3 d = colours[a][i] - colours[b][i];
                    // The three channel differences are added as absolute values, so a rise in one
                    // cannot cancel a fall in another: (20, -30, 15) gives 65 and passes, whereas
                    // a plain sum would give 5.
                    most = std::max(most, std::fabs(d.X) + std::fabs(d.Y) + std::fabs(d.Z));
                }
                EXPECT_GT(most, 60.0f) << SkinNames[a % 8] << " and " << SkinNames[b % 8] << " on the "
                                       << (a < 8 ? "first" : "second") << " class";
            }
    }

    TEST_F(HumanoidDrawGlTest, AnotherPlayersNameFloatsOverItsHeadAndFadesWithDistance)
    {
        auto record = std::make_shared<Game::PlayerData>(*world);
        Game::PlayerComponent* hero = AddHero(*record);

        // The label stands 1.02 heights above the feet; seen level from in front of the figure.
        const Vector3 label = hero->Body()->Position() + Vector3(0.0f, 1.02f * 1.8f, 0.0f);
        constexpr int size = 512;
        struct Case
        {
            float Distance;
            bool Shown;
        };
        // One distance lies well inside the range where the name is readable; at the other it must
        // have faded completely, without one nearly white pixel left.
        const Case cases[] = {{3.0f, true}, {7.5f, false}};
        for (const Case& c : cases)
        {
            // Camera and target share the height 5 + 1.02 x 1.8 = 6.836, so the view is level and
            // the label's point falls at the image's centre, about (256, 256). A new camera for
            // each case also starts without the hero's record.
            GameTests::TestCamera camera(1, label + Vector3(0.0f, 0.0f, -c.Distance), label, Vector3(0, 1, 0));
            auto image = Draw(camera, size, size);
            if (c.Shown)
                Save(*image, "humanoid_name_label.png");
            // The text's foot is at the point, centred on it.
            Vector2 at = camera.ToPixel(label, size, size) - Vector2(0.0f, 12.0f);
            // The centre was moved up by 12 pixels, so the square of radius 12 reaches from the
            // label's point to 24 pixels above it, where the text stands on its foot.
            int white = WhitePixels(*image, at, 12);
            if (c.Shown)
                EXPECT_GT(white, 5) << c.Distance;
            else
                EXPECT_EQ(white, 0) << c.Distance;

            // The player never sees his own name.
            camera.GameWidget()->PlayerData(record.get());
            // The view now belongs to the hero's own record, so the scene must be drawn again.
            // Nothing else has changed, so a missing name is due to the viewer alone.
            image = Draw(camera, size, size);
            EXPECT_EQ(WhitePixels(*image, at, 12), 0) << c.Distance;
        }
    }

    TEST_F(HumanoidDrawGlTest, TheRightHandHoldsTheActiveItemWhileTheFigureLives)
    {
        auto record = std::make_shared<Game::PlayerData>(*world);
        Game::PlayerComponent* hero = AddHero(*record);
        auto& model = dynamic_cast<Game::CreatureModelE&>(*hero->CreatureModel());
        // Seen from its right side, where the held hand is.
        constexpr int size = 160;
        const Vector3 p = hero->Body()->Position();
        // The figure faces -Z, so its right side is towards +X, where the camera stands 2.5 units
        // away.
        GameTests::TestCamera camera(1, p + Vector3(2.5f, 1.0f, 0.0f), p + Vector3(0.0f, 0.9f, 0.0f), Vector3(0, 1, 0));
        // This picture is kept as the reference for the pixel comparison further down, so it has
        // to be taken before the hero gets an item.
        auto empty = Draw(camera, size, size);
        // Draw may leave geometry queued in the batches. Clearing them and calling DrawOverlay
        // directly makes the count cover this one model's extras and nothing else.
        models->PrimitivesRenderer().Clear();
        model.DrawOverlay(camera);
        EXPECT_EQ(QueuedTriangles(), 0) << "an empty hand";

        // Slot 0 is the active slot in the hero's template, so the block goes straight into the
        // hand. The assertion confirms this before anything is drawn.
        hero->Miner()->Inventory()->AddSlotItems(0, Game::DirtBlock::Index, 1);
        ASSERT_EQ(hero->Miner()->ActiveBlockValue(), Game::DirtBlock::Index);
        auto held = Draw(camera, size, size);
        Save(*held, "humanoid_held_item.png");
        models->PrimitivesRenderer().Clear();
        model.DrawOverlay(camera);
        // Six faces of two triangles each take 36 indices, which QueuedTriangles turns into 12.
        EXPECT_EQ(QueuedTriangles(), 12) << "a cube in the hand, six faces";
        models->PrimitivesRenderer().Clear();
        // The cube shows where the hand is.
        int changed = 0;
        // Camera, size and figure are the same in both pictures, so the differing pixels show the
        // item. More than 20 of the 25600 must change, which proves that the cube is visible and
        // not merely queued.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                changed += empty->GetPixel(x, y) != held->GetPixel(x, y) ? 1 : 0;
        EXPECT_GT(changed, 20);

        // Health drops to zero without a world update in between, so DrawOverlay has to notice the
        // death by itself. The batches were cleared after the last count; otherwise the 12 old
        // triangles would still be there.
        hero->Health()->Health(0.0f);
        model.DrawOverlay(camera);
        EXPECT_EQ(QueuedTriangles(), 0) << "the dead hold nothing";
    }
} // namespace HumanoidDrawGlTests
