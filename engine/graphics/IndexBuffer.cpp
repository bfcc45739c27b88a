/*
 * Maps index formats to byte sizes and GL types, and builds an element array buffer from them.
 * Size accepts both formats while GLType accepts just the 16-bit one, so a 32-bit buffer fails
 * when its GL type is asked for, not at creation.
 */
#include "engine/graphics/IndexBuffer.h"

#include "engine/core/Exceptions.h"

#include <GLES2/gl2.h>

namespace Engine
{
    namespace IndexFormats
    {
        int Size(IndexFormat format)
        {
            switch (format)
            {
            case IndexFormat::SixteenBits: return 2;
            case IndexFormat::ThirtyTwoBits: return 4;
            }
            throw InvalidOperationException("Unsupported index format.");
        }

        int GLType(IndexFormat format)
        {
            if (format == IndexFormat::SixteenBits)
                return GL_UNSIGNED_SHORT;
            throw InvalidOperationException("Only 16-bit indices can be drawn.");
        }
    }

    IndexBuffer::IndexBuffer(Engine::IndexFormat format, int indexCount)
        : GpuBuffer(GL_ELEMENT_ARRAY_BUFFER, "indexCount: the index buffer would be too large.", "an index buffer")
    {
        if (indexCount <= 0)
            throw ArgumentException("indexCount: an index buffer needs at least one index.");
        this->format = format;
        // For example, 36 sixteen-bit indices give an element size of 2 and a count of 36.
        Create(IndexFormats::Size(format), indexCount);
    }
}
