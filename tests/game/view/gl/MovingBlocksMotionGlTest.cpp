// The motion of moving block sets over a granite floor up to y 4: arrival and its report every
// frame, the cap of 0.95 cell a frame, no motion over a chunk not ready, the snap back against the
// motion when a handler stops a set, a set refused when it starts in solid cells, boxes that only
// touch, and the saved motion with and without smoothness.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "entity/ValueTree.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainChunk.h"
#include "game/view/MovingBlockSetListener.h"
#include "game/view/MovingBlocksSubsystem.h"
#include "tests/game/components/BodyTestWorld.h"

namespace MovingBlocksMotionGlTests
{
    using Engine::Point3;
    using Engine::Vector2;
    using Engine::Vector3;
    using Game::CellValue;
    using Game::MovingBlock;
    using Game::MovingBlockSet;

    namespace
    {
        constexpr int Sand = 7;

        // The tests share one pattern: add sets, step them with Frame, then read their positions
        // and the reports gathered in stops. The two handlers are the fixture's only influence on
        // the motion, and only through stopOnTerrain.
        class MovingBlocksMotionGlTest : public GameTests::BodyWorldTest
        {
        protected:
            void SetUp() override
            {
                BodyWorldTest::SetUp();
                moving = world->FindSubsystem<Game::MovingBlocksSubsystem>(true);
                // Both handlers capture the fixture. The first runs when a set meets terrain and
                // lets it carry on unless stopOnTerrain is set; the second records the report of a
                // set that arrived or was stopped.
                listener.Subscribe(
                    *moving,
                    [this](MovingBlockSet& set, const Point3&)
                    {
                        if (stopOnTerrain)
                            set.Stop();
                    },
                    [this](MovingBlockSet& set) { stops.push_back(&set); });
            }

            void TearDown() override
            {
                // Comes before the base class tears down, while the subsystem still exists and
                // before the fixture the handlers capture goes away.
                listener.Unsubscribe();
                BodyWorldTest::TearDown();
            }

            // One update of the sets with a clock step of dt.
            void Frame(float dt)
            {
                // The step must be fixed before the clock updates, and the sets get the same dt
                // afterwards, so that clock and motion agree. Nothing else in the world is updated
                // here.
                clock->FixedTimeStep(dt);
                clock->TimeSpeed(1.0f);
                clock->Update();
                moving->Update(dt);
            }

            // Adds a set of one block at offset zero, with no acceleration or drag, so that it
            // moves by speed times dt up to the cap. The subsystem owns the result, which is null
            // when the set is refused and must not be used after its removal.
            MovingBlockSet* Add(const Vector3& from, const Vector3& to, float speed, bool testCollision = false,
                                const Vector2& smoothness = Vector2(0, 0))
            {
                return moving->AddMovingBlockSet(from, to, speed, 0.0f, 0.0f, smoothness,
                                                 {MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}}, "set",
                                                 std::any(), testCollision);
            }

            Game::MovingBlocksSubsystem* moving = nullptr;
            Game::MovingBlockSetListener listener;
            // Grows over frames, because Frame does not clear it; a test that counts the reports
            // of one frame clears it first. The pointers are not owned.
            std::vector<MovingBlockSet*> stops;
            bool stopOnTerrain = false;
        };
    } // namespace

    TEST_F(MovingBlocksMotionGlTest, SetsMoveAtMostNineTenthsAndAHalfOfACellAFrameAndReportTheirArrivalEveryFrame)
    {
        // Speed 100 at a step of 0.1 would be ten cells: 0.95 at most (v = 9.5).
        MovingBlockSet* fast = Add(Vector3(0, 10, 0), Vector3(20, 10, 0), 100.0f);
        Frame(0.1f);
        EXPECT_NEAR(fast->Position.X, 0.95f, 1e-4f);
        EXPECT_NEAR(fast->CurrentVelocity.X, 9.5f, 1e-3f);
        // The set has covered 0.95 of its 20 cells, so no arrival may be reported yet.
        EXPECT_TRUE(stops.empty());
        // A set whose target is its position arrives at once and is reported each frame until removed.
        MovingBlockSet* still = Add(Vector3(3, 10, 3), Vector3(3, 10, 3), 1.0f);
        // The fast set keeps moving through these frames. Even after the five moving frames of
        // this test it has gone only 4.75 of 20 cells, so a single report can only be the resting
        // set's.
        for (int frame = 1; frame <= 3; ++frame)
        {
            stops.clear();
            Frame(0.1f);
            ASSERT_EQ(stops.size(), 1u) << frame;
            EXPECT_EQ(stops[0], still);
            EXPECT_EQ(still->CurrentVelocity, Vector3(0, 0, 0));
        }
        moving->RemoveMovingBlockSet(still);
        // Drops the report left by the last round of the loop, which would otherwise hide whether
        // the removed set is still reported.
        stops.clear();
        Frame(0.1f);
        EXPECT_TRUE(stops.empty());
        // A step of 0 moves nothing.
        const Vector3 before = fast->Position;
        Frame(0.0f);
        EXPECT_EQ(fast->Position, before);
    }

    TEST_F(MovingBlocksMotionGlTest, NoSetMovesOverAChunkThatIsNotReady)
    {
        MovingBlockSet* set = Add(Vector3(2, 10, 2), Vector3(12, 10, 2), 5.0f);
        Game::TerrainChunk* chunk = terrain->ChunkAtCell(2, 2);
        for (int state : {4, 5})
        {
            // The state is written directly, and 4 goes first so that the set is still at its
            // start. At 5 the same set moves 5 * 0.1 = 0.5 cell, from X 2 to 2.5, well inside the
            // chunk.
            chunk->State = state;
            const Vector3 before = set->Position;
            Frame(0.1f);
            if (state < 5)
                EXPECT_EQ(set->Position, before) << state;
            else
                EXPECT_GT(set->Position.X, before.X) << state;
        }
        // Such a set is accepted, because no collision test is asked for, and then simply waits at
        // its start.
        MovingBlockSet* outside = Add(Vector3(500, 10, 2), Vector3(510, 10, 2), 5.0f);
        Frame(0.1f);
        EXPECT_EQ(outside->Position, Vector3(500, 10, 2)) << "no chunk at all";
    }

    TEST_F(MovingBlocksMotionGlTest, AStoppedSetSnapsBackToTheCellGridAgainstItsMotion)
    {
        stopOnTerrain = true;
        struct Case
        {
            Vector3 From, To;
            Vector3 Snapped;
        };
        // Sliding half sunk in the floor (its cells reach y 4), the first frame meets the granite: toward
        // +X the set ends at the floor of its X, toward -X at the ceiling; falling onto the floor, at the
        // ceiling of its Y, on the floor's top. Across the other axes nothing changes.
        const Case cases[] = {
            {Vector3(2.0f, 4.5f, 2.0f), Vector3(9.0f, 4.5f, 2.0f), Vector3(2.0f, 4.5f, 2.0f)},
            {Vector3(9.0f, 4.5f, 2.0f), Vector3(2.0f, 4.5f, 2.0f), Vector3(9.0f, 4.5f, 2.0f)},
            {Vector3(2.0f, 7.0f, 2.0f), Vector3(2.0f, 4.0f, 2.0f), Vector3(2.0f, 5.0f, 2.0f)},
        };
        // Speed 3 at a step of 0.1 is 0.3 cell a frame. Toward +X the set gets to 2.3 and its
        // floor is 2; toward -X it gets to 8.7 and its ceiling is 9. The falling set first enters
        // the floor in its seventh frame, at 7 - 2.1 = 4.9, and its ceiling is 5.
        for (const Case& c : cases)
        {
            MovingBlockSet* set = Add(c.From, c.To, 3.0f);
            stops.clear();
            // Arrival is reported through the same list, so a set that passed through the granite
            // would end this loop too. It is the position check below that tells a snap from an
            // arrival.
            for (int frame = 0; frame < 40 && stops.empty(); ++frame)
                Frame(0.1f);
            ASSERT_FALSE(stops.empty());
            EXPECT_EQ(set->Position, c.Snapped);
            // A set left behind would get in the way of a later case: the first one, resting at X
            // 2 and Y 4.5, lies right under the third one's fall.
            moving->RemoveMovingBlockSet(set);
        }
    }

    TEST_F(MovingBlocksMotionGlTest, ASetStartingInSolidCellsIsRefusedOnlyWhenAHandlerStopsIt)
    {
        // Y 3 is inside the floor, but the handler does not stop the set yet, so contact alone
        // does not refuse it. It stays in the world, which is why the next cases use another
        // column.
        EXPECT_NE(Add(Vector3(2, 3, 2), Vector3(2, 9, 2), 1.0f, true), nullptr) << "nobody stops it";
        stopOnTerrain = true;
        EXPECT_EQ(Add(Vector3(5, 3, 5), Vector3(5, 9, 5), 1.0f, true), nullptr);
        // Starts in the very cells just refused, with the handler still ready to stop it: without
        // the collision test nothing is checked when the set is added.
        EXPECT_NE(Add(Vector3(5, 3, 5), Vector3(5, 9, 5), 1.0f, false), nullptr) << "no test asked for";
        EXPECT_NE(Add(Vector3(5, 12, 5), Vector3(5, 19, 5), 1.0f, true), nullptr) << "in the air";
    }

    TEST_F(MovingBlocksMotionGlTest, AnOwnerFindsItsSetByIdAndTag)
    {
        const std::vector<MovingBlock> blocks{MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}};
        MovingBlockSet* plain =
            moving->AddMovingBlockSet(Vector3(1, 10, 1), Vector3(1, 10, 1), blocks, "arm", std::any());
        MovingBlockSet* east =
            moving->AddMovingBlockSet(Vector3(3, 10, 1), Vector3(3, 10, 1), blocks, "arm", std::any(Point3(3, 9, 1)));
        MovingBlockSet* named = moving->AddMovingBlockSet(Vector3(5, 10, 1), Vector3(5, 10, 1), blocks, "door",
                                                          std::any(std::string("north")));
        struct Case
        {
            const char* Id;
            std::any Tag;
            MovingBlockSet* Found;
        };
        // Id and tag must both match, and an empty tag finds only a set without one. Tags of
        // different types are simply unequal: asking for a number where the set has a string gives
        // null and does not throw.
        const Case cases[] = {
            {"arm", std::any(), plain},
            {"arm", std::any(Point3(3, 9, 1)), east},
            {"arm", std::any(Point3(3, 9, 2)), nullptr},
            {"arm", std::any(std::string("north")), nullptr},
            {"door", std::any(std::string("north")), named},
            {"door", std::any(), nullptr},
            {"door", std::any(1.5), nullptr},
            {"gate", std::any(), nullptr},
        };
        for (const Case& c : cases)
            EXPECT_EQ(moving->FindMovingBlockSet(c.Id, c.Tag), c.Found) << c.Id;
        // The set without a tag was added before the one tagged with a cell, so it is the first
        // with this id.
        EXPECT_EQ(moving->FindMovingBlockSet("arm"), plain) << "the first with the id, whatever its tag";
    }

    TEST_F(MovingBlocksMotionGlTest, SetsWhoseBoxesOnlyTouchNeitherOverlapNorStopEachOther)
    {
        // The speed of 0 keeps both sets in place while the boxes are queried. Their unit boxes, X
        // 2 to 3 and X 3 to 4, share only the plane at X 3.
        MovingBlockSet* a = Add(Vector3(2, 10, 2), Vector3(2, 10, 2.5f), 0.0f);
        MovingBlockSet* b = Add(Vector3(3, 10, 2), Vector3(3, 10, 2.5f), 0.0f);
        std::vector<MovingBlockSet*> found;
        // The query box is exactly the second set's, so it touches the first at X 3 without
        // overlapping it. The later box, from X 2.5 to 3.5, reaches half a cell into each.
        moving->FindMovingBlockSets(Engine::BoundingBox(Vector3(3, 10, 2), Vector3(4, 11, 3)), false, found);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0], b);
        found.clear();
        moving->FindMovingBlockSets(Engine::BoundingBox(Vector3(2.5f, 10, 2), Vector3(3.5f, 11, 3)), false, found);
        EXPECT_EQ(found.size(), 2u);
        // Both now slide along the shared plane. One frame takes them from Z 2 to 2.1, short of
        // their target at 2.5, so a report could only mean that they had stopped each other.
        a->Speed = b->Speed = 1.0f;
        Frame(0.1f);
        EXPECT_TRUE(stops.empty()) << "neighbours in touching cells";
        EXPECT_GT(a->Position.Z, 2.0f);
        EXPECT_GT(b->Position.Z, 2.0f);
    }

    TEST_F(MovingBlocksMotionGlTest, ASavedSetComesBackWithItsMotionAndSmoothnessOnlyWhenItHasSome)
    {
        struct Case
        {
            Vector2 Smoothness;
            bool Written;
            std::any Tag;
        };
        // A piston tags its set with its cell.
        for (const Case& c :
             {Case{Vector2(0, 0), false, std::string("north")}, Case{Vector2(1.5f, 2.0f), true, Point3(4, -5, 6)}})
        {
            // The set loaded in the previous round is still there. The front is read anew each
            // time because every removal changes the list.
            while (!moving->MovingBlockSets().empty())
                moving->RemoveMovingBlockSet(moving->MovingBlockSets().front().get());
            // Speed, acceleration and drag all differ, so that mixed-up fields would show after
            // loading. The second block has a negative offset and a plain cell value to prove that
            // sign, order and value survive.
            MovingBlockSet* set = moving->AddMovingBlockSet(
                Vector3(2.5f, 10, 2), Vector3(8, 10, 2), 2.0f, 0.5f, 0.25f, c.Smoothness,
                {MovingBlock{Point3(0, 0, 0), CellValue::Make(Sand, 0, 0)}, MovingBlock{Point3(-1, 2, 3), 5}}, "door",
                c.Tag, false);
            ASSERT_NE(set, nullptr);
            Entities::ValueTree saved;
            moving->Save(saved);
            const Entities::ValueTree* sets = saved.FindTree("Sets");
            ASSERT_NE(sets, nullptr);
            const Entities::ValueTree* first = sets->FindTree("0");
            ASSERT_NE(first, nullptr);
            // Zero smoothness leaves no key in the saved tree, and the check after loading shows
            // that a missing key reads back as zero.
            EXPECT_EQ(first->Find("Smoothness") != nullptr, c.Written);
            // Removed before loading, so that the one set found afterwards must come from the
            // saved tree. The pointer is not used again.
            moving->RemoveMovingBlockSet(set);
            moving->Load(saved);
            ASSERT_EQ(moving->MovingBlockSets().size(), 1u);
            const MovingBlockSet& back = *moving->MovingBlockSets().front();
            EXPECT_EQ(back.Position, Vector3(2.5f, 10, 2));
            EXPECT_EQ(back.StartPosition, Vector3(2.5f, 10, 2));
            EXPECT_EQ(back.TargetPosition, Vector3(8, 10, 2));
            EXPECT_EQ(back.Speed, 2.0f);
            EXPECT_EQ(back.Acceleration, 0.5f);
            EXPECT_EQ(back.Drag, 0.25f);
            EXPECT_EQ(back.Smoothness, c.Smoothness);
            EXPECT_EQ(back.Id, "door");
            // The pointer form of any_cast gives null for another type instead of throwing, so it
            // picks the branch by the tag's type. Below it also guards the value form, which would
            // throw on a tag loaded as the wrong type.
            if (const auto* text = std::any_cast<std::string>(&c.Tag))
            {
                ASSERT_NE(std::any_cast<std::string>(&back.Tag), nullptr);
                EXPECT_EQ(std::any_cast<std::string>(back.Tag), *text);
            }
            else
            {
                ASSERT_NE(std::any_cast<Point3>(&back.Tag), nullptr) << "the piston finds its set again";
                EXPECT_EQ(std::any_cast<Point3>(back.Tag), std::any_cast<Point3>(c.Tag));
            }
            ASSERT_EQ(back.Blocks().size(), 2u);
            EXPECT_EQ(back.Blocks()[1].Offset, Point3(-1, 2, 3));
            EXPECT_EQ(back.Blocks()[1].Value, 5);
        }
        // A block of fewer than four fields is an index error.
        Entities::ValueTree broken;
        auto tree = std::make_shared<Entities::ValueTree>();
        // A set written by hand with no smoothness, id or tag. The load at the end succeeds with
        // these same keys, so none of those three is required.
        tree->SetValue("Position", Vector3(0, 10, 0));
        tree->SetValue("TargetPosition", Vector3(0, 10, 0));
        tree->SetValue("Speed", 1.0f);
        tree->SetValue("Acceleration", 0.0f);
        tree->SetValue("Drag", 0.0f);
        // A block is its value followed by its X, Y and Z offsets, closed by a semicolon; this one
        // lacks the last offset.
        tree->SetValue("Blocks", std::string("7,0,0;"));
        auto sets = std::make_shared<Entities::ValueTree>();
        // The tree is held by shared pointer, so changing its blocks below changes what the outer
        // tree loads without building it again.
        sets->SetValue("0", tree);
        broken.SetValue("Sets", sets);
        EXPECT_THROW(moving->Load(broken), Engine::IndexOutOfRangeException);
        // A block farther from its set than a set reaches (the lowest integer among them, which has no
        // distance of its own) is refused, and so no set spans the integers.
        for (const char* far : {"7,0,300,0;", "7,-2147483648,0,0;", "7,0,0,-257;"})
        {
            tree->SetValue("Blocks", std::string(far));
            EXPECT_THROW(moving->Load(broken), Engine::ArgumentOutOfRangeException) << far;
        }
        // An offset of -256 is still within reach, while -257 above was refused, which fixes the
        // limit to the cell on the negative side.
        tree->SetValue("Blocks", std::string("7,0,-256,0;"));
        EXPECT_NO_THROW(moving->Load(broken));
    }
} // namespace MovingBlocksMotionGlTests
