/*
 * Covers the path of a shader from annotated source to pixels: parsing of annotations and macros,
 * building both stages, parameters, and drawing with the lit shader in its variants. Build tests
 * feed small GLSL strings and expect either a program or an exception with nothing left
 * registered. Drawing tests render into a small target and read single pixels back. One test
 * counts GL calls to prove that unchanged state is not sent again.
 */
#include "GraphicsGlFixture.h"

#include "engine/graphics/BuiltinShader2.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/LitShader.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/math/Matrix.h"
#include "engine/media/data/Image.h"

#include <GLES2/gl2.h>

#include <string>

namespace ShaderGlTests
{
    using namespace Engine;
    using namespace GraphicsTests;

    namespace
    {
        using ShaderGlTest = GraphicsGlTest;

        // The odd spacing around the first annotation, trailing blanks included, is part of the
        // test. The next two lines must not count as annotations: one has three slashes, the other
        // does not close its tag with a slash, and both name an attribute that does not exist.
        // Adding up all four weights keeps the compiler from shortening the array, whose count is
        // checked as 4.
        const char* const PlainVertex = R"(
  //   <semantic attribute="a_position" name="POSITION"/>   
/// <semantic attribute="a_ignored" name="X"/>
// <semantic attribute="a_ignored" name="Y">
attribute vec3 a_position;
uniform mat4 Transform;
uniform float weights[4];
uniform float u_yFlip;
void main()
{
    gl_Position = Transform * vec4(a_position, weights[0] + weights[1] + weights[2] + weights[3]);
    gl_Position.y *= u_yFlip;
}
)";

        // The same annotation twice is accepted. Two different sampler names for one texture are
        // refused, as the build error cases show.
        const char* const SampledFragment = R"(
// <sampler texture="t" name="s"/>
// <sampler texture="t" name="s"/>
uniform sampler2D t;
void main()
{
    gl_FragColor = texture2D(t, vec2(0.5, 0.5));
}
)";

        // Every vertex element the lit shader can ask for.
        struct LitVertex
        {
            // The members lie without padding at offsets 0, 12, 24, 28 and 36, 40 bytes in all.
            // Their order and types must match the declaration below, or the shader reads the
            // wrong bytes.
            float X, Y, Z;
            float NX, NY, NZ;
            uint8_t R, G, B, A;
            float U, V;
            float Instance;
        };

        const VertexDeclaration& LitDeclaration()
        {
            // The elements are given without offsets, so their order alone describes the layout of
            // LitVertex. The static makes repeated calls return the same object.
            static const VertexDeclaration declaration({
                VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Position),
                VertexElement(VertexElementFormat::Float3, VertexElementSemantic::Normal),
                VertexElement(VertexElementFormat::NormalizedUByte4, VertexElementSemantic::Color),
                VertexElement(VertexElementFormat::Float2, VertexElementSemantic::TextureCoordinate),
                VertexElement(VertexElementFormat::Float1, VertexElementSemantic::Instance),
            });
            return declaration;
        }
    } // namespace

    TEST_F(ShaderGlTest, AnnotationsBindAttributesAndSamplers)
    {
        Shader shader(PlainVertex, SampledFragment, {});
        const auto& parameters = shader.Parameters();
        std::vector<std::string> names;
        for (const auto& parameter : parameters)
            names.push_back(parameter->Name());
        ShaderParameter* weights = shader.GetParameter("weights");
        EXPECT_EQ(weights->Type(), ShaderParameterType::Float);
        EXPECT_EQ(weights->Count(), 4);
        ShaderParameter* t = shader.GetParameter("t");
        ASSERT_EQ(t->Type(), ShaderParameterType::Texture2D);
        // The sampler companion follows its texture.
        for (size_t i = 0; i < parameters.size(); i++)
        {
            if (parameters[i].get() == t)
            {
                // A texture as the last parameter would have no companion; the assertion stops the
                // test before the index runs past the end.
                ASSERT_LT(i + 1, parameters.size());
                EXPECT_EQ(parameters[i + 1]->Name(), "s");
                EXPECT_EQ(parameters[i + 1]->Type(), ShaderParameterType::Sampler);
            }
        }
        // With true a missing parameter yields null; without it the same lookup throws.
        EXPECT_EQ(shader.GetParameter("missing", true), nullptr);
        EXPECT_THROW(shader.GetParameter("missing"), InvalidOperationException);
        // PositionTexture's position is made of three floats, which a_position receives through
        // the POSITION semantic.
        EXPECT_EQ(shader.GetAttributeLayout(PositionTextureDeclaration())[0].Count, 3);
    }

    TEST_F(ShaderGlTest, BuildErrorsDisposeTheShader)
    {
        // Every failed build below must bring the registry back to this number.
        int count = GraphicsResource::RegistryCount();
        struct Case
        {
            std::string vertex;
            std::string fragment;
        };
        // The attribute p has no semantic annotation here, so this source is itself one of the
        // refused cases; others put an annotation in front of it.
        const std::string noSemantic =
            "attribute vec3 p; uniform float u_yFlip; void main() { gl_Position = vec4(p, u_yFlip); }";
        const std::string fragment = "void main() { gl_FragColor = vec4(1.0); }";
        // The first four cases carry a broken, contradictory, unknown or incomplete annotation.
        // The last four are, in order, an attribute without a semantic, a vertex stage without
        // u_yFlip, a syntax error, and a texture without a sampler annotation.
        const Case cases[] = {
            {"// <semantic attribute=\"a\" name=\"X\"\n" + noSemantic, fragment},
            {"// <sampler texture=\"t\" name=\"a\"/>\n// <sampler texture=\"t\" name=\"b\"/>\n" + noSemantic, fragment},
            {"// <unknown/>\n" + noSemantic, fragment},
            {"// <semantic name=\"X\"/>\n" + noSemantic, fragment},
            {noSemantic, fragment},
            {"// <semantic attribute=\"p\" name=\"POSITION\"/>\nattribute vec3 p; void main() { gl_Position = vec4(p, "
             "1.0); }",
             fragment},
            {"void main() { syntax error }", fragment},
            {"// <semantic attribute=\"p\" name=\"POSITION\"/>\n" + noSemantic,
             "uniform sampler2D t; void main() { gl_FragColor = texture2D(t, vec2(0.0)); }"},
        };
        for (const Case& c : cases)
        {
            // Names the source of the failing case in the test output, since all cases share the
            // same two checks.
            SCOPED_TRACE(c.vertex);
            EXPECT_THROW(Shader(c.vertex, c.fragment, {}), InvalidOperationException);
            EXPECT_EQ(GraphicsResource::RegistryCount(), count);
        }
    }

    TEST_F(ShaderGlTest, MacrosReachBothStages)
    {
        // SCALE is used only in this stage and GREEN only in the other, so the program builds only
        // if the macro list reaches both.
        const std::string vertex =
            "// <semantic attribute=\"p\" name=\"POSITION\"/>\nattribute vec3 p; uniform float u_yFlip;\n"
            "void main() { gl_Position = vec4(p * SCALE, 1.0); gl_Position.y *= u_yFlip; }";
        const std::string fragment =
            "#ifndef GREEN\n#error GREEN missing\n#endif\nvoid main() { gl_FragColor = vec4(0.0, GREEN, 0.0, 1.0); }";
        EXPECT_THROW(Shader(vertex, fragment, {}), InvalidOperationException);
        Shader shader(vertex, fragment, {ShaderMacro("SCALE", "1.0"), ShaderMacro("GREEN", "1.0")});
        EXPECT_NE(shader.GLProgram(), 0);
    }

    TEST_F(ShaderGlTest, ExtensionLinesOfTheSourceComeBeforeThePrecisionAndKeepTheLineNumbers)
    {
        const std::string vertex =
            "// <semantic attribute=\"p\" name=\"POSITION\"/>\nattribute vec3 p; uniform float u_yFlip;\n"
            "void main() { gl_Position = vec4(p, 1.0); gl_Position.y *= u_yFlip; }";
        // The directive below a comment and the sampler's annotation, indented: GL refuses it after the
        // precision statement the build puts first.
        const std::string fragment = "// Derivatives.\n// <sampler texture=\"t\" name=\"s\"/>\n"
                                     "  #extension GL_OES_standard_derivatives : enable\nuniform sampler2D t;\n"
                                     "void main() { gl_FragColor = texture2D(t, vec2(dFdx(gl_FragCoord.x))); }";
        // The macro adds a definition of its own to the source, which must not push the extension
        // directive behind other code either.
        Shader shader(vertex, fragment, {ShaderMacro("GREEN", "1.0")});
        EXPECT_NE(shader.GLProgram(), 0);
        // An error in line 5 of the source is reported in line 5.
        try
        {
            Shader(vertex, fragment.substr(0, fragment.rfind('\n')) + "\nvoid main() { syntax error }", {});
            ADD_FAILURE() << "a fragment stage with a syntax error built";
        }
        catch (const InvalidOperationException& e)
        {
            // Mesa starts a message with string number, line and column, as in 0:5(13). Lines the
            // build puts in front of the source must therefore not be counted.
            EXPECT_NE(std::string(e.what()).find("0:5("), std::string::npos) << e.what();
        }
    }

    TEST_F(ShaderGlTest, ApplySetsTheFlipForTheCurrentTarget)
    {
        BuiltinShader2 shader(false, false, false, false);
        ShaderParameter* flip = shader.GetParameter("u_yFlip");
        shader.Apply();
        // No render target is set yet, so the picture is not flipped.
        EXPECT_EQ(flip->Floats()[0], 1.0f);
        auto target = std::make_shared<RenderTarget>(4, 4, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        // The flip is chosen during Apply, so a shader applied before the switch has to be applied
        // again. The factor -1 turns the picture over in the target, which makes its first row the
        // top one when read back.
        shader.Apply();
        EXPECT_EQ(flip->Floats()[0], -1.0f);
    }

    TEST_F(ShaderGlTest, LitShaderCompilesAndDrawsWithEveryFlagCombination)
    {
        auto texture = Texture::FromColor(Color(255, 255, 255, 255), 2, 2);
        auto target = std::make_shared<RenderTarget>(8, 8, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        const LitVertex quad[4] = {
            {-1, 1, 0, 0, 0, -1, 255, 255, 255, 255, 0, 0, 0},
            {1, 1, 0, 0, 0, -1, 255, 255, 255, 255, 1, 0, 0},
            {-1, -1, 0, 0, 0, -1, 255, 255, 255, 255, 0, 1, 0},
            {1, -1, 0, 0, 0, -1, 255, 255, 255, 255, 1, 1, 0},
        };
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        // 4 light counts, 32 flag sets and 2 instance counts make 256 builds, of which 32 are
        // drawn.
        for (int lights = 0; lights <= 3; lights++)
        {
            for (int flags = 0; flags < 32; flags++)
            {
                for (int instances : {1, 4})
                {
                    // Each flag owns one bit: flags 13 = 1 + 4 + 8 means second colour, texture
                    // and fog. That set is drawn with 13 % 4 = 1 light and, as 13 / 4 = 3 is odd,
                    // with 4 instances.
                    bool secondColor = flags & 1, vertexColor = flags & 2, useTexture = flags & 4, fog = flags & 8,
                         alphaTest = flags & 16;
                    SCOPED_TRACE(std::to_string(lights) + " lights, flags " + std::to_string(flags) + ", instances " +
                                 std::to_string(instances));
                    LitShader shader(lights, secondColor, vertexColor, useTexture, fog, alphaTest, instances);
                    shader.Texture(texture);
                    shader.SamplerState(SamplerState::PointClamp());
                    // Light straight along the normal so that a lit quad is as bright as an unlit one.
                    shader.LightDirection1(Vector3(0.0f, 0.0f, 1.0f));
                    // Every combination builds; a draw costs Mesa a pipeline compile, so every flag set
                    // is drawn once, with the light count and instancing varied across them.
                    if (lights != flags % 4 || instances != ((flags / 4) % 2 ? 4 : 1))
                        continue;
                    // Colour and depth are cleared before each draw, so a variant that draws
                    // nothing shows blue, with a red value of 0, and fails the check below.
                    GraphicsDevice::Clear(Color(0, 0, 255, 255), 1.0f);
                    GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, LitDeclaration(),
                                                              quad, 4, 0, 4, indices, 6, 0, 6);
                    auto image = target->GetImage();
                    Color pixel = image->GetPixel(4, 4);
                    // Drawn over the blue clear colour: lit (or unlit) white, nearly unfogged.
                    EXPECT_GT(pixel.R(), 150) << std::hex << pixel.PackedValue;
                }
            }
        }
    }

    TEST_F(ShaderGlTest, LitShaderInstancesPickTheirWorldMatrices)
    {
        auto target = std::make_shared<RenderTarget>(16, 16, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        GraphicsDevice::DepthStencilState(DepthStencilState::None());
        // Two small quads at the centre, moved apart by their instances' world matrices.
        LitVertex vertices[8];
        for (int instance = 0; instance < 2; instance++)
        {
            // Moved by -0.5 and 0.5, the quads cover x from -0.75 to -0.25 and from 0.25 to 0.75.
            // On 16 pixels that is columns 2 to 5 and 10 to 13, both in rows 6 to 9, with a gap
            // around column 8.
            const float corners[4][2] = {{-0.25f, 0.25f}, {0.25f, 0.25f}, {-0.25f, -0.25f}, {0.25f, -0.25f}};
            for (int k = 0; k < 4; k++)
                vertices[instance * 4 + k] = {
                    corners[k][0], corners[k][1], 0, 0, 0, -1, 255, 255, 255, 255, 0, 0, static_cast<float>(instance)};
        }
        // The second quad repeats the pattern with 4 added, so one draw call covers both
        // instances. The Instance value of each vertex selects the world matrix.
        const uint16_t indices[12] = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        LitShader shader(0, false, false, false, false, false, 4);
        shader.Transforms.World[0] = Matrix::CreateTranslation(-0.5f, 0.0f, 0.0f);
        shader.Transforms.World[1] = Matrix::CreateTranslation(0.5f, 0.0f, 0.0f);
        // The shader was built for four instances, so two are allowed and five are refused.
        shader.InstancesCount(2);
        EXPECT_THROW(shader.InstancesCount(5), InvalidOperationException);
        GraphicsDevice::Clear(Color(0, 0, 0, 255));
        GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, LitDeclaration(), vertices, 8,
                                                  0, 8, indices, 12, 0, 12);
        auto image = target->GetImage();
        EXPECT_EQ(image->GetPixel(4, 8), Color(255, 255, 255, 255));
        EXPECT_EQ(image->GetPixel(12, 8), Color(255, 255, 255, 255));
        EXPECT_EQ(image->GetPixel(8, 8), Color(0, 0, 0, 255));
        // World view projection of instance 0 with identity view and projection is its world matrix.
        EXPECT_EQ(shader.Transforms.WorldViewProjection[0], shader.Transforms.World[0]);
    }

    TEST_F(ShaderGlTest, RefusedLitShaderLeavesNothingBehind)
    {
        int count = GraphicsResource::RegistryCount();
        auto before = GL::CallCount();
        // Three lights still build in the test above, so four is the first count beyond the range.
        // The unchanged call count shows that arguments are checked before GL is touched.
        EXPECT_THROW(LitShader(4, false, false, false, false, false, 1), ArgumentException);
        EXPECT_THROW(LitShader(1, false, false, false, false, false, 33), ArgumentException);
        EXPECT_THROW(LitShader(-1, false, false, false, false, false, 1), ArgumentException);
        EXPECT_EQ(GraphicsResource::RegistryCount(), count);
        EXPECT_EQ(GL::CallCount(), before);
    }

    TEST_F(ShaderGlTest, AnUnchangedDrawReachesGLOnlyWithTheDrawCall)
    {
        BuiltinShader2 shader(false, true, false, false);
        auto texture = Texture::FromColor(Color(255, 255, 255, 255), 2, 2);
        shader.Texture(texture);
        shader.SamplerState(SamplerState::LinearClamp());
        const PositionTexture quad[4] = {{-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}};
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        GraphicsDevice::RasterizerState(RasterizerState::CullNoneScissor());
        GraphicsDevice::BlendState(BlendState::PremultipliedAlpha());
        auto draw = [&]
        {
            GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader,
                                                      PositionTextureDeclaration(), quad, 4, 0, 4, indices, 6, 0, 6);
        };
        // The first draw brings GL and the state cache into step and uploads the parameters. The
        // second then has nothing left to send but the draw call itself.
        draw();
        auto before = GL::CallCount();
        draw();
        EXPECT_EQ(GL::CallCount(), before + 1);

        // Single cached setters: a repeated request costs nothing.
        GLStateCache::Enable(GL_DEPTH_TEST);
        GLStateCache::ColorMask(15);
        GLStateCache::BindTexture(GL_TEXTURE_2D, texture->GLTexture(), false);
        GLStateCache::BlendColor(1.0f, 2.0f, 3.0f, 4.0f);
        // The calls before this line only put known values into the cache; the same requests are
        // counted from here on.
        before = GL::CallCount();
        // False reports that the capability was already on and nothing was sent.
        EXPECT_FALSE(GLStateCache::Enable(GL_DEPTH_TEST));
        GLStateCache::ColorMask(15);
        GLStateCache::BindTexture(GL_TEXTURE_2D, texture->GLTexture(), false);
        GLStateCache::BlendColor(1.0f, 2.0f, 3.0f, 4.0f);
        GLStateCache::ApplyBlendState(BlendState::PremultipliedAlpha());
        EXPECT_EQ(GL::CallCount(), before);
        // With true as the last argument the bind goes to GL even though the texture is already
        // bound.
        GLStateCache::BindTexture(GL_TEXTURE_2D, texture->GLTexture(), true);
        EXPECT_EQ(GL::CallCount(), before + 1);

        // A new object with Opaque's values is applied again and switches blending off.
        auto opaque = std::make_shared<BlendState>();
        before = GL::CallCount();
        // The cache has to tell states apart by object here. Only one call is needed, because the
        // blend factors do not matter once blending is off.
        GLStateCache::ApplyBlendState(opaque);
        EXPECT_EQ(GL::CallCount(), before + 1);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));

        // A changed parameter is uploaded once.
        shader.Color(Vector4(0.5f, 0.5f, 0.5f, 1.0f));
        // This draw carries the new colour and also restores the blend state replaced above, so
        // the count is taken after it.
        draw();
        // The next draw must again cost a single call, which proves that the upload cleared the
        // parameter's dirty mark.
        before = GL::CallCount();
        draw();
        EXPECT_EQ(GL::CallCount(), before + 1);
    }

    TEST_F(ShaderGlTest, LitShaderLightsFogsAddsAndTests)
    {
        auto target = std::make_shared<RenderTarget>(4, 4, 1, TextureFormat::Rgba8888, DepthFormat::None);
        GraphicsDevice::RenderTarget(target);
        GraphicsDevice::RasterizerState(RasterizerState::CullNone());
        GraphicsDevice::DepthStencilState(DepthStencilState::None());
        // A quad facing the viewer: normals point along -Z.
        const LitVertex quad[4] = {
            {-1, 1, 0, 0, 0, -1, 255, 255, 255, 255, 0, 0, 0},
            {1, 1, 0, 0, 0, -1, 255, 255, 255, 255, 1, 0, 0},
            {-1, -1, 0, 0, 0, -1, 255, 255, 255, 255, 0, 1, 0},
            {1, -1, 0, 0, 0, -1, 255, 255, 255, 255, 1, 1, 0},
        };
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        // Clears to blue, draws the quad with the given shader and returns one pixel from its
        // middle. A result of pure blue therefore means that no fragment was written.
        auto drawn = [&](LitShader& shader)
        {
            GraphicsDevice::Clear(Color(0, 0, 255, 255));
            GraphicsDevice::DrawUserIndexedPrimitives(PrimitiveType::TriangleList, &shader, LitDeclaration(), quad, 4,
                                                      0, 4, indices, 6, 0, 6);
            return target->GetImage()->GetPixel(2, 2);
        };
        // Lighting and rounding may differ slightly between drivers, so colours may be off by 2.
        auto near = [](Color actual, Color expected) { return Near(actual, expected, 2); };

        LitShader lit(1, false, false, false, false, false, 1);
        // The light travels along +Z and the normals point along -Z, so it meets the quad head-on
        // and gives full brightness.
        lit.LightDirection1(Vector3(0.0f, 0.0f, 1.0f));
        EXPECT_TRUE(near(drawn(lit), Color(255, 255, 255, 255)));
        // Light from behind the quad leaves the ambient term.
        lit.LightDirection1(Vector3(0.0f, 0.0f, -2.0f));
        // 51 is 0.2 * 255: the surface faces away from the light, so only the ambient fifth
        // remains.
        EXPECT_TRUE(near(drawn(lit), Color(51, 51, 51, 255)));

        LitShader fogged(0, false, false, false, true, false, 1);
        fogged.FogStart(0.0f);
        fogged.FogEnd(0.001f);
        fogged.FogColor(Vector3(1.0f, 0.0f, 0.0f));
        // Moves the quad 0.5 away from the viewer, far past the fog end of 0.001, so the fog
        // colour replaces the white completely.
        fogged.Transforms.View = Matrix::CreateTranslation(0.0f, 0.0f, -0.5f);
        EXPECT_TRUE(near(drawn(fogged), Color(255, 0, 0, 255)));

        LitShader faded(0, true, false, false, false, false, 1);
        faded.Color(Vector4(0.5f, 0.5f, 0.5f, 1.0f));
        faded.SecondColor(Vector4(0.25f, 0.0f, 0.0f, 0.0f));
        // The second colour is added to the first: 0.5 + 0.25 = 0.75 gives 191 in red, while 0.5
        // alone gives 128 in green and blue.
        EXPECT_TRUE(near(drawn(faded), Color(191, 128, 128, 255)));

        LitShader tested(0, false, false, false, false, true, 1);
        tested.Color(Vector4(1.0f, 1.0f, 1.0f, 0.25f));
        tested.AlphaThreshold(0.5f);
        // Alpha 0.25 is below the threshold of 0.5, so the fragments are discarded. The untouched
        // clear colour can be compared exactly.
        EXPECT_EQ(drawn(tested), Color(0, 0, 255, 255));
        tested.AlphaThreshold(0.2f);
        // Above the threshold of 0.2 the pixel is written with its own alpha, 0.25 * 255 = 63.75,
        // rounded to 64.
        EXPECT_TRUE(near(drawn(tested), Color(255, 255, 255, 64)));
    }
} // namespace ShaderGlTests
