// The grid of 8 x 8 columns that the world's bodies are kept in: a body changes its grid cell only
// when it crosses a border, the searches around a point and in an area take whole grid cells (the
// area one more all round), and a cast ray finds the nearest body it enters, the first on ties.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/components/body/BodyComponent.h"
#include "game/subsystems/world/BodyTrackingSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace BodyTrackingGlTests
{
    using Engine::Point2;
    using Engine::Vector2;
    using Engine::Vector3;

    namespace
    {
        class BodyTrackingGlTest : public GameTests::BodyWorldTest
        {
        protected:
            void SetUp() override
            {
                BodyWorldTest::SetUp();
                tracking = world->FindSubsystem<Game::BodyTrackingSubsystem>(true);
            }

            static bool Has(const std::vector<Game::BodyComponent*>& list, const Game::BodyComponent* body)
            {
                return std::find(list.begin(), list.end(), body) != list.end();
            }

            Game::BodyTrackingSubsystem* tracking = nullptr;
        };
    } // namespace

    TEST_F(BodyTrackingGlTest, BodiesAreFoundByTheGridCellsAroundThem)
    {
        Game::BodyComponent& near = AddBody("Crate", Vector3(1.5f, 5, 1.5f));
        Game::BodyComponent& sameCell = AddBody("Crate", Vector3(7.5f, 5, 6.5f));
        Game::BodyComponent& nextCell = AddBody("Crate", Vector3(9.5f, 5, 1.5f));
        Game::BodyComponent& farAway = AddBody("Crate", Vector3(-20.5f, 5, 20.5f));
        // In the order they came, whatever their addresses.
        EXPECT_EQ(tracking->Bodies(), (std::vector<Game::BodyComponent*>{&near, &sameCell, &nextCell, &farAway}));
        EXPECT_EQ(Game::BodyTrackingSubsystem::GridCell(Vector3(-0.1f, 0, 8.0f)), Point2(-1, 1));

        // Radius 0 gives the whole grid cell of the point, whatever the distance within it.
        std::vector<Game::BodyComponent*> found;
        tracking->FindBodiesAroundPoint(Vector2(1, 1), 0, found);
        EXPECT_EQ(found.size(), 2u);
        EXPECT_TRUE(Has(found, &near));
        EXPECT_TRUE(Has(found, &sameCell));
        // A radius that reaches over the border takes the next grid cell too; the result is appended to.
        tracking->FindBodiesAroundPoint(Vector2(7, 1), 1.5f, found);
        EXPECT_EQ(found.size(), 5u);
        EXPECT_TRUE(Has(found, &nextCell));
        EXPECT_FALSE(Has(found, &farAway));
        // An area within one grid cell searches the 3 x 3 cells around it.
        found.clear();
        tracking->FindBodiesInArea(Vector2(2, 2), Vector2(3, 3), found);
        EXPECT_EQ(found.size(), 3u);
        EXPECT_FALSE(Has(found, &farAway));

        // Moving within a grid cell keeps it; crossing 8 moves the body to the next cell at once.
        near.Position(Vector3(7.9f, 5, 1.5f));
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(1, 1), 0, found);
        EXPECT_TRUE(Has(found, &near));
        near.Position(Vector3(8.1f, 5, 1.5f));
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(1, 1), 0, found);
        EXPECT_FALSE(Has(found, &near));
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(9, 1), 0, found);
        EXPECT_EQ(std::count(found.begin(), found.end(), &near), 1);

        // A body whose entity leaves is forgotten.
        std::uint64_t removals = tracking->RemovalCount();
        ASSERT_TRUE(world->RemoveEntity(*farAway.Entity(), true));
        EXPECT_FALSE(tracking->IsTracked(&farAway));
        EXPECT_EQ(tracking->RemovalCount(), removals + 1);
        ASSERT_TRUE(world->RemoveEntity(*sameCell.Entity(), true));
        Game::BodyComponent& later = AddBody("Crate", Vector3(3.5f, 5, 3.5f));
        EXPECT_EQ(tracking->Bodies(), (std::vector<Game::BodyComponent*>{&near, &nextCell, &later}));
    }

    TEST_F(BodyTrackingGlTest, BodiesSpreadOverManyGridCellsAreEachFoundInTheirOwnInCellOrder)
    {
        // 12 x 8 grid cells on both sides of the origin, two bodies in each: enough cells for the grid's
        // table to grow several times.
        std::vector<std::vector<Game::BodyComponent*>> cells;
        for (int cz = -4; cz < 4; ++cz)
            for (int cx = -6; cx < 6; ++cx)
            {
                Vector3 corner(static_cast<float>(cx) * 8.0f, 5.0f, static_cast<float>(cz) * 8.0f);
                cells.push_back({&AddBody("Crate", corner + Vector3(1.5f, 0, 2.5f)),
                                 &AddBody("Crate", corner + Vector3(6.5f, 0, 5.5f))});
            }
        auto cellAt = [&](int cx, int cz) -> std::vector<Game::BodyComponent*>&
        { return cells[static_cast<std::size_t>((cz + 4) * 12 + cx + 6)]; };
        for (int cz = -4; cz < 4; ++cz)
            for (int cx = -6; cx < 6; ++cx)
            {
                std::vector<Game::BodyComponent*> found;
                tracking->FindBodiesAroundPoint(
                    Vector2(static_cast<float>(cx) * 8.0f + 4.0f, static_cast<float>(cz) * 8.0f + 4.0f), 0, found);
                EXPECT_EQ(found, cellAt(cx, cz)) << cx << ", " << cz;
            }
        // Around a point: the cells by x, then z within each, and each cell's bodies in the order they came.
        std::vector<Game::BodyComponent*> found, expected;
        tracking->FindBodiesAroundPoint(Vector2(-4.0f, 4.0f), 8.0f, found);
        for (int cx = -2; cx <= 0; ++cx)
            for (int cz = -1; cz <= 1; ++cz)
                expected.insert(expected.end(), cellAt(cx, cz).begin(), cellAt(cx, cz).end());
        EXPECT_EQ(found, expected);
        // A cell that empties stays empty, and one that no body was ever in gives nothing.
        Game::BodyComponent* moved = cellAt(5, 3)[0];
        moved->Position(Vector3(200.5f, 5, 200.5f));
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(44.0f, 28.0f), 0, found);
        EXPECT_EQ(found, std::vector<Game::BodyComponent*>{cellAt(5, 3)[1]});
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(204.0f, 204.0f), 0, found);
        EXPECT_EQ(found, std::vector<Game::BodyComponent*>{moved});
        found.clear();
        tracking->FindBodiesAroundPoint(Vector2(-300.0f, 100.0f), 0, found);
        EXPECT_TRUE(found.empty());
    }

    TEST_F(BodyTrackingGlTest, ARayFindsTheNearestBodyItEnters)
    {
        Game::BodyComponent& first = AddBody("Crate", Vector3(4.5f, 5, 0.5f));
        Game::BodyComponent& second = AddBody("Crate", Vector3(10.5f, 5, 0.5f));
        Game::BodyComponent& twin = AddBody("Crate", Vector3(10.5f, 5, 0.5f));
        auto any = [](Game::BodyComponent&, float) { return true; };
        auto hit = tracking->Raycast(Vector3(0.5f, 5.25f, 0.5f), Vector3(20.5f, 5.25f, 0.5f), 0, any);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Body, &first);
        EXPECT_NEAR(hit->Distance, 3.75f, 1e-4f);
        EXPECT_NEAR(hit->HitPoint().X, 4.25f, 1e-4f);
        // The predicate passes over a body; of two at the same distance the first found is kept.
        auto notFirst = [&](Game::BodyComponent& body, float) { return &body != &first; };
        hit = tracking->Raycast(Vector3(0.5f, 5.25f, 0.5f), Vector3(20.5f, 5.25f, 0.5f), 0, notFirst);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Body, &second);
        EXPECT_NE(hit->Body, &twin);
        // A segment that ends short of every box finds none; inflating the boxes reaches them.
        EXPECT_FALSE(tracking->Raycast(Vector3(0.5f, 5.25f, 0.5f), Vector3(4.0f, 5.25f, 0.5f), 0, any).has_value());
        hit = tracking->Raycast(Vector3(0.5f, 5.25f, 0.5f), Vector3(4.0f, 5.25f, 0.5f), 0.5f, any);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Body, &first);
        EXPECT_NEAR(hit->Distance, 3.25f, 1e-4f);
    }
} // namespace BodyTrackingGlTests
