/*
 * Registers the test types with the engine, showing the different ways a type can be given its
 * serialization: by its own members, a serializer class, a pair of functions, its base, or a list
 * of enum names. Registration runs once per process, however many tests ask for it.
 */
#include "TestTypes.h"

#include "engine/serialization/TypeRegistration.h"

#include <mutex>

namespace Tests
{
    namespace
    {
        // The two overloads differ in direction: reading fills a mutable object, writing takes a
        // const one. The key must be the same in both, or a written value would not be found
        // again.
        struct ShapeSerializer
        {
            void Serialize(Engine::ReadArchive& a, Shape& s) const { a.Serialize("Layer", s.Layer); }
            void Serialize(Engine::WriteArchive& a, const Shape& s) const { a.Serialize("Layer", s.Layer); }
        };

        struct CircleSerializer
        {
            void Serialize(Engine::ReadArchive& a, Circle& c) const
            {
                // Layer is handled here too, because this serializer does not call the one for
                // Shape.
                a.Serialize("Layer", c.Layer);
                a.Serialize("Radius", c.Radius);
            }
            void Serialize(Engine::WriteArchive& a, const Circle& c) const
            {
                a.Serialize("Layer", c.Layer);
                a.Serialize("Radius", c.Radius);
            }
        };
    }

    void RegisterTestTypes()
    {
        static std::once_flag once;
        // Registering a type a second time throws, so repeated calls have to skip the whole block.
        std::call_once(once, []
            {
                Engine::TypeRegistration<Player>("Tests::Player");
                Engine::TypeRegistration<Shape>("Tests::Shape").With<ShapeSerializer>().Property("Layer", &Shape::Layer);
                // Layer is not listed again, since it is reached through the base. Description has
                // a getter and a null setter, which makes it read-only.
                Engine::TypeRegistration<Circle>("Tests::Circle")
                    .Base<Shape>()
                    .With<CircleSerializer>()
                    .Property("Radius", &Circle::Radius)
                    .Property<std::string>("Description", [](const Circle& c) { return "r=" + std::to_string(c.Radius); }, nullptr);
                // Served by the base's serializer.
                Engine::TypeRegistration<Square>("Tests::Square").Base<Shape>();
                Engine::TypeRegistration<Drawing>("Tests::Drawing")
                    .Serialize(
                        [](Engine::ReadArchive& a, Drawing& d)
                        {
                            a.Serialize("Shapes", d.Shapes);
                            a.Serialize("Favourite", d.Favourite);
                        },
                        [](Engine::WriteArchive& a, const Drawing& d)
                        {
                            a.Serialize("Shapes", d.Shapes);
                            a.Serialize("Favourite", d.Favourite);
                        });
                Engine::TypeRegistration<Mood>("Tests::Mood").Members({{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Angry", Mood::Angry}});
                // The final true marks the values as combinable flags, so 3 is written as "Read,
                // Write". All is not listed as a member, and its value is therefore written as a
                // number.
                Engine::TypeRegistration<Access>("Tests::Access")
                    .Members({{"None", Access::None}, {"Read", Access::Read}, {"Write", Access::Write}, {"Execute", Access::Execute}}, true);
                Engine::TypeRegistration<Tiny>("Tests::Tiny").Members({{"A", Tiny::A}, {"B", Tiny::B}});
            });
    }
}
