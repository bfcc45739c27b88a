/*
 * Pins the text form of the math types, mostly in both directions: a value must produce exact
 * text, and that text must produce an equal value. Colours get their own test because they accept
 * several spellings and are written in one. The last test covers texts with too few, too many or
 * unusable parts, which surface as InvalidOperationException.
 */
#include "engine/core/Exceptions.h"
#include "engine/math/BoundingBox.h"
#include "engine/math/BoundingCircle.h"
#include "engine/math/BoundingRectangle.h"
#include "engine/math/BoundingSphere.h"
#include "engine/math/Box.h"
#include "engine/math/Color.h"
#include "engine/math/Interval.h"
#include "engine/math/Matrix.h"
#include "engine/math/Plane.h"
#include "engine/math/Point3.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray2.h"
#include "engine/math/Ray3.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector4.h"
#include "engine/serialization/ValueTextConverter.h"

#include <gtest/gtest.h>

namespace MathTextFormsTests
{
    using namespace Engine;

    namespace
    {
        // Both directions run from one pair of arguments, so T needs an equality operator. The
        // type is named explicitly for FromText because it cannot be deduced from the text.
        template <typename T> void Check(const T& value, const char* text)
        {
            EXPECT_EQ(ValueTextConverter::ToText(value), text);
            EXPECT_TRUE(ValueTextConverter::FromText<T>(text) == value) << text;
        }

        Color Rgba(int r, int g, int b, int a)
        {
            return Color(r, g, b, a);
        }
    } // namespace

    TEST(MathTextForms, ColourTexts)
    {
        struct Case
        {
            const char* text;
            Color colour;
        };
        // A missing alpha reads as 255. In the hex form alpha comes last, so the final 40 in
        // #FF800040 is 64. Decimal parts may have spaces around them and are clamped to 0..255,
        // which turns 300 into 255 and -5 into 0.
        const Case reads[] = {
            {"255,128,0", Rgba(255, 128, 0, 255)}, {"255,128,0,64", Rgba(255, 128, 0, 64)},
            {"#FF8000", Rgba(255, 128, 0, 255)},   {"#ff8000", Rgba(255, 128, 0, 255)},
            {"#FF800040", Rgba(255, 128, 0, 64)},  {" 300 , -5 , 7", Rgba(255, 0, 7, 255)},
        };
        for (const auto& c : reads)
            EXPECT_EQ(ValueTextConverter::FromText<Color>(c.text).PackedValue, c.colour.PackedValue) << c.text;
        // Alpha is left out when it is 255 and written otherwise, so an opaque colour keeps the
        // three-part form.
        EXPECT_EQ(ValueTextConverter::ToText(Rgba(255, 128, 0, 255)), "255,128,0");
        EXPECT_EQ(ValueTextConverter::ToText(Rgba(255, 128, 0, 64)), "255,128,0,64");
        // Hex needs six or eight digits and the decimal form three or four parts; four digits,
        // nine digits, two parts and five parts are all refused.
        for (const char* bad : {"#FF80", "#GG8000", "1,2", "1,2,3,4,5", "#FF8000400", "a,b,c"})
            EXPECT_THROW(ValueTextConverter::FromText<Color>(bad), InvalidOperationException) << bad;
        try
        {
            ValueTextConverter::FromText<Color>("");
            FAIL();
        }
        catch (const InvalidOperationException& e)
        {
            // With no nested cause rethrow_if_nested simply returns, and this check would then
            // fail as well. Empty text has an index error as its cause.
            EXPECT_THROW(std::rethrow_if_nested(e), IndexOutOfRangeException);
        }
    }

    TEST(MathTextForms, ComponentTexts)
    {
        Check(Vector3(0.1f, -2, 1e20f), "0.1,-2,1E+20");
        Check(Vector2(1.5f, 0), "1.5,0");
        Check(Vector4(1, 2, 3, 4), "1,2,3,4");
        Check(Point2(-1, 2), "-1,2");
        Check(Point3(1, 2, 3), "1,2,3");
        Check(Quaternion(0, 0, 0, 1), "0,0,0,1");
        Check(Plane(0, 1, 0, -5), "0,1,0,-5");
        Check(Rectangle(1, 2, 3, 4), "1,2,3,4");
        Check(Box(1, 2, 3, 4, 5, 6), "1,2,3,4,5,6");
        // The larger end comes first and must stay there: reading does not sort the ends.
        Check(Interval(3, 1), "3,1");
        Check(BoundingCircle(1, 2, 3), "1,2,3");
        Check(BoundingSphere(1, 2, 3, 4), "1,2,3,4");
        Check(BoundingRectangle(1, 2, 3, 4), "1,2,3,4");
        Check(BoundingBox(4, 5, 6, 1, 2, 3), "4,5,6,1,2,3");
        // Directions are kept as they are, not normalised.
        Check(Ray3(Vector3(1, 2, 3), Vector3(0, 0, 5)), "1,2,3,0,0,5");
        Check(Ray2(Vector2(1, 2), Vector2(3, 4)), "1,2,3,4");
        Check(Matrix::Identity, "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
        // The translation takes places 13 to 15 of the sixteen, matching a row by row order.
        Check(Matrix::CreateTranslation(1, 2, 3), "1,0,0,0,0,1,0,0,0,0,1,0,1,2,3,1");
    }

    TEST(MathTextForms, WrongTexts)
    {
        EXPECT_THROW(ValueTextConverter::FromText<Vector3>("1,2"), InvalidOperationException);
        // The trailing comma opens a fourth, empty part, so the count is wrong for three
        // components.
        EXPECT_THROW(ValueTextConverter::FromText<Vector3>("1,2,3,"), InvalidOperationException);
        EXPECT_THROW(ValueTextConverter::FromText<Vector3>(""), InvalidOperationException);
        // The second number does not fit in 32 bits, and that overflow reaches the caller as the
        // same exception type as a wrong count.
        EXPECT_THROW(ValueTextConverter::FromText<Point2>("1,99999999999"), InvalidOperationException);
        EXPECT_THROW(ValueTextConverter::FromText<Matrix>("1,2,3"), InvalidOperationException);
        EXPECT_EQ(ValueTextConverter::FromText<Vector2>(" 1 , 2 "), Vector2(1, 2));
    }
} // namespace MathTextFormsTests
