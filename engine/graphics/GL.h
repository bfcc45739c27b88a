#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // The OpenGL ES 2.0 entry points the engine uses, one static operation per GL function, named
    // after it without the "gl" prefix. Every GL call of the engine goes through here. The layer
    // holds no state apart from a call counter, checks nothing and never reads the GL error state.
    // Object names, enums, counts and locations are int32; byte sizes and offsets are pointer-sized.
    class GL
    {
    public:
        // Number of GL functions called through this layer since start; tests use it to see
        // whether an operation reached GL.
        static std::uint64_t CallCount();

        // Queries. GetString gives the empty text when GL returns no string.
        static std::string GetString(int name);
        static void GetIntegerv(int pname, int* data);

        // Fixed-function state and clearing.
        static void Enable(int capability);
        static void Disable(int capability);
        static void CullFace(int mode);
        static void FrontFace(int mode);
        static void DepthFunc(int function);
        static void DepthMask(bool flag);
        static void DepthRangef(float nearValue, float farValue);
        static void ColorMask(bool red, bool green, bool blue, bool alpha);
        static void PolygonOffset(float factor, float units);
        static void BlendColor(float red, float green, float blue, float alpha);
        static void BlendEquation(int mode);
        static void BlendEquationSeparate(int colorMode, int alphaMode);
        static void BlendFunc(int source, int destination);
        static void BlendFuncSeparate(int colorSource, int colorDestination, int alphaSource, int alphaDestination);
        static void Viewport(int x, int y, int width, int height);
        static void Scissor(int x, int y, int width, int height);
        static void ClearColor(float red, float green, float blue, float alpha);
        static void ClearDepthf(float depth);
        static void ClearStencil(int value);
        static void Clear(int mask);
        static void Flush();

        // Buffers, vertex attributes and drawing.
        static void GenBuffers(int count, int* buffers);
        static void DeleteBuffers(int count, const int* buffers);
        static void BindBuffer(int target, int buffer);
        static void BufferData(int target, std::intptr_t size, const void* data, int usage);
        static void BufferSubData(int target, std::intptr_t offset, std::intptr_t size, const void* data);
        static void VertexAttribPointer(int index, int size, int type, bool normalized, int stride, const void* pointer);
        static void EnableVertexAttribArray(int index);
        static void DisableVertexAttribArray(int index);
        static void DrawArrays(int mode, int first, int count);
        static void DrawElements(int mode, int count, int type, const void* indices);

        // Textures, framebuffers and renderbuffers.
        static void GenTextures(int count, int* textures);
        static void DeleteTextures(int count, const int* textures);
        static void BindTexture(int target, int texture);
        static void ActiveTexture(int unit);
        static void TexImage2D(int target, int level, int internalFormat, int width, int height, int border, int format,
            int type, const void* pixels);
        static void TexParameteri(int target, int pname, int value);
        static void TexParameterf(int target, int pname, float value);
        static void GenerateMipmap(int target);
        static void GenFramebuffers(int count, int* framebuffers);
        static void GenRenderbuffers(int count, int* renderbuffers);
        static void DeleteFramebuffers(int count, const int* framebuffers);
        static void DeleteRenderbuffers(int count, const int* renderbuffers);
        static void BindFramebuffer(int target, int framebuffer);
        static void BindRenderbuffer(int target, int renderbuffer);
        static void FramebufferTexture2D(int target, int attachment, int textureTarget, int texture, int level);
        static void FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget, int renderbuffer);
        static void RenderbufferStorage(int target, int internalFormat, int width, int height);
        static void GetRenderbufferParameteriv(int target, int pname, int* data);
        static int CheckFramebufferStatus(int target);
        static void ReadPixels(int x, int y, int width, int height, int format, int type, void* pixels);

        // Shaders, programs and uniforms.
        static int CreateShader(int type);
        // A count of texts in one list; a null list is passed to GL as a null pointer.
        static void ShaderSource(int shader, int count, const std::vector<std::string>* texts, const int* lengths);
        static void CompileShader(int shader);
        static void DeleteShader(int shader);
        static void GetShaderiv(int shader, int pname, int* data);
        // Text outputs: storage of bufferSize characters is given to GL; afterwards text holds its
        // zero-terminated contents.
        static void GetShaderInfoLog(int shader, int bufferSize, int* length, std::string& text);
        static void GetProgramInfoLog(int program, int bufferSize, int* length, std::string& text);
        static int CreateProgram();
        static void AttachShader(int program, int shader);
        static void DetachShader(int program, int shader);
        static void LinkProgram(int program);
        static void DeleteProgram(int program);
        static void UseProgram(int program);
        static void GetProgramiv(int program, int pname, int* data);
        static void GetActiveAttrib(int program, int index, int bufferSize, int* length, int* size, int* type,
            std::string& name);
        static void GetActiveUniform(int program, int index, int bufferSize, int* length, int* size, int* type,
            std::string& name);
        static int GetAttribLocation(int program, const std::string& name);
        static int GetUniformLocation(int program, const std::string& name);
        static void Uniform1i(int location, int value);
        static void Uniform1fv(int location, int count, const float* values);
        static void Uniform2fv(int location, int count, const float* values);
        static void Uniform3fv(int location, int count, const float* values);
        static void Uniform4fv(int location, int count, const float* values);
        static void UniformMatrix4fv(int location, int count, bool transpose, const float* values);

        // The GL error state; read only by debug builds, right after a GPU resource was created.
        static int GetError();
    };
}
