/*
 * Remembers the GL state last requested and forwards a request only when it differs from that
 * record, so repeated requests cost a comparison instead of a GL call. The record is one shared
 * CacheState, reached through S(). Small setters guard single GL values; above them the Apply
 * methods translate whole engine objects (render target, rasterizer, depth, blend, shader,
 * viewport) and first compare the object itself with the last one applied. Methods that change a
 * value behind such an object, as the clears do, must also drop the object's record, or its next
 * application would be skipped. Code that changes tracked state by calling GL directly leaves the
 * record stale until Reset.
 */
#include "engine/graphics/GLStateCache.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/GraphicsPlatform.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/graphics/Viewport.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <array>
#include <cfloat>
#include <unordered_map>

namespace Engine
{
    namespace
    {
        // Everything the cache remembers. An unknown value (-1, 0 where GL has no 0, absent, null)
        // lets the next request through.
        struct CacheState
        {
            int arrayBuffer = -1;
            int elementBuffer = -1;
            int texture2D = -1;
            // Texture name bound to each of the eight units, indexed from 0; the draw path needs
            // it because every unit has its own binding in GL.
            std::array<int, 8> unitTextures{-1, -1, -1, -1, -1, -1, -1, -1};
            // Holds the GL enum, GL_TEXTURE0 + unit, not the bare index; BindTexture subtracts
            // GL_TEXTURE0 to index unitTextures.
            int activeTexture = -1;
            int program = -1;
            int framebuffer = -1;

            std::optional<Vector4> clearColor;
            std::optional<float> clearDepth;
            std::optional<int> clearStencil;
            int cullFace = 0;
            int frontFace = 0;
            int depthFunc = -1;
            std::optional<int> colorMask;
            std::optional<bool> depthMask;
            float polygonOffsetFactor = 0.0f;
            float polygonOffsetUnits = 0.0f;
            Vector4 blendColor{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
            int blendEquation = -1;
            int blendEquationColor = -1;
            int blendEquationAlpha = -1;
            int blendFuncSource = -1;
            int blendFuncDestination = -1;
            std::array<int, 4> blendFuncSeparate{-1, -1, -1, -1};
            // A capability missing here has unknown state, which is why Enable and Disable both go
            // through to GL the first time.
            std::unordered_map<int, bool> capabilities;
            std::array<std::optional<bool>, 16> vertexAttributes{};

            // Object-level state of the draw-state application.
            // Held, not just compared, so that a freed object's address cannot pass for it.
            std::shared_ptr<RasterizerState> rasterizerState;
            // Whether a render target was current when the rasterizer state was applied: its winding
            // is swapped there, so the same object must be applied again after a switch.
            bool rasterizerOnTarget = false;
            // Set to null by PrepareClear when a clear had to turn depth writing on, so that the
            // next application sends the state's own values again.
            std::shared_ptr<DepthStencilState> depthStencilState;
            std::shared_ptr<BlendState> blendState;
            // This and the next three fields together identify the attribute pointers GL currently
            // holds. The shader is compared by address and not owned, so ForgetShader must remove
            // it before that address can belong to another shader.
            const Shader* vertexShader = nullptr;
            const void* vertexDeclaration = nullptr;
            const void* vertexPointer = nullptr;
            int vertexBuffer = -1;
            // In GL's coordinates (y already flipped for the screen), so that the same engine area
            // on the screen and on a render target are told apart.
            std::optional<Viewport> viewport;
            std::optional<Rectangle> scissor;
            // Keyed by texture name, not by unit, because in OpenGL ES 2.0 filter and wrap
            // settings belong to the texture object.
            std::unordered_map<int, std::shared_ptr<SamplerState>> samplers;
        };

        // The state is built on the first call and lives until the program ends. There is one for
        // the whole process and no lock, so it describes a single GL context used from one thread
        // at a time.
        CacheState& S()
        {
            static CacheState state;
            return state;
        }

        // Sends one non-texture parameter to GL. Uniform calls act on the program in use, so
        // UseProgram must come first. GL counts whole elements, not floats: a Vector3 parameter
        // with a count of 2 makes it read six floats.
        void UploadParameter(const ShaderParameter& parameter)
        {
            const auto& floats = parameter.Floats();
            const float* data = floats.empty() ? nullptr : floats.data();
            switch (parameter.Type())
            {
            case ShaderParameterType::Float: GL::Uniform1fv(parameter.Location(), parameter.Count(), data); break;
            case ShaderParameterType::Vector2: GL::Uniform2fv(parameter.Location(), parameter.Count(), data); break;
            case ShaderParameterType::Vector3: GL::Uniform3fv(parameter.Location(), parameter.Count(), data); break;
            case ShaderParameterType::Vector4: GL::Uniform4fv(parameter.Location(), parameter.Count(), data); break;
            // OpenGL ES 2.0 accepts only false for the transpose argument, so the floats must
            // already be in column-major order as GL reads them.
            case ShaderParameterType::Matrix: GL::UniformMatrix4fv(parameter.Location(), parameter.Count(), false, data); break;
            // Textures and samplers are handled by the caller and do not get here. After this
            // throw the parameter stays dirty, since the caller clears the flag only once the
            // upload has returned.
            default: throw InvalidOperationException("Unsupported shader parameter type.");
            }
        }
    }

    // Needs a current GL context, as it reads GL's strings. The extension result decides later
    // whether ApplyShaderAndBuffers may set the anisotropy parameter, which GL rejects as an
    // invalid enum without the extension.
    void GLStateCache::Initialize()
    {
        std::string vendor = GL::GetString(GL_VENDOR);
        std::string renderer = GL::GetString(GL_RENDERER);
        std::string version = GL::GetString(GL_VERSION);
        std::string description = vendor + ", " + renderer + ", " + version;
        GraphicsDevice::DeviceDescription(description);
        GraphicsPlatform::LogInformation("Graphics device: " + description);
        std::string extensions = GL::GetString(GL_EXTENSIONS);
        anisotropicFilteringSupported = extensions.find("GL_EXT_texture_filter_anisotropic") != std::string::npos;
    }

    // Sends nothing to GL; it only replaces the record, which also releases the rasterizer, depth,
    // blend and sampler objects held there.
    void GLStateCache::Reset() { S() = CacheState(); }

    // Asks GL directly instead of the cache, so the bit counts are those of the framebuffer bound
    // at the time of the call. With 8 bits per channel, 24 for depth and 8 for stencil the text
    // ends in "colour 8/8/8/8, depth 24, stencil 8".
    std::string GLStateCache::GetFramebufferInfo()
    {
        int bits[6] = {};
        const int names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
        for (int i = 0; i < 6; i++)
            GL::GetIntegerv(names[i], &bits[i]);
        // GL fills in x, y, width and height in this order; the text uses only elements 2 and 3.
        int viewport[4] = {};
        GL::GetIntegerv(GL_VIEWPORT, viewport);
        return "Framebuffer " + std::to_string(viewport[2]) + "x" + std::to_string(viewport[3]) + ", colour " +
            std::to_string(bits[0]) + "/" + std::to_string(bits[1]) + "/" + std::to_string(bits[2]) + "/" +
            std::to_string(bits[3]) + ", depth " + std::to_string(bits[4]) + ", stencil " + std::to_string(bits[5]);
    }

    // Returns true only if GL was called, that is, if the capability was off or unknown. ClearArea
    // uses this to learn that the recorded rasterizer state no longer matches GL.
    bool GLStateCache::Enable(int capability)
    {
        auto& caps = S().capabilities;
        auto it = caps.find(capability);
        if (it != caps.end() && it->second)
            return false;
        GL::Enable(capability);
        caps[capability] = true;
        return true;
    }

    // Mirror of Enable: true means the capability was on or unknown and GL was called. Clear
    // relies on the result in the same way.
    bool GLStateCache::Disable(int capability)
    {
        auto& caps = S().capabilities;
        auto it = caps.find(capability);
        if (it != caps.end() && !it->second)
            return false;
        GL::Disable(capability);
        caps[capability] = false;
        return true;
    }

    void GLStateCache::ClearColor(const Vector4& color)
    {
        auto& c = S().clearColor;
        if (c && c->X == color.X && c->Y == color.Y && c->Z == color.Z && c->W == color.W)
            return;
        GL::ClearColor(color.X, color.Y, color.Z, color.W);
        c = color;
    }

    void GLStateCache::ClearDepth(float depth)
    {
        auto& d = S().clearDepth;
        if (d && *d == depth)
            return;
        GL::ClearDepthf(depth);
        d = depth;
    }

    void GLStateCache::ClearStencil(int value)
    {
        auto& s = S().clearStencil;
        if (s && *s == value)
            return;
        GL::ClearStencil(value);
        s = value;
    }

    void GLStateCache::CullFace(int mode)
    {
        if (S().cullFace == mode)
            return;
        GL::CullFace(mode);
        S().cullFace = mode;
    }

    void GLStateCache::FrontFace(int mode)
    {
        if (S().frontFace == mode)
            return;
        GL::FrontFace(mode);
        S().frontFace = mode;
    }

    void GLStateCache::DepthFunc(int function)
    {
        if (S().depthFunc == function)
            return;
        GL::DepthFunc(function);
        S().depthFunc = function;
    }

    // The mask carries red in bit 8, green in 4, blue in 2 and alpha in 1: 15 writes all channels,
    // 9 only red and alpha. Higher bits are cut off before the comparison, so masks that differ
    // only there count as equal.
    void GLStateCache::ColorMask(int mask)
    {
        mask &= 15;
        auto& m = S().colorMask;
        if (m && *m == mask)
            return;
        GL::ColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m = mask;
    }

    // Returns true if GL was called, so that PrepareClear can tell whether it has overridden the
    // applied depth state.
    bool GLStateCache::DepthMask(bool enable)
    {
        auto& m = S().depthMask;
        if (m && *m == enable)
            return false;
        GL::DepthMask(enable);
        m = enable;
        return true;
    }

    void GLStateCache::PolygonOffset(float factor, float units)
    {
        auto& s = S();
        if (s.polygonOffsetFactor == factor && s.polygonOffsetUnits == units)
            return;
        GL::PolygonOffset(factor, units);
        s.polygonOffsetFactor = factor;
        s.polygonOffsetUnits = units;
    }

    void GLStateCache::BlendColor(float red, float green, float blue, float alpha)
    {
        auto& c = S().blendColor;
        if (c.X == red && c.Y == green && c.Z == blue && c.W == alpha)
            return;
        GL::BlendColor(red, green, blue, alpha);
        c = Vector4(red, green, blue, alpha);
    }

    // GL keeps one pair of equations that both this call and the separate form write. Each form
    // therefore sets the other's record to unknown; otherwise a joint Add, a separate pair and
    // then the joint Add again would drop the last request and leave the separate pair in force.
    void GLStateCache::BlendEquation(int mode)
    {
        auto& s = S();
        if (s.blendEquation == mode)
            return;
        GL::BlendEquation(mode);
        s.blendEquation = mode;
        s.blendEquationColor = -1;
        s.blendEquationAlpha = -1;
    }

    void GLStateCache::BlendEquationSeparate(int colorMode, int alphaMode)
    {
        auto& s = S();
        if (s.blendEquationColor == colorMode && s.blendEquationAlpha == alphaMode)
            return;
        GL::BlendEquationSeparate(colorMode, alphaMode);
        s.blendEquationColor = colorMode;
        s.blendEquationAlpha = alphaMode;
        s.blendEquation = -1;
    }

    void GLStateCache::BlendFunc(int source, int destination)
    {
        auto& s = S();
        if (s.blendFuncSource == source && s.blendFuncDestination == destination)
            return;
        GL::BlendFunc(source, destination);
        s.blendFuncSource = source;
        s.blendFuncDestination = destination;
        s.blendFuncSeparate = {-1, -1, -1, -1};
    }

    // Shares GL's blend factors with BlendFunc, so each of the two invalidates the other's record,
    // as the blend equation setters do.
    void GLStateCache::BlendFuncSeparate(int colorSource, int colorDestination, int alphaSource, int alphaDestination)
    {
        auto& s = S();
        std::array<int, 4> request{colorSource, colorDestination, alphaSource, alphaDestination};
        if (s.blendFuncSeparate == request)
            return;
        GL::BlendFuncSeparate(colorSource, colorDestination, alphaSource, alphaDestination);
        s.blendFuncSeparate = request;
        s.blendFuncSource = -1;
        s.blendFuncDestination = -1;
    }

    // The range check comes before the array access and before any GL call, so a bad index changes
    // nothing.
    void GLStateCache::SetVertexAttributeEnabled(int index, bool enabled)
    {
        if (index < 0 || index >= 16)
            throw IndexOutOfRangeException("The vertex attribute location lies outside 0..15.");
        auto& a = S().vertexAttributes[static_cast<size_t>(index)];
        if (a && *a == enabled)
            return;
        if (enabled)
            GL::EnableVertexAttribArray(index);
        else
            GL::DisableVertexAttribArray(index);
        a = enabled;
    }

    void GLStateCache::ActiveTexture(int unit)
    {
        if (S().activeTexture == unit)
            return;
        GL::ActiveTexture(unit);
        S().activeTexture = unit;
    }

    // Only GL_TEXTURE_2D is tracked; other targets go straight to GL. The unforced check looks at
    // the last 2D texture bound on whatever unit, not at the active unit. If texture 5 was bound
    // on unit 0 and is now wanted on unit 1, an unforced call returns early, so a caller that has
    // just switched units must compare unitTextures itself and pass force.
    void GLStateCache::BindTexture(int target, int texture, bool force)
    {
        auto& s = S();
        if (target != GL_TEXTURE_2D)
        {
            GL::BindTexture(target, texture);
            return;
        }
        if (!force && s.texture2D == texture)
            return;
        // While no unit has been selected through ActiveTexture, the unit being changed is not
        // known, so the code below this block records just the texture and leaves unitTextures
        // alone.
        if (s.activeTexture != -1)
        {
            int unit = s.activeTexture - GL_TEXTURE0;
            if (unit < 0 || unit >= 8)
                throw IndexOutOfRangeException("The active texture unit lies outside 0..7.");
            GL::BindTexture(target, texture);
            s.texture2D = texture;
            s.unitTextures[static_cast<size_t>(unit)] = texture;
            return;
        }
        GL::BindTexture(target, texture);
        s.texture2D = texture;
    }

    void GLStateCache::BindBuffer(int target, int buffer)
    {
        auto& s = S();
        if (target == GL_ARRAY_BUFFER)
        {
            if (s.arrayBuffer == buffer)
                return;
            GL::BindBuffer(target, buffer);
            s.arrayBuffer = buffer;
        }
        else if (target == GL_ELEMENT_ARRAY_BUFFER)
        {
            if (s.elementBuffer == buffer)
                return;
            GL::BindBuffer(target, buffer);
            s.elementBuffer = buffer;
        }
        else
            GL::BindBuffer(target, buffer);
    }

    void GLStateCache::BindFramebuffer(int framebuffer)
    {
        if (S().framebuffer == framebuffer)
            return;
        GL::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        S().framebuffer = framebuffer;
    }

    void GLStateCache::UseProgram(int program)
    {
        if (S().program == program)
            return;
        GL::UseProgram(program);
        S().program = program;
    }

    // The record is dropped because GL may hand out the same name for a later program; UseProgram
    // would then take the new program for the one already in use.
    void GLStateCache::DeleteProgram(int program)
    {
        auto& s = S();
        if (s.program == program)
            s.program = -1;
        GL::DeleteProgram(program);
    }

    // A deleted name can be given to a new texture. Without clearing the bindings its first bind
    // could be skipped, and without erasing the sampler entry the new texture would keep GL's
    // default filter and wrap settings although the cache considers them set.
    void GLStateCache::DeleteTexture(int texture)
    {
        auto& s = S();
        if (s.texture2D == texture)
            s.texture2D = -1;
        for (auto& unit : s.unitTextures)
            if (unit == texture)
                unit = -1;
        s.samplers.erase(texture);
        GL::DeleteTextures(1, &texture);
    }

    void GLStateCache::DeleteFramebuffer(int framebuffer)
    {
        auto& s = S();
        if (s.framebuffer == framebuffer)
            s.framebuffer = -1;
        GL::DeleteFramebuffers(1, &framebuffer);
    }

    // For a vertex buffer the attribute record must go as well: a new buffer with the same name
    // would otherwise look like the one the attribute pointers were set up for, and they would not
    // be set again.
    void GLStateCache::DeleteBuffer(int target, int buffer)
    {
        auto& s = S();
        if (target == GL_ARRAY_BUFFER)
        {
            if (s.arrayBuffer == buffer)
                s.arrayBuffer = -1;
            if (s.vertexBuffer == buffer)
                s.vertexBuffer = -1;
        }
        else if (target == GL_ELEMENT_ARRAY_BUFFER)
        {
            if (s.elementBuffer == buffer)
                s.elementBuffer = -1;
        }
        GL::DeleteBuffers(1, &buffer);
    }

    // Converts a top edge measured downwards into GL's bottom edge measured upwards, for the
    // screen only. With a backbuffer 480 high, a top of 10 and a height of 100 give 480 - 10 - 100
    // = 370. While the device has a render target, the value passes unchanged.
    int GLStateCache::FlipY(int top, int height)
    {
        if (GraphicsDevice::RenderTarget())
            return top;
        return GraphicsDevice::BackbufferSize().Y - top - height;
    }

    // To be called before a shader's memory is released: a later shader at the same address would
    // otherwise pass the comparison in ApplyShaderAndBuffers and draw with the old attribute
    // layout.
    void GLStateCache::ForgetShader(const Shader* shader)
    {
        if (S().vertexShader == shader)
            S().vertexShader = nullptr;
    }

    int GLStateCache::TranslatePrimitiveType(PrimitiveType type)
    {
        switch (type)
        {
        case PrimitiveType::LineList: return GL_LINES;
        case PrimitiveType::LineStrip: return GL_LINE_STRIP;
        case PrimitiveType::TriangleList: return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip: return GL_TRIANGLE_STRIP;
        }
        throw InvalidOperationException("Unsupported primitive type.");
    }

    // Null means the window. Its framebuffer name comes from the platform rather than being
    // assumed to be 0.
    void GLStateCache::ApplyRenderTarget(const RenderTarget* target)
    {
        BindFramebuffer(target ? target->GLFramebuffer() : GraphicsPlatform::WindowFramebuffer());
    }

    // Area and depth range are compared separately, so a change of depth range alone sends no
    // viewport call. With scissorOn false the scissor rectangle and its record stay as they are;
    // the test itself is switched by ApplyRasterizerState and the clears.
    void GLStateCache::ApplyViewportScissor(const Viewport& v, const Rectangle& r, bool scissorOn)
    {
        auto& s = S();
        Viewport gl(v.X, FlipY(v.Y, v.Height), v.Width, v.Height, v.MinDepth, v.MaxDepth);
        if (!s.viewport || s.viewport->X != gl.X || s.viewport->Y != gl.Y || s.viewport->Width != gl.Width ||
            s.viewport->Height != gl.Height)
            GL::Viewport(gl.X, gl.Y, gl.Width, gl.Height);
        if (!s.viewport || s.viewport->MinDepth != gl.MinDepth || s.viewport->MaxDepth != gl.MaxDepth)
            GL::DepthRangef(gl.MinDepth, gl.MaxDepth);
        s.viewport = gl;
        if (scissorOn)
        {
            Rectangle glScissor(r.Left, FlipY(r.Top, r.Height), r.Width, r.Height);
            if (!s.scissor || *s.scissor != glScissor)
            {
                GL::Scissor(glScissor.Left, glScissor.Top, glScissor.Width, glScissor.Height);
                s.scissor = glScissor;
            }
        }
    }

    // Brings shader, buffers, attributes, uniforms and textures into GL for a draw. An absent
    // indexBuffer leaves the element buffer binding alone, whereas 0 unbinds it.
    void GLStateCache::ApplyShaderAndBuffers(Shader& shader, const VertexDeclaration& declaration, const void* pointer,
        int vertexBuffer, std::optional<int> indexBuffer)
    {
        shader.Apply();
        // Must precede the attribute setup, since glVertexAttribPointer stores the array buffer
        // bound at that moment along with the pointer.
        BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        if (indexBuffer)
            BindBuffer(GL_ELEMENT_ARRAY_BUFFER, *indexBuffer);
        UseProgram(shader.GLProgram());

        auto& s = S();
        // GL keeps attribute pointers between draws, so they are set again only if the shader, the
        // declaration, the start pointer or the buffer differs from the last setup.
        if (s.vertexShader != &shader || s.vertexPointer != pointer || s.vertexBuffer != vertexBuffer ||
            s.vertexDeclaration != declaration.Identity())
        {
            const ShaderAttributeLayout& layout = shader.GetAttributeLayout(declaration);
            for (int i = 0; i < 8; i++)
            {
                const auto& slot = layout[static_cast<size_t>(i)];
                // A slot without components is switched off, so that GL does not read from a
                // pointer left by an earlier layout.
                if (slot.Count == 0)
                    SetVertexAttributeEnabled(i, false);
                else
                {
                    // With a buffer bound, the sum is a byte offset into it: pointer 0 and slot
                    // offset 12 read from byte 12. With buffer 0, it is an address in client
                    // memory. The sum is formed on integers because the pointer need not refer to
                    // real memory.
                    GL::VertexAttribPointer(i, slot.Count, slot.GLType, slot.Normalized, declaration.VertexStride(),
                        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(pointer) + static_cast<std::uintptr_t>(slot.Offset)));
                    SetVertexAttributeEnabled(i, true);
                }
            }
            s.vertexShader = &shader;
            s.vertexDeclaration = declaration.Identity();
            s.vertexPointer = pointer;
            s.vertexBuffer = vertexBuffer;
        }

        const auto& parameters = shader.Parameters();
        // Counts textures, not parameters. For the order matrix, texture, sampler, texture,
        // sampler the textures at indexes 1 and 3 get units 0 and 1.
        int unit = 0;
        for (size_t i = 0; i < parameters.size(); i++)
        {
            ShaderParameter& parameter = *parameters[i];
            ShaderParameterType type = parameter.Type();
            if (type == ShaderParameterType::Sampler)
                continue;
            if (type != ShaderParameterType::Texture2D)
            {
                // A program keeps its uniform values while others are in use, so unchanged
                // parameters need no upload.
                if (parameter.IsDirty())
                {
                    UploadParameter(parameter);
                    parameter.ClearDirty();
                }
                continue;
            }
            if (unit >= 8)
                throw InvalidOperationException("A shader can use at most 8 textures.");
            ActiveTexture(GL_TEXTURE0 + unit);
            // The uniform holds the unit number, not the texture name. It follows from the
            // parameter order, so another texture on the same unit needs only a new binding.
            if (parameter.IsDirty())
                GL::Uniform1i(parameter.Location(), unit);
            // A texture finds its sampler by position: it is the parameter directly after it.
            if (i + 1 >= parameters.size())
                throw IndexOutOfRangeException("The texture parameter has no sampler parameter after it.");
            const auto& texture = parameter.TextureValue();
            const auto& sampler = parameters[i + 1]->SamplerValue();
            if (texture)
            {
                if (!sampler)
                    throw InvalidOperationException("No sampler state is set for the texture parameter " + parameter.Name() + ".");
                int name = texture->GLTexture();
                // Forced, because the comparison with this unit's own record has already shown
                // that the bind is needed.
                if (s.unitTextures[static_cast<size_t>(unit)] != name)
                    BindTexture(GL_TEXTURE_2D, name, true);
                auto found = s.samplers.find(name);
                // Samplers are compared by object, so altering the contents of one already applied
                // would not be noticed here.
                if (found == s.samplers.end() || found->second != sampler)
                {
                    // The parameter calls below act on the texture bound to the active unit, which
                    // is this one by now; the unforced call does nothing when it was also the last
                    // one bound.
                    BindTexture(GL_TEXTURE_2D, name, false);
                    if (anisotropicFilteringSupported)
                        GL::TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            sampler->Filter() == TextureFilter::Anisotropic ? static_cast<float>(sampler->MaxAnisotropy()) : 1.0f);
                    // The mipmap flag keeps the filter in line with the texture: in GL a
                    // mipmapping filter on a texture that lacks the levels makes it incomplete,
                    // and sampling it yields black.
                    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        RenderStateGL::MinFilter(sampler->Filter(), texture->MipLevelsCount() > 1));
                    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, RenderStateGL::MagFilter(sampler->Filter()));
                    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, RenderStateGL::TextureAddressMode(sampler->AddressU()));
                    GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, RenderStateGL::TextureAddressMode(sampler->AddressV()));
                    s.samplers[name] = sampler;
                }
            }
            else if (s.unitTextures[static_cast<size_t>(unit)] != 0)
                BindTexture(GL_TEXTURE_2D, 0, true);
            unit++;
            parameter.ClearDirty();
        }
    }

    // Takes a non-null state. The objects are compared by identity together with whether a render
    // target is current, so one state is applied again when drawing moves between screen and
    // target.
    void GLStateCache::ApplyRasterizerState(const std::shared_ptr<RasterizerState>& state)
    {
        auto& s = S();
        bool target = GraphicsDevice::RenderTarget() != nullptr;
        if (s.rasterizerState == state && s.rasterizerOnTarget == target)
            return;
        s.rasterizerState = state;
        s.rasterizerOnTarget = target;
        switch (state->CullMode())
        {
        case CullMode::None: Disable(GL_CULL_FACE); break;
        case CullMode::CullClockwise:
            Enable(GL_CULL_FACE);
            CullFace(GL_BACK);
            // Back faces are always the ones culled; the choice of front face decides which
            // winding that is. On the screen, counter-clockwise is front, so clockwise triangles
            // are dropped; on a render target the roles are swapped.
            FrontFace(target ? GL_CW : GL_CCW);
            break;
        case CullMode::CullCounterClockwise:
            Enable(GL_CULL_FACE);
            CullFace(GL_BACK);
            FrontFace(target ? GL_CCW : GL_CW);
            break;
        default: break;
        }
        if (state->ScissorTestEnable())
            Enable(GL_SCISSOR_TEST);
        else
            Disable(GL_SCISSOR_TEST);
        if (state->DepthBias() == 0.0f && state->SlopeScaleDepthBias() == 0.0f)
            Disable(GL_POLYGON_OFFSET_FILL);
        else
        {
            Enable(GL_POLYGON_OFFSET_FILL);
            // GL takes the slope factor first and the constant units second, hence the order of
            // the two biases.
            PolygonOffset(state->SlopeScaleDepthBias(), state->DepthBias());
        }
    }

    void GLStateCache::ApplyDepthStencilState(const std::shared_ptr<DepthStencilState>& state)
    {
        auto& s = S();
        if (s.depthStencilState == state)
            return;
        s.depthStencilState = state;
        // With neither testing nor writing, the whole depth stage can be off, and the function and
        // mask are left untouched because they have no effect then.
        if (!state->DepthTestEnable() && !state->DepthWriteEnable())
        {
            Disable(GL_DEPTH_TEST);
            return;
        }
        Enable(GL_DEPTH_TEST);
        // GL writes depth only while the depth test is enabled. A state that writes without
        // testing therefore keeps the test on with a function that lets every fragment pass.
        DepthFunc(state->DepthTestEnable() ? RenderStateGL::CompareFunction(state->DepthFunction()) : GL_ALWAYS);
        DepthMask(state->DepthWriteEnable());
    }

    void GLStateCache::ApplyBlendState(const std::shared_ptr<BlendState>& state)
    {
        auto& s = S();
        if (s.blendState == state)
            return;
        s.blendState = state;
        const BlendState& b = *state;
        // One times source plus zero times destination is the source itself, so this combination
        // is drawn with blending off. Equations, factors and blend colour keep their earlier
        // values.
        if (b.ColorBlendFunction() == BlendFunction::Add && b.AlphaBlendFunction() == BlendFunction::Add &&
            b.ColorSourceBlend() == Blend::One && b.AlphaSourceBlend() == Blend::One &&
            b.ColorDestinationBlend() == Blend::Zero && b.AlphaDestinationBlend() == Blend::Zero)
        {
            Disable(GL_BLEND);
            return;
        }
        int colorEquation = RenderStateGL::BlendFunction(b.ColorBlendFunction());
        int alphaEquation = RenderStateGL::BlendFunction(b.AlphaBlendFunction());
        int colorSource = RenderStateGL::Blend(b.ColorSourceBlend());
        int alphaSource = RenderStateGL::Blend(b.AlphaSourceBlend());
        int colorDestination = RenderStateGL::Blend(b.ColorDestinationBlend());
        int alphaDestination = RenderStateGL::Blend(b.AlphaDestinationBlend());
        // The joint calls are used only if colour and alpha agree in equation, source and
        // destination; one difference is enough to send both separate forms.
        if (colorEquation == alphaEquation && colorSource == alphaSource && colorDestination == alphaDestination)
        {
            BlendEquation(colorEquation);
            BlendFunc(colorSource, colorDestination);
        }
        else
        {
            BlendEquationSeparate(colorEquation, alphaEquation);
            BlendFuncSeparate(colorSource, colorDestination, alphaSource, alphaDestination);
        }
        Vector4 factor = b.BlendFactor();
        BlendColor(factor.X, factor.Y, factor.Z, factor.W);
        Enable(GL_BLEND);
    }

    // Sets the clear values and opens the write masks, since glClear obeys the colour and depth
    // masks. Returns the bits for glClear, 0 if nothing was requested; absent values leave their
    // state untouched.
    int GLStateCache::PrepareClear(std::optional<Vector4> color, std::optional<float> depth, std::optional<int> stencil)
    {
        int mask = 0;
        if (color)
        {
            ClearColor(*color);
            ColorMask(15);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (depth)
        {
            ClearDepth(*depth);
            // If writing was off or unknown, the applied depth state no longer describes GL.
            // Forgetting it makes the next ApplyDepthStencilState restore its own mask, even for
            // the same object.
            if (DepthMask(true))
                S().depthStencilState = nullptr;
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (stencil)
        {
            ClearStencil(*stencil);
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        return mask;
    }

    void GLStateCache::Clear(const RenderTarget* target, std::optional<Vector4> color, std::optional<float> depth,
        std::optional<int> stencil)
    {
        int mask = PrepareClear(color, depth, stencil);
        if (mask == 0)
            return;
        ApplyRenderTarget(target);
        // glClear is confined to the scissor rectangle while the test is on, so it is turned off
        // to reach the whole target. Only if that changed something is the rasterizer record
        // dropped, so that the next application can turn the test on again.
        if (Disable(GL_SCISSOR_TEST))
            S().rasterizerState = nullptr;
        GL::Clear(mask);
    }

    // Clears colour and depth inside a rectangle; the stencil is not touched. An empty or negative
    // area returns before any state changes.
    void GLStateCache::ClearArea(const RenderTarget* target, const Viewport& viewport, const Rectangle& area,
        std::optional<Vector4> color, std::optional<float> depth)
    {
        if (area.Width <= 0 || area.Height <= 0)
            return;
        int mask = PrepareClear(color, depth, std::nullopt);
        if (mask == 0)
            return;
        ApplyRenderTarget(target);
        if (Enable(GL_SCISSOR_TEST))
            S().rasterizerState = nullptr;
        // The scissor does the limiting, because glClear ignores the viewport. The viewport is
        // sent and recorded along with it, so a later draw with another one still gets its own.
        ApplyViewportScissor(viewport, area, true);
        GL::Clear(mask);
    }
}
