/*
 * Pins the bit layout of packed cell and column values, the numbering of the six cell faces, and
 * the geometry derived from a face. The conversions between faces, points, vectors and axes are
 * checked against each other and at their edges: invalid faces, ties, NaN and a limited search
 * range. Code that relies on the face order or the packed fields depends on these numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Exceptions.h"
#include "game/terrain/CellFace.h"
#include "game/terrain/CellValue.h"
#include "game/terrain/TerrainRaycastHit.h"

namespace CellValuesTests
{
    using namespace Game;
    using Engine::Point3;
    using Engine::Vector3;

    TEST(CellValueTest, PacksAndUnpacksFields)
    {
        // Content takes bits 0 to 9, light bits 10 to 13 and data the 18 bits from 14 up, so full
        // content and light give 0x3FFF.
        EXPECT_EQ(CellValue::Make(1023, 15, 0), 0x3FFF);
        // Content and light are masked by Make, data is shifted in whole.
        EXPECT_EQ(CellValue::Make(1024, 16, 1), 0x4000);
        int high = static_cast<int>(0x80000000u | (7u << 10) | 5u);
        // Bit 31 moves down to bit 17. The shift must not carry the sign, or a value with its top
        // bit set would give negative data.
        EXPECT_EQ(CellValue::Data(high), 0x20000);
        EXPECT_EQ(CellValue::Light(high), 7);
        EXPECT_EQ(CellValue::Content(high), 5);
        int v = CellValue::Make(300, 9, 12345);
        EXPECT_EQ(CellValue::WithLight(v, 0), CellValue::Make(300, 0, 12345));
        EXPECT_EQ(CellValue::WithContent(v, 7), CellValue::Make(7, 9, 12345));
        // 262143 is 2^18 - 1, the largest value the data field holds.
        EXPECT_EQ(CellValue::WithData(v, 262143), CellValue::Make(300, 9, 262143));
        EXPECT_EQ(CellValue::Data(CellValue::WithData(v, 262143)), 262143);
    }

    TEST(ColumnValueTest, FieldsAreIndependent)
    {
        int c = 0;
        c = ColumnValue::WithTopHeight(c, 200);
        c = ColumnValue::WithTemperature(c, 13);
        c = ColumnValue::WithHumidity(c, 4);
        c = ColumnValue::WithBottomHeight(c, 77);
        c = ColumnValue::WithSunlightHeight(c, 255);
        EXPECT_EQ(ColumnValue::TopHeight(c), 200);
        EXPECT_EQ(ColumnValue::Temperature(c), 13);
        EXPECT_EQ(ColumnValue::Humidity(c), 4);
        EXPECT_EQ(ColumnValue::BottomHeight(c), 77);
        EXPECT_EQ(ColumnValue::SunlightHeight(c), 255);
        // Going from 255 down to 3 shows that the setter clears the old bits first; merely OR-ing
        // the new ones in would leave 255.
        EXPECT_EQ(ColumnValue::SunlightHeight(ColumnValue::WithSunlightHeight(c, 3)), 3);
        EXPECT_EQ(ColumnValue::TopHeight(ColumnValue::WithSunlightHeight(c, 3)), 200);
    }

    TEST(CellFaceTest, TablesAndConversions)
    {
        for (int face = 0; face < 6; ++face)
        {
            EXPECT_EQ(CellFace::OppositeFace(CellFace::OppositeFace(face)), face);
            Point3 d = CellFace::FaceToPoint3(face);
            Point3 o = CellFace::FaceToPoint3(CellFace::OppositeFace(face));
            EXPECT_EQ(d.X + o.X, 0);
            EXPECT_EQ(d.Y + o.Y, 0);
            EXPECT_EQ(d.Z + o.Z, 0);
            EXPECT_EQ(CellFace::Point3ToFace(d), face);
        }
        EXPECT_THROW(CellFace::OppositeFace(6), Engine::IndexOutOfRangeException);
        EXPECT_THROW(CellFace::FaceToVector3(-1), Engine::IndexOutOfRangeException);

        // The second argument is the highest face searched: (0, -1, 0) is face 5, so a limit of 5
        // finds it and a limit of 3 throws.
        EXPECT_EQ(CellFace::Point3ToFace(Point3(0, -1, 0), 5), 5);
        EXPECT_THROW(CellFace::Point3ToFace(Point3(0, -1, 0), 3), Engine::InvalidOperationException);
        // A diagonal matches no face's offset, so it throws even with all six searched.
        EXPECT_THROW(CellFace::Point3ToFace(Point3(1, 1, 0), 5), Engine::InvalidOperationException);
        // A negative highest face searches face 0 only.
        EXPECT_EQ(CellFace::Point3ToFace(Point3(0, 0, 1), -4), 0);
        EXPECT_THROW(CellFace::Point3ToFace(Point3(1, 0, 0), -4), Engine::InvalidOperationException);

        // Faces 0 (+Z) and 1 (+X) fit equally well here, and the lower number wins the tie.
        EXPECT_EQ(CellFace::Vector3ToFace(Vector3(0.7f, 0.0f, 0.7f), 5), 0);
        // With face 4 beyond the limit, faces 0 to 3 are all perpendicular to the vector, and the
        // tie again goes to 0.
        EXPECT_EQ(CellFace::Vector3ToFace(Vector3(0.0f, 1.0f, 0.0f), 3), 0);
        EXPECT_EQ(CellFace::Vector3ToFace(Vector3(0.0f, 1.0f, 0.0f), 5), 4);
        EXPECT_EQ(CellFace::Vector3ToFace(Vector3(-0.2f, -0.9f, 0.1f), 5), 5);
        float nan = std::numeric_limits<float>::quiet_NaN();
        // Unlike Point3ToFace, this conversion does not throw when nothing matches; NaN falls back
        // to face 0.
        EXPECT_EQ(CellFace::Vector3ToFace(Vector3(nan, nan, nan), 5), 0);

        struct AxisCase
        {
            int axis;
            float direction;
            int face;
        };
        // Only a direction above zero picks the positive face, so 0 on axis 1 gives face 5 and NaN
        // on axis 2 gives face 2. An unknown axis such as 7 gives face 0.
        for (AxisCase c : {AxisCase{0, 1.0f, 1}, AxisCase{0, -1.0f, 3}, AxisCase{1, 0.0f, 5}, AxisCase{1, 2.0f, 4},
                           AxisCase{2, 0.5f, 0}, AxisCase{2, nan, 2}, AxisCase{7, 1.0f, 0}})
            EXPECT_EQ(CellFace::FromAxisAndDirection(1, 2, 3, c.axis, c.direction).Face, c.face) << c.axis;
    }

    TEST(CellFaceTest, PlanesPassThroughTheFace)
    {
        // For each face, the centre of the face lies on its plane, and the cell's centre lies on the
        // inner side for faces 1 and 3 (normals into the cell) and the outer side for the others.
        CellFace base(3, 10, -5, 0);
        Vector3 centre(3.5f, 10.5f, -4.5f);
        for (int face = 0; face < 6; ++face)
        {
            CellFace f = base;
            f.Face = face;
            Engine::Plane plane = f.CalculatePlane();
            // Half a step from the cell's centre along the face's direction: for face 1, x goes
            // from 3.5 to 4.
            Vector3 faceCentre = centre + CellFace::FaceToVector3(face) * 0.5f;
            EXPECT_FLOAT_EQ(Vector3::Dot(plane.Normal, faceCentre) + plane.D, 0.0f) << face;
            // The sign tells which way the normal points. For face 4 the plane is y = 11 with its
            // normal up, so the centre at 10.5 lies below it and the result is negative.
            float side = Vector3::Dot(plane.Normal, centre) + plane.D;
            if (face == 1 || face == 3)
                EXPECT_GT(side, 0.0f) << face;
            else
                EXPECT_LT(side, 0.0f) << face;
        }
    }

    TEST(CellFaceTest, EqualityHashAndHitPoint)
    {
        EXPECT_EQ(CellFace(0, 0, 0, 5).GetHashCode(), 5);
        // X is weighted by 2048, while the face is added as it is.
        EXPECT_EQ(CellFace(1, 0, 0, 0).GetHashCode(), 2048);
        EXPECT_EQ(CellFace(1, 2, 3, 4), CellFace(1, 2, 3, 4));
        EXPECT_NE(CellFace(1, 2, 3, 4), CellFace(1, 2, 3, 5));
        CellFace f(1, 2, 3, 4);
        // Replaces the cell's coordinates and keeps the face.
        f.Point(Point3(7, 8, 9));
        EXPECT_EQ(f, CellFace(7, 8, 9, 4));

        TerrainRaycastHit hit;
        hit.Ray = Engine::Ray3(Vector3(0.5f, 5.0f, 0.5f), Vector3(0.0f, -1.0f, 0.0f));
        hit.Distance = 2.0f;
        hit.CellFace = CellFace(0, 2, 0, 4);
        Vector3 p = hit.HitPoint(0.25f);
        // The ray meets the cell's top at y = 5 - 2 = 3. A positive offset moves the point back
        // out of the cell, to 3.25, and a negative one into it, to 2.5.
        EXPECT_FLOAT_EQ(p.Y, 3.25f);
        EXPECT_FLOAT_EQ(hit.HitPoint(-0.5f).Y, 2.5f);
    }
} // namespace CellValuesTests
