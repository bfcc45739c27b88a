#pragma once

#include "engine/math/Rectangle.h"
#include "engine/math/Vector4.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Engine
{
    class BlendState;
    class DepthStencilState;
    class RasterizerState;
    class RenderTarget;
    class Shader;
    class VertexDeclaration;
    struct Viewport;
    enum class PrimitiveType : int;

    // Stands between the engine and GL: remembers the last value sent for every piece of state it
    // manages and calls GL only when a request differs. Main thread only. Everything else binds,
    // switches capabilities and deletes GL objects through here; the draw-state application (the
    // Apply operations) compares state objects by identity and vertex sources by their tuple.
    class GLStateCache
    {
    public:
        // Reads the driver's identification into GraphicsDevice's description, logs it and detects
        // the anisotropic filtering extension.
        static void Initialize();
        // Forgets everything: every entry becomes unknown, so the next request reaches GL.
        static void Reset();
        // The framebuffer's viewport size and bit depths as one text.
        static std::string GetFramebufferInfo();

        static bool AnisotropicFilteringSupported() { return anisotropicFilteringSupported; }

        // Cached setters.
        static bool Enable(int capability);
        static bool Disable(int capability);
        static void ClearColor(const Vector4& color);
        static void ClearDepth(float depth);
        static void ClearStencil(int value);
        static void CullFace(int mode);
        static void FrontFace(int mode);
        static void DepthFunc(int function);
        // Bits 3..0: red, green, blue, alpha.
        static void ColorMask(int mask);
        static bool DepthMask(bool enable);
        static void PolygonOffset(float factor, float units);
        static void BlendColor(float red, float green, float blue, float alpha);
        static void BlendEquation(int mode);
        static void BlendEquationSeparate(int colorMode, int alphaMode);
        static void BlendFunc(int source, int destination);
        static void BlendFuncSeparate(int colorSource, int colorDestination, int alphaSource, int alphaDestination);
        static void SetVertexAttributeEnabled(int index, bool enabled);
        static void ActiveTexture(int unit);
        static void BindTexture(int target, int texture, bool force);
        static void BindBuffer(int target, int buffer);
        static void BindFramebuffer(int framebuffer);
        static void UseProgram(int program);

        // Deletions: forget the name, then delete it in GL.
        static void DeleteProgram(int program);
        static void DeleteTexture(int texture);
        static void DeleteFramebuffer(int framebuffer);
        static void DeleteBuffer(int target, int buffer);

        // A shader's GL program is gone: its vertex source set-up is no longer current.
        static void ForgetShader(const Shader* shader);

        static int TranslatePrimitiveType(PrimitiveType type);

        // The GL y of an area with that top edge and height: engine areas have their origin at the top
        // left, GL's at the bottom left; only the screen is flipped (by the backbuffer height).
        static int FlipY(int top, int height);

        // The draw-state application, run by GraphicsDevice in this order before each draw.
        static void ApplyRenderTarget(const RenderTarget* target);
        static void ApplyViewportScissor(const Viewport& viewport, const Rectangle& scissor, bool scissorOn);
        static void ApplyShaderAndBuffers(Shader& shader, const VertexDeclaration& declaration, const void* pointer,
            int vertexBuffer, std::optional<int> indexBuffer);
        static void ApplyRasterizerState(const std::shared_ptr<RasterizerState>& state);
        static void ApplyDepthStencilState(const std::shared_ptr<DepthStencilState>& state);
        static void ApplyBlendState(const std::shared_ptr<BlendState>& state);
        // Clears the whole target (the scissor test is switched off); nothing at all when every
        // value is absent.
        static void Clear(const RenderTarget* target, std::optional<Vector4> color, std::optional<float> depth,
            std::optional<int> stencil);
        // Clears the area (target pixels, top down) of the target alone, through the scissor test.
        static void ClearArea(const RenderTarget* target, const Viewport& viewport, const Rectangle& area,
            std::optional<Vector4> color, std::optional<float> depth);

    private:
        // Sets the clear values and write masks that a clear of these buffers needs; its GL mask.
        static int PrepareClear(std::optional<Vector4> color, std::optional<float> depth, std::optional<int> stencil);

        static inline bool anisotropicFilteringSupported = false;
    };
}
