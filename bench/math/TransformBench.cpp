// Matrix products and point transforms against GLM doing the same work on the same data.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/Matrix.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"

namespace TransformBenchTests
{
    using Engine::Matrix;
    using Engine::Vector3;

    namespace
    {
        // Times the engine's matrix product and point transform against GLM's on identical input.
        // The input sits in two function-local statics, each built by the first benchmark that
        // asks for it and then only read. Building one also compares the results of both
        // libraries, and a mismatch aborts the process, so a pair is timed only after its check
        // has passed. Every benchmark fetches its data and allocates its output before its timing
        // loop, which leaves only the arithmetic and the memory traffic in the figures.
        constexpr int MatrixCount = 1024;
        // At 12 bytes per point, a million points make 12 MB of input and 12 MB of output per
        // pass.
        constexpr int PointCount = 1000000;

        // Our matrix and glm::mat4 have the same memory layout (column by column) and both products apply
        // the left operand first in their own conventions, so the same bytes give the same product.
        static_assert(sizeof(Matrix) == sizeof(glm::mat4));
        // Points are converted component by component, so this only makes sure both sides stream
        // the same number of bytes.
        static_assert(sizeof(Vector3) == sizeof(glm::vec3));

        // Copies the bytes without transposing. It relies on the size assertion above, because
        // memcpy reads sizeof(g) bytes from m.
        glm::mat4 ToGlm(const Matrix& m)
        {
            glm::mat4 g;
            std::memcpy(static_cast<void*>(&g), &m, sizeof(g));
            return g;
        }

        std::vector<Matrix> RandomMatrices(int count, uint32_t seed)
        {
            Engine::RandomGenerator random(static_cast<int32_t>(seed));
            std::vector<Matrix> matrices(count);
            for (Matrix& m : matrices)
            {
                // Applied to a row vector this rotates, then scales, then translates, so the
                // translation stays within 100 per axis. The compiler chooses the order in which
                // the arguments draw their numbers, so a seed can give other matrices under
                // another compiler. The comparison is unaffected, since GLM gets copies of the
                // same matrices.
                m = Matrix::CreateFromYawPitchRoll(random.Float(-3, 3), random.Float(-1.5f, 1.5f),
                                                   random.Float(-3, 3)) *
                    Matrix::CreateScale(random.Float(0.5f, 2), random.Float(0.5f, 2), random.Float(0.5f, 2)) *
                    Matrix::CreateTranslation(random.Float(-100, 100), random.Float(-100, 100),
                                              random.Float(-100, 100));
                // With this element set, a product that took the fourth column to be 0, 0, 0, 1
                // would fail the comparison in MatrixData.
                m.M14 = random.Float(-1, 1); // a general fourth column
            }
            return matrices;
        }

        std::vector<Vector3> RandomPoints(int count, uint32_t seed)
        {
            Engine::RandomGenerator random(static_cast<int32_t>(seed));
            std::vector<Vector3> points(count);
            for (Vector3& p : points)
                p = Vector3(random.Float(-1000, 1000), random.Float(-1000, 1000), random.Float(-1000, 1000));
            return points;
        }

        // A and B are filled by their initializers before the constructor body runs, which then
        // converts them in step: GA[i] holds the bytes of A[i], and GB[i] those of B[i].
        struct MatrixData
        {
            std::vector<Matrix> A = RandomMatrices(MatrixCount, 1);
            std::vector<Matrix> B = RandomMatrices(MatrixCount, 2);
            std::vector<glm::mat4> GA, GB;
            MatrixData()
            {
                for (int i = 0; i < MatrixCount; ++i)
                {
                    GA.push_back(ToGlm(A[i]));
                    GB.push_back(ToGlm(B[i]));
                }
                // Same work: both sides give the same products.
                for (int i = 0; i < MatrixCount; ++i)
                {
                    Matrix ours = A[i] * B[i];
                    glm::mat4 theirs = GA[i] * GB[i];
                    // This compares bits, not values: 0.0 and -0.0 count as different, and so does
                    // a last-digit rounding difference. A build setting that fuses multiply and
                    // add on one side only can therefore trip it.
                    if (std::memcmp(&ours, &theirs, sizeof(ours)) != 0)
                    {
                        std::fprintf(stderr, "matrix products differ at %d\n", i);
                        std::abort();
                    }
                }
            }
        };

        // The static is built on the first call, so callers must make that call before their
        // timing loop.
        const MatrixData& Matrices()
        {
            static const MatrixData data;
            return data;
        }

        // The order of the members matters: GM is computed from M, so M must be declared before
        // it.
        struct PointData
        {
            std::vector<Vector3> Points = RandomPoints(PointCount, 3);
            std::vector<glm::vec3> GlmPoints;
            Matrix M = RandomMatrices(1, 4)[0];
            // Our row-vector point transform p x M is, in GLM's column-vector convention, transpose(M) x p.
            glm::mat4 GM = glm::transpose(ToGlm(M));
            PointData()
            {
                for (const Vector3& p : Points)
                    GlmPoints.emplace_back(p.X, p.Y, p.Z);
                // Same work: the two transforms agree up to the order of the last additions.
                for (int i = 0; i < PointCount; i += 997)
                {
                    // The stride of 997 checks 1004 of the million points, from index 0 to 999991.
                    Vector3 ours = Vector3::Transform(Points[i], M);
                    // The 1 in w makes the translation count. The conversion to vec3 drops the
                    // resulting w without dividing by it, so the random M14 does not affect this
                    // result.
                    glm::vec3 theirs = glm::vec3(GM * glm::vec4(GlmPoints[i], 1.0f));
                    // The tolerance grows with the result: for (300, -200, 99) the scale is 600
                    // and the summed error may reach 0.006. The leading 1 keeps it above zero for
                    // results near the origin.
                    float scale = 1 + std::fabs(ours.X) + std::fabs(ours.Y) + std::fabs(ours.Z);
                    if (std::fabs(ours.X - theirs.x) + std::fabs(ours.Y - theirs.y) + std::fabs(ours.Z - theirs.z) >
                        1e-5f * scale)
                    {
                        std::fprintf(stderr, "point transforms differ at %d\n", i);
                        std::abort();
                    }
                }
            }
        };

        const PointData& Points()
        {
            static const PointData data;
            return data;
        }
    } // namespace

    static void MatrixMultiply_Engine(benchmark::State& state)
    {
        const MatrixData& data = Matrices();
        std::vector<Matrix> out(MatrixCount);
        for (auto _ : state)
        {
            for (int i = 0; i < MatrixCount; ++i)
                out[i] = data.A[i] * data.B[i];
            // Passing the pointer out and clobbering memory makes the compiler treat the results
            // as read. Otherwise it could drop the products as unused.
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * MatrixCount);
    }
    BENCHMARK(MatrixMultiply_Engine);

    // Does the work of MatrixMultiply_Engine, but Multiply writes straight into out[i]. The gap
    // between the two is the cost of returning the matrix by value.
    static void MatrixMultiplyByReference_Engine(benchmark::State& state)
    {
        const MatrixData& data = Matrices();
        std::vector<Matrix> out(MatrixCount);
        for (auto _ : state)
        {
            for (int i = 0; i < MatrixCount; ++i)
                Matrix::Multiply(data.A[i], data.B[i], out[i]);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * MatrixCount);
    }
    BENCHMARK(MatrixMultiplyByReference_Engine);

    static void MatrixMultiply_Glm(benchmark::State& state)
    {
        const MatrixData& data = Matrices();
        std::vector<glm::mat4> out(MatrixCount);
        for (auto _ : state)
        {
            for (int i = 0; i < MatrixCount; ++i)
                out[i] = data.GA[i] * data.GB[i];
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * MatrixCount);
    }
    BENCHMARK(MatrixMultiply_Glm);

    static void TransformPoints_Engine(benchmark::State& state)
    {
        const PointData& data = Points();
        std::vector<Vector3> out(PointCount);
        for (auto _ : state)
        {
            // One call transforms the whole array, with both start indexes at 0, while the GLM
            // side loops over single points.
            Vector3::Transform(data.Points, 0, data.M, out, 0, PointCount);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * PointCount);
    }
    BENCHMARK(TransformPoints_Engine)->Unit(benchmark::kMicrosecond);

    static void TransformPoints_Glm(benchmark::State& state)
    {
        const PointData& data = Points();
        std::vector<glm::vec3> out(PointCount);
        for (auto _ : state)
        {
            // The local copy lets the compiler keep the matrix in registers. Through the
            // reference, it might have to assume that each write to out could change data.GM and
            // reload it.
            const glm::mat4 m = data.GM;
            for (int i = 0; i < PointCount; ++i)
                out[i] = glm::vec3(m * glm::vec4(data.GlmPoints[i], 1.0f));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * PointCount);
    }
    BENCHMARK(TransformPoints_Glm)->Unit(benchmark::kMicrosecond);
} // namespace TransformBenchTests
