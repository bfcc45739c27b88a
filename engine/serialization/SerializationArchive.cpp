/*
 * Counts nesting on the archive's own depth, and checks before incrementing so that a refusal
 * leaves the count unchanged.
 */
#include "engine/serialization/SerializationArchive.h"

#include "engine/core/Exceptions.h"

namespace Engine
{
    SerializationArchive::NestingGuard::NestingGuard(SerializationArchive& archive) : depth(archive.depth)
    {
        if (depth >= MaxDepth)
            throw InvalidOperationException("Objects nest too deeply");
        ++depth;
    }
}
