// The bevelled rectangle: its outline follows its size, its geometry is built once into caches and
// rebuilt only after a change (of a setting, its size or its scale on the screen), and the square
// immediate form queues lit bands, a centre and a fading shadow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/SolidBatch2D.h"
#include "game/ui/controls/BevelledRectangleWidget.h"
#include "game/ui/DrawContext.h"
#include "game/ui/panels/CanvasWidget.h"

namespace BevelledRectangleWidgetTests
{
    using namespace Game;
    using Engine::Color;
    using Engine::Matrix;
    using Engine::Vector2;

    namespace
    {
        constexpr float Infinity = std::numeric_limits<float>::infinity();

        struct Box
        {
            Vector2 Min{Infinity, Infinity};
            Vector2 Max{-Infinity, -Infinity};
        };

        // The box around the triangle vertices start .. end - 1 (to the last one without an end).
        Box TriangleBox(const Engine::SolidBatch2D& batch, int start, int end = -1)
        {
            Box box;
            for (int i = start; i < (end < 0 ? batch.TriangleVertices.Count() : end); ++i)
            {
                Engine::Vector3 p = batch.TriangleVertices[i].Position;
                box.Min = Vector2::Min(box.Min, Vector2(p.X, p.Y));
                box.Max = Vector2::Max(box.Max, Vector2(p.X, p.Y));
            }
            return box;
        }

        // The area of the quad of the four vertices from first on.
        float QuadArea(const Engine::SolidBatch2D& batch, int first)
        {
            float twice = 0.0f;
            for (int i = 0; i < 4; ++i)
            {
                Engine::Vector3 a = batch.TriangleVertices[first + i].Position;
                Engine::Vector3 b = batch.TriangleVertices[first + (i + 1) % 4].Position;
                twice += a.X * b.Y - b.X * a.Y;
            }
            return std::abs(twice) / 2.0f;
        }

        void ExpectBox(const Box& box, Vector2 min, Vector2 max)
        {
            EXPECT_NEAR(box.Min.X, min.X, 0.01f);
            EXPECT_NEAR(box.Min.Y, min.Y, 0.01f);
            EXPECT_NEAR(box.Max.X, max.X, 0.01f);
            EXPECT_NEAR(box.Max.Y, max.Y, 0.01f);
        }

        bool HasVertexColored(const Engine::SolidBatch2D& batch, Color color)
        {
            for (int i = 0; i < batch.TriangleVertices.Count(); ++i)
                if (batch.TriangleVertices[i].Color == color)
                    return true;
            return false;
        }

        // A panel of 100 x 40 layout units inside a canvas that shows it at the given scale.
        class BevelledRectangleWidgetTest : public ::testing::Test
        {
        protected:
            BevelledRectangleWidgetTest()
            {
                root->Children().Add(panel);
                Layout(1.0f, Vector2(100.0f, 40.0f));
            }

            void Layout(float scale, Vector2 size)
            {
                root->RenderTransform(Matrix::CreateScale(scale, scale, 1.0f));
                panel->Size(size);
                WidgetBase::LayoutWidgetsHierarchy(*root, Vector2(1000.0f, 1000.0f));
            }

            // Draws the panel alone; the box of what it queued, in screen pixels.
            Box Draw()
            {
                Engine::SolidBatch2D& batch = *dc.Renderer2D().GetSolidBatch(0);
                int start = batch.TriangleVertices.Count();
                panel->Draw(dc);
                return TriangleBox(batch, start);
            }

            std::shared_ptr<CanvasWidget> root = std::make_shared<CanvasWidget>();
            std::shared_ptr<BevelledRectangleWidget> panel = std::make_shared<BevelledRectangleWidget>();
            DrawContext dc;
        };
    } // namespace

    TEST_F(BevelledRectangleWidgetTest, StartsAsARaisedRoundedPanelThatTakesNoHits)
    {
        BevelledRectangleWidget fresh;
        EXPECT_EQ(fresh.CornerRadius(), 6.0f);
        EXPECT_EQ(fresh.CornerStyle(), 3);
        EXPECT_EQ(fresh.BevelSize(), 2.0f);
        EXPECT_EQ(fresh.AmbientLight(), 0.6f);
        EXPECT_EQ(fresh.DirectionalLight(), 0.4f);
        EXPECT_EQ(fresh.CenterColor(), Color(181, 172, 154, 255));
        EXPECT_EQ(fresh.BevelColor(), Color(181, 172, 154, 255));
        EXPECT_EQ(fresh.ShadowColor(), Color(0, 0, 0, 32));
        EXPECT_EQ(fresh.ShadowSize(), 2.0f);
        EXPECT_EQ(fresh.Size(), Vector2(Infinity, Infinity));
        EXPECT_EQ(fresh.TextureScale(), 1.0f);
        EXPECT_FALSE(fresh.IsHitTestVisible());
        EXPECT_FALSE(fresh.IsGeometryValid());
    }

    TEST_F(BevelledRectangleWidgetTest, TheOutlineFollowsTheSizeAndASettingChangeOnlyWhenItDiffers)
    {
        const ShapeGeometry::Corners& corners = panel->Corners();
        ASSERT_EQ(corners.Count(), 4);
        const Vector2 expected[4] = {{0, 0}, {100, 0}, {100, 40}, {0, 40}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(corners[i].Equals(CornerPoint{expected[i], 6.0f, 3})) << i;
        Draw();
        EXPECT_TRUE(panel->IsGeometryValid());

        // The same size and settings again: nothing to rebuild.
        Layout(1.0f, Vector2(100.0f, 40.0f));
        panel->CornerRadius(6.0f);
        panel->CenterColor(Color(181, 172, 154));
        EXPECT_TRUE(panel->IsGeometryValid());

        // A new size rewrites every corner.
        Layout(1.0f, Vector2(120.0f, 30.0f));
        EXPECT_FALSE(panel->IsGeometryValid());
        EXPECT_EQ(corners[2].Position, Vector2(120.0f, 30.0f));
        // The face with one pixel of soft edge, and the shadow 2 + 2 beyond the outline.
        ExpectBox(Draw(), Vector2(-1.0f, -1.0f), Vector2(124.0f, 34.0f));

        // Every setting that shapes the geometry invalidates it once it differs; a corner setting also
        // rewrites the corners at the next arrange.
        auto changes = {+[](BevelledRectangleWidget& w) { w.CornerRadius(3.0f); },
                        +[](BevelledRectangleWidget& w) { w.CornerStyle(0); },
                        +[](BevelledRectangleWidget& w) { w.BevelSize(-2.0f); },
                        +[](BevelledRectangleWidget& w) { w.AmbientLight(0.5f); },
                        +[](BevelledRectangleWidget& w) { w.DirectionalLight(0.5f); },
                        +[](BevelledRectangleWidget& w) { w.CenterColor(Color(1, 2, 3)); },
                        +[](BevelledRectangleWidget& w) { w.BevelColor(Color(1, 2, 3)); },
                        +[](BevelledRectangleWidget& w) { w.ShadowColor(Color(1, 2, 3)); },
                        +[](BevelledRectangleWidget& w) { w.ShadowSize(5.0f); }};
        for (auto change : changes)
        {
            Draw();
            ASSERT_TRUE(panel->IsGeometryValid());
            change(*panel);
            EXPECT_FALSE(panel->IsGeometryValid());
        }
        Layout(1.0f, Vector2(120.0f, 30.0f));
        EXPECT_TRUE(corners[0].Equals(CornerPoint{Vector2(0, 0), 3.0f, 0}));
    }

    TEST_F(BevelledRectangleWidgetTest, ANewScaleOnTheScreenRebuildsTheGeometryForThatScale)
    {
        panel->ShadowColor(Color::Transparent);
        ExpectBox(Draw(), Vector2(-1.0f, -1.0f), Vector2(101.0f, 41.0f));

        // Twice the size on the screen: the soft edge stays one pixel wide, so the geometry was built anew
        // (the cached one, scaled, would reach two pixels out). The next frame draws the same from the cache.
        Layout(2.0f, Vector2(100.0f, 40.0f));
        for (int frame = 0; frame < 2; ++frame)
        {
            SCOPED_TRACE(frame);
            ExpectBox(Draw(), Vector2(-1.0f, -1.0f), Vector2(201.0f, 81.0f));
            EXPECT_TRUE(panel->IsGeometryValid());
        }
    }

    TEST_F(BevelledRectangleWidgetTest, OnlyARaisedPanelWithAVisibleShadowColourCastsAShadow)
    {
        struct Case
        {
            float Bevel;
            Color Shadow;
            bool Cast;
        };
        const Case cases[] = {
            {2.0f, Color(0, 0, 0, 32), true},
            {0.0f, Color(0, 0, 0, 32), false},
            {-2.0f, Color(0, 0, 0, 32), false},
            {2.0f, Color::Transparent, false},
        };
        for (const Case& c : cases)
        {
            panel->BevelSize(c.Bevel);
            panel->ShadowColor(c.Shadow);
            SCOPED_TRACE(c.Bevel);
            // The shadow band reaches ShadowSize beyond the outline and lies ShadowSize to the right and down.
            if (c.Cast)
                ExpectBox(Draw(), Vector2(-1.0f, -1.0f), Vector2(104.0f, 44.0f));
            else
                ExpectBox(Draw(), Vector2(-1.0f, -1.0f), Vector2(101.0f, 41.0f));
        }
        // The face is the centre colour at the ambient light: (181, 172, 154) x 0.6.
        EXPECT_TRUE(HasVertexColored(*dc.Renderer2D().GetSolidBatch(0), Color(108, 103, 92)));
    }

    TEST_F(BevelledRectangleWidgetTest, APanelWithoutVisibleColoursIsNotDrawn)
    {
        panel->CenterColor(Color::Transparent);
        panel->BevelColor(Color(0, 0, 0, 0));
        Layout(1.0f, Vector2(100.0f, 40.0f));
        EXPECT_FALSE(panel->IsDrawRequired());
        dc.CollectAndSort(*root);
        EXPECT_TRUE(dc.DrawItems().empty());

        panel->BevelColor(Color(10, 20, 30, 1));
        Layout(1.0f, Vector2(100.0f, 40.0f));
        dc.CollectAndSort(*root);
        ASSERT_EQ(dc.DrawItems().size(), 1u);
        EXPECT_EQ(dc.DrawItems()[0].Widget, panel.get());
    }

    TEST(QueueBevelledRectangleTest, BandsAreLitByTheirSideAndARaisedRectangleCastsAFadingShadow)
    {
        const Color bevel(201, 101, 51);
        const Color centre(101, 201, 41);
        const Color shadow(0, 0, 0, 64);
        struct Case
        {
            float Bevel;
            // Top, right, bottom, left.
            Color Bands[4];
            int Vertices;
        };
        const Case cases[] = {
            // Raised: lit from the top (1.0), the right half (0.8), in shade below (0.3) and left (0.45);
            // five quads, then the shadow's three triangles and two quads.
            {4.0f,
             {Color(201, 101, 51), Color(160, 80, 40), Color(60, 30, 15), Color(90, 45, 22)},
             5 * 4 + 3 * 3 + 2 * 4},
            // Sunken: the other way round, and no shadow.
            {-4.0f, {Color(60, 30, 15), Color(90, 45, 22), Color(201, 101, 51), Color(160, 80, 40)}, 5 * 4},
        };
        for (const Case& c : cases)
        {
            Engine::SolidBatch2D batch;
            BevelledRectangleWidget::QueueBevelledRectangle(nullptr, &batch, Vector2(10, 20), Vector2(50, 40), 0.0f,
                                                            c.Bevel, centre, bevel, shadow, 0.6f, 0.4f, 1.0f);
            ASSERT_EQ(batch.TriangleVertices.Count(), c.Vertices) << c.Bevel;
            for (int band = 0; band < 4; ++band)
                EXPECT_EQ(batch.TriangleVertices[band * 4].Color, c.Bands[band]) << c.Bevel << " band " << band;
            Box bands = TriangleBox(batch, 0, 16);
            EXPECT_EQ(bands.Min, Vector2(10, 20));
            EXPECT_EQ(bands.Max, Vector2(50, 40));
            // The centre, inside the bands, at the ambient light.
            EXPECT_EQ(batch.TriangleVertices[16].Color, Color(60, 120, 24));
            Box inner = TriangleBox(batch, 16, 20);
            EXPECT_EQ(inner.Min, Vector2(14, 24));
            EXPECT_EQ(inner.Max, Vector2(46, 36));
        }

        // The shadow fades from the shadow colour at the rectangle's lower right edges to nothing 1.5 bevels
        // beyond them.
        Engine::SolidBatch2D batch;
        BevelledRectangleWidget::QueueBevelledRectangle(nullptr, &batch, Vector2(10, 20), Vector2(50, 40), 0.0f, 4.0f,
                                                        centre, bevel, shadow, 0.6f, 0.4f, 1.0f);
        Box cast = TriangleBox(batch, 20, batch.TriangleVertices.Count());
        EXPECT_EQ(cast.Min, Vector2(10, 20));
        EXPECT_EQ(cast.Max, Vector2(56, 46));
        const Engine::Vector3 dark[] = {{14, 40, 0}, {50, 24, 0}, {50, 40, 0}};
        for (int i = 20; i < batch.TriangleVertices.Count(); ++i)
        {
            const Engine::ColorVertex& v = batch.TriangleVertices[i];
            bool onEdge = std::find(std::begin(dark), std::end(dark), v.Position) != std::end(dark);
            EXPECT_EQ(v.Color, onEdge ? shadow : Color::Transparent) << v.Position.X << ", " << v.Position.Y;
        }

        // Without a bevel the whole rectangle is the centre, lit by the ambient light alone, and the four
        // bands have no area; nothing casts a shadow.
        Engine::SolidBatch2D flat;
        BevelledRectangleWidget::QueueBevelledRectangle(nullptr, &flat, Vector2(10, 20), Vector2(50, 40), 0.0f, 0.0f,
                                                        centre, bevel, shadow, 0.6f, 0.4f, 1.0f);
        ASSERT_EQ(flat.TriangleVertices.Count(), 20);
        Box whole = TriangleBox(flat, 16, 20);
        EXPECT_EQ(whole.Min, Vector2(10, 20));
        EXPECT_EQ(whole.Max, Vector2(50, 40));
        EXPECT_EQ(flat.TriangleVertices[16].Color, Color(60, 120, 24));
        for (int band = 0; band < 4; ++band)
            EXPECT_EQ(QuadArea(flat, band * 4), 0.0f) << "band " << band;
    }
} // namespace BevelledRectangleWidgetTests
