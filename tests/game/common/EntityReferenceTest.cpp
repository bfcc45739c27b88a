#include "game/common/EntityReference.h"

#include "engine/core/Exceptions.h"
#include "entity/EntityIdIndex.h"

#include <gtest/gtest.h>

using Game::EntityReference;

TEST(EntityReference, TextFormsRoundTrip)
{
    EntityReference bare = EntityReference::Parse("Body");
    EXPECT_EQ(bare.Kind, 1);
    EXPECT_EQ(bare.ComponentName, "Body");
    EXPECT_EQ(bare.ToString(), "local:Body");
    EXPECT_EQ(EntityReference::Parse(bare.ToString()), bare);

    struct Case
    {
        const char* text;
        int kind;
        const char* key;
        const char* component;
    };
    for (const Case& c : std::vector<Case>{{"null:", 0, "", ""},
                                           {"local:Health", 1, "", "Health"},
                                           {"id:7", 2, "7", ""},
                                           {"id:7:Body", 2, "7", "Body"},
                                           {"name:Ann:Inventory", 3, "Ann", "Inventory"},
                                           {"name:Ann", 3, "Ann", ""}})
    {
        EntityReference r = EntityReference::Parse(c.text);
        EXPECT_EQ(r.Kind, c.kind) << c.text;
        EXPECT_EQ(r.EntityKey, c.key) << c.text;
        EXPECT_EQ(r.ComponentName, c.component) << c.text;
        EXPECT_EQ(EntityReference::Parse(r.ToString()), r) << c.text;
    }
    for (const char* bad : {"a:b:c:d", "local:a:b", "null:x:y", "other:x"})
        EXPECT_THROW(EntityReference::Parse(bad), Engine::Exception) << bad;
}

TEST(EntityReference, NullnessAndResolution)
{
    EXPECT_TRUE(EntityReference::Null().IsNull());
    EXPECT_TRUE(EntityReference::Parse("local:").IsNull());
    EXPECT_TRUE(EntityReference::Parse("id:0").IsNull());
    EXPECT_TRUE(EntityReference::Parse("name::Body").IsNull());
    EXPECT_FALSE(EntityReference::Parse("id:3").IsNull());

    EXPECT_EQ(EntityReference::Null().ResolveEntity(nullptr, nullptr, false), nullptr);
    EXPECT_THROW(EntityReference::Null().ResolveEntity(nullptr, nullptr, true), Engine::Exception);
    Entities::IdEntityIndex ids;
    EXPECT_EQ(EntityReference::Parse("id:9").ResolveEntity(nullptr, &ids, false), nullptr);
    EXPECT_THROW(EntityReference::Parse("id:x").ResolveEntity(nullptr, &ids, false), Engine::FormatException);
    EntityReference odd;
    odd.Kind = 9;
    EXPECT_THROW(odd.ResolveEntity(nullptr, &ids, false), Engine::Exception);
}
