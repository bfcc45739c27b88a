// Frustum culling of 100,000 boxes: the engine's Frustum against the same test written with GLM
// (six planes as glm::vec4, boxes as glm::vec3 pairs, the corner furthest inside each plane).
#include "engine/math/BoundingBox.h"
#include "engine/math/Frustum.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace FrustumBenchTests
{
    using namespace Engine;

    namespace
    {
        constexpr int BoxCount = 100000;

        // Holds the same corners as the engine box at the same index, in GLM types, so neither
        // side pays for conversion while timed.
        struct GlmBox
        {
            glm::vec3 Min;
            glm::vec3 Max;
        };

        struct Scene
        {
            // The identity is only a placeholder until the constructor sets the real camera
            // matrix.
            Frustum View{Matrix::Identity};
            std::vector<BoundingBox> Boxes;
            std::array<glm::vec4, 6> GlmPlanes{};
            std::vector<GlmBox> GlmBoxes;

            Scene()
            {
                Matrix view = Matrix::CreateLookAt(Vector3(0, 10, 0), Vector3(30, 5, -40), Vector3::UnitY);
                Matrix projection = Matrix::CreatePerspectiveFieldOfView(1.2f, 16.0f / 9.0f, 0.1f, 200.0f);
                // The planes are read from View below, so the combined matrix has to be set first.
                View.Matrix(view * projection);
                const Plane planes[6] = {View.Near(), View.Far(), View.Left(), View.Right(), View.Top(), View.Bottom()};
                // Packs each plane as its normal in xyz and its D in w, the layout that
                // GlmIntersects expects.
                for (int i = 0; i < 6; ++i)
                    GlmPlanes[i] = glm::vec4(planes[i].Normal.X, planes[i].Normal.Y, planes[i].Normal.Z, planes[i].D);

                // Boxes scattered all around the camera, so that every plane rejects some of them.
                RandomGenerator random(1234);
                Boxes.reserve(BoxCount);
                GlmBoxes.reserve(BoxCount);
                for (int i = 0; i < BoxCount; ++i)
                {
                    Vector3 min(random.Float(-200, 200), random.Float(-50, 60), random.Float(-200, 200));
                    // Sizes are at least 0.5 on every axis, so max always lies above min and no
                    // box is flat or inverted.
                    Vector3 max = min + Vector3(random.Float(0.5f, 16), random.Float(0.5f, 16), random.Float(0.5f, 16));
                    Boxes.emplace_back(min, max);
                    GlmBoxes.push_back({glm::vec3(min.X, min.Y, min.Z), glm::vec3(max.X, max.Y, max.Z)});
                }
            }
        };

        // Both benchmarks share one scene, built on first use, so they cull identical boxes.
        const Scene& TheScene()
        {
            static const Scene scene;
            return scene;
        }

        // Treats plane normals as pointing out of the frustum and stops at the first plane that
        // has the whole box outside. A box that is outside but not wholly beyond any single plane
        // still counts as visible.
        bool GlmIntersects(const std::array<glm::vec4, 6>& planes, const GlmBox& box)
        {
            for (const glm::vec4& plane : planes)
            {
                // Picks the corner furthest against the normal. For normal (1, 0, 0) and w -5, a
                // box from x 6 to 8 is tested at 6: 6 - 5 = 1, so it is rejected. One starting at
                // 4 gives -1 and passes; exactly 0 passes too.
                glm::vec3 v(plane.x > 0.0f ? box.Min.x : box.Max.x, plane.y > 0.0f ? box.Min.y : box.Max.y,
                            plane.z > 0.0f ? box.Min.z : box.Max.z);
                if (glm::dot(glm::vec3(plane), v) + plane.w > 0.0f)
                    return false;
            }
            return true;
        }

        // Returning the count gives the benchmark a result to keep alive, so the tests cannot be
        // optimized away.
        int CountEngine(const Scene& scene)
        {
            int visible = 0;
            for (const BoundingBox& box : scene.Boxes)
                visible += scene.View.Intersects(box) ? 1 : 0;
            return visible;
        }

        int CountGlm(const Scene& scene)
        {
            int visible = 0;
            for (const GlmBox& box : scene.GlmBoxes)
                visible += GlmIntersects(scene.GlmPlanes, box) ? 1 : 0;
            return visible;
        }

        void FrustumBoxesEngine(benchmark::State& state)
        {
            const Scene& scene = TheScene();
            // Checked before timing starts, because a speed comparison means little if the two
            // tests accept different numbers of boxes.
            if (CountEngine(scene) != CountGlm(scene))
                state.SkipWithError("the engine and GLM disagree");
            for (auto _ : state)
                benchmark::DoNotOptimize(CountEngine(scene));
            // Makes the library report a rate in boxes rather than in passes over the whole list.
            state.SetItemsProcessed(state.iterations() * BoxCount);
            state.counters["visible"] = CountEngine(scene);
        }

        void FrustumBoxesGlm(benchmark::State& state)
        {
            const Scene& scene = TheScene();
            for (auto _ : state)
                benchmark::DoNotOptimize(CountGlm(scene));
            state.SetItemsProcessed(state.iterations() * BoxCount);
            // Counted once more after the loop, when the timer has stopped.
            state.counters["visible"] = CountGlm(scene);
        }
    } // namespace

    BENCHMARK(FrustumBoxesEngine)->Unit(benchmark::kMicrosecond);
    BENCHMARK(FrustumBoxesGlm)->Unit(benchmark::kMicrosecond);
} // namespace FrustumBenchTests
