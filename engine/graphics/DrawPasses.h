#pragma once

namespace Engine
{
    // Where a frame's drawing moves on to another of its passes (the animated textures, the world's
    // clear, each drawable of the world by draw order, the interface): a profiler may watch the
    // passes through Observer, which is null unless one does.
    class DrawPasses
    {
    public:
        // The pass's name and its draw order (-1 for the passes outside the world's drawables).
        static inline void (*Observer)(const char* pass, int order) = nullptr;

        static void Begin(const char* pass, int order = -1)
        {
            if (Observer)
                Observer(pass, order);
        }
    };
} // namespace Engine
