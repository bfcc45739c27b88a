/*
 * Creates registered objects from their type names and reads and sets their properties as text,
 * with the object held through a base pointer throughout.
 */
#include "TestTypes.h"

#include "engine/core/Exceptions.h"
#include "engine/serialization/Reflection.h"

#include <gtest/gtest.h>

namespace ReflectionTests
{
    using namespace Engine;
    using namespace Tests;

    TEST(Reflection, CreateAndSetByName)
    {
        // The names used below are known only after this call, which may be repeated by other
        // tests.
        RegisterTestTypes();
        std::shared_ptr<Shape> shape = Reflection::Create<Shape>("Tests::Circle");
        auto circle = std::dynamic_pointer_cast<Circle>(shape);
        ASSERT_TRUE(circle);
        Reflection::SetProperty(shape, "Layer", " 3 ");
        // Radius belongs to Circle, yet the pointer is a Shape, so the lookup has to go by the
        // object's actual type. Layer is found through the registered base.
        Reflection::SetProperty(shape, "Radius", "2.5");
        EXPECT_EQ(circle->Layer, 3);
        EXPECT_EQ(circle->Radius, 2.5f);
        EXPECT_EQ(Reflection::GetProperty(shape, "Layer"), "3");
        // Description is computed by a getter using std::to_string, hence six decimals. It has no
        // setter, so the assignment below throws.
        EXPECT_EQ(Reflection::GetProperty(shape, "Description"), "r=2.500000");
        EXPECT_THROW(Reflection::SetProperty(shape, "Description", "x"), InvalidOperationException);
        EXPECT_THROW(Reflection::SetProperty(shape, "Colour", "1"), InvalidOperationException);
        EXPECT_THROW(Reflection::SetProperty(shape, "Layer", "many"), InvalidOperationException);
        // The failed conversion of "many" must leave the earlier value in place.
        EXPECT_EQ(circle->Layer, 3);
        // Only registered types that are shapes can be made where a shape is expected.
        EXPECT_THROW(Reflection::Create<Shape>("Tests::Player"), InvalidOperationException);
        EXPECT_THROW(Reflection::Create<Shape>("std::system"), InvalidOperationException);
        EXPECT_THROW(Reflection::Create<Shape>(""), InvalidOperationException);
        EXPECT_TRUE(Reflection::Create<Shape>("Tests::Shape"));
    }
} // namespace ReflectionTests
