/*
 * Turns a level and a fixed Height into branch lengths and leaf chances, by fading a value toward
 * the top and then zeroing or thinning chosen levels. Height is a divisor for kinds 2 and 3, so it
 * has to be set before the first call.
 */
#include "game/generation/TreeShapeProfile.h"

#include "engine/math/MathHelpers.h"

namespace Game
{
    using Engine::MathHelpers;

    float TreeKind2Profile::LeafChance(int level, int /*pass*/) const
    {
        float y = static_cast<float>(level), h = static_cast<float>(Height);
        // May exceed 1 low in the tree: with Height 10, level 3 gives 1.07, while level 4 gives
        // 0.96 and is then thinned to 0.29.
        float c = MathHelpers::Lerp(1.4f, 0.3f, y / h);
        if (level < 3)
            c = 0.0f;
        if (level % 2 == 0)
            c *= 0.3f;
        return c;
    }

    float TreeKind2Profile::BranchLength(int level) const
    {
        float y = static_cast<float>(level), h = static_cast<float>(Height);
        if (level < 3 || y > 0.8f * h || level % 2 == 0)
            return 0.0f;
        return MathHelpers::Lerp(0.3f * h, 0.0f, MathHelpers::Saturate(y / h));
    }

    float TreeKind3Profile::LeafChance(int level, int /*pass*/) const
    {
        float y = static_cast<float>(level), h = static_cast<float>(Height);
        float s = MathHelpers::Saturate(y / h);
        // Stays at 1.5 up to 60 percent of the height, then falls to 0 at the top: with Height 20,
        // level 16 gives 0.75.
        float c = MathHelpers::Lerp(1.5f, 0.0f, MathHelpers::Saturate((s - 0.6f) / 0.4f));
        if (y < CrownStart)
            c = 0.0f;
        if (level % 3 != 0 && level < Height - 4)
            c *= 0.2f;
        return c;
    }

    float TreeKind3Profile::BranchLength(int level) const
    {
        float y = static_cast<float>(level), h = static_cast<float>(Height);
        if (level % 3 != 0)
            return 0.0f;
        if (y >= CrownStart)
        {
            float s = MathHelpers::Saturate(y / h);
            return MathHelpers::Lerp(0.18f * h, 0.0f, MathHelpers::Saturate((s - 0.6f) / 0.4f));
        }
        // Within 4 cells below the crown, levels divisible by 3 still carry a short branch.
        if (y < CrownStart - 4.0f)
            return 0.0f;
        return 0.1f * h;
    }

    float TreeKind5Profile::LeafChance(int level, int pass) const
    {
        int k = Height < 14 ? 1 : 2;
        if (level < k)
            return 0.0f;
        if (pass == 0)
            return 1.0f;
        if (level == k)
            return 0.0f;
        if (level == k + 1)
            return 0.5f;
        // The upper bound is passed first, so the chance falls as the level rises.
        return MathHelpers::LinearStep(static_cast<float>(Height) - 1.0f, static_cast<float>(k + 2),
                                       static_cast<float>(level));
    }

    float TreeKind5Profile::BranchLength(int /*level*/)
    {
        return 0.0f;
    }
} // namespace Game
