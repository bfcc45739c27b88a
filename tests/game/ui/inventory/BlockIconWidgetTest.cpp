// The block icon: its value and the fields read from it, the view it takes from the block type and
// when it takes it again, and where and how it asks the block type to draw itself: the orthographic
// box fitted into the widget, the view, the model matrix, the size and the colour.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/GraphicsDevice.h"
#include "engine/serialization/TypeRegistration.h"
#include "entity/XmlHelpers.h"
#include "game/blocks/BlockClasses.h"
#include "game/blocks/BlockRegistry.h"
#include "game/terrain/CellValue.h"
#include "game/ui/DrawContext.h"
#include "game/ui/WidgetTypes.h"
#include "game/ui/inventory/BlockIconWidget.h"
#include "game/ui/panels/CanvasWidget.h"

namespace BlockIconWidgetTests
{
    namespace
    {
        using Engine::Color;
        using Engine::Matrix;
        using Engine::Vector2;
        using Engine::Vector3;
        using Game::BlockIconWidget;
        using Game::CellValue;

        // A block that answers the icon's questions from fields the test sets and keeps what it was
        // asked to draw.
        class IconProbeBlock : public Game::BlockType
        {
        public:
            struct Drawn
            {
                int Value = 0;
                Color Colour;
                float Size = 0.0f;
                Matrix Model;
                int Mode = 0;
                std::optional<Matrix> ViewToClip;
                const Game::BlockDrawContext* Context = nullptr;
            };

            Vector3 Direction = Vector3(1.0f);
            Vector3 Offset = Vector3(0.0f);
            float Scale = 1.0f;
            mutable int DirectionQuestions = 0;
            mutable std::vector<Drawn> Draws;

            Vector3 GetIconViewDirection(int, const Game::BlockDrawContext*) const override
            {
                ++DirectionQuestions;
                return Direction;
            }
            Vector3 GetIconViewOffset(int, const Game::BlockDrawContext*) const override { return Offset; }
            float GetIconViewScale(int, const Game::BlockDrawContext*) const override { return Scale; }
            void DrawAsItem(Engine::BatchRenderer3D&, int value, Color color, float size, const Matrix& matrix,
                            const Game::BlockDrawContext* context) const override
            {
                Draws.push_back(Drawn{value, color, size, matrix, context->Mode, context->ExtraTransform, context});
            }
            void EmitTerrainGeometry(Game::TerrainMesher&, Game::TerrainGeometry&, int, int, int, int) const override {}
        };

        // A table of three probes, contents 0 to 2.
        void CreateProbeTable()
        {
            static const Engine::Type probe = []
            {
                Game::BlockClasses::All();
                return Engine::TypeRegistration<IconProbeBlock>("Tests::IconProbeBlock")
                    .Base<Game::BlockType>()
                    .Commit();
            }();
            Game::BlockRegistry::CreateBlocks(
                std::vector<Game::BlockClass>{{probe, 0, {}}, {probe, 1, {}}, {probe, 2, {}}});
        }

        IconProbeBlock& Probe(int content)
        {
            return dynamic_cast<IconProbeBlock&>(*Game::BlockRegistry::Block(content));
        }

        // Screen pixels of a viewport of width x height from clip space.
        Vector2 ToScreen(const Vector3& clip, float width, float height)
        {
            return Vector2((clip.X + 1.0f) * width / 2.0f, (1.0f - clip.Y) * height / 2.0f);
        }

        void ExpectNear(Vector2 a, Vector2 b, const std::string& where)
        {
            EXPECT_NEAR(a.X, b.X, 1e-3f) << where;
            EXPECT_NEAR(a.Y, b.Y, 1e-3f) << where;
        }

        class BlockIconWidgetTest : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                CreateProbeTable();
                Engine::GraphicsDevice::Viewport(Engine::Viewport(0, 0, Width, Height, 0.0f, 1.0f));
            }
            void TearDown() override { Engine::GraphicsDevice::Viewport(Engine::Viewport()); }

            // The icon of the size at the position in a canvas as big as the viewport, laid out.
            std::shared_ptr<BlockIconWidget> Placed(Vector2 position, Vector2 size)
            {
                auto icon = std::make_shared<BlockIconWidget>();
                icon->Size(size);
                canvas->Children().Add(icon);
                Game::CanvasWidget::SetPosition(*icon, position);
                Game::WidgetBase::LayoutWidgetsHierarchy(*canvas, Vector2(Width, Height));
                return icon;
            }

            static constexpr int Width = 800;
            static constexpr int Height = 600;
            std::shared_ptr<Game::CanvasWidget> canvas = std::make_shared<Game::CanvasWidget>();
            Game::DrawContext dc;
        };
    } // namespace

    TEST_F(BlockIconWidgetTest, ANewIconShowsContentZeroAtFullLightAndFillsItsParent)
    {
        Probe(0).Direction = Vector3(2.0f, 1.0f, 3.0f);
        BlockIconWidget icon;
        EXPECT_EQ(icon.Value(), 15 << 10);
        EXPECT_EQ(icon.Light(), 15);
        EXPECT_EQ(icon.Contents(), 0);
        EXPECT_EQ(icon.Data(), 0);
        const float infinity = std::numeric_limits<float>::infinity();
        EXPECT_EQ(icon.Size(), Vector2(infinity, infinity));
        EXPECT_EQ(icon.DepthOffset(), 1.0f);
        EXPECT_EQ(icon.Color(), Color::White);
        EXPECT_EQ(icon.IconScale(), 1.0f);
        EXPECT_FALSE(icon.CustomViewMatrix().has_value());
        EXPECT_FALSE(icon.IsHitTestVisible());
        // The light was set through the value, which took the view from content 0.
        EXPECT_EQ(icon.IconView(), Matrix::CreateLookAt(Vector3(2.0f, 1.0f, 3.0f), Vector3(0.0f), Vector3::UnitY));
        // Measuring asks to be drawn and wants the size.
        icon.Size(Vector2(30.0f, 20.0f));
        icon.IsDrawRequired(false);
        icon.MeasureOverride(Vector2(100.0f, 100.0f));
        EXPECT_TRUE(icon.IsDrawRequired());
        EXPECT_EQ(icon.DesiredSize(), Vector2(30.0f, 20.0f));
    }

    TEST_F(BlockIconWidgetTest, TheViewIsTakenAgainOnlyWhenTheValueChangesOrIsZero)
    {
        BlockIconWidget icon;
        IconProbeBlock& block = Probe(1);
        const int value = CellValue::Make(1, 15, 7);
        block.Direction = Vector3(1.0f, 2.0f, 1.0f);
        icon.Value(value);
        const Matrix first = Matrix::CreateLookAt(Vector3(1.0f, 2.0f, 1.0f), Vector3(0.0f), Vector3::UnitY);
        EXPECT_EQ(icon.IconView(), first);
        EXPECT_EQ(block.DirectionQuestions, 1);
        // The same non-zero value again: the block type is not asked, and its new direction not seen.
        block.Direction = Vector3(-1.0f, 1.0f, 0.5f);
        icon.Value(value);
        EXPECT_EQ(block.DirectionQuestions, 1);
        EXPECT_EQ(icon.IconView(), first);
        // Another value of the same block takes the new direction.
        icon.Value(CellValue::Make(1, 15, 8));
        EXPECT_EQ(block.DirectionQuestions, 2);
        EXPECT_EQ(icon.IconView(), Matrix::CreateLookAt(Vector3(-1.0f, 1.0f, 0.5f), Vector3(0.0f), Vector3::UnitY));
        // Zero is taken again every time it is set.
        IconProbeBlock& air = Probe(0);
        const int asked = air.DirectionQuestions;
        icon.Value(0);
        icon.Value(0);
        air.Direction = Vector3(0.0f, 1.0f, 2.0f);
        icon.Value(0);
        EXPECT_EQ(air.DirectionQuestions, asked + 3);
        EXPECT_EQ(icon.IconView(), Matrix::CreateLookAt(Vector3(0.0f, 1.0f, 2.0f), Vector3(0.0f), Vector3::UnitY));
        // A content beyond the table shows the table's first entry.
        icon.Value(CellValue::Make(1000, 15, 0));
        EXPECT_EQ(air.DirectionQuestions, asked + 4);
    }

    TEST_F(BlockIconWidgetTest, EachFieldSetterKeepsTheOtherFieldsOfTheValue)
    {
        struct Case
        {
            const char* Setter;
            int Start;
            int Argument;
            int Expected;
        };
        const int start = CellValue::Make(2, 9, 0x2A5A5);
        const Case cases[] = {
            {"Light", start, 3, CellValue::Make(2, 3, 0x2A5A5)},
            {"Light", start, 0, CellValue::Make(2, 0, 0x2A5A5)},
            {"Data", start, 0x15, CellValue::Make(2, 9, 0x15)},
            {"Data", start, 0x3FFFF, CellValue::Make(2, 9, 0x3FFFF)},
            {"Contents", start, 1, CellValue::Make(1, 9, 0x2A5A5)},
            {"Contents", start, 0, CellValue::Make(0, 9, 0x2A5A5)},
            // Only the field's own bits are written: a light above 15 or a content above 1023 spills
            // into no other field.
            {"Light", start, 0x13, CellValue::Make(2, 3, 0x2A5A5)},
            {"Contents", start, 0x401, CellValue::Make(1, 9, 0x2A5A5)},
        };
        for (const Case& c : cases)
        {
            BlockIconWidget icon;
            icon.Value(c.Start);
            const std::string setter = c.Setter;
            if (setter == "Light")
                icon.Light(c.Argument);
            else if (setter == "Data")
                icon.Data(c.Argument);
            else
                icon.Contents(c.Argument);
            EXPECT_EQ(icon.Value(), c.Expected) << c.Setter << " " << c.Argument;
            EXPECT_EQ(icon.Contents(), CellValue::Content(c.Expected));
            EXPECT_EQ(icon.Light(), CellValue::Light(c.Expected));
            EXPECT_EQ(icon.Data(), CellValue::Data(c.Expected));
        }
        // The data is read with an unsigned shift: all eighteen bits come back.
        BlockIconWidget icon;
        icon.Value(static_cast<int>(0xFFFFC000u) | CellValue::Make(1, 15, 0));
        EXPECT_EQ(icon.Data(), 0x3FFFF);
    }

    TEST_F(BlockIconWidgetTest, TheOrthographicBoxIsFittedIntoTheWidgetAroundItsCentre)
    {
        // A widget 40 wide and 60 high: the box 3.6 units across spans 2 x 40 widget units, centred at
        // (20, 30), world up pointing up on the screen.
        struct Case
        {
            Vector2 Position;
            Vector2 Size;
            float IconScale;
            float Half; // half the box in widget units
        };
        const Case cases[] = {
            {Vector2(100.0f, 50.0f), Vector2(40.0f, 60.0f), 1.0f, 40.0f},
            {Vector2(0.0f, 0.0f), Vector2(60.0f, 40.0f), 1.0f, 40.0f},
            {Vector2(300.0f, 200.0f), Vector2(40.0f, 60.0f), 0.5f, 20.0f},
        };
        for (const Case& c : cases)
        {
            auto icon = Placed(c.Position, c.Size);
            icon->IconScale(c.IconScale);
            ASSERT_EQ(icon->ActualSize(), c.Size);
            const Matrix toClip = icon->ViewToClip(Width, Height);
            const Vector2 centre = c.Position + c.Size * 0.5f;
            auto at = [&](float x, float y)
            { return ToScreen(Vector3::Transform(Vector3(x, y, 0.0f), toClip), Width, Height); };
            const std::string where =
                std::to_string(c.Size.X) + "x" + std::to_string(c.Size.Y) + " scale " + std::to_string(c.IconScale);
            ExpectNear(at(0.0f, 0.0f), centre, where);
            ExpectNear(at(1.8f, 0.0f), centre + Vector2(c.Half, 0.0f), where);
            ExpectNear(at(-1.8f, 0.0f), centre - Vector2(c.Half, 0.0f), where);
            ExpectNear(at(0.0f, 1.8f), centre - Vector2(0.0f, c.Half), where);
            ExpectNear(at(0.0f, -1.8f), centre + Vector2(0.0f, c.Half), where);
            canvas->Children().Remove(*icon);
        }
    }

    TEST_F(BlockIconWidgetTest, TheDepthRangeIsShiftedByTheDepthOffset)
    {
        auto icon = Placed(Vector2(10.0f, 10.0f), Vector2(40.0f, 40.0f));
        auto depth = [&](float viewZ)
        { return Vector3::Transform(Vector3(0.0f, 0.0f, viewZ), icon->ViewToClip(Width, Height)).Z; };
        // The box reaches from 10 in front of the view point to 10 behind it, moved back by the offset.
        for (float offset : {1.0f, 0.0f, 2.5f})
        {
            icon->DepthOffset(offset);
            EXPECT_NEAR(depth(10.0f + offset), 0.0f, 1e-5f) << offset;
            EXPECT_NEAR(depth(offset - 10.0f), 1.0f, 1e-5f) << offset;
            EXPECT_NEAR(depth(offset), 0.5f, 1e-5f) << offset;
        }
    }

    TEST_F(BlockIconWidgetTest, DrawingAsksTheBlockTypeWithItsViewOffsetScaleAndTheWidgetsGlobalColour)
    {
        auto icon = Placed(Vector2(100.0f, 50.0f), Vector2(40.0f, 60.0f));
        IconProbeBlock& block = Probe(2);
        block.Direction = Vector3(1.0f, 1.0f, 1.0f);
        block.Offset = Vector3(0.1f, -0.2f, 0.3f);
        block.Scale = 0.75f;
        const int value = CellValue::Make(2, 15, 3);
        icon->Value(value);
        // The widget's own colour is kept for its owner; the colour transform of the tree tints.
        icon->Color(Color(255, 0, 0));
        canvas->ColorTransform(Color(200, 100, 50));
        Game::WidgetBase::LayoutWidgetsHierarchy(*canvas, Vector2(Width, Height));
        block.Draws.clear();
        icon->Draw(dc);
        ASSERT_EQ(block.Draws.size(), 1u);
        const IconProbeBlock::Drawn& drawn = block.Draws.front();
        EXPECT_EQ(drawn.Value, value);
        EXPECT_EQ(drawn.Colour, icon->GlobalColorTransform());
        EXPECT_EQ(drawn.Colour, Color(200, 100, 50));
        EXPECT_EQ(drawn.Size, 0.75f);
        EXPECT_EQ(drawn.Model, Matrix::CreateTranslation(0.1f, -0.2f, 0.3f));
        EXPECT_EQ(drawn.Mode, 3);
        EXPECT_EQ(drawn.Context, &icon->DrawContext());
        ASSERT_TRUE(drawn.ViewToClip.has_value());
        EXPECT_EQ(*drawn.ViewToClip, icon->IconView() * icon->ViewToClip(Width, Height));
        // The block's origin, moved by its offset, lands in the widget's centre seen along the view.
        const Vector3 clip = Vector3::Transform(Vector3(0.0f), *drawn.ViewToClip);
        ExpectNear(ToScreen(clip, Width, Height), Vector2(120.0f, 80.0f), "origin");
    }

    TEST_F(BlockIconWidgetTest, ACustomViewReplacesTheBlocksViewAndItsOffset)
    {
        auto icon = Placed(Vector2(0.0f, 0.0f), Vector2(50.0f, 50.0f));
        IconProbeBlock& block = Probe(1);
        block.Offset = Vector3(0.5f, 0.5f, 0.5f);
        block.Scale = 1.25f;
        icon->Value(CellValue::Make(1, 15, 0));
        const Matrix custom =
            Matrix::CreateLookAt(Vector3(-1.0f, 0.2f, 0.6f), Vector3(0.0f, 0.2f, 0.0f), Vector3::UnitY);
        icon->CustomViewMatrix(custom);
        block.Draws.clear();
        icon->Draw(dc);
        ASSERT_EQ(block.Draws.size(), 1u);
        EXPECT_EQ(block.Draws[0].Model, Matrix::Identity);
        EXPECT_EQ(block.Draws[0].Size, 1.25f);
        EXPECT_EQ(*block.Draws[0].ViewToClip, custom * icon->ViewToClip(Width, Height));
        // Without it again, the block's view and offset come back.
        icon->CustomViewMatrix(std::nullopt);
        icon->Draw(dc);
        ASSERT_EQ(block.Draws.size(), 2u);
        EXPECT_EQ(block.Draws[1].Model, Matrix::CreateTranslation(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(*block.Draws[1].ViewToClip, icon->IconView() * icon->ViewToClip(Width, Height));
    }

    TEST_F(BlockIconWidgetTest, ALayoutSetsTheIconsFields)
    {
        Game::WidgetTypes::EnsureRegistered();
        auto document = Entities::XmlHelpers::LoadXmlFromString(
            R"(<Layout xmlns="widgets:Game"><BlockIconWidget Name="icon" Contents="2" Data="5" Light="7" Size="32,24" DepthOffset="2.5" IconScale="0.8" Color="10,20,30"/></Layout>)",
            false);
        Game::WidgetBase::LoadContents(*canvas, document.Root());
        auto* icon = Game::FindChild<BlockIconWidget>(canvas->Children(), "icon");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Value(), CellValue::Make(2, 7, 5));
        EXPECT_EQ(icon->Size(), Vector2(32.0f, 24.0f));
        EXPECT_EQ(icon->DepthOffset(), 2.5f);
        EXPECT_EQ(icon->IconScale(), 0.8f);
        EXPECT_EQ(icon->Color(), Color(10, 20, 30));
    }
} // namespace BlockIconWidgetTests
