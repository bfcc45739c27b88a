#pragma once

#include "engine/graphics/GraphicsResource.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine
{
    // The GL buffer behind vertex and index buffers: a fixed number of elements of one size on one
    // GL target, created empty (undefined contents) with its final size and filled in whole or in
    // part with SetData.
    class GpuBuffer : public GraphicsResource
    {
    public:
        ~GpuBuffer() override;

        int GLBuffer() const { return glBuffer; }
        std::shared_ptr<void> Tag;

        // Copies count elements of data from startIndex into the buffer from element targetIndex on.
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
            Upload(data, length, static_cast<int>(sizeof(T)), startIndex, count, targetIndex);
        }

        int GetGpuMemoryUsage() const override;
        void Dispose() override;
        void HandleDeviceLost() override;
        void HandleDeviceReset() override;

    protected:
        // tooLarge is the error when the buffer would pass 2 GiB, description names the buffer in
        // creation errors ("a vertex buffer").
        GpuBuffer(int target, const char* tooLarge, const char* description);
        // Creates the GL buffer of count elements of elementSize bytes.
        void Create(int elementSize, int count);
        int Count() const { return count; }

    private:
        void Upload(const void* data, int64_t length, int dataElementSize, int startIndex, int count, int targetIndex);
        void CreateBuffer();
        void DeleteBuffer();

        int target;
        const char* tooLarge;
        const char* description;
        int elementSize = 0;
        int count = 0;
        int glBuffer = 0;
    };
}
