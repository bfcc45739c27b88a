// One frame of an interface-like scene through the batch renderers, drawn offscreen on Mesa.
// Run from a Release build configured with the tests on (the GL context comes from tests/support):
//   SDL_VIDEODRIVER=offscreen bench/bench_graphics
// BM_InterfaceFrame: CPU time to queue and submit one frame (the GPU's work is waited for outside
// the timing), with GL calls and draw calls per frame. BM_InterfaceFrameQueueOnly: the queueing
// alone.
#include "tests/support/GlTestContext.h"

#include "engine/graphics/BatchRenderer2D.h"
#include "engine/graphics/BatchRenderer3D.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/RenderState.h"
#include "engine/graphics/RenderTarget.h"
#include "engine/graphics/SamplerState.h"
#include "engine/graphics/Texture.h"
#include "engine/media/data/GlyphFont.h"
#include "engine/media/data/Image.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <climits>
#include <string>

namespace BatchBenchTests
{
    using namespace Engine;

    namespace
    {
        // Glyphs 32..127 in 8 x 8 cells of a 128 x 48 sheet, each with a little ink.
        std::shared_ptr<GlyphFont> MakeFont(float scale)
        {
            auto sheet = std::make_shared<Image>(128, 48);
            std::vector<GlyphFont::GlyphPtr> glyphs;
            for (int c = 32; c < 128; ++c)
            {
                int cell = c - 32;
                int x = (cell % 16) * 8;
                int y = (cell / 16) * 8;
                for (int i = 1; i < 7; ++i)
                    sheet->SetPixel(x + i, y + (c + i) % 8, Color(255, 255, 255, 255));
                Vector2 tc1(x / 128.0f, y / 48.0f);
                Vector2 tc2((x + 8) / 128.0f, (y + 8) / 48.0f);
                if (c == 32)
                    tc2 = tc1;
                glyphs.push_back(
                    std::make_shared<GlyphFont::Glyph>(static_cast<char16_t>(c), tc1, tc2, Vector2(0, 0), 7.0f));
            }
            return std::make_shared<GlyphFont>(Texture::FromImage(sheet, 1), glyphs, u'?', 8.0f, Vector2(1, 2), scale);
        }

        std::shared_ptr<Texture> MakeTexture(Color color)
        {
            return Texture::FromColor(color, 16, 16);
        }

        // The GL context and a state cache that knows the driver, before any GPU resource is made.
        struct Context
        {
            Context()
            {
                GLStateCache::Initialize();
                GLStateCache::Reset();
                GraphicsDevice::BackbufferSize(Point2(context.Width(), context.Height()));
            }

            Tests::GlTestContext context;
        };

        struct Scene
        {
            Context context;
            std::shared_ptr<RenderTarget> target =
                std::make_shared<RenderTarget>(256, 256, 1, TextureFormat::Rgba8888, DepthFormat::Depth16);
            BatchRenderer2D renderer2D;
            BatchRenderer3D renderer3D;
            std::shared_ptr<GlyphFont> fonts[2] = {MakeFont(1.0f), MakeFont(2.0f)};
            std::shared_ptr<Texture> textures[4] = {MakeTexture(Color(255, 0, 0)), MakeTexture(Color(0, 255, 0)),
                                                    MakeTexture(Color(0, 0, 255)), MakeTexture(Color(255, 255, 0))};
            std::shared_ptr<BlendState> blends[2] = {BlendState::PremultipliedAlpha(), BlendState::Additive()};
            std::u16string lines[10];

            Scene()
            {
                for (int i = 0; i < 10; ++i)
                    lines[i] = u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i)) + u": 1234 of 5678 blocks";
                GraphicsDevice::RenderTarget(target);
            }

            // 2,000 quads (half solid, half textured over four textures), 200 text lines (180 on screen,
            // 20 in the world) in ten layers; each layer switches blending, giving 50 state groups.
            void Frame()
            {
                Queue();
                renderer3D.Flush(Matrix::Identity, true, INT_MAX);
                renderer2D.Flush(true, INT_MAX);
            }

            void Queue()
            {
                for (int layer = 0; layer < 10; ++layer)
                {
                    const auto& blend = blends[layer % 2];
                    SolidBatch2D* solid = renderer2D.GetSolidBatch(layer, nullptr, nullptr, blend);
                    for (int i = 0; i < 100; ++i)
                    {
                        float x = static_cast<float>((i * 13) % 240);
                        float y = static_cast<float>((i * 7 + layer * 5) % 240);
                        solid->QueueQuad(Vector2(x, y), Vector2(x + 12, y + 10), 0.0f, Color(40, 40, 60, 200));
                    }
                    for (int t = 0; t < 2; ++t)
                    {
                        TexturedBatch2D* textured = renderer2D.GetTexturedBatch(textures[(layer + t) % 4], false, layer,
                                                                                nullptr, nullptr, blend);
                        for (int i = 0; i < 50; ++i)
                        {
                            float x = static_cast<float>((i * 17 + t * 3) % 240);
                            float y = static_cast<float>((i * 11 + layer) % 240);
                            textured->QueueQuad(Vector2(x, y), Vector2(x + 16, y + 16), 0.0f, Vector2(0, 0),
                                                Vector2(1, 1), Color::White);
                        }
                    }
                    TextBatch2D* text = renderer2D.GetTextBatch(fonts[layer % 2], layer, nullptr, nullptr, blend);
                    for (int i = 0; i < 18; ++i)
                        text->QueueText(lines[i % 10], Vector2(4, static_cast<float>(i * 12)), 0.0f, Color::White,
                                        i % 3 == 0 ? TextAnchor::HorizontalCenter : TextAnchor::Default);
                }
                TextBatch3D* worldText = renderer3D.GetTextBatch(fonts[0]);
                for (int i = 0; i < 20; ++i)
                    worldText->QueueText(lines[i % 10], Vector3(-0.5f, 0.5f - i * 0.05f, 0), Vector3(0.004f, 0, 0),
                                         Vector3(0, -0.004f, 0), Color::White, TextAnchor::Default);
            }
        };

        void BM_InterfaceFrame(benchmark::State& state)
        {
            Scene scene;
            scene.Frame();
            glFinish();
            uint64_t calls = 0;
            int64_t draws = 0;
            for (auto _ : state)
            {
                uint64_t callsBefore = GL::CallCount();
                int64_t drawsBefore = GraphicsDevice::Statistics().DrawCalls;
                scene.Frame();
                calls += GL::CallCount() - callsBefore;
                draws += GraphicsDevice::Statistics().DrawCalls - drawsBefore;
                // The GPU work of the frame is not part of the CPU figure.
                state.PauseTiming();
                glFinish();
                state.ResumeTiming();
            }
            state.counters["gl_calls_per_frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
            state.counters["draw_calls_per_frame"] =
                static_cast<double>(draws) / static_cast<double>(state.iterations());
            GraphicsDevice::RenderTarget(nullptr);
        }

        // The CPU side alone: the same geometry queued and dropped without drawing.
        void BM_InterfaceFrameQueueOnly(benchmark::State& state)
        {
            Scene scene;
            for (auto _ : state)
            {
                scene.Queue();
                scene.renderer2D.Clear();
                scene.renderer3D.Clear();
            }
            GraphicsDevice::RenderTarget(nullptr);
        }
    } // namespace

    BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);
    BENCHMARK(BM_InterfaceFrameQueueOnly)->Unit(benchmark::kMicrosecond);
} // namespace BatchBenchTests
