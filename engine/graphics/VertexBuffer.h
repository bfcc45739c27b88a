#pragma once

#include "engine/graphics/GraphicsResource.h"
#include "engine/graphics/VertexDeclaration.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine
{
    namespace BufferData
    {
        // The shared checks and upload of vertex and index buffers; see SetData.
        void Upload(const GraphicsResource& buffer, int target, int glBuffer, int unit, int units, const void* data,
            int64_t length, int elementSize, int startIndex, int count, int targetIndex);
    }

    // A GPU buffer of VertexCount vertices laid out by the declaration, created empty (undefined
    // contents) with its final size and filled in whole or in part with SetData.
    class VertexBuffer : public GraphicsResource
    {
    public:
        VertexBuffer(const Engine::VertexDeclaration& declaration, int vertexCount);
        ~VertexBuffer() override;

        const Engine::VertexDeclaration& VertexDeclaration() const { return declaration; }
        int VertexCount() const { return vertexCount; }
        int GLBuffer() const { return glBuffer; }
        std::shared_ptr<void> Tag;

        // Copies count elements of data from startIndex into the buffer from vertex targetIndex on.
        // T is any plain value type; the bytes must fit the buffer.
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
            BufferData::Upload(*this, Target(), glBuffer, declaration.VertexStride(), vertexCount, data, length,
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

        Engine::VertexDeclaration declaration;
        int vertexCount = 0;
        int glBuffer = 0;
    };
}
