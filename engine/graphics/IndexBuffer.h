#pragma once

#include "engine/graphics/VertexBuffer.h"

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

    // A GPU buffer of IndexCount indices, created empty with its final size.
    class IndexBuffer : public GraphicsResource
    {
    public:
        IndexBuffer(Engine::IndexFormat format, int indexCount);
        ~IndexBuffer() override;

        Engine::IndexFormat IndexFormat() const { return format; }
        int IndexCount() const { return indexCount; }
        int GLBuffer() const { return glBuffer; }
        std::shared_ptr<void> Tag;

        // As VertexBuffer::SetData, with targetIndex counted in indices.
        template <typename T>
        void SetData(const std::vector<T>& data, int startIndex, int count, int targetIndex)
        {
            static_assert(std::is_trivially_copyable_v<T>, "buffer data must be a plain value type");
            SetData(data.data(), static_cast<int64_t>(data.size()), startIndex, count, targetIndex);
        }
        template <typename T>
        void SetData(const T* data, int64_t length, int startIndex, int count, int targetIndex)
        {
            static_assert(std::is_trivially_copyable_v<T>, "buffer data must be a plain value type");
            BufferData::Upload(*this, Target(), glBuffer, IndexFormats::Size(format), indexCount, data, length,
                static_cast<int>(sizeof(T)), startIndex, count, targetIndex);
        }

        int GetGpuMemoryUsage() const override;
        void Dispose() override;
        void HandleDeviceLost() override;
        void HandleDeviceReset() override;

    private:
        static int Target();
        void CreateBuffer();
        void DeleteBuffer();

        Engine::IndexFormat format = Engine::IndexFormat::SixteenBits;
        int indexCount = 0;
        int glBuffer = 0;
    };
}
