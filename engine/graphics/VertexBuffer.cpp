/*
 * Validates a vertex layout and count, then has GpuBuffer create an array buffer whose element
 * size is the layout's stride.
 */
#include "engine/graphics/VertexBuffer.h"

#include "engine/core/Exceptions.h"

#include <GLES2/gl2.h>

namespace Engine
{
    VertexBuffer::VertexBuffer(const Engine::VertexDeclaration& declaration, int vertexCount)
        : GpuBuffer(GL_ARRAY_BUFFER, "vertexCount: the vertex buffer would be too large.", "a vertex buffer")
    {
        // Both checks precede Create, so a refused argument never reaches the allocation.
        if (declaration.IsNull())
            throw ArgumentNullException("vertexDeclaration: the vertex declaration must not be null.");
        if (vertexCount <= 0)
            throw ArgumentException("vertexCount: a vertex buffer needs at least one vertex.");
        this->declaration = declaration;
        Create(declaration.VertexStride(), vertexCount);
    }
}
