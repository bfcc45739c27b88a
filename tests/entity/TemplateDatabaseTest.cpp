#include "TestDatabase.h"

#include "engine/core/Exceptions.h"
#include "entity/TemplateDatabase.h"
#include "entity/ValueTree.h"

#include <gtest/gtest.h>

namespace TemplateDatabaseTests
{
    using namespace Entities;

    namespace
    {
        // A tiny database built in code: groups nest in groups and in the root, items in groups.
        struct Fixture
        {
            std::shared_ptr<TemplateType> rootType =
                std::make_shared<TemplateType>("Root", "", "", 0, false, false, 64, false);
            std::shared_ptr<TemplateType> group =
                std::make_shared<TemplateType>("Group", "", "", 1, false, false, 8, false);
            std::shared_ptr<TemplateType> item =
                std::make_shared<TemplateType>("Item", "", "", 2, true, false, 8, false);
            std::shared_ptr<TemplateDatabase> database;

            Fixture()
            {
                rootType->SetTypeLists(nullptr, nullptr, item.get());
                std::vector<TemplateType*> groupParents{rootType.get(), group.get()};
                std::vector<TemplateType*> groupBases{group.get()};
                group->SetTypeLists(&groupParents, &groupBases, item.get());
                std::vector<TemplateType*> itemParents{group.get(), rootType.get()};
                item->SetTypeLists(&itemParents, &groupBases, nullptr);
                database = std::make_shared<TemplateDatabase>(
                    TemplateObject::Create(rootType.get(), "Root"),
                    std::vector<std::shared_ptr<TemplateType>>{rootType, group, item});
            }

            std::shared_ptr<TemplateObject> Group(const char* name, TemplateObject* parent,
                                                  TemplateId id = TemplateId::NewId())
            {
                auto object = TemplateObject::Create(group.get(), id, name);
                if (parent)
                    object->SetNestingParent(parent);
                return object;
            }
        };
    } // namespace

    TEST(TemplateDatabaseTest, NamesAreUniqueAmongSiblingsAndLimited)
    {
        Fixture f;
        auto a = f.Group("a", f.database->Root());
        auto b = f.Group("b", f.database->Root());
        EXPECT_THROW(b->SetName("a"), Engine::InvalidOperationException);
        EXPECT_EQ(b->Name(), "b");
        auto other = f.Group("a", nullptr);
        EXPECT_THROW(other->SetNestingParent(f.database->Root()), Engine::InvalidOperationException);
        EXPECT_EQ(other->NestingParent(), nullptr);
        EXPECT_EQ(f.database->Root()->Children().size(), 2u);

        EXPECT_NO_THROW(b->SetName("12345678"));
        EXPECT_THROW(b->SetName("123456789"), Engine::InvalidOperationException);
        EXPECT_NO_THROW(b->SetName("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"))
            << "length counts UTF-16 code units";
        b->SetReadOnly(true);
        EXPECT_THROW(b->SetName("c"), Engine::InvalidOperationException);
        EXPECT_THROW(b->SetDescription("c"), Engine::InvalidOperationException);
        EXPECT_THROW(TemplateObject::Create(f.group.get(), "x", AnyValue::Of(1)), Engine::InvalidOperationException)
            << "groups hold no values";

        TemplateType lonely("Lonely", "", "", 0, false, false, 8, false);
        EXPECT_THROW(TemplateObject::Create(&lonely, "x"), Engine::InvalidOperationException);
        EXPECT_THROW(f.group->SetTypeLists(nullptr, nullptr, nullptr), Engine::InvalidOperationException);
        EXPECT_EQ(f.rootType->NestableTypes().Count(), 2);
    }

    TEST(TemplateDatabaseTest, CyclesAreRefused)
    {
        Fixture f;
        auto a = f.Group("a", f.database->Root());
        auto b = f.Group("b", a.get());
        auto c = f.Group("c", f.database->Root());
        EXPECT_THROW(a->SetNestingParent(a.get()), Engine::InvalidOperationException);
        EXPECT_THROW(a->SetNestingParent(b.get()), Engine::InvalidOperationException);
        c->SetInheritanceParent(a.get());
        EXPECT_THROW(a->SetInheritanceParent(c.get()), Engine::InvalidOperationException);
        EXPECT_THROW(c->SetNestingParent(a.get()), Engine::InvalidOperationException)
            << "nesting in an object it inherits from";
        EXPECT_THROW(b->SetInheritanceParent(a.get()), Engine::InvalidOperationException)
            << "inheriting from its owner";
        EXPECT_THROW(f.database->Root()->SetNestingParent(a.get()), Engine::InvalidOperationException);

        // x inherits from a, whose child y inherits explicitly from x's child y: nested objects then
        // inherit in a circle. The explicit link that closes it is refused and undone.
        auto x = f.Group("x", f.database->Root());
        auto xy = f.Group("y", x.get());
        auto ay = f.Group("y", a.get());
        ay->SetInheritanceParent(xy.get());
        EXPECT_THROW(x->SetInheritanceParent(a.get()), Engine::InvalidOperationException);
        EXPECT_EQ(x->InheritanceParent(), nullptr);
    }

    TEST(TemplateDatabaseTest, RegistrationFollowsNesting)
    {
        Fixture f;
        TemplateId ida = TemplateId::NewId(), idb = TemplateId::NewId();
        auto a = f.Group("a", nullptr, ida);
        auto b = f.Group("b", a.get(), idb);
        EXPECT_EQ(f.database->FindObject(ida, nullptr, false), nullptr);
        a->SetNestingParent(f.database->Root());
        EXPECT_EQ(f.database->FindObject(idb, nullptr, true), b.get());
        EXPECT_EQ(b->Database(), f.database.get());
        EXPECT_EQ(f.database->FindObject(f.database->Root()->Id(), nullptr, false), nullptr)
            << "the root is not indexed";
        EXPECT_THROW(f.database->FindObject(idb, f.item.get(), false), Engine::InvalidOperationException);
        EXPECT_THROW(f.database->FindObject(TemplateId::NewId(), nullptr, true), Engine::InvalidOperationException);
        EXPECT_EQ(f.database->FindObjectByName("b", nullptr, true), b.get());

        // Moving keeps everything findable; detaching makes it unfindable.
        auto c = f.Group("c", f.database->Root());
        b->SetNestingParent(c.get());
        EXPECT_EQ(f.database->FindObject(idb, nullptr, false), b.get());
        a->SetNestingParent(nullptr);
        EXPECT_EQ(f.database->FindObject(ida, nullptr, false), nullptr);
        EXPECT_EQ(a->Database(), nullptr);

        // Value objects made by SetNestedValue have no identifier and are never indexed.
        c->SetNestedValue("v", AnyValue::Of(3));
        c->SetNestedValue("v", AnyValue::Of(4));
        EXPECT_EQ(c->GetNestedValue<int>("v"), 4);
        EXPECT_EQ(c->GetNestedValue<int>("w", 9), 9);
        EXPECT_TRUE(c->FindChild("v")->Id().IsEmpty());
        EXPECT_THROW(c->FindChild("v")->GetValue<float>(), Engine::Exception);
    }

    // A subtree that repeats an identifier, or takes one that is already registered, is refused as a
    // whole: nothing of it is registered and a moved object stays with its former parent.
    TEST(TemplateDatabaseTest, RefusedRegistrationChangesNothing)
    {
        Fixture f;
        TemplateId shared = TemplateId::NewId();
        auto tree = f.Group("tree", nullptr);
        auto first = f.Group("first", tree.get(), shared);
        auto second = f.Group("second", tree.get(), shared);
        EXPECT_THROW(tree->SetNestingParent(f.database->Root()), Engine::InvalidOperationException);
        EXPECT_EQ(tree->NestingParent(), nullptr);
        EXPECT_EQ(tree->Database(), nullptr);
        EXPECT_EQ(first->Database(), nullptr);
        EXPECT_EQ(f.database->FindObject(shared, nullptr, false), nullptr);
        EXPECT_EQ(f.database->FindObject(tree->Id(), nullptr, false), nullptr);

        // A move into a database that already holds one of the subtree's identifiers.
        auto registered = f.Group("reg", f.database->Root(), shared);
        second->SetNestingParent(nullptr);
        EXPECT_THROW(tree->SetNestingParent(f.database->Root()), Engine::InvalidOperationException);
        EXPECT_EQ(tree->NestingParent(), nullptr);
        EXPECT_EQ(f.database->FindObject(shared, nullptr, false), registered.get());

        Fixture g;
        auto home = f.Group("home", f.database->Root());
        auto mover = f.Group("mover", home.get());
        auto clash = g.Group("clash", g.database->Root(), mover->Id());
        EXPECT_THROW(mover->SetNestingParent(g.database->Root()), Engine::InvalidOperationException);
        EXPECT_EQ(mover->NestingParent(), home.get()) << "a refused move leaves the object where it was";
        EXPECT_EQ(f.database->FindObject(mover->Id(), nullptr, false), mover.get());
    }

    TEST(TemplateDatabaseTest, EffectiveChildrenFollowInheritance)
    {
        Fixture f;
        auto base = f.Group("base", f.database->Root());
        base->SetNestedValue("a", AnyValue::Of(1));
        base->SetNestedValue("b", AnyValue::Of(2));
        auto x = f.Group("x", base.get());
        x->SetNestedValue("y", AnyValue::Of(3));
        x->SetNestedValue("z", AnyValue::Of(4));
        auto derived = f.Group("derived", f.database->Root());
        derived->SetInheritanceParent(base.get());
        derived->SetNestedValue("a", AnyValue::Of(10));
        auto ownX = f.Group("x", derived.get());
        ownX->SetNestedValue("z", AnyValue::Of(40));

        std::vector<std::string> names;
        for (TemplateObject* o : derived->EnumerateEffectiveNested(nullptr, true))
            names.push_back(o->Name());
        EXPECT_EQ(names, (std::vector<std::string>{"a", "x", "b"}));
        EXPECT_EQ(ownX->ImplicitInheritanceParent(), x.get());
        EXPECT_EQ(ownX->EffectiveInheritanceRoot(), x.get());
        EXPECT_TRUE(ownX->IsEffectivelyInheritedFrom(x.get()));
        EXPECT_FALSE(ownX->IsExplicitlyInheritedFrom(x.get()));

        ValueTree tree;
        tree.FillFrom(*derived);
        EXPECT_EQ(tree.GetValue<int>("a"), 10);
        EXPECT_EQ(tree.GetValue<int>("b"), 2);
        EXPECT_EQ(tree.GetTree("x").GetValue<int>("y"), 3) << "nested groups merge in depth";
        EXPECT_EQ(tree.GetTree("x").GetValue<int>("z"), 40);
        EXPECT_EQ(tree.GetTree("x").Template(), ownX.get());
        EXPECT_EQ(derived->FindEffectiveNested("y", nullptr, false, true)->GetValue<int>(), 3);
        EXPECT_THROW(derived->FindEffectiveNested("nothing", nullptr, false, true), Engine::InvalidOperationException);
    }

    TEST(TemplateIdTest, TextOrderAndRandomIdentifiers)
    {
        TemplateId id = TemplateId::Parse("89abcdef-0123-4567-89ab-cdef01234567");
        EXPECT_EQ(id.ToString(), "89abcdef-0123-4567-89ab-cdef01234567");
        EXPECT_EQ(TemplateId::Parse(id.ToString()), id);
        EXPECT_TRUE(TemplateId::Empty.IsEmpty());
        EXPECT_FALSE(id.IsEmpty());
        // Groups compare as unsigned numbers, the 32-bit group first.
        EXPECT_LT(TemplateId::Parse("00000001-ffff-ffff-ffff-ffffffffffff"),
                  TemplateId::Parse("80000000-0000-0000-0000-000000000000"));
        EXPECT_LT(TemplateId::Parse("00000000-0000-0000-0000-0000000000fe"),
                  TemplateId::Parse("00000000-0000-0000-0000-0000000000ff"));
        EXPECT_GT(TemplateId::Parse("00000000-0001-0000-0000-000000000000"),
                  TemplateId::Parse("00000000-0000-ffff-0000-000000000000"));
        TemplateId a = TemplateId::NewId(), b = TemplateId::NewId();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.C >> 12, 4) << "version 4";
        EXPECT_EQ(a.D[0] >> 6, 2) << "RFC 4122 variant";
        EXPECT_THROW(TemplateId::Parse("not an id"), Engine::FormatException);
    }
} // namespace TemplateDatabaseTests
