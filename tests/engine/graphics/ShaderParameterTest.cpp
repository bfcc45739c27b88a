/*
 * Checks how shader parameters store values and track changes, and how shader options become
 * preprocessor macros. A parameter keeps its numbers as a flat float array or holds an object, and
 * turns dirty when a setter changes what is stored. The tests call ClearDirty by hand to play the
 * part of an upload, then set again and look at the flag. Passing null as the first constructor
 * argument lets parameters be tested on their own.
 */
#include "engine/core/Exceptions.h"
#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/LitShader.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/ShaderParameter.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace ShaderParameterTests
{
    using namespace Engine;

    TEST(ShaderParameterTest, EqualValuesLeaveTheParameterClean)
    {
        ShaderParameter parameter(nullptr, "v", ShaderParameterType::Vector3, 1);
        // A new parameter starts dirty, so its first value counts as pending even if it equals the
        // initial contents.
        EXPECT_TRUE(parameter.IsDirty());
        parameter.SetValue(Vector3(1.0f, 2.0f, 3.0f));
        parameter.ClearDirty();
        parameter.SetValue(Vector3(1.0f, 2.0f, 3.0f));
        EXPECT_FALSE(parameter.IsDirty());
        parameter.SetValue(Vector3(1.0f, 2.0f, 4.0f));
        EXPECT_TRUE(parameter.IsDirty());
        EXPECT_THROW(parameter.SetValue(1.0f), InvalidOperationException);

        ShaderParameter nan(nullptr, "f", ShaderParameterType::Float, 1);
        nan.SetValue(NAN);
        nan.ClearDirty();
        nan.SetValue(NAN);
        // NaN never compares equal to itself, so setting it again marks the parameter dirty each
        // time.
        EXPECT_TRUE(nan.IsDirty());
    }

    TEST(ShaderParameterTest, ArraySettersCopyTheCountAndKeepTheRest)
    {
        ShaderParameter weights(nullptr, "weights", ShaderParameterType::Float, 4);
        // Filling with 9 first makes the element that the shorter write leaves alone visible.
        weights.SetValue(std::vector<float>{9, 9, 9, 9}, 4);
        const std::vector<float> values{1, 2, 3, 4, 5, 6, 7, 8};
        weights.SetValue(values, 3);
        EXPECT_EQ(weights.Floats(), (std::vector<float>{1, 2, 3, 9}));
        // The count may exceed neither the parameter's 4 elements nor the length of the source,
        // which is 2 in the next case.
        EXPECT_THROW(weights.SetValue(values, 5), ArgumentOutOfRangeException);
        EXPECT_THROW(weights.SetValue(std::vector<float>{1, 2}, 3), ArgumentOutOfRangeException);
        weights.ClearDirty();
        weights.SetValue(values, 0);
        // Writing zero elements changes nothing and so leaves the flag down.
        EXPECT_FALSE(weights.IsDirty());

        ShaderParameter matrices(nullptr, "m", ShaderParameterType::Matrix, 2);
        // The single-value setter does not accept an array parameter.
        EXPECT_THROW(matrices.SetValue(Matrix::Identity), InvalidOperationException);
        Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
        const Matrix pair[2] = {m, Matrix::Identity};
        matrices.SetValue(pair, 2, 2);
        // Row by row: M11, M12, ...
        EXPECT_EQ(matrices.Floats()[1], 2.0f);
        // Index 4 starts the second row, M21, and index 16 starts the second matrix.
        EXPECT_EQ(matrices.Floats()[4], 5.0f);
        EXPECT_EQ(matrices.Floats()[16], 1.0f);
        EXPECT_EQ(matrices.Floats().size(), 32u);
    }

    TEST(ShaderParameterTest, ObjectsCompareByIdentity)
    {
        ShaderParameter sampler(nullptr, "s", ShaderParameterType::Sampler, 1);
        sampler.SetValue(SamplerState::LinearClamp());
        sampler.ClearDirty();
        // The preset returns the same object each time, while a new SamplerState is a change even
        // with any equal settings.
        sampler.SetValue(SamplerState::LinearClamp());
        EXPECT_FALSE(sampler.IsDirty());
        sampler.SetValue(std::make_shared<SamplerState>());
        EXPECT_TRUE(sampler.IsDirty());
        EXPECT_THROW(sampler.SetValue(1.0f), InvalidOperationException);
        EXPECT_THROW(ShaderParameter(nullptr, "x", static_cast<ShaderParameterType>(7), 1), ArgumentException);
        // A matrix is 16 floats of 4 bytes; textures are objects and have no element size.
        EXPECT_EQ(ShaderParameterTypes::ElementSize(ShaderParameterType::Matrix), 64);
        EXPECT_THROW(ShaderParameterTypes::ElementSize(ShaderParameterType::Texture2D), InvalidOperationException);
    }

    TEST(ShaderMacroTest, NamesAndValuesAreChecked)
    {
        EXPECT_EQ(ShaderMacro("A").Value(), "");
        // Names start with a letter or an underscore. Values may contain inner spaces, but a
        // leading space or a line break is refused.
        EXPECT_EQ(ShaderMacro("_X1", "a b").Value(), "a b");
        EXPECT_THROW(ShaderMacro(""), ArgumentNullException);
        EXPECT_THROW(ShaderMacro("1A"), ArgumentException);
        EXPECT_THROW(ShaderMacro("A-B"), ArgumentException);
        EXPECT_THROW(ShaderMacro("A", " 1"), ArgumentException);
        EXPECT_THROW(ShaderMacro("A", "1\n2"), ArgumentException);
        EXPECT_EQ(ShaderMacro("A", "1"), ShaderMacro("A", "1"));
    }

    TEST(ShaderMacroTest, BuiltinShadersChooseTheirMacros)
    {
        // Joins the macros in order, so the comparisons below fix their sequence as well as their
        // presence. An empty value is written without an equals sign.
        auto names = [](const std::vector<ShaderMacro>& macros)
        {
            std::string text;
            for (const auto& macro : macros)
                text += macro.Name() + (macro.Value().empty() ? "" : "=" + macro.Value()) + " ";
            return text;
        };
        EXPECT_EQ(names(LitShader::Macros(2, false, false, false, false, false, 1)),
                  "LIGHTING LIGHTS2 MAX_INSTANCES=1 ");
        // With 0 lights neither LIGHTING nor a LIGHTS macro appears, whereas MAX_INSTANCES is
        // present in both cases.
        EXPECT_EQ(names(LitShader::Macros(0, true, true, true, true, true, 4)),
                  "SECOND_COLOR VERTEX_COLOR TEXTURE FOG ALPHA_TEST INSTANCED MAX_INSTANCES=4 ");
        EXPECT_EQ(names(BuiltinShader2::Macros(true, true, false, true)), "VERTEX_COLOR TEXTURE ALPHA_TEST ");
    }
} // namespace ShaderParameterTests
