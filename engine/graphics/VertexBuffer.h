#pragma once

#include "engine/graphics/GpuBuffer.h"
#include "engine/graphics/VertexDeclaration.h"

namespace Engine
{
    // A GPU buffer of VertexCount vertices laid out by the declaration; SetData counts targetIndex
    // in vertices.
    class VertexBuffer : public GpuBuffer
    {
    public:
        VertexBuffer(const Engine::VertexDeclaration& declaration, int vertexCount);

        const Engine::VertexDeclaration& VertexDeclaration() const { return declaration; }
        int VertexCount() const { return Count(); }

    private:
        Engine::VertexDeclaration declaration;
    };
}
