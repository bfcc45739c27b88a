/*
 * Holds the value of one shader parameter and notes when it changes. Numbers lie in one flat float
 * array, while textures and samplers are kept as shared pointers. Most SetValue overloads flatten
 * their argument and pass it to SetSingle or SetArray; the matrix array and the two pointer
 * overloads do their own checks. A clean parameter turns dirty only if the new value does not
 * compare equal to the stored one, and a wrong type or count throws before anything is stored.
 */
#include "engine/graphics/ShaderParameter.h"

#include "engine/core/Exceptions.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include <algorithm>

namespace Engine
{
    namespace ShaderParameterTypes
    {
        // Throws for Texture2D and Sampler, which have no floats, so the constructor below rules
        // them out before it asks.
        int FloatCount(ShaderParameterType type)
        {
            switch (type)
            {
            case ShaderParameterType::Float: return 1;
            case ShaderParameterType::Vector2: return 2;
            case ShaderParameterType::Vector3: return 3;
            case ShaderParameterType::Vector4: return 4;
            case ShaderParameterType::Matrix: return 16;
            default: throw InvalidOperationException("The shader parameter type has no float size.");
            }
        }

        // The size in bytes, at 4 bytes a float: Vector3 gives 12, Matrix 64.
        int ElementSize(ShaderParameterType type) { return 4 * FloatCount(type); }
    }

    namespace
    {
        // A matrix as 16 floats, row by row.
        void RowMajor(const Matrix& m, float* out)
        {
            const float values[16] = {m.M11, m.M12, m.M13, m.M14, m.M21, m.M22, m.M23, m.M24, m.M31, m.M32, m.M33, m.M34,
                m.M41, m.M42, m.M43, m.M44};
            std::copy(values, values + 16, out);
        }
    }

    ShaderParameter::ShaderParameter(Shader* shader, std::string name, ShaderParameterType type, int count)
        : shader(shader), name(std::move(name)), type(type), count(count)
    {
        // An enum class can hold any integer through a cast, so the range is checked here.
        int value = static_cast<int>(type);
        if (value < 0 || value > 6)
            throw ArgumentException("Unsupported shader parameter type.");
        // A Matrix parameter with count 60 gets 60 * 16 = 960 floats, all zero. The setters rely
        // on this size: they check n against count and then copy without looking at the vector's
        // length.
        if (type != ShaderParameterType::Texture2D && type != ShaderParameterType::Sampler)
            floats.assign(static_cast<size_t>(count) * static_cast<size_t>(ShaderParameterTypes::FloatCount(type)), 0.0f);
    }

    // An array parameter refuses a single value even when the type matches; it has to be set
    // through an array overload.
    void ShaderParameter::CheckSingle(ShaderParameterType expected) const
    {
        if (type != expected || count != 1)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
    }

    void ShaderParameter::SetSingle(ShaderParameterType expected, const float* values, int floatCount)
    {
        CheckSingle(expected);
        // A parameter that is already dirty is overwritten without a comparison. NaN does not
        // equal itself, so setting one makes the parameter dirty each time.
        if (!dirty)
        {
            bool equal = true;
            for (int i = 0; i < floatCount && equal; i++)
                equal = floats[static_cast<size_t>(i)] == values[i];
            if (equal)
                return;
        }
        std::copy(values, values + floatCount, floats.begin());
        dirty = true;
    }

    // length and n count elements, perElement the floats in each. With n = 2 on a Vector3
    // parameter of count 4, the first 6 of its 12 floats are compared and copied, and the other 6
    // keep their old values.
    void ShaderParameter::SetArray(ShaderParameterType expected, const float* values, int length, int n, int perElement)
    {
        if (type != expected)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
        if (n < 0 || n > length || n > count)
            throw ArgumentOutOfRangeException("count: the count lies outside the values or the parameter.");
        // Returns before values is read, so the pointer may be null when n is 0.
        if (n == 0)
            return;
        size_t total = static_cast<size_t>(n) * static_cast<size_t>(perElement);
        if (!dirty)
        {
            for (size_t i = 0; i < total; i++)
            {
                if (!(floats[i] == values[i]))
                {
                    dirty = true;
                    break;
                }
            }
        }
        // Still clean here means that all compared floats were equal, so there is nothing to copy.
        if (dirty)
            std::copy(values, values + total, floats.begin());
    }

    void ShaderParameter::SetValue(float value) { SetSingle(ShaderParameterType::Float, &value, 1); }

    void ShaderParameter::SetValue(const float* values, int n)
    {
        if (type != ShaderParameterType::Float)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
        // No separate length is known here, so n serves as both and the caller has to supply at
        // least n floats.
        SetArray(ShaderParameterType::Float, values, n, n, 1);
    }

    void ShaderParameter::SetValue(const Vector2& value)
    {
        const float v[2] = {value.X, value.Y};
        SetSingle(ShaderParameterType::Vector2, v, 2);
    }

    void ShaderParameter::SetValue(const Vector2* values, int length, int n)
    {
        std::vector<float> flat;
        // A negative n counts as 0 here: cast to size_t it would become huge, and reserve would
        // throw before SetArray could report the bad count.
        flat.reserve(static_cast<size_t>(std::max(0, std::min(length, n))) * 2);
        // Stops at the shorter of the two and so does not read past values. With length 3 and n 5,
        // three vectors are flattened and SetArray then throws.
        for (int i = 0; i < std::min(length, n); i++)
            flat.insert(flat.end(), {values[i].X, values[i].Y});
        SetArray(ShaderParameterType::Vector2, flat.data(), length, n, 2);
    }

    void ShaderParameter::SetValue(const Vector3& value)
    {
        const float v[3] = {value.X, value.Y, value.Z};
        SetSingle(ShaderParameterType::Vector3, v, 3);
    }

    void ShaderParameter::SetValue(const Vector3* values, int length, int n)
    {
        std::vector<float> flat;
        for (int i = 0; i < std::min(length, n); i++)
            flat.insert(flat.end(), {values[i].X, values[i].Y, values[i].Z});
        SetArray(ShaderParameterType::Vector3, flat.data(), length, n, 3);
    }

    void ShaderParameter::SetValue(const Vector4& value)
    {
        const float v[4] = {value.X, value.Y, value.Z, value.W};
        SetSingle(ShaderParameterType::Vector4, v, 4);
    }

    void ShaderParameter::SetValue(const Vector4* values, int length, int n)
    {
        std::vector<float> flat;
        for (int i = 0; i < std::min(length, n); i++)
            flat.insert(flat.end(), {values[i].X, values[i].Y, values[i].Z, values[i].W});
        SetArray(ShaderParameterType::Vector4, flat.data(), length, n, 4);
    }

    void ShaderParameter::SetValue(const Matrix& value)
    {
        float v[16];
        RowMajor(value, v);
        SetSingle(ShaderParameterType::Matrix, v, 16);
    }

    void ShaderParameter::SetValue(const Matrix* values, int length, int n)
    {
        // This overload does not go through SetArray, so it has to make the same checks itself.
        if (type != ShaderParameterType::Matrix)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
        if (n < 0 || n > length || n > count)
            throw ArgumentOutOfRangeException("count: the count lies outside the values or the parameter.");
        // Compare and copy in place, row by row, without a temporary: this runs before every draw.
        for (int i = 0; i < n; i++)
        {
            float v[16];
            RowMajor(values[i], v);
            float* stored = floats.data() + static_cast<size_t>(i) * 16;
            // After the first difference the later matrices are copied without a comparison. The
            // earlier ones need no copy, as they were found equal: if index 2 of 5 is the first to
            // differ, 0 and 1 stay and 2 to 4 are copied.
            if (!dirty)
            {
                for (int k = 0; k < 16; k++)
                {
                    if (!(stored[k] == v[k]))
                    {
                        dirty = true;
                        break;
                    }
                }
            }
            if (dirty)
                std::copy(v, v + 16, stored);
        }
    }

    void ShaderParameter::SetValue(const std::shared_ptr<Texture>& value)
    {
        if (type != ShaderParameterType::Texture2D || count != 1)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
        // Compares pointers, so a change inside the same texture does not count. Null is accepted
        // and gives up the share in the old texture.
        if (texture == value)
            return;
        texture = value;
        dirty = true;
    }

    void ShaderParameter::SetValue(const std::shared_ptr<SamplerState>& value)
    {
        if (type != ShaderParameterType::Sampler || count != 1)
            throw InvalidOperationException("Wrong shader parameter type for " + name + ".");
        // Also compares pointers: two separate states with equal settings count as different,
        // while setting the preset LinearClamp twice passes the same object and changes nothing.
        if (sampler == value)
            return;
        sampler = value;
        dirty = true;
    }
}
