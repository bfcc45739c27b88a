#pragma once

#include <optional>
#include <string>

namespace Game
{
    // The text and the fraction done of a long operation, for the screen that shows its progress.
    // Main thread only (background work reports through the dispatcher; see ProgressStatus for the
    // world loading's own figures, which its worker writes directly).
    class OperationProgress
    {
    public:
        static const std::optional<std::string>& Text() { return text; }
        static void Text(std::optional<std::string> value) { text = std::move(value); }
        static float Fraction() { return fraction; }
        static void Fraction(float value) { fraction = value; }
        // Sets the text and the fraction, clamped to 0..1.
        static void Report(std::optional<std::string> text, float fraction);

    private:
        static inline std::optional<std::string> text;
        static inline float fraction = 0.0f;
    };
} // namespace Game
