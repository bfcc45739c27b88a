#pragma once

#include "engine/graphics/GpuBuffer.h"

namespace Engine
{
    enum class IndexFormat : int
    {
        SixteenBits = 0,
        // Can be created and filled, but the device refuses to draw with it.
        ThirtyTwoBits = 1,
    };

    namespace IndexFormats
    {
        // 2 or 4; an invalid-operation error outside the enumeration.
        int Size(IndexFormat format);
        // GL_UNSIGNED_SHORT; an invalid-operation error for 32-bit and unknown formats.
        int GLType(IndexFormat format);
    }

    // A GPU buffer of IndexCount indices, created empty with its final size; SetData counts
    // targetIndex in indices.
    class IndexBuffer : public GpuBuffer
    {
    public:
        IndexBuffer(Engine::IndexFormat format, int indexCount);

        Engine::IndexFormat IndexFormat() const { return format; }
        int IndexCount() const { return Count(); }

    private:
        Engine::IndexFormat format = Engine::IndexFormat::SixteenBits;
    };
}
