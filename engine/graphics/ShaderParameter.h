#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class SamplerState;
    class Shader;
    class Texture;
    struct Matrix;
    struct Vector2;
    struct Vector3;
    struct Vector4;

    enum class ShaderParameterType : int
    {
        Float = 0,
        Vector2 = 1,
        Vector3 = 2,
        Vector4 = 3,
        Matrix = 4,
        Texture2D = 5,
        // The companion of a Texture2D parameter: the sampler state for its texture.
        Sampler = 6,
    };

    namespace ShaderParameterTypes
    {
        // Floats per element (1, 2, 3, 4, 16); an invalid-operation error for Texture2D, Sampler and
        // values outside the enumeration.
        int FloatCount(ShaderParameterType type);
        // 4 x FloatCount.
        int ElementSize(ShaderParameterType type);
    }

    // The CPU-side copy of one uniform of a shader (or of a texture's sampler companion). Values are
    // set here and reach GL when a draw prepares the shader: only parameters marked dirty are sent,
    // and setting a value equal to the stored one leaves the flag as it was. Matrices are stored row
    // by row (M11, M12, ..., M44).
    class ShaderParameter
    {
    public:
        // Made by the shader's build; a type outside the enumeration is an argument error.
        ShaderParameter(Shader* shader, std::string name, ShaderParameterType type, int count);

        Shader* GetShader() const { return shader; }
        const std::string& Name() const { return name; }
        ShaderParameterType Type() const { return type; }
        int Count() const { return count; }

        void SetValue(float value);
        void SetValue(const float* values, int count);
        void SetValue(const std::vector<float>& values, int count) { SetArray(ShaderParameterType::Float, values.data(), static_cast<int>(values.size()), count, 1); }
        void SetValue(const Vector2& value);
        void SetValue(const Vector2* values, int length, int count);
        void SetValue(const Vector3& value);
        void SetValue(const Vector3* values, int length, int count);
        void SetValue(const Vector4& value);
        void SetValue(const Vector4* values, int length, int count);
        void SetValue(const Matrix& value);
        void SetValue(const Matrix* values, int length, int count);
        template <typename T>
        void SetValue(const std::vector<T>& values, int count)
        {
            SetValue(values.data(), static_cast<int>(values.size()), count);
        }
        void SetValue(const std::shared_ptr<Texture>& texture);
        void SetValue(const std::shared_ptr<SamplerState>& sampler);

        void MarkDirty() { dirty = true; }

        // Engine side: read by the state cache, written by the owning shader.
        bool IsDirty() const { return dirty; }
        void ClearDirty() { dirty = false; }
        int Location() const { return location; }
        void SetLocation(int value) { location = value; }
        const std::vector<float>& Floats() const { return floats; }
        const std::shared_ptr<Texture>& TextureValue() const { return texture; }
        const std::shared_ptr<SamplerState>& SamplerValue() const { return sampler; }

    private:
        void CheckSingle(ShaderParameterType expected) const;
        void SetSingle(ShaderParameterType expected, const float* values, int floatCount);
        // values holds `length` elements of `perElement` floats each.
        void SetArray(ShaderParameterType expected, const float* values, int length, int count, int perElement);

        std::shared_ptr<Texture> texture;
        std::shared_ptr<SamplerState> sampler;
        Shader* shader = nullptr;
        std::string name;
        std::vector<float> floats;
        bool dirty = true;
        ShaderParameterType type = ShaderParameterType::Float;
        int count = 1;
        int location = 0;
    };

    // Sets a parameter the program may lack: a null parameter ignores the value.
    template <typename T>
    void SetIfPresent(ShaderParameter* parameter, const T& value)
    {
        if (parameter)
            parameter->SetValue(value);
    }
}
