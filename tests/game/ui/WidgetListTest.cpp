/*
 * Checks the child list of container widgets: where children may be inserted, which parent links
 * and notifications follow, and how children are searched and enumerated. Recording containers and
 * probes log what happens to them, so the order of notifications can be compared as text. The
 * list's change stamp follows the number of children and not the number of edits, and enumerators
 * rely on it. A loop therefore fails when the count has changed, but carries on after an addition
 * and a removal that cancel out.
 */
#include "engine/core/Exceptions.h"
#include "game/ui/controls/LabelWidget.h"
#include "game/ui/panels/CanvasWidget.h"
#include "game/ui/panels/StackPanelWidget.h"
#include "game/ui/WidgetTypes.h"
#include "tests/game/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace WidgetListTests
{
    using namespace Game;
    using UiTests::Probe;
    using UiTests::RecordingContainer;

    TEST(WidgetListTest, InsertsWithinBoundsAndOnlyOnce)
    {
        RecordingContainer owner;
        auto a = Probe("a"), b = Probe("b"), c = Probe("c");
        owner.Children().Insert(0, a);
        // An index equal to the count is allowed and appends; one more, or a negative one, throws.
        owner.Children().Insert(owner.Children().Count(), b);
        EXPECT_THROW(owner.Children().Insert(owner.Children().Count() + 1, c), Engine::InvalidOperationException);
        EXPECT_THROW(owner.Children().Insert(-1, c), Engine::InvalidOperationException);
        EXPECT_THROW(owner.Children().Add(a), Engine::InvalidOperationException);
        // The order is now a, c, b, and with d after b it becomes a, c, b, d.
        owner.Children().InsertBefore(*b, c);
        EXPECT_EQ(owner.Children().IndexOf(*c), 1);
        auto d = Probe("d");
        owner.Children().InsertAfter(*b, d);
        EXPECT_EQ(owner.Children().IndexOf(*d), 3);
        // The temporary probes live until the end of the full expression, so the references stay
        // valid during the call.
        EXPECT_THROW(owner.Children().InsertAfter(*Probe("stranger"), Probe("e")), Engine::InvalidOperationException);
        EXPECT_THROW(owner.Children().Remove(*Probe("stranger")), Engine::InvalidOperationException);
        EXPECT_THROW(owner.Children().RemoveAt(4), Engine::InvalidOperationException);
        // Reading past the end raises a different exception than removing there.
        EXPECT_THROW(owner.Children()[4], Engine::IndexOutOfRangeException);
        EXPECT_EQ(owner.Children().Count(), 4);
        // The calls that threw left no trace: four children were added, and both count and stamp
        // are 4.
        EXPECT_EQ(owner.Children().ChangeStamp(), 4);
    }

    TEST(WidgetListTest, KeepsParentLinksAndNotifiesInOrder)
    {
        RecordingContainer owner;
        auto a = Probe("a"), b = Probe("b"), c = Probe("c");
        owner.Children().Add(a);
        EXPECT_EQ(a->ParentWidget(), &owner);
        EXPECT_EQ(owner.Log, (std::vector<std::string>{"+a"}));
        owner.Children().Remove(*a);
        EXPECT_EQ(a->ParentWidget(), nullptr);
        EXPECT_EQ(a->Ceases, 1);
        EXPECT_EQ(owner.Log, (std::vector<std::string>{"+a", "-a"}));

        owner.Log.clear();
        owner.Children().AddRange({a, b, c});
        owner.Children().Clear();
        // Clear takes the children from the end, so the removals are logged in the reverse order
        // of the additions.
        EXPECT_EQ(owner.Log, (std::vector<std::string>{"+a", "+b", "+c", "-c", "-b", "-a"}));
        // Four additions and four removals were made in all, yet the stamp is 0 again, like the
        // count.
        EXPECT_EQ(owner.Children().ChangeStamp(), 0);
    }

    TEST(WidgetListTest, FindSearchesDepthFirstAndChecksTheClass)
    {
        WidgetTypes::EnsureRegistered();
        CanvasWidget root;
        auto first = std::make_shared<CanvasWidget>();
        first->Name("first");
        auto deep = std::make_shared<LabelWidget>();
        deep->Name("x");
        first->Children().Add(deep);
        // Two widgets are named "x", a label inside the first canvas and this probe after it, so
        // order and class decide which one is found.
        auto second = Probe("x");
        root.Children().AddRange({first, second});

        // A child's subtree is searched before the following siblings.
        EXPECT_EQ(root.Children().Find("x", false), deep.get());
        EXPECT_EQ(root.Children().Find<UiTests::ProbeWidget>("x", false), second.get());
        // Neither "x" is a canvas. The last argument says whether a miss raises, so here the
        // result is null.
        EXPECT_EQ(root.Children().Find("x", Engine::RequireType<CanvasWidget>(), false), nullptr);
        // A base class accepts widgets of derived classes, so the label matches again.
        EXPECT_EQ(root.Children().Find("x", Engine::RequireType<WidgetBase>(), false), deep.get());
        EXPECT_EQ(root.Children().Find<LabelWidget>(false), deep.get());
        EXPECT_EQ(FindChild<CanvasWidget>(root.Children(), "first"), first.get());
        EXPECT_EQ(root.Children().Find("nobody", false), nullptr);
        try
        {
            // A widget named "first" exists but is a canvas, and a wrong class counts as missing.
            // The message has to give both the name and the class that were asked for.
            FindChild<StackPanelWidget>(root.Children(), "first");
            FAIL() << "a required widget that is missing must raise";
        }
        catch (const Engine::Exception& e)
        {
            std::string message = e.what();
            EXPECT_NE(message.find("\"first\""), std::string::npos) << message;
            EXPECT_NE(message.find("Game::StackPanelWidget"), std::string::npos) << message;
        }
        EXPECT_THROW(root.Children().Find<StackPanelWidget>(true), Engine::Exception);
    }

    TEST(WidgetListTest, EnumerationFailsWhenTheNumberOfChildrenChanged)
    {
        CanvasWidget root;
        root.Children().AddRange({Probe("a"), Probe("b"), Probe("c")});
        std::vector<std::string> seen;
        for (WidgetBase* w : root.Children())
            seen.push_back(w->Name());
        EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));

        // One child added and another removed: the count, and so the stamp, is back where it was.
        EXPECT_NO_THROW({
            bool swapped = false;
            for (WidgetBase* w : root.Children())
                if (!swapped && w->Name() == "a")
                {
                    // The swap is done once, while the loop stands at "a". It leaves a, c, d,
                    // three children as before, so the next step finds the stamp unchanged.
                    swapped = true;
                    root.Children().Add(Probe("d"));
                    root.Children().RemoveAt(1);
                }
        });
        // Here the count falls from 3 to 2 during the loop, and the next step throws.
        EXPECT_THROW(
            {
                for (WidgetBase* w : root.Children())
                    if (w->Name() == "a")
                        root.Children().RemoveAt(root.Children().Count() - 1);
            },
            Engine::InvalidOperationException);

        // The enumerator keeps the stamp it was created with. After the addition Reset throws just
        // as MoveNext does, so it can't be used to pick up the new count; a new enumerator is
        // needed.
        WidgetList::Enumerator e = root.Children().GetEnumerator();
        EXPECT_TRUE(e.MoveNext());
        root.Children().Add(Probe("late"));
        EXPECT_THROW(e.MoveNext(), Engine::InvalidOperationException);
        EXPECT_THROW(e.Reset(), Engine::InvalidOperationException);
    }

    TEST(WidgetListTest, DescendantsComeInPreOrder)
    {
        CanvasWidget root;
        auto a = std::make_shared<CanvasWidget>();
        a->Name("A");
        a->Children().AddRange({Probe("A1"), Probe("A2")});
        root.Children().AddRange({a, Probe("B")});
        std::vector<std::string> names;
        // The root itself is not part of the walk, and each parent comes before its own children.
        for (WidgetBase* w : WidgetList::Descendants(root))
            names.push_back(w->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A2", "B"}));
    }
} // namespace WidgetListTests
