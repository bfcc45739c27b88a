/*
 * Holds the current render target, viewport, scissor rectangle, render states and counters in
 * static fields, and turns draw and clear requests into GL work. Setters just store values. A draw
 * checks its arguments, updates the counters, pushes the stored state through GLStateCache in a
 * fixed order and then issues the GL call; a clear hands the target and values straight to the
 * cache. The platform drives the rest through hooks that refresh the screen size and make the
 * cache forget its entries. Loss and reset of the device are passed to the registered resources
 * before the events are raised.
 */
#include "engine/graphics/GraphicsDevice.h"

#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsPlatform.h"
#include "engine/graphics/IndexBuffer.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/VertexBuffer.h"
#include "engine/math/Vector4.h"
#include "engine/platform/GraphicsHooks.h"

#include <GLES2/gl2.h>

namespace Engine
{
    // The three state pointers start out null, and the getters fill in a default on the first
    // read. Code in this class should therefore read them through the getters, as ApplyState does.
    std::shared_ptr<RasterizerState> GraphicsDevice::rasterizerState;
    std::shared_ptr<DepthStencilState> GraphicsDevice::depthStencilState;
    std::shared_ptr<BlendState> GraphicsDevice::blendState;
    Event<> GraphicsDevice::DeviceLost;
    Event<> GraphicsDevice::DeviceReset;

    namespace
    {
        // Set by the first FramebufferReady, so later framebuffers reset the cache without reading
        // the driver's identification again.
        bool initializedCache = false;

        // A state set on the device is locked: it no longer changes under the device.
        template <typename T>
        void SetLocked(std::shared_ptr<T>& field, const std::shared_ptr<T>& value, const char* nullMessage)
        {
            // Checked before the field is touched, so a refused null leaves the previous state
            // current.
            if (!value)
                throw ArgumentNullException(nullMessage);
            value->Lock();
            field = value;
        }

        // Maps 8-bit channels to the 0 to 1 range, for example 51 to 0.2 and 255 to 1.0. An absent
        // colour stays absent, which is how a clear of depth or stencil alone leaves the colour
        // buffer untouched.
        std::optional<Vector4> ClearValue(std::optional<Color> color)
        {
            if (!color)
                return std::nullopt;
            return Vector4(static_cast<float>(color->R()) / 255.0f, static_cast<float>(color->G()) / 255.0f,
                static_cast<float>(color->B()) / 255.0f, static_cast<float>(color->A()) / 255.0f);
        }
    }

    int64_t GraphicsStatistics::GpuMemoryUsage() const
    {
        Point2 size = GraphicsDevice::BackbufferSize();
        // The screen's share is computed in unsigned 32-bit arithmetic, which wraps instead of
        // overflowing, and is then read as signed before it is widened. A 1920 x 1080 screen gives
        // 1920 * 8 * 1080 = 16588800 bytes. The resources are added in 64 bits.
        int64_t total = static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(size.X) * 8u * static_cast<uint32_t>(size.Y)));
        for (GraphicsResource* resource : GraphicsResource::Registry())
            total += resource->GetGpuMemoryUsage();
        return total;
    }

    void GraphicsDevice::Initialize()
    {
        Point2 size = GraphicsPlatform::WindowSize();
        backbufferSize = size;
        viewport = Engine::Viewport(0, 0, size.X, size.Y, 0.0f, 1.0f);
        scissorRectangle = Rectangle(0, 0, size.X, size.Y);
    }

    void GraphicsDevice::InstallHooks()
    {
        // Guards the initialise step alone, because a second call would add it again. The hook
        // assignments below store the same pointers each time, so repeating them has no effect.
        static bool stepAdded = false;
        if (!stepAdded)
        {
            // The window's first activation reads the screen size before anything is drawn.
            GraphicsPlatform::AddInitializeStep(&GraphicsDevice::Initialize);
            stepAdded = true;
        }
        GraphicsHooks::ResetState = &GraphicsDevice::ResetState;
        GraphicsHooks::BeforePresent = &GraphicsDevice::BeforePresent;
        GraphicsHooks::FramebufferReady = &GraphicsDevice::FramebufferReady;
    }

    void GraphicsDevice::ResetState()
    {
        // Done whatever the window's state is, because the remembered GL values must go even when
        // there is no size to read.
        GLStateCache::Reset();
        if (GraphicsPlatform::WindowState() != 0)
        {
            // The screen may have changed size; a current render target keeps its own viewport.
            Point2 size = GraphicsPlatform::WindowSize();
            // Updated even while a render target is current: RenderTarget(nullptr) takes the
            // screen's viewport from this field, so a stale size would show up on the switch back.
            backbufferSize = size;
            if (!renderTarget)
            {
                viewport = Engine::Viewport(0, 0, size.X, size.Y, 0.0f, 1.0f);
                scissorRectangle = Rectangle(0, 0, size.X, size.Y);
            }
        }
    }

    void GraphicsDevice::BeforePresent()
    {
        // Drawing is issued at once, so nothing is pending when the frame is presented.
    }

    void GraphicsDevice::FramebufferReady()
    {
        // The driver can be queried only with a live GL context, so this waits for the first
        // framebuffer instead of running in Initialize.
        if (!initializedCache)
        {
            GLStateCache::Initialize();
            initializedCache = true;
        }
        // Runs for each new framebuffer, since a value remembered from before could make the cache
        // skip a GL call that is now needed.
        GLStateCache::Reset();
    }

    // Returns a reference to the device's own field, so a later set also changes what a kept
    // reference shows. To restore a state afterwards, copy the shared_ptr first.
    const std::shared_ptr<RasterizerState>& GraphicsDevice::RasterizerState()
    {
        if (!rasterizerState)
            rasterizerState = Engine::RasterizerState::CullCounterClockwise();
        return rasterizerState;
    }

    void GraphicsDevice::RasterizerState(const std::shared_ptr<Engine::RasterizerState>& value)
    {
        SetLocked(rasterizerState, value, "value: the rasterizer state must not be null.");
    }

    const std::shared_ptr<DepthStencilState>& GraphicsDevice::DepthStencilState()
    {
        // Until a state is set, draws use this default; the setter refuses null, so there is no
        // way back to the unset condition.
        if (!depthStencilState)
            depthStencilState = Engine::DepthStencilState::Default();
        return depthStencilState;
    }

    void GraphicsDevice::DepthStencilState(const std::shared_ptr<Engine::DepthStencilState>& value)
    {
        SetLocked(depthStencilState, value, "value: the depth-stencil state must not be null.");
    }

    const std::shared_ptr<BlendState>& GraphicsDevice::BlendState()
    {
        if (!blendState)
            blendState = Engine::BlendState::Opaque();
        return blendState;
    }

    void GraphicsDevice::BlendState(const std::shared_ptr<Engine::BlendState>& value)
    {
        SetLocked(blendState, value, "value: the blend state must not be null.");
    }

    // Overwrites the viewport and scissor rectangle, so custom ones must be set after the target,
    // not before. GL's binding changes with the next draw or clear.
    void GraphicsDevice::RenderTarget(const std::shared_ptr<Engine::RenderTarget>& value)
    {
        // The device shares ownership, so the target stays alive at least as long as it is
        // current.
        renderTarget = value;
        Point2 size = value ? Point2(value->Width(), value->Height()) : backbufferSize;
        viewport = Engine::Viewport(0, 0, size.X, size.Y, 0.0f, 1.0f);
        scissorRectangle = Rectangle(0, 0, size.X, size.Y);
    }

    GraphicsStatistics GraphicsDevice::Statistics()
    {
        // The frame index is refreshed on reading, while the other counters are running totals
        // that are not set back to zero here. Figures for one frame are the difference between two
        // copies.
        statistics.FrameIndex = GraphicsPlatform::FrameIndex();
        return statistics;
    }

    void GraphicsDevice::Clear(std::optional<Color> color, std::optional<float> depth, std::optional<int> stencil)
    {
        // ClearValue returns an optional Vector4, which selects the overload below; floating-point
        // colours given to that one are passed on as they are, without clamping.
        Clear(ClearValue(color), depth, stencil);
    }

    void GraphicsDevice::Clear(std::optional<Vector4> color, std::optional<float> depth, std::optional<int> stencil)
    {
        GLStateCache::Clear(renderTarget.get(), color, depth, stencil);
    }

    void GraphicsDevice::ClearArea(const Rectangle& area, std::optional<Color> color, std::optional<float> depth)
    {
        // The viewport goes along with the area, while the stored scissor rectangle takes no part:
        // the cache scissors to the area itself.
        GLStateCache::ClearArea(renderTarget.get(), viewport, area, ClearValue(color), depth);
    }

    void GraphicsDevice::ClearArea(const Rectangle& area, const Vector4& color, std::optional<float> depth)
    {
        GLStateCache::ClearArea(renderTarget.get(), viewport, area, color, depth);
    }

    void GraphicsDevice::Flush()
    {
        GL::Flush();
    }

    // Leftover vertices that complete no primitive are dropped: 7 vertices make 2 listed
    // triangles, or 5 in a strip. The strips are clamped at 0 because a single vertex would
    // otherwise give -1 triangles.
    int GraphicsDevice::GetPrimitivesCount(PrimitiveType type, int count)
    {
        switch (type)
        {
        case PrimitiveType::LineList: return count / 2;
        case PrimitiveType::LineStrip: return std::max(count - 1, 0);
        case PrimitiveType::TriangleList: return count / 3;
        case PrimitiveType::TriangleStrip: return std::max(count - 2, 0);
        }
        throw InvalidOperationException("Unsupported primitive type.");
    }

    // A draw of zero vertices still counts as a draw call, with no primitives. For indexed draws
    // the count is the number of indices.
    void GraphicsDevice::Count(PrimitiveType type, int count)
    {
        statistics.DrawCalls++;
        statistics.PrimitivesCount += GetPrimitivesCount(type, count);
    }

    // The target comes first because the vertical flip of viewport and scissor applies to the
    // screen alone. A vertex buffer of 0 means that pointer addresses caller memory. An absent
    // index buffer means a draw without indices, whereas 0 means that the indices lie in caller
    // memory.
    void GraphicsDevice::ApplyState(Shader& shader, const VertexDeclaration& declaration, const void* pointer,
        int vertexBuffer, std::optional<int> indexBuffer)
    {
        GLStateCache::ApplyRenderTarget(renderTarget.get());
        // The scissor switch is part of the rasterizer state but is needed together with the
        // rectangle, so it is read here ahead of ApplyRasterizerState.
        GLStateCache::ApplyViewportScissor(viewport, scissorRectangle, RasterizerState()->ScissorTestEnable());
        GLStateCache::ApplyShaderAndBuffers(shader, declaration, pointer, vertexBuffer, indexBuffer);
        GLStateCache::ApplyRasterizerState(RasterizerState());
        GLStateCache::ApplyDepthStencilState(DepthStencilState());
        GLStateCache::ApplyBlendState(BlendState());
    }

    void GraphicsDevice::DrawPrimitives(PrimitiveType type, Shader* shader, VertexBuffer* vertexBuffer, int startVertex,
        int verticesCount)
    {
        if (!shader)
            throw ArgumentNullException("shader: the shader must not be null.");
        if (!vertexBuffer)
            throw ArgumentNullException("vertexBuffer: the vertex buffer must not be null.");
        // The sum is widened to 64 bits, so a large start plus a large count cannot wrap round and
        // pass the check.
        if (startVertex < 0 || verticesCount < 0 || static_cast<int64_t>(startVertex) + verticesCount > vertexBuffer->VertexCount())
            throw ArgumentException("The vertex range lies outside the vertices.");
        shader->ThrowIfDisposed();
        vertexBuffer->ThrowIfDisposed();
        Count(type, verticesCount);
        ApplyState(*shader, vertexBuffer->VertexDeclaration(), nullptr, vertexBuffer->GLBuffer(), std::nullopt);
        GL::DrawArrays(GLStateCache::TranslatePrimitiveType(type), startVertex, verticesCount);
    }

    void GraphicsDevice::DrawIndexedPrimitives(PrimitiveType type, Shader* shader, VertexBuffer* vertexBuffer,
        IndexBuffer* indexBuffer, int startIndex, int indicesCount)
    {
        if (!shader)
            throw ArgumentNullException("shader: the shader must not be null.");
        if (!vertexBuffer)
            throw ArgumentNullException("vertexBuffer: the vertex buffer must not be null.");
        if (!indexBuffer)
            throw ArgumentNullException("indexBuffer: the index buffer must not be null.");
        if (startIndex < 0 || indicesCount < 0 || static_cast<int64_t>(startIndex) + indicesCount > indexBuffer->IndexCount())
            throw ArgumentException("The index range lies outside the indices.");
        shader->ThrowIfDisposed();
        vertexBuffer->ThrowIfDisposed();
        indexBuffer->ThrowIfDisposed();
        Count(type, indicesCount);
        ApplyState(*shader, vertexBuffer->VertexDeclaration(), nullptr, vertexBuffer->GLBuffer(), indexBuffer->GLBuffer());
        int mode = GLStateCache::TranslatePrimitiveType(type);
        int indexType = IndexFormats::GLType(indexBuffer->IndexFormat());
        // With an index buffer bound, GL takes this pointer as a byte offset into it: starting at
        // index 6 with 2-byte indices gives offset 12.
        GL::DrawElements(mode, indicesCount, indexType,
            reinterpret_cast<const void*>(static_cast<std::intptr_t>(startIndex) * IndexFormats::Size(indexBuffer->IndexFormat())));
    }

    namespace
    {
        // Vertices may be passed as an array of a smaller type, provided that whole elements make
        // up a vertex: a stride of 32 accepts 4-byte floats, 8 to a vertex, but refuses a 12-byte
        // type.
        void CheckStride(const VertexDeclaration& declaration, int elementSize)
        {
            if (declaration.VertexStride() % elementSize != 0)
                throw InvalidOperationException("The vertex stride " + std::to_string(declaration.VertexStride()) +
                    " is not a multiple of the vertex type's size " + std::to_string(elementSize) + ".");
        }
    }

    void GraphicsDevice::DrawUserPrimitivesRaw(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
        const void* vertices, int64_t verticesLength, int elementSize, int startVertex, int verticesCount)
    {
        if (!shader)
            throw ArgumentNullException("shader: the shader must not be null.");
        if (declaration.IsNull())
            throw ArgumentNullException("vertexDeclaration: the vertex declaration must not be null.");
        if (!vertices && verticesLength > 0)
            throw ArgumentNullException("vertices: the vertices must not be null.");
        CheckStride(declaration, elementSize);
        int stride = declaration.VertexStride();
        // Start and count are in vertices but verticesLength is in elements, so both sides are
        // compared in bytes. With 100 floats and a stride of 20, 400 bytes hold 20 vertices: start
        // 5 with count 15 passes, count 16 does not.
        if (startVertex < 0 || verticesCount < 0 ||
            (static_cast<int64_t>(startVertex) + verticesCount) * stride > verticesLength * elementSize)
            throw ArgumentException("The vertex range lies outside the vertices.");
        shader->ThrowIfDisposed();
        Count(type, verticesCount);
        // GL reads the vertices from caller memory during the draw call, so they must stay valid
        // until it returns.
        ApplyState(*shader, declaration, vertices, 0, std::nullopt);
        GL::DrawArrays(GLStateCache::TranslatePrimitiveType(type), startVertex, verticesCount);
    }

    void GraphicsDevice::DrawUserIndexedPrimitivesRaw(PrimitiveType type, Shader* shader, const VertexDeclaration& declaration,
        const void* vertices, int64_t verticesLength, int elementSize, int startVertex, int verticesCount,
        const uint16_t* indices, int64_t indicesLength, int startIndex, int indicesCount)
    {
        if (!shader)
            throw ArgumentNullException("shader: the shader must not be null.");
        if (declaration.IsNull())
            throw ArgumentNullException("vertexDeclaration: the vertex declaration must not be null.");
        if (!vertices && verticesLength > 0)
            throw ArgumentNullException("vertices: the vertices must not be null.");
        if (!indices && indicesLength > 0)
            throw ArgumentNullException("indices: the indices must not be null.");
        CheckStride(declaration, elementSize);
        if (startVertex < 0 || verticesCount < 0 || static_cast<int64_t>(startVertex) + verticesCount > verticesLength)
            throw ArgumentException("The vertex range lies outside the vertices.");
        if (startIndex < 0 || indicesCount < 0 || static_cast<int64_t>(startIndex) + indicesCount > indicesLength)
            throw ArgumentException("The index range lies outside the indices.");
        shader->ThrowIfDisposed();
        Count(type, indicesCount);
        // The last 0 unbinds the index buffer; were one still bound, GL would take the index
        // pointer below for an offset into it. That pointer advances in 16-bit steps, so
        // startIndex 6 is 12 bytes in.
        ApplyState(*shader, declaration, vertices, 0, 0);
        GL::DrawElements(GLStateCache::TranslatePrimitiveType(type), indicesCount, GL_UNSIGNED_SHORT, indices + startIndex);
    }

    // Resources go first, so handlers of DeviceLost run when the resources have already dealt with
    // the loss.
    void GraphicsDevice::HandleDeviceLost()
    {
        for (GraphicsResource* resource : GraphicsResource::Registry())
            resource->HandleDeviceLost();
        if (!DeviceLost.IsEmpty())
            DeviceLost.Raise();
    }

    void GraphicsDevice::HandleDeviceReset()
    {
        // Resources are rebuilt before the event, so a handler of DeviceReset can refill buffers,
        // whose contents are undefined after their re-creation.
        for (GraphicsResource* resource : GraphicsResource::Registry())
            resource->HandleDeviceReset();
        if (!DeviceReset.IsEmpty())
            DeviceReset.Raise();
    }

    namespace
    {
        // The device takes its hooks as soon as the graphics code is part of the program.
        const bool hooksInstalled = (GraphicsDevice::InstallHooks(), true);
    }
}
