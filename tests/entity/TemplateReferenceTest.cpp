#include "TestDatabase.h"

#include "engine/core/Exceptions.h"
#include "entity/TemplateReference.h"

#include <gtest/gtest.h>

namespace TemplateReferenceTests
{
    using namespace Entities;

    TEST(TemplateReferenceTest, ResolvesIdentifiersPathsAndNames)
    {
        auto database = EntityTests::LoadTestDatabase();
        auto find = [&](const char* path)
        {
            TemplateObject* object = database->Root();
            std::string_view rest(path);
            while (!rest.empty())
            {
                size_t slash = rest.find('/');
                object = object->FindChild(rest.substr(0, slash));
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            }
            return object;
        };
        TemplateObject* brain = find("Cow/Brain");
        TemplateObject* cowBody = find("Cow/Body");
        ASSERT_TRUE(brain && cowBody);

        struct Case
        {
            const TemplateObject* context;
            const char* reference;
            TemplateObject* expected;
        };
        const Case cases[] = {
            {brain, "00000000-0000-0000-0000-000000000020", find("Creature")},
            {brain, "00000000-0000-0000-0000-00000000beef", nullptr},
            {brain, ".", brain},
            {brain, "..", find("Cow")},
            {brain, "./Target", find("Cow/Brain/Target")},
            {brain, "...", database->Root()},
            {brain, "...EntityTemplate", find("Cow")},
            {brain, "...Root", database->Root()},
            {brain, "...Folder", nullptr},
            {brain, "../^", find("Creature")},
            {brain, "../^/Body", find("Creature/Body")},
            {cowBody, "^", find("Creature/Body")},
            {cowBody, "^^^", find("Creature/Body")},
            {cowBody, "^^^ComponentTemplate", find("Creature/Body")},
            {brain, "Target", find("Cow/Brain/Target")},
            {brain, "Body", cowBody},
            {brain, "Rock", find("Rock")},
            {brain, "Nothing", nullptr},
            {brain, "../Body/Mass", cowBody}, // later segments are not examined
            {brain, "Worlds/World", nullptr}, // a path's plain segment looks among direct children only
            {find("Worlds/World/Time"), "..../Speed", nullptr},
            {brain, "Target.x", nullptr}, // a dot makes a path: no climbing
            {brain, "//..//", find("Cow")},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.reference);
            EXPECT_EQ(TemplateReference::Resolve(*c.context, c.reference), c.expected);
        }
        EXPECT_THROW(TemplateReference::Resolve(*brain, "0000000z-0000-0000-0000-000000000020"),
                     Engine::FormatException);

        // Expansion: a lone reference keeps the type of the value; embedded ones become text.
        EXPECT_EQ(TemplateReference("{Target}").Expand(*brain).Get<std::int32_t>(), 0);
        EXPECT_EQ(TemplateReference("x{Target}y{..}").Expand(*brain).Get<std::string>(), "x0yCow");
        EXPECT_EQ(TemplateReference("{Rock}").Expand(*brain).Get<std::string>(), "Rock");
        EXPECT_EQ(TemplateReference("{{Target}}").Expand(*brain).Get<std::string>(), "{0}");
        EXPECT_EQ(TemplateReference("{}{ x").Expand(*brain).Get<std::string>(), "{}{ x");
        EXPECT_EQ(TemplateReference("a {Nothing} b").Expand(*brain).Get<std::string>(),
                  "a [unresolved reference Nothing] b");
    }
} // namespace TemplateReferenceTests
