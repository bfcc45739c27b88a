// Pictures of the thin two-tone items, the flat items, the fitted items, the eggs, the game pieces,
// the arrows, the bows, the hand cannon, the banner compass, the flat pictures, the configured items,
// the ingots and the blasting charges: every one as an inventory icon in a grid, a thin item seen
// from the front and from behind, and items held in front of the eye as the first-person view shows
// them. With CW_ITEM_PICTURES set to a folder, the pictures are saved there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/media/data/ImageFileFormat.h"
#include "game/blocks/BlockRegistry.h"
#include "game/blocks/Contents.h"
#include "game/blocks/items/CompositeModelItemBlock.h"
#include "game/blocks/items/ItemModelBlock.h"
#include "game/blocks/items/TemplateDefinedItemBlock.h"
#include "game/blocks/items/TwoSlotItemBlocks.h"
#include "game/blocks/items/TwoToneItemBlocks.h"
#include "game/shell/LightingTables.h"
#include "game/terrain/CellValue.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "tests/engine/graphics/gl/GraphicsGlFixture.h"
#include "tests/game/blocks/BlockTestSupport.h"

namespace ItemModelPicturesGlTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Matrix;
        using Game::BlockRegistry;

        const Color Background(40, 40, 48, 255);

        // A picture drawn offscreen and read back; the top of the picture in its first row.
        class Picture
        {
        public:
            Picture(int width, int height) : Width(width), Height(height)
            {
                target = std::make_shared<Engine::RenderTarget>(width, height, 1, Engine::TextureFormat::Rgba8888,
                                                                Engine::DepthFormat::Depth16);
                Engine::GraphicsDevice::RenderTarget(target);
                Engine::GraphicsDevice::Clear(Background, 1.0f);
            }
            ~Picture()
            {
                Engine::GraphicsDevice::RenderTarget(nullptr);
                target->Dispose();
            }

            void Finish(Engine::BatchRenderer3D& renderer, const Matrix& projection, const char* name)
            {
                renderer.Flush(projection, true);
                Pixels.resize(static_cast<std::size_t>(Width * Height));
                target->GetData(Pixels, 0, Engine::Rectangle(0, 0, Width, Height));
                if (const char* folder = std::getenv("CW_ITEM_PICTURES"))
                {
                    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
                    target->Save(out, Engine::ImageFileFormat::Png, false);
                }
            }

            // x to the right, y upwards from the bottom row.
            Color At(int x, int y) const { return Pixels[static_cast<std::size_t>((Height - 1 - y) * Width + x)]; }

            int Width, Height;
            std::vector<Color> Pixels;

        private:
            std::shared_ptr<Engine::RenderTarget> target;
        };

        int Difference(Color a, Color b)
        {
            return std::abs(a.R() - b.R()) + std::abs(a.G() - b.G()) + std::abs(a.B() - b.B());
        }

        class ItemModelPicturesGlTest : public GraphicsTests::GraphicsGlTest
        {
        protected:
            void SetUp() override
            {
                GraphicsGlTest::SetUp();
                Game::LightingTables::Initialize();
            }

            // The suite's tests only read the shipped table: one load for all of them.
            static void SetUpTestSuite() { BlockTests::SharedShippedBlocks::Load(); }
            void TearDown() override
            {
                BlockTests::SharedShippedBlocks::ExpectUnchanged();
                GraphicsGlTest::TearDown();
            }
            Engine::BatchRenderer3D renderer;
        };

        // An item to draw: a block of the table and a value of it; and the fewest pixels its icon covers.
        struct Item
        {
            Game::BlockType* Block;
            int Value;
            int MinDrawn = 150;
        };
    } // namespace

    TEST_F(ItemModelPicturesGlTest, EveryItemAsAnIconInAGridDiffersFromEmptyAndFromItsNeighbours)
    {
        std::vector<Item> items;
        auto add = [&](int value) { items.push_back({BlockRegistry::Block(value), value}); };
        for (int content = 420; content <= 455; ++content)
            add(Game::CellValue::Make(content, 0, 0));
        // The other members of the fitted models.
        for (int content = 461; content <= 473; ++content)
            add(Game::CellValue::Make(content, 0, 0));
        // The hoe.
        add(Game::CellValue::Make(Game::HoeItemBlock::Index, 0, 0));
        // An egg of each kind.
        const auto& eggs =
            dynamic_cast<Game::TemplateDefinedItemBlock&>(*BlockRegistry::Block(Game::TemplateDefinedItemBlock::Index));
        ASSERT_GT(eggs.Entries().Count(), 0);
        for (int kind = 0; kind < eggs.Entries().Count(); ++kind)
            add(Game::CellValue::Make(eggs.Index, 0, Game::TemplateDefinedItemBlock::SetIndex(0, kind)));
        // A game piece of each shape, each in another colour, base and band.
        using Game::CompositeModelItemBlock;
        for (int shape = 0; shape < 8; ++shape)
            add(Game::CellValue::Make(
                CompositeModelItemBlock::Index, 0,
                CompositeModelItemBlock::SetColour(
                    CompositeModelItemBlock::SetMarked(
                        CompositeModelItemBlock::SetWide(CompositeModelItemBlock::SetShape(0, shape), shape & 1),
                        (shape & 2) != 0),
                    shape)));
        // Every kind of arrow and bolt; the hand cannon at rest; the bow unloosed, then drawn with an
        // arrow, then half drawn; the crossbow at rest, then drawn with a bolt; the cannon cocked.
        const std::size_t firstArrow = items.size();
        for (int value : BlockRegistry::Block(192)->EnumerateCatalogValues())
            items.push_back({BlockRegistry::Block(value), value});
        const std::size_t cannonAtRest = items.size();
        for (int value : {Game::CellValue::Make(212, 0, 0), Game::CellValue::Make(191, 0, 0x00),
                          Game::CellValue::Make(191, 0, 0x1F), Game::CellValue::Make(191, 0, 0x2A),
                          Game::CellValue::Make(200, 0, 0x00), Game::CellValue::Make(200, 0, 0x6F),
                          Game::CellValue::Make(212, 0, 4)})
            items.push_back({BlockRegistry::Block(value), value});
        const std::size_t cannonCocked = items.size() - 1;
        // The banner compass, the pine cone, the sea glass and the ember, whose picture is drawn at less
        // than a fifth of the size asked for.
        for (int content = 456; content <= 459; ++content)
            items.push_back(
                {BlockRegistry::Block(content), Game::CellValue::Make(content, 0, 0), content == 459 ? 20 : 150});
        // The three kinds of blasting charge, and a kind the charges do not know.
        for (int kind : {0, 1, 2, 5})
            items.push_back({BlockRegistry::Block(214), Game::CellValue::Make(214, 0, kind)});
        // The fertiliser's sack, and the litter of fallen leaves (a thin layer full of gaps).
        items.push_back({BlockRegistry::Block(102), Game::CellValue::Make(102, 0, 0)});
        items.push_back({BlockRegistry::Block(261), Game::CellValue::Make(261, 0, 0), 60});
        // The whistle, a thin picture across the middle of its cell.
        items.push_back({BlockRegistry::Block(160), Game::CellValue::Make(160, 0, 0), 60});

        constexpr int cell = 64, columns = 8;
        const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
        Picture picture(cell * columns, cell * rows);
        const Matrix turn = Matrix::CreateRotationY(0.6f) * Matrix::CreateRotationX(0.45f);
        Game::BlockDrawContext icon;
        icon.Mode = 3;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            float x = (static_cast<float>(i % columns) + 0.5f) * cell;
            float y = (static_cast<float>(rows - 1 - static_cast<int>(i / columns)) + 0.5f) * cell;
            items[i].Block->DrawAsItem(renderer, items[i].Value, Color::White, 30.0f,
                                       turn * Matrix::CreateTranslation(x, y, 0.0f), &icon);
        }
        picture.Finish(renderer,
                       Matrix::CreateOrthographicOffCenter(0.0f, static_cast<float>(picture.Width), 0.0f,
                                                           static_cast<float>(picture.Height), -100.0f, 100.0f),
                       "item_icons.png");

        // Cell i, pixel (dx, dy) from its lower left corner.
        auto at = [&](std::size_t i, int dx, int dy)
        {
            int x = static_cast<int>(i % columns) * cell + dx;
            int y = (rows - 1 - static_cast<int>(i / columns)) * cell + dy;
            return picture.At(x, y);
        };
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const std::string name = items[i].Block->GetDisplayName(nullptr, items[i].Value);
            int drawn = 0, edge = 0;
            for (int dy = 0; dy < cell; ++dy)
                for (int dx = 0; dx < cell; ++dx)
                {
                    bool set = at(i, dx, dy) != Background;
                    drawn += set ? 1 : 0;
                    edge += set && (dx == 0 || dy == 0 || dx == cell - 1 || dy == cell - 1) ? 1 : 0;
                }
            // Well drawn, and inside its cell.
            EXPECT_GT(drawn, items[i].MinDrawn) << i << " " << name;
            EXPECT_EQ(edge, 0) << i << " " << name;
            // Told apart from the icon before it in the grid.
            if (i > 0)
            {
                int differing = 0;
                for (int dy = 0; dy < cell; ++dy)
                    for (int dx = 0; dx < cell; ++dx)
                        differing += Difference(at(i, dx, dy), at(i - 1, dx, dy)) > 30 ? 1 : 0;
                EXPECT_GT(differing, 60) << i << " " << name;
            }
        }
        // Members of one model differ only in their inlay's tile, and that shows: the reed and the
        // silver ore amulets, the wooden and the granite figurines, the reed and the slate brooches. So do
        // the configured items of one model and tile that differ by their tint alone, and the ingots.
        auto index = [&](int content)
        {
            for (std::size_t i = 0; i < items.size(); ++i)
                if (items[i].Value == content)
                    return i;
            ADD_FAILURE() << content;
            return std::size_t{0};
        };
        for (auto [a, b] :
             {std::pair{428, 429}, std::pair{434, 435}, std::pair{464, 465}, std::pair{461, 428}, std::pair{442, 444},
              std::pair{445, 446}, std::pair{448, 449}, std::pair{451, 452}, std::pair{454, 455}})
        {
            int differing = 0;
            for (int dy = 0; dy < cell; ++dy)
                for (int dx = 0; dx < cell; ++dx)
                    differing += Difference(at(index(a), dx, dy), at(index(b), dx, dy)) > 30 ? 1 : 0;
            EXPECT_GT(differing, 40) << a << " and " << b;
        }
        // The arrows are told apart from each other by their heads and fletchings, and the cocked
        // hammer of the cannon shows.
        auto differing = [&](std::size_t a, std::size_t b)
        {
            int count = 0;
            for (int dy = 0; dy < cell; ++dy)
                for (int dx = 0; dx < cell; ++dx)
                    count += Difference(at(a, dx, dy), at(b, dx, dy)) > 30 ? 1 : 0;
            return count;
        };
        for (std::size_t a = firstArrow; a < firstArrow + 9; ++a)
            for (std::size_t b = a + 1; b < firstArrow + 9; ++b)
                EXPECT_GT(differing(a, b), 40) << "arrows " << a - firstArrow << " and " << b - firstArrow;
        EXPECT_GT(differing(cannonAtRest, cannonCocked), 20);
    }

    TEST_F(ItemModelPicturesGlTest, ThinItemsShowTheirBackColourFromBehind)
    {
        struct Case
        {
            int Content;
            float Size;
        };
        for (const Case& c : {Case{420, 60.0f}, Case{422, 60.0f}, Case{423, 100.0f}, Case{424, 30.0f}})
        {
            auto& block = dynamic_cast<Game::TwoToneModelItemBlockBase&>(*BlockRegistry::Block(c.Content));
            // The mean colour of the drawn pixels seen from the front and from behind.
            Engine::Vector3 mean[2];
            for (int side = 0; side < 2; ++side)
            {
                Picture picture(160, 160);
                Game::BlockDrawContext context;
                context.Mode = 3;
                block.DrawAsItem(renderer, Game::CellValue::Make(c.Content, 0, 0), Color::White, c.Size,
                                 Matrix::CreateRotationY(side == 0 ? 0.0f : 3.14159265f) *
                                     Matrix::CreateTranslation(80.0f, 80.0f, 0.0f),
                                 &context);
                const std::string name =
                    "thin_item_" + std::to_string(c.Content) + (side == 0 ? "_front.png" : "_back.png");
                picture.Finish(renderer,
                               Matrix::CreateOrthographicOffCenter(0.0f, 160.0f, 0.0f, 160.0f, -200.0f, 200.0f),
                               name.c_str());
                int count = 0;
                Engine::Vector3 sum(0.0f);
                for (const Color& p : picture.Pixels)
                    if (p != Background)
                    {
                        sum = sum + Engine::Vector3(p.R(), p.G(), p.B());
                        ++count;
                    }
                ASSERT_GT(count, 200) << c.Content << " side " << side;
                mean[side] = sum / static_cast<float>(count);
            }
            // The tile times the front colour from the front, times the back colour from behind.
            const Color front = block.FrontColor, back = block.BackColor;
            auto brightness = [](const Engine::Vector3& v) { return v.X + v.Y + v.Z; };
            const float expected = static_cast<float>(back.R() + back.G() + back.B()) /
                                   static_cast<float>(front.R() + front.G() + front.B());
            EXPECT_NEAR(brightness(mean[1]) / brightness(mean[0]), expected, 0.2f * expected) << c.Content;
            if (back.B() > back.R())
            {
                EXPECT_GT(mean[1].Z / mean[1].X, 1.15f * mean[0].Z / mean[0].X) << c.Content;
            }
        }
    }

    TEST_F(ItemModelPicturesGlTest, AnItemHeldInTheFirstPersonView)
    {
        // The eye at the origin looking along -Z; the hand holds the item low on the right, turned a
        // little towards the eye, as the first-person view draws a held item.
        constexpr int width = 320, height = 200;
        const Matrix projection =
            Matrix::CreatePerspectiveFieldOfView(1.1f, static_cast<float>(width) / height, 0.05f, 10.0f);
        struct Held
        {
            int Value;
            const char* File;
        };
        std::vector<int> counts;
        const int bigEgg = Game::CellValue::Make(Game::TemplateDefinedItemBlock::Index, 0,
                                                 Game::TemplateDefinedItemBlock::SetIndex(0, 5));
        const int crownPiece = Game::CellValue::Make(Game::CompositeModelItemBlock::Index, 0, 0xFF);
        using Game::CellValue;
        for (const Held& held :
             {Held{432, "held_casket.png"}, Held{423, "held_pennant.png"}, Held{439, "held_key.png"},
              Held{467, "held_slate_casket.png"}, Held{bigEgg, "held_egg.png"}, Held{crownPiece, "held_game_piece.png"},
              Held{CellValue::Make(191, 0, 0x2A), "held_bow.png"},
              Held{CellValue::Make(200, 0, 0x6F), "held_crossbow.png"},
              Held{CellValue::Make(212, 0, 4), "held_hand_cannon.png"}, Held{456, "held_compass.png"},
              Held{457, "held_pine_cone.png"}, Held{459, "held_ember.png"}, Held{440, "held_lantern.png"},
              Held{455, "held_copper_ingot.png"}, Held{214, "held_blasting_keg.png"}})
        {
            Picture picture(width, height);
            Game::BlockDrawContext hand;
            hand.Mode = 1;
            Game::BlockType& block = *BlockRegistry::Block(held.Value);
            const Matrix placement = Matrix::CreateRotationY(-0.5f) * Matrix::CreateRotationX(0.2f) *
                                     Matrix::CreateTranslation(0.34f, -0.26f, -0.75f);
            block.DrawAsItem(renderer, held.Value, Color::White, block.InHandScale, placement, &hand);
            picture.Finish(renderer, projection, held.File);
            // Drawn in the lower right of the view, and nowhere in its upper left.
            int lowerRight = 0, upperLeft = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    if (picture.At(x, y) != Background)
                    {
                        lowerRight += x >= width / 2 && y < height / 2 ? 1 : 0;
                        upperLeft += x < width / 3 && y >= height * 2 / 3 ? 1 : 0;
                    }
            EXPECT_GT(lowerRight, 300) << held.File;
            EXPECT_EQ(upperLeft, 0) << held.File;
            counts.push_back(lowerRight);
        }
    }

    TEST_F(ItemModelPicturesGlTest, IconWidgetsDrawTheirItemsInsideTheirOwnRectangles)
    {
        // Icons of several shapes and sizes in a canvas as an inventory lays them out: model items,
        // the two ingots and flat charges. Each is drawn inside its rectangle, about its middle, and
        // nothing is drawn outside the rectangles.
        struct Slot
        {
            int Value;
            Engine::Vector2 Position;
            Engine::Vector2 Size;
            float IconScale;
        };
        const Slot slots[] = {
            {Game::CellValue::Make(440, 15, 0), Engine::Vector2(10.0f, 10.0f), Engine::Vector2(40.0f, 60.0f), 1.0f},
            {Game::CellValue::Make(447, 15, 0), Engine::Vector2(70.0f, 10.0f), Engine::Vector2(60.0f, 60.0f), 1.0f},
            {Game::CellValue::Make(454, 15, 0), Engine::Vector2(150.0f, 20.0f), Engine::Vector2(60.0f, 40.0f), 1.0f},
            {Game::CellValue::Make(214, 15, 0), Engine::Vector2(230.0f, 10.0f), Engine::Vector2(60.0f, 60.0f), 1.0f},
            {Game::CellValue::Make(214, 15, 2), Engine::Vector2(310.0f, 10.0f), Engine::Vector2(60.0f, 60.0f), 0.6f},
            {Game::CellValue::Make(450, 15, 0), Engine::Vector2(390.0f, 10.0f), Engine::Vector2(60.0f, 60.0f), 1.0f},
        };
        constexpr int width = 470, height = 80;
        auto canvas = std::make_shared<Game::CanvasWidget>();
        std::vector<std::shared_ptr<Game::BlockIconWidget>> icons;
        for (const Slot& slot : slots)
        {
            auto icon = std::make_shared<Game::BlockIconWidget>();
            icon->Size(slot.Size);
            icon->IconScale(slot.IconScale);
            icon->Value(slot.Value);
            canvas->Children().Add(icon);
            Game::CanvasWidget::SetPosition(*icon, slot.Position);
            icons.push_back(icon);
        }
        Game::WidgetBase::LayoutWidgetsHierarchy(*canvas, Engine::Vector2(width, height));
        Picture picture(width, height);
        Game::WidgetBase::DrawWidgetsHierarchy(*canvas);
        picture.Finish(renderer, Matrix::Identity, "icon_widgets.png");

        // Rows of the picture from the top, as the interface counts them.
        auto at = [&](int x, int y) { return picture.At(x, height - 1 - y); };
        for (const Slot& slot : slots)
        {
            const int x0 = static_cast<int>(slot.Position.X), y0 = static_cast<int>(slot.Position.Y);
            const int x1 = x0 + static_cast<int>(slot.Size.X), y1 = y0 + static_cast<int>(slot.Size.Y);
            int drawn = 0;
            Engine::Vector2 sum(0.0f);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (at(x, y) != Background)
                    {
                        ++drawn;
                        sum = sum + Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
                    }
            ASSERT_GT(drawn, 100) << slot.Value;
            const Engine::Vector2 middle = sum / static_cast<float>(drawn);
            const Engine::Vector2 centre = slot.Position + slot.Size * 0.5f;
            EXPECT_NEAR(middle.X, centre.X, 8.0f) << slot.Value;
            EXPECT_NEAR(middle.Y, centre.Y, 10.0f) << slot.Value;
        }
        int outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                bool inside = false;
                for (const Slot& slot : slots)
                    inside = inside || (x >= slot.Position.X && x < slot.Position.X + slot.Size.X &&
                                        y >= slot.Position.Y && y < slot.Position.Y + slot.Size.Y);
                outside += !inside && at(x, y) != Background ? 1 : 0;
            }
        EXPECT_EQ(outside, 0);
    }

    TEST_F(ItemModelPicturesGlTest, TheToolsLaddersShotAndWornThingsHaveIconsOfTheirOwn)
    {
        // One icon of each in a row: the six tools, the two ladders, the three kinds of shot, a firework
        // and the five worn things. Each draws inside its square, and no two neighbours look alike.
        namespace C = Game::Contents;
        const int values[] = {
            Game::CellValue::Make(C::StonePick, 15, 0),    Game::CellValue::Make(C::IronPick, 15, 0),
            Game::CellValue::Make(C::StoneShovel, 15, 0),  Game::CellValue::Make(C::IronShovel, 15, 0),
            Game::CellValue::Make(C::StoneAxe, 15, 0),     Game::CellValue::Make(C::IronAxe, 15, 0),
            Game::CellValue::Make(C::WoodenLadder, 15, 0), Game::CellValue::Make(C::IronLadder, 15, 0),
            Game::CellValue::Make(C::Shot, 15, 0),         Game::CellValue::Make(C::Shot, 15, 1),
            Game::CellValue::Make(C::Shot, 15, 2),         Game::CellValue::Make(C::Firework, 15, 0x4B),
            Game::CellValue::Make(C::CrackedBowl, 15, 0),  Game::CellValue::Make(C::TornSack, 15, 0),
            Game::CellValue::Make(C::BrokenBasket, 15, 0), Game::CellValue::Make(C::DriedFlask, 15, 0),
            Game::CellValue::Make(C::EmptyFlask, 15, 0),
        };
        constexpr int cell = 56, count = static_cast<int>(std::size(values)), width = cell * count, height = cell;
        auto canvas = std::make_shared<Game::CanvasWidget>();
        for (int i = 0; i < count; ++i)
        {
            auto icon = std::make_shared<Game::BlockIconWidget>();
            icon->Size(Engine::Vector2(cell - 8.0f, cell - 8.0f));
            icon->Value(values[i]);
            canvas->Children().Add(icon);
            Game::CanvasWidget::SetPosition(*icon, Engine::Vector2(i * cell + 4.0f, 4.0f));
        }
        Game::WidgetBase::LayoutWidgetsHierarchy(*canvas, Engine::Vector2(width, height));
        Picture picture(width, height);
        Game::WidgetBase::DrawWidgetsHierarchy(*canvas);
        picture.Finish(renderer, Matrix::Identity, "new_item_icons.png");

        std::vector<std::vector<Color>> looks(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            int drawn = 0;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                {
                    const Color c = picture.At(i * cell + x, y);
                    looks[static_cast<std::size_t>(i)].push_back(c);
                    drawn += c != Background ? 1 : 0;
                }
            EXPECT_GT(drawn, 60) << values[i];
            if (i > 0)
            {
                EXPECT_NE(looks[static_cast<std::size_t>(i)], looks[static_cast<std::size_t>(i - 1)]) << values[i];
            }
        }
    }
} // namespace ItemModelPicturesGlTests
