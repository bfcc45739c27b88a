/*
 * Defines a small object graph whose nodes read and write themselves through the engine's
 * archives, plus the registration that makes both node types known by name. Each type has a pair
 * of virtual Serialize overloads, one per direction, that visit the same names in the same order.
 * The derived type runs the base part first and then appends its own members. Nodes refer to one
 * another by shared pointers to the base, so a graph can mix both types, nest and share nodes.
 */
#pragma once

// A graph type for the archive fuzz targets: value fields, text-convertible members, containers,
// optional values, shared and polymorphic references.

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/Guid.h"
#include "engine/serialization/ReadArchive.h"
#include "engine/serialization/TypeRegistration.h"
#include "engine/serialization/WriteArchive.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace FuzzTypes
{
    struct Node
    {
        virtual ~Node() = default;
        std::int32_t Id = 0;
        float Weight = 0;
        std::string Name;
        Engine::Color Tint;
        std::vector<std::int32_t> Numbers;
        std::map<std::string, std::int32_t> Table;
        std::optional<Engine::Vector3> Where;
        std::vector<std::uint8_t> Blob;
        // Next and Children may point to the same node, or to a Leaf, since both hold shared
        // pointers to the base.
        std::shared_ptr<Node> Next;
        std::vector<std::shared_ptr<Node>> Children;

        // Must stay in step with the writing overload: a member added, renamed or moved here needs
        // the same change there.
        virtual void Serialize(Engine::ReadArchive& a)
        {
            a.Serialize("Id", Id);
            a.Serialize("Weight", Weight);
            a.Serialize("Name", Name);
            a.Serialize("Tint", Tint);
            a.Serialize("Numbers", Numbers);
            a.Serialize("Table", Table);
            a.Serialize("Where", Where);
            // The byte vector goes through SerializeBytes in both directions, unlike Numbers,
            // which takes the general Serialize.
            a.SerializeBytes("Blob", Blob);
            a.Serialize("Next", Next);
            a.Serialize("Children", Children);
        }

        virtual void Serialize(Engine::WriteArchive& a) const
        {
            a.Serialize("Id", Id);
            a.Serialize("Weight", Weight);
            a.Serialize("Name", Name);
            a.Serialize("Tint", Tint);
            a.Serialize("Numbers", Numbers);
            a.Serialize("Table", Table);
            a.Serialize("Where", Where);
            a.SerializeBytes("Blob", Blob);
            a.Serialize("Next", Next);
            a.Serialize("Children", Children);
        }
    };

    struct Leaf : Node
    {
        Engine::Matrix Transform;
        Engine::Guid Key;
        // A pugixml document cannot be copied, so holding it by pointer keeps Leaf copyable;
        // copies then share one document.
        std::shared_ptr<pugi::xml_document> Markup;

        void Serialize(Engine::ReadArchive& a) override
        {
            // The qualified call runs the base version without virtual dispatch; unqualified, it
            // would call this override again without end.
            Node::Serialize(a);
            a.Serialize("Transform", Transform);
            a.Serialize("Key", Key);
            a.Serialize("Markup", Markup);
        }

        void Serialize(Engine::WriteArchive& a) const override
        {
            Node::Serialize(a);
            a.Serialize("Transform", Transform);
            a.Serialize("Key", Key);
            a.Serialize("Markup", Markup);
        }
    };

    inline void Register()
    {
        // A static in an inline function is one object for the whole program, so call_once
        // registers the types once however many sources include this header or threads call in.
        static std::once_flag once;
        std::call_once(once, []
            {
                Engine::TypeRegistration<Node>("Fuzz::Node");
                Engine::TypeRegistration<Leaf>("Fuzz::Leaf").Base<Node>();
            });
    }
}
