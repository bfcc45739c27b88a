/*
 * Translates the engine's render enumerations into GL ES 2.0 constants and implements the guarded
 * setters and shared presets of the state objects. The translation functions hold no state: they
 * switch on the value and throw when no case matches. A setter calls ThrowIfLocked before it
 * assigns, so a refused change leaves the object as it was. The Make helpers build the presets
 * through those same setters and lock last, because a setter called after Lock would throw. Each
 * preset accessor keeps its object in a function-local static, so repeated calls hand out the same
 * pointer.
 */
#include "engine/graphics/RenderState.h"

#include "engine/core/Exceptions.h"

#include <GLES2/gl2.h>

namespace Engine
{
    namespace RenderStateGL
    {
        // The type is written Engine::BlendFunction because inside this namespace the plain name
        // means the function itself; the same holds for the other functions named after their
        // enumeration.
        int BlendFunction(Engine::BlendFunction value)
        {
            switch (value)
            {
            case Engine::BlendFunction::Add: return GL_FUNC_ADD;
            case Engine::BlendFunction::Subtract: return GL_FUNC_SUBTRACT;
            case Engine::BlendFunction::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
            }
            // Reached by a number outside the enumeration, such as 3 cast to BlendFunction: an
            // enum with a fixed int type can hold any int. With no default case above, compilers
            // can warn when a new enumerator lacks an entry.
            throw InvalidOperationException("Unsupported blend function.");
        }

        // A cast could not replace this table: Zero and One happen to equal GL_ZERO and GL_ONE,
        // but from SourceColor (2) on the numbers differ from GL's.
        int Blend(Engine::Blend value)
        {
            switch (value)
            {
            case Engine::Blend::Zero: return GL_ZERO;
            case Engine::Blend::One: return GL_ONE;
            case Engine::Blend::SourceColor: return GL_SRC_COLOR;
            case Engine::Blend::InverseSourceColor: return GL_ONE_MINUS_SRC_COLOR;
            case Engine::Blend::DestinationColor: return GL_DST_COLOR;
            case Engine::Blend::InverseDestinationColor: return GL_ONE_MINUS_DST_COLOR;
            case Engine::Blend::SourceAlpha: return GL_SRC_ALPHA;
            case Engine::Blend::InverseSourceAlpha: return GL_ONE_MINUS_SRC_ALPHA;
            case Engine::Blend::DestinationAlpha: return GL_DST_ALPHA;
            case Engine::Blend::InverseDestinationAlpha: return GL_ONE_MINUS_DST_ALPHA;
            // This factor and the inverse one below read the constant colour set with
            // glBlendColor, not a value from the fragment or the framebuffer.
            case Engine::Blend::ConstantColor: return GL_CONSTANT_COLOR;
            case Engine::Blend::InverseConstantColor: return GL_ONE_MINUS_CONSTANT_COLOR;
            // GL ES 2.0 accepts this one as a source factor only. It scales colour by min(source
            // alpha, 1 - destination alpha) and alpha by 1: with source alpha 0.75 and destination
            // alpha 0.5 the colour factor is 0.5.
            case Engine::Blend::SourceAlphaSaturation: return GL_SRC_ALPHA_SATURATE;
            }
            throw InvalidOperationException("Unsupported blend factor.");
        }

        int CompareFunction(Engine::CompareFunction value)
        {
            switch (value)
            {
            case Engine::CompareFunction::Always: return GL_ALWAYS;
            case Engine::CompareFunction::Equal: return GL_EQUAL;
            case Engine::CompareFunction::Greater: return GL_GREATER;
            case Engine::CompareFunction::GreaterEqual: return GL_GEQUAL;
            case Engine::CompareFunction::Less: return GL_LESS;
            case Engine::CompareFunction::LessEqual: return GL_LEQUAL;
            case Engine::CompareFunction::Never: return GL_NEVER;
            case Engine::CompareFunction::NotEqual: return GL_NOTEQUAL;
            }
            throw InvalidOperationException("Unsupported compare function.");
        }

        int TextureAddressMode(Engine::TextureAddressMode value)
        {
            switch (value)
            {
            case Engine::TextureAddressMode::Clamp: return GL_CLAMP_TO_EDGE;
            // In core GL ES 2.0 a texture whose size is not a power of two is incomplete with
            // GL_REPEAT or GL_MIRRORED_REPEAT and samples as black, so such textures need Clamp.
            case Engine::TextureAddressMode::Wrap: return GL_REPEAT;
            case Engine::TextureAddressMode::Mirror: return GL_MIRRORED_REPEAT;
            }
            throw InvalidOperationException("Unsupported texture address mode.");
        }

        // Picks the filter for texels smaller than a pixel. Pass mipmapped as true only for a
        // texture with its full chain of levels: GL treats a texture with missing levels as
        // incomplete under a GL_*_MIPMAP_* filter. When it is false the choice between levels
        // drops out, so PointMipLinear and Point both give GL_NEAREST.
        int MinFilter(TextureFilter value, bool mipmapped)
        {
            switch (value)
            {
            case TextureFilter::Point: return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            case TextureFilter::Linear: return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            // The same GL filter as Linear; a degree of anisotropy is a separate texture parameter
            // that this return value cannot carry.
            case TextureFilter::Anisotropic: return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            // In GL's names the first word filters within a level and the last one between levels:
            // this takes the nearest texel in each of two levels and blends the two results.
            case TextureFilter::PointMipLinear: return mipmapped ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST;
            case TextureFilter::LinearMipPoint: return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            case TextureFilter::MinPointMagLinearMipPoint: return mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            case TextureFilter::MinPointMagLinearMipLinear: return mipmapped ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST;
            case TextureFilter::MinLinearMagPointMipPoint: return mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            case TextureFilter::MinLinearMagPointMipLinear: return mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            }
            throw InvalidOperationException("Unsupported texture filter.");
        }

        // Takes no mipmapped flag, because magnification samples level 0 and GL accepts only
        // GL_NEAREST or GL_LINEAR for it.
        int MagFilter(TextureFilter value)
        {
            switch (value)
            {
            case TextureFilter::Point: return GL_NEAREST;
            case TextureFilter::Linear: return GL_LINEAR;
            case TextureFilter::Anisotropic: return GL_LINEAR;
            case TextureFilter::PointMipLinear: return GL_NEAREST;
            case TextureFilter::LinearMipPoint: return GL_NEAREST;
            case TextureFilter::MinPointMagLinearMipPoint: return GL_LINEAR;
            case TextureFilter::MinPointMagLinearMipLinear: return GL_LINEAR;
            case TextureFilter::MinLinearMagPointMipPoint: return GL_NEAREST;
            case TextureFilter::MinLinearMagPointMipLinear: return GL_NEAREST;
            }
            throw InvalidOperationException("Unsupported texture filter.");
        }
    }

    // The guard behind every setter. It has to run before the assignment; a setter added without
    // it could alter a preset for all its users.
    void RenderState::ThrowIfLocked() const
    {
        if (isLocked)
            throw InvalidOperationException("The state object is locked and cannot be changed.");
    }

    void BlendState::AlphaBlendFunction(Engine::BlendFunction value) { ThrowIfLocked(); alphaBlendFunction = value; }
    void BlendState::AlphaSourceBlend(Blend value) { ThrowIfLocked(); alphaSourceBlend = value; }
    void BlendState::AlphaDestinationBlend(Blend value) { ThrowIfLocked(); alphaDestinationBlend = value; }
    void BlendState::ColorBlendFunction(Engine::BlendFunction value) { ThrowIfLocked(); colorBlendFunction = value; }
    void BlendState::ColorSourceBlend(Blend value) { ThrowIfLocked(); colorSourceBlend = value; }
    void BlendState::ColorDestinationBlend(Blend value) { ThrowIfLocked(); colorDestinationBlend = value; }
    void BlendState::BlendFactor(const Vector4& value) { ThrowIfLocked(); blendFactor = value; }

    namespace
    {
        // Uses one pair of factors for colour and alpha and leaves both equations at their
        // default, Add, so the result is source x source factor + destination x destination factor
        // in all four channels.
        std::shared_ptr<BlendState> MakeBlend(Blend source, Blend destination)
        {
            auto state = std::make_shared<BlendState>();
            state->ColorSourceBlend(source);
            state->AlphaSourceBlend(source);
            state->ColorDestinationBlend(destination);
            state->AlphaDestinationBlend(destination);
            // Must stay after the setters, which throw on a locked object.
            state->Lock();
            return state;
        }

        // Sets only the two switches; the comparison stays at the class default, LessEqual.
        std::shared_ptr<DepthStencilState> MakeDepth(bool test, bool write)
        {
            auto state = std::make_shared<DepthStencilState>();
            state->DepthTestEnable(test);
            state->DepthWriteEnable(write);
            state->Lock();
            return state;
        }

        // Both depth biases keep their default of 0, so a biased rasterizer state has to be built
        // as an object of its own.
        std::shared_ptr<RasterizerState> MakeRasterizer(CullMode cull, bool scissor)
        {
            auto state = std::make_shared<RasterizerState>();
            state->CullMode(cull);
            state->ScissorTestEnable(scissor);
            state->Lock();
            return state;
        }
    }

    const std::shared_ptr<BlendState>& BlendState::Opaque()
    {
        // Built on the first call and kept until the program ends; C++ makes this initialisation
        // run once even when threads race to it. The factors 1 and 0 replace the destination with
        // the source.
        static const auto state = MakeBlend(Blend::One, Blend::Zero);
        return state;
    }
    const std::shared_ptr<BlendState>& BlendState::Additive()
    {
        // The source is weighted by its alpha and the destination kept whole: 0.8 at alpha 0.5
        // over 0.3 gives 0.4 + 0.3 = 0.7. In a normalised colour buffer, sums above 1 are clamped.
        static const auto state = MakeBlend(Blend::SourceAlpha, Blend::One);
        return state;
    }
    const std::shared_ptr<BlendState>& BlendState::PremultipliedAlpha()
    {
        // Expects colours already multiplied by their alpha. A colour of 0.8 at alpha 0.5 arrives
        // as 0.4, and over 0.6 gives 0.4 + 0.6 x 0.5 = 0.7.
        static const auto state = MakeBlend(Blend::One, Blend::InverseSourceAlpha);
        return state;
    }
    const std::shared_ptr<BlendState>& BlendState::StraightAlpha()
    {
        // For colours not multiplied by alpha: 0.8 at alpha 0.5 over 0.6 gives 0.4 + 0.3 = 0.7.
        // Alpha goes through the same factors, so 0.5 over 1 leaves 0.75, where PremultipliedAlpha
        // leaves 1.
        static const auto state = MakeBlend(Blend::SourceAlpha, Blend::InverseSourceAlpha);
        return state;
    }

    void DepthStencilState::DepthTestEnable(bool value) { ThrowIfLocked(); depthTestEnable = value; }
    void DepthStencilState::DepthWriteEnable(bool value) { ThrowIfLocked(); depthWriteEnable = value; }
    void DepthStencilState::DepthFunction(CompareFunction value) { ThrowIfLocked(); depthFunction = value; }

    const std::shared_ptr<DepthStencilState>& DepthStencilState::Default()
    {
        static const auto state = MakeDepth(true, true);
        return state;
    }
    const std::shared_ptr<DepthStencilState>& DepthStencilState::ReadOnly()
    {
        // Fragments are tested but leave the stored depth alone. Two layers at depths 0.3 and 0.6
        // over a stored 0.8 therefore both pass, whichever is drawn first.
        static const auto state = MakeDepth(true, false);
        return state;
    }
    const std::shared_ptr<DepthStencilState>& DepthStencilState::WriteOnly()
    {
        static const auto state = MakeDepth(false, true);
        return state;
    }
    const std::shared_ptr<DepthStencilState>& DepthStencilState::None()
    {
        static const auto state = MakeDepth(false, false);
        return state;
    }

    void RasterizerState::CullMode(Engine::CullMode value) { ThrowIfLocked(); cullMode = value; }
    void RasterizerState::ScissorTestEnable(bool value) { ThrowIfLocked(); scissorTestEnable = value; }
    void RasterizerState::DepthBias(float value) { ThrowIfLocked(); depthBias = value; }
    void RasterizerState::SlopeScaleDepthBias(float value) { ThrowIfLocked(); slopeScaleDepthBias = value; }

    const std::shared_ptr<RasterizerState>& RasterizerState::CullNone()
    {
        static const auto state = MakeRasterizer(Engine::CullMode::None, false);
        return state;
    }
    const std::shared_ptr<RasterizerState>& RasterizerState::CullNoneScissor()
    {
        // The state holds only the switch; the scissor rectangle itself is not part of the object
        // and has to be set elsewhere.
        static const auto state = MakeRasterizer(Engine::CullMode::None, true);
        return state;
    }
    const std::shared_ptr<RasterizerState>& RasterizerState::CullClockwise()
    {
        static const auto state = MakeRasterizer(Engine::CullMode::CullClockwise, false);
        return state;
    }
    const std::shared_ptr<RasterizerState>& RasterizerState::CullClockwiseScissor()
    {
        static const auto state = MakeRasterizer(Engine::CullMode::CullClockwise, true);
        return state;
    }
    const std::shared_ptr<RasterizerState>& RasterizerState::CullCounterClockwise()
    {
        // Carries the same values as a default-constructed RasterizerState, but it is locked and
        // shared.
        static const auto state = MakeRasterizer(Engine::CullMode::CullCounterClockwise, false);
        return state;
    }
    const std::shared_ptr<RasterizerState>& RasterizerState::CullCounterClockwiseScissor()
    {
        static const auto state = MakeRasterizer(Engine::CullMode::CullCounterClockwise, true);
        return state;
    }
}
