#include "engine/graphics/GL.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <memory>

namespace Engine
{
    namespace
    {
        std::atomic<std::uint64_t> callCount{0};

        inline void Count() { callCount.fetch_add(1, std::memory_order_relaxed); }
        inline GLboolean B(bool value) { return value ? GL_TRUE : GL_FALSE; }

        // Runs a GL text output call with native storage of the caller's capacity.
        template <typename F>
        void ReadText(int bufferSize, std::string& text, F call)
        {
            if (bufferSize <= 0)
            {
                call(0, nullptr);
                text.clear();
                return;
            }
            std::unique_ptr<GLchar[]> storage(new GLchar[static_cast<size_t>(bufferSize)]());
            call(bufferSize, storage.get());
            storage[static_cast<size_t>(bufferSize) - 1] = 0;
            text = storage.get();
        }
    }

    std::uint64_t GL::CallCount() { return callCount.load(std::memory_order_relaxed); }

    std::string GL::GetString(int name)
    {
        Count();
        const GLubyte* s = glGetString(static_cast<GLenum>(name));
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    }

    void GL::GetIntegerv(int pname, int* data) { Count(); glGetIntegerv(static_cast<GLenum>(pname), data); }
    void GL::Enable(int capability) { Count(); glEnable(static_cast<GLenum>(capability)); }
    void GL::Disable(int capability) { Count(); glDisable(static_cast<GLenum>(capability)); }
    void GL::CullFace(int mode) { Count(); glCullFace(static_cast<GLenum>(mode)); }
    void GL::FrontFace(int mode) { Count(); glFrontFace(static_cast<GLenum>(mode)); }
    void GL::DepthFunc(int function) { Count(); glDepthFunc(static_cast<GLenum>(function)); }
    void GL::DepthMask(bool flag) { Count(); glDepthMask(B(flag)); }
    void GL::DepthRangef(float nearValue, float farValue) { Count(); glDepthRangef(nearValue, farValue); }
    void GL::ColorMask(bool red, bool green, bool blue, bool alpha)
    {
        Count();
        glColorMask(B(red), B(green), B(blue), B(alpha));
    }
    void GL::PolygonOffset(float factor, float units) { Count(); glPolygonOffset(factor, units); }
    void GL::BlendColor(float red, float green, float blue, float alpha) { Count(); glBlendColor(red, green, blue, alpha); }
    void GL::BlendEquation(int mode) { Count(); glBlendEquation(static_cast<GLenum>(mode)); }
    void GL::BlendEquationSeparate(int colorMode, int alphaMode)
    {
        Count();
        glBlendEquationSeparate(static_cast<GLenum>(colorMode), static_cast<GLenum>(alphaMode));
    }
    void GL::BlendFunc(int source, int destination)
    {
        Count();
        glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    }
    void GL::BlendFuncSeparate(int colorSource, int colorDestination, int alphaSource, int alphaDestination)
    {
        Count();
        glBlendFuncSeparate(static_cast<GLenum>(colorSource), static_cast<GLenum>(colorDestination),
            static_cast<GLenum>(alphaSource), static_cast<GLenum>(alphaDestination));
    }
    void GL::Viewport(int x, int y, int width, int height) { Count(); glViewport(x, y, width, height); }
    void GL::Scissor(int x, int y, int width, int height) { Count(); glScissor(x, y, width, height); }
    void GL::ClearColor(float red, float green, float blue, float alpha) { Count(); glClearColor(red, green, blue, alpha); }
    void GL::ClearDepthf(float depth) { Count(); glClearDepthf(depth); }
    void GL::ClearStencil(int value) { Count(); glClearStencil(value); }
    void GL::Clear(int mask) { Count(); glClear(static_cast<GLbitfield>(mask)); }
    void GL::Flush() { Count(); glFlush(); }

    void GL::GenBuffers(int count, int* buffers) { Count(); glGenBuffers(count, reinterpret_cast<GLuint*>(buffers)); }
    void GL::DeleteBuffers(int count, const int* buffers)
    {
        Count();
        glDeleteBuffers(count, reinterpret_cast<const GLuint*>(buffers));
    }
    void GL::BindBuffer(int target, int buffer) { Count(); glBindBuffer(static_cast<GLenum>(target), static_cast<GLuint>(buffer)); }
    void GL::BufferData(int target, std::intptr_t size, const void* data, int usage)
    {
        Count();
        glBufferData(static_cast<GLenum>(target), static_cast<GLsizeiptr>(size), data, static_cast<GLenum>(usage));
    }
    void GL::BufferSubData(int target, std::intptr_t offset, std::intptr_t size, const void* data)
    {
        Count();
        glBufferSubData(static_cast<GLenum>(target), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    }
    void GL::VertexAttribPointer(int index, int size, int type, bool normalized, int stride, const void* pointer)
    {
        Count();
        glVertexAttribPointer(static_cast<GLuint>(index), size, static_cast<GLenum>(type), B(normalized), stride, pointer);
    }
    void GL::EnableVertexAttribArray(int index) { Count(); glEnableVertexAttribArray(static_cast<GLuint>(index)); }
    void GL::DisableVertexAttribArray(int index) { Count(); glDisableVertexAttribArray(static_cast<GLuint>(index)); }
    void GL::DrawArrays(int mode, int first, int count) { Count(); glDrawArrays(static_cast<GLenum>(mode), first, count); }
    void GL::DrawElements(int mode, int count, int type, const void* indices)
    {
        Count();
        glDrawElements(static_cast<GLenum>(mode), count, static_cast<GLenum>(type), indices);
    }

    void GL::GenTextures(int count, int* textures) { Count(); glGenTextures(count, reinterpret_cast<GLuint*>(textures)); }
    void GL::DeleteTextures(int count, const int* textures)
    {
        Count();
        glDeleteTextures(count, reinterpret_cast<const GLuint*>(textures));
    }
    void GL::BindTexture(int target, int texture)
    {
        Count();
        glBindTexture(static_cast<GLenum>(target), static_cast<GLuint>(texture));
    }
    void GL::ActiveTexture(int unit) { Count(); glActiveTexture(static_cast<GLenum>(unit)); }
    void GL::TexImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type,
        const void* pixels)
    {
        Count();
        glTexImage2D(static_cast<GLenum>(target), level, internalFormat, width, height, border, static_cast<GLenum>(format),
            static_cast<GLenum>(type), pixels);
    }
    void GL::TexParameteri(int target, int pname, int value)
    {
        Count();
        glTexParameteri(static_cast<GLenum>(target), static_cast<GLenum>(pname), value);
    }
    void GL::TexParameterf(int target, int pname, float value)
    {
        Count();
        glTexParameterf(static_cast<GLenum>(target), static_cast<GLenum>(pname), value);
    }
    void GL::GenerateMipmap(int target) { Count(); glGenerateMipmap(static_cast<GLenum>(target)); }
    void GL::GenFramebuffers(int count, int* framebuffers)
    {
        Count();
        glGenFramebuffers(count, reinterpret_cast<GLuint*>(framebuffers));
    }
    void GL::GenRenderbuffers(int count, int* renderbuffers)
    {
        Count();
        glGenRenderbuffers(count, reinterpret_cast<GLuint*>(renderbuffers));
    }
    void GL::DeleteFramebuffers(int count, const int* framebuffers)
    {
        Count();
        glDeleteFramebuffers(count, reinterpret_cast<const GLuint*>(framebuffers));
    }
    void GL::DeleteRenderbuffers(int count, const int* renderbuffers)
    {
        Count();
        glDeleteRenderbuffers(count, reinterpret_cast<const GLuint*>(renderbuffers));
    }
    void GL::BindFramebuffer(int target, int framebuffer)
    {
        Count();
        glBindFramebuffer(static_cast<GLenum>(target), static_cast<GLuint>(framebuffer));
    }
    void GL::BindRenderbuffer(int target, int renderbuffer)
    {
        Count();
        glBindRenderbuffer(static_cast<GLenum>(target), static_cast<GLuint>(renderbuffer));
    }
    void GL::FramebufferTexture2D(int target, int attachment, int textureTarget, int texture, int level)
    {
        Count();
        glFramebufferTexture2D(static_cast<GLenum>(target), static_cast<GLenum>(attachment), static_cast<GLenum>(textureTarget),
            static_cast<GLuint>(texture), level);
    }
    void GL::FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget, int renderbuffer)
    {
        Count();
        glFramebufferRenderbuffer(static_cast<GLenum>(target), static_cast<GLenum>(attachment),
            static_cast<GLenum>(renderbufferTarget), static_cast<GLuint>(renderbuffer));
    }
    void GL::RenderbufferStorage(int target, int internalFormat, int width, int height)
    {
        Count();
        glRenderbufferStorage(static_cast<GLenum>(target), static_cast<GLenum>(internalFormat), width, height);
    }
    void GL::GetRenderbufferParameteriv(int target, int pname, int* data)
    {
        Count();
        glGetRenderbufferParameteriv(static_cast<GLenum>(target), static_cast<GLenum>(pname), data);
    }
    int GL::CheckFramebufferStatus(int target)
    {
        Count();
        return static_cast<int>(glCheckFramebufferStatus(static_cast<GLenum>(target)));
    }
    void GL::ReadPixels(int x, int y, int width, int height, int format, int type, void* pixels)
    {
        Count();
        glReadPixels(x, y, width, height, static_cast<GLenum>(format), static_cast<GLenum>(type), pixels);
    }

    int GL::CreateShader(int type) { Count(); return static_cast<int>(glCreateShader(static_cast<GLenum>(type))); }

    void GL::ShaderSource(int shader, int count, const std::vector<std::string>* texts, const int* lengths)
    {
        Count();
        if (!texts)
        {
            glShaderSource(static_cast<GLuint>(shader), count, nullptr, lengths);
            return;
        }
        // One zero-terminated copy per text and a final null entry; released when the call returns.
        std::vector<std::unique_ptr<char[]>> copies;
        std::vector<const GLchar*> pointers;
        copies.reserve(texts->size());
        pointers.reserve(texts->size() + 1);
        for (const auto& text : *texts)
        {
            auto copy = std::make_unique<char[]>(text.size() + 1);
            std::copy(text.begin(), text.end(), copy.get());
            copy[text.size()] = 0;
            pointers.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
        pointers.push_back(nullptr);
        glShaderSource(static_cast<GLuint>(shader), count, pointers.data(), lengths);
    }

    void GL::CompileShader(int shader) { Count(); glCompileShader(static_cast<GLuint>(shader)); }
    void GL::DeleteShader(int shader) { Count(); glDeleteShader(static_cast<GLuint>(shader)); }
    void GL::GetShaderiv(int shader, int pname, int* data)
    {
        Count();
        glGetShaderiv(static_cast<GLuint>(shader), static_cast<GLenum>(pname), data);
    }
    void GL::GetShaderInfoLog(int shader, int bufferSize, int* length, std::string& text)
    {
        Count();
        ReadText(bufferSize, text, [&](int size, GLchar* out) {
            glGetShaderInfoLog(static_cast<GLuint>(shader), size, length, out);
        });
    }
    void GL::GetProgramInfoLog(int program, int bufferSize, int* length, std::string& text)
    {
        Count();
        ReadText(bufferSize, text, [&](int size, GLchar* out) {
            glGetProgramInfoLog(static_cast<GLuint>(program), size, length, out);
        });
    }
    int GL::CreateProgram() { Count(); return static_cast<int>(glCreateProgram()); }
    void GL::AttachShader(int program, int shader) { Count(); glAttachShader(static_cast<GLuint>(program), static_cast<GLuint>(shader)); }
    void GL::DetachShader(int program, int shader) { Count(); glDetachShader(static_cast<GLuint>(program), static_cast<GLuint>(shader)); }
    void GL::LinkProgram(int program) { Count(); glLinkProgram(static_cast<GLuint>(program)); }
    void GL::DeleteProgram(int program) { Count(); glDeleteProgram(static_cast<GLuint>(program)); }
    void GL::UseProgram(int program) { Count(); glUseProgram(static_cast<GLuint>(program)); }
    void GL::GetProgramiv(int program, int pname, int* data)
    {
        Count();
        glGetProgramiv(static_cast<GLuint>(program), static_cast<GLenum>(pname), data);
    }
    void GL::GetActiveAttrib(int program, int index, int bufferSize, int* length, int* size, int* type, std::string& name)
    {
        Count();
        ReadText(bufferSize, name, [&](int capacity, GLchar* out) {
            GLenum glType = 0;
            glGetActiveAttrib(static_cast<GLuint>(program), static_cast<GLuint>(index), capacity, length, size, &glType, out);
            if (type)
                *type = static_cast<int>(glType);
        });
    }
    void GL::GetActiveUniform(int program, int index, int bufferSize, int* length, int* size, int* type, std::string& name)
    {
        Count();
        ReadText(bufferSize, name, [&](int capacity, GLchar* out) {
            GLenum glType = 0;
            glGetActiveUniform(static_cast<GLuint>(program), static_cast<GLuint>(index), capacity, length, size, &glType, out);
            if (type)
                *type = static_cast<int>(glType);
        });
    }
    int GL::GetAttribLocation(int program, const std::string& name)
    {
        Count();
        return glGetAttribLocation(static_cast<GLuint>(program), name.c_str());
    }
    int GL::GetUniformLocation(int program, const std::string& name)
    {
        Count();
        return glGetUniformLocation(static_cast<GLuint>(program), name.c_str());
    }
    void GL::Uniform1i(int location, int value) { Count(); glUniform1i(location, value); }
    void GL::Uniform1fv(int location, int count, const float* values) { Count(); glUniform1fv(location, count, values); }
    void GL::Uniform2fv(int location, int count, const float* values) { Count(); glUniform2fv(location, count, values); }
    void GL::Uniform3fv(int location, int count, const float* values) { Count(); glUniform3fv(location, count, values); }
    void GL::Uniform4fv(int location, int count, const float* values) { Count(); glUniform4fv(location, count, values); }
    void GL::UniformMatrix4fv(int location, int count, bool transpose, const float* values)
    {
        Count();
        glUniformMatrix4fv(location, count, B(transpose), values);
    }
    int GL::GetError() { Count(); return static_cast<int>(glGetError()); }
}
