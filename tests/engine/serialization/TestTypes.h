/*
 * Defines the types that the serialization tests register and work on: an object with a link to
 * its own kind, a small hierarchy held by base pointers, and enums of different widths. Player
 * carries its own Serialize pair, while the others get theirs at registration.
 */
#pragma once

#include "engine/math/Vector3.h"
#include "engine/serialization/ReadArchive.h"
#include "engine/serialization/WriteArchive.h"

#include <memory>
#include <string>
#include <vector>

namespace Tests
{
    // The object graph the archive tests write and read.
    struct Player
    {
        std::string Name;
        Engine::Vector3 Position;
        std::vector<std::int32_t> Scores;
        // May be null or refer to another player. Two players that name each other keep each other
        // alive until one link is cleared.
        std::shared_ptr<Player> Rival;

        void Serialize(Engine::ReadArchive& archive)
        {
            archive.Serialize("Name", Name);
            archive.Serialize("Position", Position);
            archive.Serialize("Scores", Scores);
            archive.Serialize("Rival", Rival);
        }

        void Serialize(Engine::WriteArchive& archive) const
        {
            archive.Serialize("Name", Name);
            archive.Serialize("Position", Position);
            archive.Serialize("Scores", Scores);
            archive.Serialize("Rival", Rival);
        }
    };

    // A small class hierarchy: shapes held through their base.
    struct Shape
    {
        // Makes the hierarchy polymorphic, which dynamic_pointer_cast needs and which lets a
        // derived object be destroyed through a Shape pointer.
        virtual ~Shape() = default;
        std::int32_t Layer = 0;
    };

    struct Circle : Shape
    {
        float Radius = 0;
    };

    struct Square : Shape
    {
        float Side = 0;
    };

    struct Drawing
    {
        std::vector<std::shared_ptr<Shape>> Shapes;
        // Can share ownership of an object that is also in Shapes.
        std::shared_ptr<Shape> Favourite;
    };

    enum class Mood : std::int32_t
    {
        Calm = 0,
        Happy = 1,
        Angry = 2,
    };

    enum class Access : std::uint32_t
    {
        None = 0,
        Read = 1,
        Write = 2,
        Execute = 4,
        // Has bits set that no named flag covers, so it cannot be spelled as a list of Read, Write
        // and Execute.
        All = 0xFFFFFFFF,
    };

    enum class Tiny : std::uint8_t
    {
        A,
        B,
    };

    // Registers the test types once.
    void RegisterTestTypes();
}
