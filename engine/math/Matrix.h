#pragma once

#include <any>
#include <cstdint>
#include <string>

#include "engine/math/ValueHash.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine
{
    struct Plane;
    struct Quaternion;

    // 4x4 single-precision transform in the row-vector convention: a point p becomes p x M, the
    // translation is the fourth row (M41, M42, M43) and a x b applies a first. Mrc is row r, column c.
    // The elements are stored column by column; the constructor, ToString and the hash take them row
    // by row. The third row negated is the forward direction (the identity looks along -Z).
    struct Matrix
    {
        float M11 = 0.0f, M21 = 0.0f, M31 = 0.0f, M41 = 0.0f;
        float M12 = 0.0f, M22 = 0.0f, M32 = 0.0f, M42 = 0.0f;
        float M13 = 0.0f, M23 = 0.0f, M33 = 0.0f, M43 = 0.0f;
        float M14 = 0.0f, M24 = 0.0f, M34 = 0.0f, M44 = 0.0f;

        static const Matrix Zero;
        static const Matrix Identity;

        constexpr Matrix() = default;
        // Row by row.
        constexpr Matrix(float m11, float m12, float m13, float m14, float m21, float m22, float m23, float m24, float m31,
            float m32, float m33, float m34, float m41, float m42, float m43, float m44)
            : M11(m11), M21(m21), M31(m31), M41(m41), M12(m12), M22(m22), M32(m32), M42(m42), M13(m13), M23(m23), M33(m33),
              M43(m43), M14(m14), M24(m24), M34(m34), M44(m44)
        {
        }

        constexpr Vector3 Right() const { return {M11, M12, M13}; }
        constexpr void SetRight(const Vector3& v) { M11 = v.X, M12 = v.Y, M13 = v.Z; }
        constexpr Vector3 Up() const { return {M21, M22, M23}; }
        constexpr void SetUp(const Vector3& v) { M21 = v.X, M22 = v.Y, M23 = v.Z; }
        constexpr Vector3 Forward() const { return {-M31, -M32, -M33}; }
        constexpr void SetForward(const Vector3& v) { M31 = -v.X, M32 = -v.Y, M33 = -v.Z; }
        constexpr Vector3 Translation() const { return {M41, M42, M43}; }
        constexpr void SetTranslation(const Vector3& v) { M41 = v.X, M42 = v.Y, M43 = v.Z; }
        // The identity with this matrix's translation.
        constexpr Matrix TranslationMatrix() const
        {
            return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, M41, M42, M43, 1.0f};
        }
        // Copies only M41, M42, M43.
        constexpr void SetTranslationMatrix(const Matrix& m) { M41 = m.M41, M42 = m.M42, M43 = m.M43; }
        // The upper-left 3x3 with M44 = 1 and the rest of the fourth row and column 0.
        constexpr Matrix OrientationMatrix() const
        {
            return {M11, M12, M13, 0.0f, M21, M22, M23, 0.0f, M31, M32, M33, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        }
        // Copies only the upper-left 3x3.
        constexpr void SetOrientationMatrix(const Matrix& m)
        {
            M11 = m.M11, M12 = m.M12, M13 = m.M13;
            M21 = m.M21, M22 = m.M22, M23 = m.M23;
            M31 = m.M31, M32 = m.M32, M33 = m.M33;
        }

        constexpr bool Equals(const Matrix& o) const
        {
            return M11 == o.M11 && M12 == o.M12 && M13 == o.M13 && M14 == o.M14 && M21 == o.M21 && M22 == o.M22 &&
                M23 == o.M23 && M24 == o.M24 && M31 == o.M31 && M32 == o.M32 && M33 == o.M33 && M34 == o.M34 &&
                M41 == o.M41 && M42 == o.M42 && M43 == o.M43 && M44 == o.M44;
        }
        // True only for an any holding an equal Matrix.
        bool Equals(const std::any& other) const;
        constexpr int32_t GetHashCode() const
        {
            return ValueHash::Combine(M11, M12, M13, M14, M21, M22, M23, M24, M31, M32, M33, M34, M41, M42, M43, M44);
        }
        std::string ToString() const;
        float Determinant() const;

        // Builders; every element not set is 0. Angles in radians.
        static Matrix CreateTranslation(float x, float y, float z);
        static Matrix CreateTranslation(const Vector3& v);
        static Matrix CreateScale(float f);
        static Matrix CreateScale(float x, float y, float z);
        static Matrix CreateScale(const Vector3& scales);
        static Matrix CreateScale(const Vector3& scales, const Vector3& centre);
        static Matrix CreateRotationX(float angle);
        static Matrix CreateRotationX(float angle, const Vector3& centre);
        static Matrix CreateRotationY(float angle);
        static Matrix CreateRotationY(float angle, const Vector3& centre);
        static Matrix CreateRotationZ(float angle);
        static Matrix CreateRotationZ(float angle, const Vector3& centre);
        // Rotation about the vertical (Y) axis.
        static Matrix CreateRotation(float angle) { return CreateRotationY(angle); }
        // The axis is used as passed (not normalised).
        static Matrix CreateFromAxisAngle(const Vector3& axis, float angle);
        static Matrix CreateFromQuaternion(const Quaternion& q);
        // Yaw about Y, pitch about X, roll about Z.
        static Matrix CreateFromYawPitchRoll(float yaw, float pitch, float roll);
        // Right-handed view matrix: the camera looks along -Z of view space.
        static Matrix CreateLookAt(const Vector3& eye, const Vector3& target, const Vector3& up);
        // Left-handed view matrix: the camera looks along +Z.
        static Matrix CreateLookAtLH(const Vector3& eye, const Vector3& target, const Vector3& up);
        static Matrix CreateWorld(const Vector3& position, const Vector3& forward, const Vector3& up);
        static Matrix CreateShadow(const Vector4& light, const Plane& plane);
        // Projections map the near plane to depth 0 and the far plane to depth 1.
        static Matrix CreateOrthographic(float width, float height, float nearPlane, float farPlane);
        static Matrix CreateOrthographicLH(float width, float height, float nearPlane, float farPlane);
        static Matrix CreateOrthographicOffCenter(float left, float right, float bottom, float top, float nearPlane, float farPlane);
        static Matrix CreateOrthographicOffCenterLH(float left, float right, float bottom, float top, float nearPlane, float farPlane);
        static Matrix CreatePerspective(float width, float height, float nearPlane, float farPlane);
        static Matrix CreatePerspectiveLH(float width, float height, float nearPlane, float farPlane);
        static Matrix CreatePerspectiveFieldOfView(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
        static Matrix CreatePerspectiveFieldOfViewLH(float fieldOfView, float aspectRatio, float nearPlane, float farPlane);
        static Matrix CreatePerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane, float farPlane);
        static Matrix CreatePerspectiveOffCenterLH(float left, float right, float bottom, float top, float nearPlane, float farPlane);
        // Scales x and y (z is left alone), then moves by (tx, ty, 0): diagonal (sx, sy, 1, 1) and
        // translation row (tx, ty, 0, 1).
        static Matrix CreateScaleTranslation(float sx, float sy, float tx, float ty);

        // Scale, rotation and translation; false (identity rotation) when a scale is 0. All three
        // outputs are written in either case.
        bool Decompose(Vector3& scale, Quaternion& rotation, Vector3& translation) const;
        // (yaw, pitch, roll) of the rotation Decompose finds.
        Vector3 ToYawPitchRoll() const;

        // result = a x b, written element by element row by row while a and b are read: result must not
        // share storage with a or b (the operator has no such restriction).
        static void Multiply(const Matrix& a, const Matrix& b, Matrix& __restrict result)
        {
            result.M11 = a.M11 * b.M11 + a.M12 * b.M21 + a.M13 * b.M31 + a.M14 * b.M41;
            result.M12 = a.M11 * b.M12 + a.M12 * b.M22 + a.M13 * b.M32 + a.M14 * b.M42;
            result.M13 = a.M11 * b.M13 + a.M12 * b.M23 + a.M13 * b.M33 + a.M14 * b.M43;
            result.M14 = a.M11 * b.M14 + a.M12 * b.M24 + a.M13 * b.M34 + a.M14 * b.M44;
            result.M21 = a.M21 * b.M11 + a.M22 * b.M21 + a.M23 * b.M31 + a.M24 * b.M41;
            result.M22 = a.M21 * b.M12 + a.M22 * b.M22 + a.M23 * b.M32 + a.M24 * b.M42;
            result.M23 = a.M21 * b.M13 + a.M22 * b.M23 + a.M23 * b.M33 + a.M24 * b.M43;
            result.M24 = a.M21 * b.M14 + a.M22 * b.M24 + a.M23 * b.M34 + a.M24 * b.M44;
            result.M31 = a.M31 * b.M11 + a.M32 * b.M21 + a.M33 * b.M31 + a.M34 * b.M41;
            result.M32 = a.M31 * b.M12 + a.M32 * b.M22 + a.M33 * b.M32 + a.M34 * b.M42;
            result.M33 = a.M31 * b.M13 + a.M32 * b.M23 + a.M33 * b.M33 + a.M34 * b.M43;
            result.M34 = a.M31 * b.M14 + a.M32 * b.M24 + a.M33 * b.M34 + a.M34 * b.M44;
            result.M41 = a.M41 * b.M11 + a.M42 * b.M21 + a.M43 * b.M31 + a.M44 * b.M41;
            result.M42 = a.M41 * b.M12 + a.M42 * b.M22 + a.M43 * b.M32 + a.M44 * b.M42;
            result.M43 = a.M41 * b.M13 + a.M42 * b.M23 + a.M43 * b.M33 + a.M44 * b.M43;
            result.M44 = a.M41 * b.M14 + a.M42 * b.M24 + a.M43 * b.M34 + a.M44 * b.M44;
        }
        static Matrix Multiply(const Matrix& a, const Matrix& b);
        static Matrix Transpose(const Matrix& m);
        // No test for a zero determinant: a singular matrix gives infinite or NaN elements.
        static Matrix Invert(const Matrix& m);
        static Matrix Lerp(const Matrix& a, const Matrix& b, float t);
    };

    inline constexpr Matrix Matrix::Zero{};
    inline constexpr Matrix Matrix::Identity{
        1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    // Same sums as Multiply, computed into a fresh value column by column.
    inline Matrix operator*(const Matrix& a, const Matrix& b)
    {
        Matrix r;
        r.M11 = a.M11 * b.M11 + a.M12 * b.M21 + a.M13 * b.M31 + a.M14 * b.M41;
        r.M21 = a.M21 * b.M11 + a.M22 * b.M21 + a.M23 * b.M31 + a.M24 * b.M41;
        r.M31 = a.M31 * b.M11 + a.M32 * b.M21 + a.M33 * b.M31 + a.M34 * b.M41;
        r.M41 = a.M41 * b.M11 + a.M42 * b.M21 + a.M43 * b.M31 + a.M44 * b.M41;
        r.M12 = a.M11 * b.M12 + a.M12 * b.M22 + a.M13 * b.M32 + a.M14 * b.M42;
        r.M22 = a.M21 * b.M12 + a.M22 * b.M22 + a.M23 * b.M32 + a.M24 * b.M42;
        r.M32 = a.M31 * b.M12 + a.M32 * b.M22 + a.M33 * b.M32 + a.M34 * b.M42;
        r.M42 = a.M41 * b.M12 + a.M42 * b.M22 + a.M43 * b.M32 + a.M44 * b.M42;
        r.M13 = a.M11 * b.M13 + a.M12 * b.M23 + a.M13 * b.M33 + a.M14 * b.M43;
        r.M23 = a.M21 * b.M13 + a.M22 * b.M23 + a.M23 * b.M33 + a.M24 * b.M43;
        r.M33 = a.M31 * b.M13 + a.M32 * b.M23 + a.M33 * b.M33 + a.M34 * b.M43;
        r.M43 = a.M41 * b.M13 + a.M42 * b.M23 + a.M43 * b.M33 + a.M44 * b.M43;
        r.M14 = a.M11 * b.M14 + a.M12 * b.M24 + a.M13 * b.M34 + a.M14 * b.M44;
        r.M24 = a.M21 * b.M14 + a.M22 * b.M24 + a.M23 * b.M34 + a.M24 * b.M44;
        r.M34 = a.M31 * b.M14 + a.M32 * b.M24 + a.M33 * b.M34 + a.M34 * b.M44;
        r.M44 = a.M41 * b.M14 + a.M42 * b.M24 + a.M43 * b.M34 + a.M44 * b.M44;
        return r;
    }
    Matrix operator+(const Matrix& a, const Matrix& b);
    Matrix operator-(const Matrix& a, const Matrix& b);
    Matrix operator-(const Matrix& m);
    inline Matrix operator+(const Matrix& m) { return m; }
    Matrix operator*(const Matrix& m, float f);
    Matrix operator*(float f, const Matrix& m);
    // Element-wise quotient, not a matrix division.
    Matrix operator/(const Matrix& a, const Matrix& b);
    Matrix operator/(const Matrix& m, float f);
    constexpr bool operator==(const Matrix& a, const Matrix& b) { return a.Equals(b); }
    constexpr bool operator!=(const Matrix& a, const Matrix& b) { return !a.Equals(b); }
    inline Matrix& operator*=(Matrix& a, const Matrix& b) { return a = a * b; }

    inline Matrix Matrix::Multiply(const Matrix& a, const Matrix& b) { return a * b; }
}
