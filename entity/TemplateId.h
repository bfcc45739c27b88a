#pragma once

#include "engine/serialization/Guid.h"

#include <compare>
#include <cstddef>
#include <string_view>

namespace Entities
{
    // Identifier of a template object: a GUID. The all-zero identifier means "no identifier".
    struct TemplateId : Engine::Guid
    {
        static const TemplateId Empty;

        // A random identifier (version 4).
        static TemplateId NewId();
        static TemplateId Parse(std::string_view text) { return TemplateId{Engine::Guid::Parse(text)}; }

        bool IsEmpty() const { return *this == Empty; }
        bool operator==(const TemplateId& other) const { return static_cast<const Engine::Guid&>(*this) == other; }
        // Ordered by the 32-bit group, the two 16-bit groups, then the eight bytes, all unsigned.
        std::strong_ordering operator<=>(const TemplateId& other) const;
    };

    struct TemplateIdHash
    {
        std::size_t operator()(const TemplateId& id) const;
    };
}
