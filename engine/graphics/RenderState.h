/*
 * Declares the engine's names for blending, depth comparison, culling and texture sampling, their
 * translation to GL, and the state objects that group such settings for drawing. A state object
 * starts unlocked with usable defaults, is adjusted through setters, and becomes read-only once
 * Lock is called. Getter and setter share a name and differ only in their parameter. The static
 * accessors return shared, already locked objects; a different combination needs a new object of
 * its own.
 */
#pragma once

#include "engine/math/Vector4.h"

#include <memory>

namespace Engine
{
    // Blend equation.
    enum class BlendFunction : int
    {
        // The operands are the source and destination after their factors were applied. With 0.7
        // and 0.2, Add gives 0.9, Subtract (source - destination) 0.5, and ReverseSubtract -0.5,
        // which a normalised colour buffer clamps to 0.
        Add = 0,
        Subtract = 1,
        ReverseSubtract = 2,
    };

    // Blend factor.
    enum class Blend : int
    {
        // These are the engine's own numbers, not GL's; pass them through RenderStateGL::Blend
        // before handing them to GL.
        Zero = 0,
        One = 1,
        SourceColor = 2,
        InverseSourceColor = 3,
        DestinationColor = 4,
        InverseDestinationColor = 5,
        SourceAlpha = 6,
        InverseSourceAlpha = 7,
        DestinationAlpha = 8,
        InverseDestinationAlpha = 9,
        ConstantColor = 10,
        InverseConstantColor = 11,
        SourceAlphaSaturation = 12,
    };

    // Depth comparison.
    enum class CompareFunction : int
    {
        // The incoming depth stands on the left and the stored depth on the right: with Less, an
        // incoming 0.4 passes against a stored 0.5.
        Always = 0,
        Equal = 1,
        Greater = 2,
        GreaterEqual = 3,
        Less = 4,
        LessEqual = 5,
        Never = 6,
        NotEqual = 7,
    };

    // Which screen winding is culled: CullClockwise culls faces that run clockwise on the screen.
    enum class CullMode : int
    {
        None = 0,
        CullClockwise = 1,
        CullCounterClockwise = 2,
    };

    // What a texture coordinate outside 0 to 1 samples: at 1.25, Clamp takes the edge texel, Wrap
    // reads 0.25 and Mirror reads 0.75.
    enum class TextureAddressMode : int
    {
        Clamp = 0,
        Wrap = 1,
        Mirror = 2,
    };

    enum class TextureFilter : int
    {
        Point = 0,
        Linear = 1,
        // Yields the same GL filters as Linear from both MinFilter and MagFilter.
        Anisotropic = 2,
        PointMipLinear = 3,
        LinearMipPoint = 4,
        // From here on the name spells out minification, magnification and the choice between mip
        // levels. Without mipmaps the last part has no effect: this value and the next both give
        // GL_NEAREST for minification and GL_LINEAR for magnification.
        MinPointMagLinearMipPoint = 5,
        MinPointMagLinearMipLinear = 6,
        MinLinearMagPointMipPoint = 7,
        MinLinearMagPointMipLinear = 8,
    };

    // GL values of the enumerations; a value outside its table raises an invalid-operation error.
    namespace RenderStateGL
    {
        int BlendFunction(Engine::BlendFunction value);
        int Blend(Engine::Blend value);
        int CompareFunction(Engine::CompareFunction value);
        int TextureAddressMode(Engine::TextureAddressMode value);
        // The mipmapped flag describes the texture, not the filter, so one TextureFilter can give
        // different GL values for two textures.
        int MinFilter(TextureFilter value, bool mipmapped);
        int MagFilter(TextureFilter value);
    }

    // Base of the state objects. The draw-state cache compares them by identity, so an object must not
    // change once in use: it is locked when it becomes a preset or is stored on the device, and from
    // then on every setter raises an invalid-operation error.
    class RenderState
    {
    public:
        virtual ~RenderState() = default;

        bool IsLocked() const { return isLocked; }
        // Locks the object for good.
        void Lock() { isLocked = true; }
        void ThrowIfLocked() const;

    private:
        // The implicit copy takes this flag along, so a copy of a locked preset is locked too. To
        // vary a preset, start from a default-constructed object and set the fields.
        bool isLocked = false;
    };

    class BlendState : public RenderState
    {
    public:
        BlendState() = default;

        Engine::BlendFunction AlphaBlendFunction() const { return alphaBlendFunction; }
        void AlphaBlendFunction(Engine::BlendFunction value);
        Blend AlphaSourceBlend() const { return alphaSourceBlend; }
        void AlphaSourceBlend(Blend value);
        Blend AlphaDestinationBlend() const { return alphaDestinationBlend; }
        void AlphaDestinationBlend(Blend value);
        Engine::BlendFunction ColorBlendFunction() const { return colorBlendFunction; }
        void ColorBlendFunction(Engine::BlendFunction value);
        Blend ColorSourceBlend() const { return colorSourceBlend; }
        void ColorSourceBlend(Blend value);
        Blend ColorDestinationBlend() const { return colorDestinationBlend; }
        void ColorDestinationBlend(Blend value);
        Vector4 BlendFactor() const { return blendFactor; }
        void BlendFactor(const Vector4& value);

        // Locked presets; colour and alpha alike, both equations Add.
        static const std::shared_ptr<BlendState>& Opaque();
        static const std::shared_ptr<BlendState>& Additive();
        static const std::shared_ptr<BlendState>& PremultipliedAlpha();
        static const std::shared_ptr<BlendState>& StraightAlpha();

    private:
        // The defaults match Opaque: 1 x source + 0 x destination, so a new object overwrites what
        // lies beneath until its factors are changed.
        Engine::BlendFunction alphaBlendFunction = Engine::BlendFunction::Add;
        Blend alphaSourceBlend = Blend::One;
        Blend alphaDestinationBlend = Blend::Zero;
        Engine::BlendFunction colorBlendFunction = Engine::BlendFunction::Add;
        Blend colorSourceBlend = Blend::One;
        Blend colorDestinationBlend = Blend::Zero;
        // Used as the blend constant, zero makes ConstantColor act like Zero and
        // InverseConstantColor like One.
        Vector4 blendFactor{0.0f, 0.0f, 0.0f, 0.0f};
    };

    class DepthStencilState : public RenderState
    {
    public:
        DepthStencilState() = default;

        bool DepthTestEnable() const { return depthTestEnable; }
        void DepthTestEnable(bool value);
        bool DepthWriteEnable() const { return depthWriteEnable; }
        void DepthWriteEnable(bool value);
        CompareFunction DepthFunction() const { return depthFunction; }
        void DepthFunction(CompareFunction value);

        static const std::shared_ptr<DepthStencilState>& Default();
        static const std::shared_ptr<DepthStencilState>& ReadOnly();
        static const std::shared_ptr<DepthStencilState>& WriteOnly();
        static const std::shared_ptr<DepthStencilState>& None();

    private:
        bool depthTestEnable = true;
        bool depthWriteEnable = true;
        // LessEqual lets a fragment at exactly the stored depth pass, so the same geometry can be
        // drawn again over itself; Less would reject that second pass.
        CompareFunction depthFunction = CompareFunction::LessEqual;
    };

    class RasterizerState : public RenderState
    {
    public:
        RasterizerState() = default;

        // Inside this class the name CullMode means these member functions, which is why the
        // enumeration is written Engine::CullMode.
        Engine::CullMode CullMode() const { return cullMode; }
        void CullMode(Engine::CullMode value);
        bool ScissorTestEnable() const { return scissorTestEnable; }
        void ScissorTestEnable(bool value);
        float DepthBias() const { return depthBias; }
        void DepthBias(float value);
        float SlopeScaleDepthBias() const { return slopeScaleDepthBias; }
        void SlopeScaleDepthBias(float value);

        static const std::shared_ptr<RasterizerState>& CullNone();
        static const std::shared_ptr<RasterizerState>& CullNoneScissor();
        static const std::shared_ptr<RasterizerState>& CullClockwise();
        static const std::shared_ptr<RasterizerState>& CullClockwiseScissor();
        static const std::shared_ptr<RasterizerState>& CullCounterClockwise();
        static const std::shared_ptr<RasterizerState>& CullCounterClockwiseScissor();

    private:
        // A new object already culls; geometry meant to be seen from both sides needs None.
        Engine::CullMode cullMode = Engine::CullMode::CullCounterClockwise;
        bool scissorTestEnable = false;
        float depthBias = 0.0f;
        float slopeScaleDepthBias = 0.0f;
    };
}
