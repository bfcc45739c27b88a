/*
 * Builds, combines, inverts and takes apart 4x4 matrices laid out for row vectors: a point
 * multiplies from the left, and translation sits in M41 to M43. Factories such as
 * CreateTranslation write only the nonzero elements, so they depend on a default Matrix being all
 * zeros. Yaw, pitch and roll go through Quaternion in both directions, with Decompose supplying
 * the rotation on the way back. Projections map depth to 0..1, the plain ones for a view down -Z
 * and the LH ones for a view down +Z.
 */
#include "engine/math/Matrix.h"

#include "engine/math/MathHelpers.h"
#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/math/ValueText.h"

namespace Engine
{
    std::string Matrix::ToString() const
    {
        return ValueText::Join(M11, M12, M13, M14, M21, M22, M23, M24, M31, M32, M33, M34, M41, M42, M43, M44);
    }

    bool Matrix::Equals(const std::any& other) const
    {
        // The pointer form of any_cast returns null for an empty any or another type, so those
        // compare unequal and nothing is thrown.
        const Matrix* m = std::any_cast<Matrix>(&other);
        return m != nullptr && Equals(*m);
    }

    float Matrix::Determinant() const
    {
        // The six 2x2 minors of rows 3 and 4 are computed once and shared by the four 3x3 minors
        // of the expansion along row 1, whose signs alternate.
        float k1 = M33 * M44 - M34 * M43;
        float k2 = M32 * M44 - M34 * M42;
        float k3 = M32 * M43 - M33 * M42;
        float k4 = M31 * M44 - M34 * M41;
        float k5 = M31 * M43 - M33 * M41;
        float k6 = M31 * M42 - M32 * M41;
        return M11 * (M22 * k1 - M23 * k2 + M24 * k3) - M12 * (M21 * k1 - M23 * k4 + M24 * k5) +
            M13 * (M21 * k2 - M22 * k4 + M24 * k6) - M14 * (M21 * k3 - M22 * k5 + M23 * k6);
    }

    Matrix Matrix::CreateTranslation(float x, float y, float z)
    {
        Matrix m;
        m.M11 = 1.0f;
        m.M22 = 1.0f;
        m.M33 = 1.0f;
        m.M44 = 1.0f;
        // Row 4 is multiplied by the vector's w, so points with w = 1 move and directions with w =
        // 0 do not.
        m.M41 = x;
        m.M42 = y;
        m.M43 = z;
        return m;
    }

    Matrix Matrix::CreateTranslation(const Vector3& v) { return CreateTranslation(v.X, v.Y, v.Z); }

    Matrix Matrix::CreateScale(float f) { return CreateScale(f, f, f); }

    Matrix Matrix::CreateScale(float x, float y, float z)
    {
        Matrix m;
        m.M11 = x;
        m.M22 = y;
        m.M33 = z;
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateScale(const Vector3& scales) { return CreateScale(scales.X, scales.Y, scales.Z); }

    Matrix Matrix::CreateScale(const Vector3& scales, const Vector3& centre)
    {
        Matrix m = CreateScale(scales.X, scales.Y, scales.Z);
        // The offset cancels the movement of centre, which therefore stays fixed: with centre.X =
        // 10 and a scale of 2, M41 is -10 and 10 * 2 - 10 = 10.
        m.M41 = centre.X * (1.0f - scales.X);
        m.M42 = centre.Y * (1.0f - scales.Y);
        m.M43 = centre.Z * (1.0f - scales.Z);
        return m;
    }

    Matrix Matrix::CreateRotationX(float angle)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m;
        m.M11 = 1.0f;
        m.M22 = c;
        // Row 2 is the image of +Y, here (0, c, s), so a positive angle turns +Y towards +Z.
        m.M23 = s;
        m.M32 = -s;
        m.M33 = c;
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateRotationX(float angle, const Vector3& centre)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m = CreateRotationX(angle);
        // The offset is centre minus its rotated position, so centre maps to itself. For centre
        // (0, 1, 0) and a quarter turn, the rotation gives (0, 0, 1) and the offset (0, 1, -1)
        // brings it back.
        m.M42 = centre.Y * (1.0f - c) + centre.Z * s;
        m.M43 = centre.Z * (1.0f - c) - centre.Y * s;
        return m;
    }

    Matrix Matrix::CreateRotationY(float angle)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m;
        m.M11 = c;
        // The minus sign sits above the diagonal here, unlike in the X and Z rotations, because a
        // positive angle turns +Z towards +X and +X towards -Z.
        m.M13 = -s;
        m.M22 = 1.0f;
        m.M31 = s;
        m.M33 = c;
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateRotationY(float angle, const Vector3& centre)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m = CreateRotationY(angle);
        // Again centre minus its rotated position; the sine terms have signs opposite to the X
        // case because those of the rotation do.
        m.M41 = centre.X * (1.0f - c) - centre.Z * s;
        m.M43 = centre.Z * (1.0f - c) + centre.X * s;
        return m;
    }

    Matrix Matrix::CreateRotationZ(float angle)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m;
        m.M11 = c;
        // Row 1 is the image of +X, here (c, s, 0), so a positive angle turns +X towards +Y.
        m.M12 = s;
        m.M21 = -s;
        m.M22 = c;
        m.M33 = 1.0f;
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateRotationZ(float angle, const Vector3& centre)
    {
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m = CreateRotationZ(angle);
        // For centre (1, 0, 0) and a quarter turn the offset is (1, -1, 0), which takes the
        // rotated (0, 1, 0) back to (1, 0, 0).
        m.M41 = centre.X * (1.0f - c) + centre.Y * s;
        m.M42 = centre.Y * (1.0f - c) - centre.X * s;
        return m;
    }

    // The axis must have unit length, as it is used without normalising; any other length yields a
    // matrix that is not a pure rotation. For the axis (0, 0, 1) the formulas reduce to
    // CreateRotationZ, with M11 = c and M12 = s.
    Matrix Matrix::CreateFromAxisAngle(const Vector3& axis, float angle)
    {
        float x = axis.X;
        float y = axis.Y;
        float z = axis.Z;
        float s = MathHelpers::Sin(angle);
        float c = MathHelpers::Cos(angle);
        Matrix m;
        m.M11 = x * x + c * (1.0f - x * x);
        m.M12 = x * y - c * x * y + s * z;
        m.M13 = x * z - c * x * z - s * y;
        m.M21 = x * y - c * x * y - s * z;
        m.M22 = y * y + c * (1.0f - y * y);
        m.M23 = y * z - c * y * z + s * x;
        m.M31 = x * z - c * x * z + s * y;
        m.M32 = y * z - c * y * z - s * x;
        m.M33 = z * z + c * (1.0f - z * z);
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateFromQuaternion(const Quaternion& q) { return q.ToMatrix(); }

    Matrix Matrix::CreateFromYawPitchRoll(float yaw, float pitch, float roll)
    {
        // Going through Quaternion leaves the order of the three rotations defined in one place.
        return Quaternion::CreateFromYawPitchRoll(yaw, pitch, roll).ToMatrix();
    }

    namespace
    {
        // Builds the inverse of a camera placement. The axes go into columns because the inverse
        // of a rotation is its transpose, and row 4 holds the negated projections of eye, so eye
        // maps to the origin. up must not be parallel to zaxis, or their cross product is zero and
        // gives no direction for xaxis.
        Matrix ViewFromAxes(const Vector3& eye, const Vector3& zaxis, const Vector3& up)
        {
            Vector3 xaxis = Vector3::Normalize(Vector3::Cross(up, zaxis));
            // Deriving yaxis from the other two makes all three perpendicular, so up only has to
            // point roughly upwards.
            Vector3 yaxis = Vector3::Normalize(Vector3::Cross(zaxis, xaxis));
            Matrix m;
            m.M11 = xaxis.X;
            m.M21 = xaxis.Y;
            m.M31 = xaxis.Z;
            m.M12 = yaxis.X;
            m.M22 = yaxis.Y;
            m.M32 = yaxis.Z;
            m.M13 = zaxis.X;
            m.M23 = zaxis.Y;
            m.M33 = zaxis.Z;
            m.M41 = -Vector3::Dot(xaxis, eye);
            m.M42 = -Vector3::Dot(yaxis, eye);
            m.M43 = -Vector3::Dot(zaxis, eye);
            m.M44 = 1.0f;
            return m;
        }
    }

    Matrix Matrix::CreateLookAt(const Vector3& eye, const Vector3& target, const Vector3& up)
    {
        // The Z axis runs from target back to eye, so the view looks down -Z: with eye (0, 0, 5),
        // target at the origin and up +Y, M43 is -5 and target lands at z = -5.
        return ViewFromAxes(eye, Vector3::Normalize(eye - target), up);
    }

    Matrix Matrix::CreateLookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up)
    {
        // With the Z axis running from eye to target, what lies ahead gets a positive z.
        return ViewFromAxes(eye, Vector3::Normalize(target - eye), up);
    }

    Matrix Matrix::CreateWorld(const Vector3& position, const Vector3& forward, const Vector3& up)
    {
        Vector3 f = Vector3::Normalize(forward);
        Vector3 u = Vector3::Normalize(up);
        // The operand order fixes the handedness: f = -Z and u = +Y give r = +X, and swapping them
        // would flip it.
        Vector3 r = Vector3::Normalize(Vector3::Cross(f, u));
        // forward is kept exactly and up is rebuilt from it, so a tilted up is corrected while the
        // viewing direction stays. forward and up must not be parallel.
        Vector3 u2 = Vector3::Normalize(Vector3::Cross(r, f));
        Matrix m;
        m.M44 = 1.0f;
        m.SetRight(r);
        m.SetUp(u2);
        m.SetForward(f);
        m.SetTranslation(position);
        return m;
    }

    Matrix Matrix::CreateShadow(const Vector4& light, const Plane& plane)
    {
        // The plane's D and the light's W do not enter d, and the plane is not normalised.
        const float p[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
        const float l[4] = {light.X, light.Y, light.Z, light.W};
        float d = p[0] * l[0] + p[1] * l[1] + p[2] * l[2];
        // For a row vector v the result is d * v - Dot(p, v) * l. Points on the plane have Dot(p,
        // v) = 0 and are only scaled by d, which the divide by w cancels. With plane (0, 1, 0, 0)
        // and light (1, 1, 0, 0), d is 1 and the point (0, 2, 0, 1) becomes (-2, 0, 0, 1).
        Matrix m(-p[0] * l[0], -p[0] * l[1], -p[0] * l[2], -p[0] * l[3], -p[1] * l[0], -p[1] * l[1], -p[1] * l[2],
            -p[1] * l[3], -p[2] * l[0], -p[2] * l[1], -p[2] * l[2], -p[2] * l[3], -p[3] * l[0], -p[3] * l[1],
            -p[3] * l[2], -p[3] * l[3]);
        m.M11 += d;
        m.M22 += d;
        m.M33 += d;
        m.M44 += d;
        return m;
    }

    Matrix Matrix::CreateOrthographic(float width, float height, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f / width;
        m.M22 = 2.0f / height;
        // Maps z = -nearPlane to 0 and z = -farPlane to 1. Equal planes would divide by zero, as
        // would a zero width or height.
        m.M33 = 1.0f / (nearPlane - farPlane);
        m.M43 = nearPlane / (nearPlane - farPlane);
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateScaleTranslation(float sx, float sy, float tx, float ty)
    {
        // Starting from Identity keeps M33 and M44 at 1, so z and w pass through unchanged.
        Matrix m = Identity;
        m.M11 = sx;
        m.M22 = sy;
        m.M41 = tx;
        m.M42 = ty;
        return m;
    }

    Matrix Matrix::CreateOrthographicLH(float width, float height, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f / width;
        m.M22 = 2.0f / height;
        m.M33 = 1.0f / (farPlane - nearPlane);
        // Same offset as in the plain form: with M33 positive, z = nearPlane gives nearPlane /
        // (farPlane - nearPlane), which this term cancels to 0.
        m.M43 = nearPlane / (nearPlane - farPlane);
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateOrthographicOffCenter(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f / (right - left);
        m.M22 = 2.0f / (top - bottom);
        m.M33 = 1.0f / (nearPlane - farPlane);
        // Moves the middle of the box to 0: left = 0 and right = 4 give M11 = 0.5 and M41 = -1, so
        // x = 0 maps to -1 and x = 4 to 1.
        m.M41 = (left + right) / (left - right);
        m.M42 = (top + bottom) / (bottom - top);
        m.M43 = nearPlane / (nearPlane - farPlane);
        m.M44 = 1.0f;
        return m;
    }

    Matrix Matrix::CreateOrthographicOffCenterLH(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        Matrix m = CreateOrthographicOffCenter(left, right, bottom, top, nearPlane, farPlane);
        // Only the depth scale changes sign; the x and y mapping and the depth offset hold for
        // both directions.
        m.M33 = 1.0f / (farPlane - nearPlane);
        return m;
    }

    Matrix Matrix::CreatePerspective(float width, float height, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f * nearPlane / width;
        m.M22 = 2.0f * nearPlane / height;
        // Depth becomes 0..1 after the divide by w. For planes at 1 and 3, M33 and M43 are both
        // -1.5: z = -1 gives 0 / 1 = 0 and z = -3 gives (4.5 - 1.5) / 3 = 1. farPlane must be
        // finite, since infinity gives infinity / infinity, a NaN.
        m.M33 = farPlane / (nearPlane - farPlane);
        // Puts -z into w, so the later divide shrinks distant points. M44 has to stay 0 for this,
        // which is why it is not set to 1 as in the orthographic forms.
        m.M34 = -1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    Matrix Matrix::CreatePerspectiveLH(float width, float height, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f * nearPlane / width;
        m.M22 = 2.0f * nearPlane / height;
        m.M33 = farPlane / (farPlane - nearPlane);
        // w becomes +z here, positive for points in front of a view down +Z.
        m.M34 = 1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    Matrix Matrix::CreatePerspectiveFieldOfView(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
    {
        // The cotangent of half the vertical angle: 90 degrees gives 1, and a narrower angle gives
        // a larger scale. fieldOfView is in radians and must lie strictly between 0 and pi.
        float y = 1.0f / MathHelpers::Tan(fieldOfView * 0.5f);
        Matrix m;
        m.M11 = y / aspectRatio;
        m.M22 = y;
        m.M33 = farPlane / (nearPlane - farPlane);
        m.M34 = -1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    Matrix Matrix::CreatePerspectiveFieldOfViewLH(float fieldOfView, float aspectRatio, float nearPlane, float farPlane)
    {
        float y = 1.0f / MathHelpers::Tan(fieldOfView * 0.5f);
        Matrix m;
        // aspectRatio is width over height, so dividing x by it keeps proportions on a wide
        // target.
        m.M11 = y / aspectRatio;
        m.M22 = y;
        m.M33 = farPlane / (farPlane - nearPlane);
        m.M34 = 1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    Matrix Matrix::CreatePerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f * nearPlane / (right - left);
        m.M22 = 2.0f * nearPlane / (top - bottom);
        // The shift goes into row 3 so that it grows with z and survives the divide by w: a point
        // at x = left, z = -nearPlane gets x = -nearPlane and w = nearPlane, which is -1.
        m.M31 = (left + right) / (right - left);
        m.M32 = (top + bottom) / (top - bottom);
        m.M33 = farPlane / (nearPlane - farPlane);
        m.M34 = -1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    Matrix Matrix::CreatePerspectiveOffCenterLH(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        Matrix m;
        m.M11 = 2.0f * nearPlane / (right - left);
        m.M22 = 2.0f * nearPlane / (top - bottom);
        m.M31 = (left + right) / (right - left);
        m.M32 = (top + bottom) / (top - bottom);
        m.M33 = farPlane / (farPlane - nearPlane);
        m.M34 = 1.0f;
        m.M43 = nearPlane * farPlane / (nearPlane - farPlane);
        return m;
    }

    bool Matrix::Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const
    {
        // translation and scale are written before the zero test, so the caller receives both even
        // when the result is false.
        translation = Vector3(M41, M42, M43);
        auto rowScale = [](float a, float b, float c, float d) {
            float sign = a * b * c * d < 0.0f ? -1.0f : 1.0f;
            return sign * MathHelpers::Sqrt((a * a + b * b) + c * c);
        };
        Vector3 s(rowScale(M11, M12, M13, M14), rowScale(M21, M22, M23, M24), rowScale(M31, M32, M33, M34));
        scale = s;
        // Guards the divisions below. The comparison is exact, so a very small scale still passes
        // and is divided by.
        if (s.X == 0.0f || s.Y == 0.0f || s.Z == 0.0f)
        {
            rotation = Quaternion::Identity;
            return false;
        }
        // Dividing each row by its scale leaves unit rows for the quaternion conversion; the
        // fourth row and column are replaced by those of the identity.
        Matrix unscaled(M11 / s.X, M12 / s.X, M13 / s.X, 0.0f, M21 / s.Y, M22 / s.Y, M23 / s.Y, 0.0f, M31 / s.Z, M32 / s.Z,
            M33 / s.Z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
        rotation = Quaternion::CreateFromRotationMatrix(unscaled);
        return true;
    }

    Vector3 Matrix::ToYawPitchRoll() const
    {
        Vector3 scale;
        Quaternion rotation;
        Vector3 translation;
        // The result is not checked: when a scale is zero, rotation is Identity and the angles
        // returned are those of Identity.
        Decompose(scale, rotation, translation);
        return rotation.ToYawPitchRoll();
    }

    Matrix Matrix::Transpose(const Matrix& m)
    {
        return {m.M11, m.M21, m.M31, m.M41, m.M12, m.M22, m.M32, m.M42, m.M13, m.M23, m.M33, m.M43, m.M14, m.M24, m.M34, m.M44};
    }

    Matrix Matrix::Invert(const Matrix& m)
    {
        // Minors of rows 3-4 give the cofactors of rows 1 and 2 (and the determinant); rows 2-4 and
        // 2-3 give those of rows 3 and 4.
        float k1 = m.M33 * m.M44 - m.M34 * m.M43;
        float k2 = m.M32 * m.M44 - m.M34 * m.M42;
        float k3 = m.M32 * m.M43 - m.M33 * m.M42;
        float k4 = m.M31 * m.M44 - m.M34 * m.M41;
        float k5 = m.M31 * m.M43 - m.M33 * m.M41;
        float k6 = m.M31 * m.M42 - m.M32 * m.M41;
        float a11 = m.M22 * k1 - m.M23 * k2 + m.M24 * k3;
        float a12 = m.M21 * k1 - m.M23 * k4 + m.M24 * k5;
        float a13 = m.M21 * k2 - m.M22 * k4 + m.M24 * k6;
        float a14 = m.M21 * k3 - m.M22 * k5 + m.M23 * k6;
        // The a values are plain minors without their signs, so the alternation is applied here
        // and again when r is filled.
        float det = m.M11 * a11 - m.M12 * a12 + m.M13 * a13 - m.M14 * a14;
        // A singular m has a determinant of 0, so inv is infinite and the result holds infinities
        // or NaNs; no exception reports it.
        float inv = 1.0f / det;

        float a21 = m.M12 * k1 - m.M13 * k2 + m.M14 * k3;
        float a22 = m.M11 * k1 - m.M13 * k4 + m.M14 * k5;
        float a23 = m.M11 * k2 - m.M12 * k4 + m.M14 * k6;
        float a24 = m.M11 * k3 - m.M12 * k5 + m.M13 * k6;

        float l1 = m.M23 * m.M44 - m.M24 * m.M43;
        float l2 = m.M22 * m.M44 - m.M24 * m.M42;
        float l3 = m.M22 * m.M43 - m.M23 * m.M42;
        float l4 = m.M21 * m.M44 - m.M24 * m.M41;
        float l5 = m.M21 * m.M43 - m.M23 * m.M41;
        float l6 = m.M21 * m.M42 - m.M22 * m.M41;
        float a31 = m.M12 * l1 - m.M13 * l2 + m.M14 * l3;
        float a32 = m.M11 * l1 - m.M13 * l4 + m.M14 * l5;
        float a33 = m.M11 * l2 - m.M12 * l4 + m.M14 * l6;
        float a34 = m.M11 * l3 - m.M12 * l5 + m.M13 * l6;

        float n1 = m.M23 * m.M34 - m.M24 * m.M33;
        float n2 = m.M22 * m.M34 - m.M24 * m.M32;
        float n3 = m.M22 * m.M33 - m.M23 * m.M32;
        float n4 = m.M21 * m.M34 - m.M24 * m.M31;
        float n5 = m.M21 * m.M33 - m.M23 * m.M31;
        float n6 = m.M21 * m.M32 - m.M22 * m.M31;
        float a41 = m.M12 * n1 - m.M13 * n2 + m.M14 * n3;
        float a42 = m.M11 * n1 - m.M13 * n4 + m.M14 * n5;
        float a43 = m.M11 * n2 - m.M12 * n4 + m.M14 * n6;
        float a44 = m.M11 * n3 - m.M12 * n5 + m.M13 * n6;

        // Element rc of the inverse is the cofactor of element cr, the signs alternating.
        Matrix r;
        r.M11 = a11 * inv;
        r.M12 = -a21 * inv;
        r.M13 = a31 * inv;
        r.M14 = -a41 * inv;
        r.M21 = -a12 * inv;
        r.M22 = a22 * inv;
        r.M23 = -a32 * inv;
        r.M24 = a42 * inv;
        r.M31 = a13 * inv;
        r.M32 = -a23 * inv;
        r.M33 = a33 * inv;
        r.M34 = -a43 * inv;
        // For a translation by 5 along X, k5 is -5 and a14 is 5, so with det = 1 this gives -5,
        // the opposite move.
        r.M41 = -a14 * inv;
        r.M42 = a24 * inv;
        r.M43 = -a34 * inv;
        r.M44 = a44 * inv;
        return r;
    }

    Matrix Matrix::Lerp(const Matrix& a, const Matrix& b, float t)
    {
        // Each element is blended on its own and t is not clamped. Blending two rotations need not
        // give a rotation: halfway between the identity and a half turn about Z, M11 is 1 + (-1 -
        // 1) * 0.5 = 0, and x collapses.
        return {a.M11 + (b.M11 - a.M11) * t, a.M12 + (b.M12 - a.M12) * t, a.M13 + (b.M13 - a.M13) * t,
            a.M14 + (b.M14 - a.M14) * t, a.M21 + (b.M21 - a.M21) * t, a.M22 + (b.M22 - a.M22) * t,
            a.M23 + (b.M23 - a.M23) * t, a.M24 + (b.M24 - a.M24) * t, a.M31 + (b.M31 - a.M31) * t,
            a.M32 + (b.M32 - a.M32) * t, a.M33 + (b.M33 - a.M33) * t, a.M34 + (b.M34 - a.M34) * t,
            a.M41 + (b.M41 - a.M41) * t, a.M42 + (b.M42 - a.M42) * t, a.M43 + (b.M43 - a.M43) * t,
            a.M44 + (b.M44 - a.M44) * t};
    }

    namespace
    {
        // Applies f to each pair of matching elements in row order. Operators with a single matrix
        // pass it twice and ignore the second argument.
        template <class F>
        Matrix Elementwise(const Matrix& a, const Matrix& b, F f)
        {
            return {f(a.M11, b.M11), f(a.M12, b.M12), f(a.M13, b.M13), f(a.M14, b.M14), f(a.M21, b.M21), f(a.M22, b.M22),
                f(a.M23, b.M23), f(a.M24, b.M24), f(a.M31, b.M31), f(a.M32, b.M32), f(a.M33, b.M33), f(a.M34, b.M34),
                f(a.M41, b.M41), f(a.M42, b.M42), f(a.M43, b.M43), f(a.M44, b.M44)};
        }
    }

    Matrix operator+(const Matrix& a, const Matrix& b) { return Elementwise(a, b, [](float x, float y) { return x + y; }); }

    Matrix operator-(const Matrix& a, const Matrix& b) { return Elementwise(a, b, [](float x, float y) { return x - y; }); }

    Matrix operator-(const Matrix& m) { return Elementwise(m, m, [](float x, float) { return -x; }); }

    Matrix operator*(const Matrix& m, float f) { return Elementwise(m, m, [f](float x, float) { return x * f; }); }

    Matrix operator*(float f, const Matrix& m) { return m * f; }

    // Divides element by element and does not multiply by an inverse, so matching zeros give 0 /
    // 0, a NaN.
    Matrix operator/(const Matrix& a, const Matrix& b) { return Elementwise(a, b, [](float x, float y) { return x / y; }); }

    Matrix operator/(const Matrix& m, float f)
    {
        // One division and sixteen multiplications, so the last bit can differ from dividing each
        // element. f = 0 makes inv infinite, turning zero elements into NaN.
        float inv = 1.0f / f;
        return m * inv;
    }
}
