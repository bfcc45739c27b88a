#pragma once

namespace Game
{
    // The shapes of the tree kinds whose variants differ only by their height: for each level of the
    // tree (0 at the origin row) how long a branch starting there is, and for each leaf pass how
    // likely a cell at that level is to become leaves. Pure functions of their fields, which the owner
    // sets right after creation.
    class TreeKind2Profile
    {
    public:
        int Height = 0;

        float LeafChance(int level, int pass) const;
        float BranchLength(int level) const;
    };

    class TreeKind3Profile
    {
    public:
        int Height = 0;
        // The lowest level of the crown.
        float CrownStart = 0.0f;

        float LeafChance(int level, int pass) const;
        float BranchLength(int level) const;
    };

    class TreeKind5Profile
    {
    public:
        int Height = 0;

        float LeafChance(int level, int pass) const;
        // Never branches.
        static float BranchLength(int level);
    };
} // namespace Game
