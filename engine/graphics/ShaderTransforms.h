#pragma once

#include "engine/math/Matrix.h"

#include <vector>

namespace Engine
{
    // View and projection matrices and per-instance world matrices of a built-in shader, with the
    // combined matrices computed before each draw. Every matrix starts as the identity.
    class ShaderTransforms
    {
    public:
        explicit ShaderTransforms(int maxInstancesCount);

        std::vector<Matrix> World;
        std::vector<Matrix> WorldView;
        std::vector<Matrix> WorldViewProjection;
        Matrix View = Matrix::Identity;
        Matrix Projection = Matrix::Identity;

        const Matrix& ViewProjection() const { return viewProjection; }
        int MaxInstancesCount() const { return maxInstancesCount; }

        // Computes WorldView (world x view), ViewProjection (view x projection) and WorldViewProjection
        // for the first count instances; count must lie in 1..MaxInstancesCount.
        void Update(int count, bool computeWorldView, bool computeViewProjection, bool computeWorldViewProjection);

    private:
        Matrix viewProjection = Matrix::Identity;
        int maxInstancesCount = 0;
    };
}
