#pragma once

#include "engine/core/Event.h"
#include "engine/core/Exceptions.h"
#include "engine/graphics/Viewport.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/Color.h"
#include "engine/math/Point2.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{
    class BlendState;
    class DepthStencilState;
    class IndexBuffer;
    class RasterizerState;
    class RenderTarget;
    class Shader;
    class VertexBuffer;

    enum class PrimitiveType : int
    {
        LineList = 0,
        LineStrip = 1,
        TriangleList = 2,
        TriangleStrip = 3,
    };

    // Running counters of the device, copied out by GraphicsDevice::Statistics.
    struct GraphicsStatistics
    {
        int FrameIndex = 0;
        int64_t Reserved1 = 0;
        int64_t DrawCalls = 0;
        int64_t Reserved2 = 0;
        int64_t PrimitivesCount = 0;

        // Backbuffer width x 8 x height plus the estimate of every live GPU resource.
        int64_t GpuMemoryUsage() const;
    };

    // The static front end of every clear and draw. Setting state touches no GL: the state is applied
    // through the GL state cache just before each draw (render target, viewport and scissor, shader
    // with its vertex and index sources, rasterizer, depth-stencil, blend) and, for the render target,
    // before each clear. Main thread only, except adding and removing event handlers.
    class GraphicsDevice
    {
    public:
        // Reads the window's pixel size: BackbufferSize, a full Viewport and ScissorRectangle. Raises
        // the window's invalid-operation error when it has no view yet.
        static void Initialize();
        // Fills the platform's graphics hooks (state reset, before present, framebuffer ready) and
        // makes Initialize one of the window's initialise steps. Done once when the program starts;
        // calling it again changes nothing.
        static void InstallHooks();

        // The hook bodies: forget all cached GL state (and re-read the window size when there is a
        // window); nothing to do before presenting; a new screen framebuffer is ready.
        static void ResetState();
        static void BeforePresent();
        static void FramebufferReady();

        static Point2 BackbufferSize() { return backbufferSize; }
        static void BackbufferSize(const Point2& value) { backbufferSize = value; }
        static Engine::Viewport Viewport() { return viewport; }
        static void Viewport(const Engine::Viewport& value) { viewport = value; }
        static Rectangle ScissorRectangle() { return scissorRectangle; }
        static void ScissorRectangle(const Rectangle& value) { scissorRectangle = value; }

        // The setters refuse null and lock the state they store.
        static const std::shared_ptr<Engine::RasterizerState>& RasterizerState();
        static void RasterizerState(const std::shared_ptr<Engine::RasterizerState>& value);
        static const std::shared_ptr<Engine::DepthStencilState>& DepthStencilState();
        static void DepthStencilState(const std::shared_ptr<Engine::DepthStencilState>& value);
        static const std::shared_ptr<Engine::BlendState>& BlendState();
        static void BlendState(const std::shared_ptr<Engine::BlendState>& value);

        // Null means the screen. Setting it resets Viewport and ScissorRectangle to the whole target.
        static const std::shared_ptr<Engine::RenderTarget>& RenderTarget() { return renderTarget; }
        static void RenderTarget(const std::shared_ptr<Engine::RenderTarget>& value);

        static const std::string& DeviceDescription() { return deviceDescription; }
        static void DeviceDescription(const std::string& value) { deviceDescription = value; }

        static GraphicsStatistics Statistics();

        static Event<> DeviceLost;
        static Event<> DeviceReset;

        // Clears the whole current target; an absent value leaves that buffer alone.
        static void Clear(std::optional<Color> color, std::optional<float> depth = std::nullopt,
            std::optional<int> stencil = std::nullopt);
        static void Clear(std::optional<Vector4> color, std::optional<float> depth = std::nullopt,
            std::optional<int> stencil = std::nullopt);
        // Clears the area (pixels of the current target) alone: a widget that draws with a depth test
        // clears the depth of its own place first.
        static void ClearArea(const Rectangle& area, std::optional<Color> color, std::optional<float> depth);
        static void ClearArea(const Rectangle& area, const Vector4& color, std::optional<float> depth);
        // Hands what was drawn so far to the renderer without waiting for it. A software renderer
        // starts to rasterize only then, so a long pass sent in parts lets it draw the first parts
        // while the rest is still being sent. The picture is the same either way.
        static void Flush();

        static void DrawPrimitives(PrimitiveType type, Shader* shader, VertexBuffer* vertexBuffer, int startVertex,
            int verticesCount);
        static void DrawIndexedPrimitives(PrimitiveType type, Shader* shader, VertexBuffer* vertexBuffer,
            IndexBuffer* indexBuffer, int startIndex, int indicesCount);

        // Draws from caller memory: `vertices` holds verticesLength elements of T laid out by the
        // declaration (a vertex takes VertexStride bytes).
        template <typename T>
        static void DrawUserPrimitives(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const T* vertices, int64_t verticesLength, int startVertex, int verticesCount)
        {
            static_assert(std::is_trivially_copyable_v<T>, "vertex data must be a plain value type");
            DrawUserPrimitivesRaw(type, shader, declaration, vertices, verticesLength, static_cast<int>(sizeof(T)),
                startVertex, verticesCount);
        }
        template <typename T>
        static void DrawUserPrimitives(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const std::vector<T>& vertices, int startVertex, int verticesCount)
        {
            DrawUserPrimitives(type, shader, declaration, vertices.data(), static_cast<int64_t>(vertices.size()),
                startVertex, verticesCount);
        }

        // Indices are 16-bit and address vertices from element 0; startVertex and verticesCount are
        // only validated.
        template <typename T>
        static void DrawUserIndexedPrimitives(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const T* vertices, int64_t verticesLength, int startVertex, int verticesCount, const uint16_t* indices,
            int64_t indicesLength, int startIndex, int indicesCount)
        {
            static_assert(std::is_trivially_copyable_v<T>, "vertex data must be a plain value type");
            DrawUserIndexedPrimitivesRaw(type, shader, declaration, vertices, verticesLength, static_cast<int>(sizeof(T)),
                startVertex, verticesCount, indices, indicesLength, startIndex, indicesCount);
        }
        template <typename T>
        static void DrawUserIndexedPrimitives(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const std::vector<T>& vertices, int startVertex, int verticesCount, const std::vector<uint16_t>& indices,
            int startIndex, int indicesCount)
        {
            DrawUserIndexedPrimitives(type, shader, declaration, vertices.data(), static_cast<int64_t>(vertices.size()),
                startVertex, verticesCount, indices.data(), static_cast<int64_t>(indices.size()), startIndex, indicesCount);
        }

        // Every live GPU resource drops (or re-creates) its GL objects, then the event is raised.
        static void HandleDeviceLost();
        static void HandleDeviceReset();

        // Lines or triangles for n vertices or indices; an invalid-operation error for an unknown type.
        static int GetPrimitivesCount(PrimitiveType type, int count);

        // The raw forms of the user draws; a null vertex pointer means missing vertices.
        static void DrawUserPrimitivesRaw(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const void* vertices, int64_t verticesLength, int elementSize, int startVertex, int verticesCount);
        static void DrawUserIndexedPrimitivesRaw(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
            const void* vertices, int64_t verticesLength, int elementSize, int startVertex, int verticesCount,
            const uint16_t* indices, int64_t indicesLength, int startIndex, int indicesCount);

    private:
        static void ApplyState(Shader& shader, const VertexDeclaration& declaration, const void* pointer, int vertexBuffer,
            std::optional<int> indexBuffer);
        static void Count(PrimitiveType type, int count);

        static inline Point2 backbufferSize{};
        static inline Engine::Viewport viewport{};
        static inline Rectangle scissorRectangle{};
        static std::shared_ptr<Engine::RasterizerState> rasterizerState;
        static std::shared_ptr<Engine::DepthStencilState> depthStencilState;
        static std::shared_ptr<Engine::BlendState> blendState;
        static inline std::shared_ptr<Engine::RenderTarget> renderTarget;
        static inline std::string deviceDescription;
        static inline GraphicsStatistics statistics{};
    };
}
