#pragma once

#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/platform/GrowableList.h"

#include <array>
#include <limits>

namespace Engine
{
    class SolidBatch2D;
    class TexturedBatch2D;
} // namespace Engine

namespace Game
{
    // One point of a stroked polyline: the point, the inner and outer distances of the band on
    // each side of the line, its colours (inner edges take Colors[1], outer edges Colors[3]; [0] and
    // [2] ride along), the path length of one texture repeat and the longest accepted corner normal.
    struct ShapeVertex
    {
        Engine::Vector2 Position;
        float NegativeInner = 0.0f;
        float PositiveInner = 0.0f;
        float NegativeOuter = 0.0f;
        float PositiveOuter = 0.0f;
        std::array<Engine::Color, 4> Colors{};
        float TextureLength = 0.0f;
        float MaxNormalLength = std::numeric_limits<float>::infinity();

        void SetInner(float value) { NegativeInner = PositiveInner = value; }
        void SetOuter(float value) { NegativeOuter = PositiveOuter = value; }
        void SetInnerColor(Engine::Color color) { Colors[0] = Colors[1] = color; }
        void SetOuterColor(Engine::Color color) { Colors[2] = Colors[3] = color; }
        void SetColors(Engine::Color color) { Colors = {color, color, color, color}; }
        // Field by field; a NaN makes a record unequal to itself.
        bool Equals(const ShapeVertex& other) const;
    };

    // Turns polylines into quads in a 2-D batch: bands on either side of the line from an inner to
    // an outer distance, coloured from the inner to the outer colour and joined at corners by miter
    // normals; and trims the start or end of a polyline inside a rectangle or circle. Shares static
    // scratch lists: one caller at a time, on the thread that builds the UI's batches.
    class PolylineStroke
    {
    public:
        using Points = Engine::GrowableList<Engine::Vector2>;
        using Vertices = Engine::GrowableList<ShapeVertex>;
        using Mask = Engine::GrowableList<bool>;

        static Engine::Vector2 SegmentNormal(const Engine::Vector2& direction);
        static Engine::Vector2 MiterNormal(const Engine::Vector2& incoming, const Engine::Vector2& outgoing);
        // Appends one normal per point; a point between two masked-out segments gets zero.
        static void ComputeNormals(const Points& points, const Mask* mask, bool closed, Points& output);

        static void Stroke(Engine::SolidBatch2D& batch, const Vertices& vertices, const Points& normals,
                           const Mask* mask, bool closed, bool flat);
        static void Stroke(Engine::SolidBatch2D& batch, const Vertices& vertices, const Mask* mask, bool closed,
                           bool flat);
        static void Stroke(Engine::SolidBatch2D& batch, const Points& points, const Mask* mask, bool closed, bool flat,
                           float negativeInner, float positiveInner, float negativeOuter, float positiveOuter,
                           Engine::Color color0, Engine::Color color1, Engine::Color color2, Engine::Color color3,
                           float maxNormalLength = std::numeric_limits<float>::infinity());
        // A band on each side from inner to outer distance.
        static void Stroke(Engine::SolidBatch2D& batch, const Points& points, const Mask* mask, bool closed, bool flat,
                           float innerDistance, float outerDistance, Engine::Color innerColor, Engine::Color outerColor,
                           float maxNormalLength = std::numeric_limits<float>::infinity());

        static void StrokeTextured(Engine::TexturedBatch2D& batch, const Vertices& vertices, const Points& normals,
                                   const Mask* mask, bool closed, bool flat, float startU);
        static void StrokeTextured(Engine::TexturedBatch2D& batch, const Vertices& vertices, const Mask* mask,
                                   bool closed, bool flat, float startU);
        static void StrokeTextured(Engine::TexturedBatch2D& batch, const Points& points, const Mask* mask, bool closed,
                                   bool flat, float negativeInner, float positiveInner, float negativeOuter,
                                   float positiveOuter, Engine::Color color0, Engine::Color color1,
                                   Engine::Color color2, Engine::Color color3, float textureLength, float startU,
                                   float maxNormalLength = std::numeric_limits<float>::infinity());
        static void StrokeTextured(Engine::TexturedBatch2D& batch, const Points& points, const Mask* mask, bool closed,
                                   bool flat, float innerDistance, float outerDistance, Engine::Color innerColor,
                                   Engine::Color outerColor, float textureLength, float startU,
                                   float maxNormalLength = std::numeric_limits<float>::infinity());

        // Removes the leading points inside the shape, moving the last one inside to the boundary;
        // returns the number of points removed. All points inside empties the list.
        static int ClipStart(Points& points, const Engine::BoundingRectangle& rectangle);
        static int ClipStart(Points& points, const Engine::BoundingCircle& circle);
        static int ClipEnd(Points& points, const Engine::BoundingRectangle& rectangle);
        static int ClipEnd(Points& points, const Engine::BoundingCircle& circle);
    };
} // namespace Game
