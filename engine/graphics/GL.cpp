/*
 * Forwards calls to OpenGL ES 2 behind an interface of plain ints, bools and strings, and counts
 * them. Each wrapper adds one to a shared counter, converts its arguments to GL types and makes
 * the call; text results pass through a common helper that turns GL's character buffer into a
 * std::string. The wrappers do not look at GL errors themselves, so a caller learns of them
 * through GetError or the status queries. As with GL itself, a context must be current on the
 * calling thread.
 */
#include "engine/graphics/GL.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <memory>

namespace Engine
{
    namespace
    {
        // Only ever grows, so the calls made by a stretch of drawing are the difference between
        // two readings.
        std::atomic<std::uint64_t> callCount{0};

        // Relaxed order is enough: the addition is still atomic, so no count is lost, and no other
        // data is published through the counter.
        inline void CountCall() { callCount.fetch_add(1, std::memory_order_relaxed); }
        inline GLboolean B(bool value) { return value ? GL_TRUE : GL_FALSE; }

        // Runs a GL text output call with native storage of the caller's capacity.
        template <typename F>
        void ReadText(int bufferSize, std::string& text, F call)
        {
            // The call is still made without a buffer, so its other outputs and any GL error still
            // come about; only the text is left empty.
            if (bufferSize <= 0)
            {
                call(0, nullptr);
                text.clear();
                return;
            }
            // The trailing parentheses zero the buffer, so a call that fails and writes nothing
            // yields an empty string.
            std::unique_ptr<GLchar[]> storage(new GLchar[static_cast<size_t>(bufferSize)]());
            call(bufferSize, storage.get());
            // Guarantees a terminator for the copy below: with a bufferSize of 8, index 7 is
            // zeroed and at most 7 characters remain.
            storage[static_cast<size_t>(bufferSize) - 1] = 0;
            // Copies up to the first zero, so the string has the text's length and not the
            // buffer's.
            text = storage.get();
        }
    }

    std::uint64_t GL::CallCount() { return callCount.load(std::memory_order_relaxed); }

    std::string GL::GetString(int name)
    {
        CountCall();
        // GL returns null for an unknown name, and building a std::string from null is undefined,
        // so null becomes an empty string.
        const GLubyte* s = glGetString(static_cast<GLenum>(name));
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    }

    // The caller must provide room for as many values as pname yields; GL_VIEWPORT, for instance,
    // writes four ints.
    void GL::GetIntegerv(int pname, int* data) { CountCall(); glGetIntegerv(static_cast<GLenum>(pname), data); }
    void GL::Enable(int capability) { CountCall(); glEnable(static_cast<GLenum>(capability)); }
    void GL::Disable(int capability) { CountCall(); glDisable(static_cast<GLenum>(capability)); }
    void GL::CullFace(int mode) { CountCall(); glCullFace(static_cast<GLenum>(mode)); }
    void GL::FrontFace(int mode) { CountCall(); glFrontFace(static_cast<GLenum>(mode)); }
    void GL::DepthFunc(int function) { CountCall(); glDepthFunc(static_cast<GLenum>(function)); }
    // The mask governs clearing too: while it is false, Clear leaves the depth buffer as it is.
    void GL::DepthMask(bool flag) { CountCall(); glDepthMask(B(flag)); }
    void GL::DepthRangef(float nearValue, float farValue) { CountCall(); glDepthRangef(nearValue, farValue); }
    // Also applies to Clear, so a masked channel keeps its old contents there.
    void GL::ColorMask(bool red, bool green, bool blue, bool alpha)
    {
        CountCall();
        glColorMask(B(red), B(green), B(blue), B(alpha));
    }
    void GL::PolygonOffset(float factor, float units) { CountCall(); glPolygonOffset(factor, units); }
    void GL::BlendColor(float red, float green, float blue, float alpha) { CountCall(); glBlendColor(red, green, blue, alpha); }
    void GL::BlendEquation(int mode) { CountCall(); glBlendEquation(static_cast<GLenum>(mode)); }
    void GL::BlendEquationSeparate(int colorMode, int alphaMode)
    {
        CountCall();
        glBlendEquationSeparate(static_cast<GLenum>(colorMode), static_cast<GLenum>(alphaMode));
    }
    // Uses one pair of factors for both colour and alpha; BlendFuncSeparate sets them apart.
    void GL::BlendFunc(int source, int destination)
    {
        CountCall();
        glBlendFunc(static_cast<GLenum>(source), static_cast<GLenum>(destination));
    }
    void GL::BlendFuncSeparate(int colorSource, int colorDestination, int alphaSource, int alphaDestination)
    {
        CountCall();
        glBlendFuncSeparate(static_cast<GLenum>(colorSource), static_cast<GLenum>(colorDestination),
            static_cast<GLenum>(alphaSource), static_cast<GLenum>(alphaDestination));
    }
    // GL counts x and y from the lower left corner, so a position measured from the top must be
    // converted by the caller.
    void GL::Viewport(int x, int y, int width, int height) { CountCall(); glViewport(x, y, width, height); }
    // The box has an effect only while GL_SCISSOR_TEST is enabled, and then it limits Clear as
    // well as drawing.
    void GL::Scissor(int x, int y, int width, int height) { CountCall(); glScissor(x, y, width, height); }
    // This and the next two calls only store values; Clear applies those whose buffer bits are in
    // its mask.
    void GL::ClearColor(float red, float green, float blue, float alpha) { CountCall(); glClearColor(red, green, blue, alpha); }
    void GL::ClearDepthf(float depth) { CountCall(); glClearDepthf(depth); }
    void GL::ClearStencil(int value) { CountCall(); glClearStencil(value); }
    void GL::Clear(int mask) { CountCall(); glClear(static_cast<GLbitfield>(mask)); }
    // Pushes queued commands on to the GPU but does not wait for them to finish.
    void GL::Flush() { CountCall(); glFlush(); }

    // GL writes unsigned names into the caller's ints. The two types have the same size and may
    // alias, and the casts in the other wrappers turn the value back unchanged.
    void GL::GenBuffers(int count, int* buffers) { CountCall(); glGenBuffers(count, reinterpret_cast<GLuint*>(buffers)); }
    // GL silently ignores zeros and names that no longer exist.
    void GL::DeleteBuffers(int count, const int* buffers)
    {
        CountCall();
        glDeleteBuffers(count, reinterpret_cast<const GLuint*>(buffers));
    }
    // Buffer 0 removes the binding, after which pointer arguments mean client memory again.
    void GL::BindBuffer(int target, int buffer) { CountCall(); glBindBuffer(static_cast<GLenum>(target), static_cast<GLuint>(buffer)); }
    // Replaces the whole storage of the bound buffer. Null data allocates size bytes with
    // undefined contents.
    void GL::BufferData(int target, std::intptr_t size, const void* data, int usage)
    {
        CountCall();
        glBufferData(static_cast<GLenum>(target), static_cast<GLsizeiptr>(size), data, static_cast<GLenum>(usage));
    }
    // Writes into existing storage and cannot enlarge it: offset plus size must stay within what
    // BufferData allocated.
    void GL::BufferSubData(int target, std::intptr_t offset, std::intptr_t size, const void* data)
    {
        CountCall();
        glBufferSubData(static_cast<GLenum>(target), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
    }
    // With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset. The colour of a
    // ColorTextureVertex, for example, has offset 12 and stride 24, and normalized turns byte 255
    // into 1.0. A stride of 0 means tightly packed.
    void GL::VertexAttribPointer(int index, int size, int type, bool normalized, int stride, const void* pointer)
    {
        CountCall();
        glVertexAttribPointer(static_cast<GLuint>(index), size, static_cast<GLenum>(type), B(normalized), stride, pointer);
    }
    void GL::EnableVertexAttribArray(int index) { CountCall(); glEnableVertexAttribArray(static_cast<GLuint>(index)); }
    void GL::DisableVertexAttribArray(int index) { CountCall(); glDisableVertexAttribArray(static_cast<GLuint>(index)); }
    void GL::DrawArrays(int mode, int first, int count) { CountCall(); glDrawArrays(static_cast<GLenum>(mode), first, count); }
    // With an element buffer bound, indices is a byte offset, not an index number: starting at the
    // seventh 16-bit index takes 12.
    void GL::DrawElements(int mode, int count, int type, const void* indices)
    {
        CountCall();
        glDrawElements(static_cast<GLenum>(mode), count, static_cast<GLenum>(type), indices);
    }

    void GL::GenTextures(int count, int* textures) { CountCall(); glGenTextures(count, reinterpret_cast<GLuint*>(textures)); }
    // A deleted texture that is bound in the current context is replaced there by texture 0.
    void GL::DeleteTextures(int count, const int* textures)
    {
        CountCall();
        glDeleteTextures(count, reinterpret_cast<const GLuint*>(textures));
    }
    void GL::BindTexture(int target, int texture)
    {
        CountCall();
        glBindTexture(static_cast<GLenum>(target), static_cast<GLuint>(texture));
    }
    // Expects GL_TEXTURE0 plus the unit number, and later BindTexture calls act on that unit.
    void GL::ActiveTexture(int unit) { CountCall(); glActiveTexture(static_cast<GLenum>(unit)); }
    // ES 2 requires internalFormat to equal format, and null pixels reserve storage with undefined
    // contents. Rows are read at GL's unpack alignment, 4 by default: a row of 5 RGB pixels has 15
    // bytes but occupies 16.
    void GL::TexImage2D(int target, int level, int internalFormat, int width, int height, int border, int format, int type,
        const void* pixels)
    {
        CountCall();
        glTexImage2D(static_cast<GLenum>(target), level, internalFormat, width, height, border, static_cast<GLenum>(format),
            static_cast<GLenum>(type), pixels);
    }
    void GL::TexParameteri(int target, int pname, int value)
    {
        CountCall();
        glTexParameteri(static_cast<GLenum>(target), static_cast<GLenum>(pname), value);
    }
    void GL::TexParameterf(int target, int pname, float value)
    {
        CountCall();
        glTexParameterf(static_cast<GLenum>(target), static_cast<GLenum>(pname), value);
    }
    // Derives the smaller levels from level 0, so it must follow the upload of that level and be
    // repeated when the image changes.
    void GL::GenerateMipmap(int target) { CountCall(); glGenerateMipmap(static_cast<GLenum>(target)); }
    void GL::GenFramebuffers(int count, int* framebuffers)
    {
        CountCall();
        glGenFramebuffers(count, reinterpret_cast<GLuint*>(framebuffers));
    }
    void GL::GenRenderbuffers(int count, int* renderbuffers)
    {
        CountCall();
        glGenRenderbuffers(count, reinterpret_cast<GLuint*>(renderbuffers));
    }
    void GL::DeleteFramebuffers(int count, const int* framebuffers)
    {
        CountCall();
        glDeleteFramebuffers(count, reinterpret_cast<const GLuint*>(framebuffers));
    }
    void GL::DeleteRenderbuffers(int count, const int* renderbuffers)
    {
        CountCall();
        glDeleteRenderbuffers(count, reinterpret_cast<const GLuint*>(renderbuffers));
    }
    // Framebuffer 0 is the default one supplied by the window system.
    void GL::BindFramebuffer(int target, int framebuffer)
    {
        CountCall();
        glBindFramebuffer(static_cast<GLenum>(target), static_cast<GLuint>(framebuffer));
    }
    void GL::BindRenderbuffer(int target, int renderbuffer)
    {
        CountCall();
        glBindRenderbuffer(static_cast<GLenum>(target), static_cast<GLuint>(renderbuffer));
    }
    // The attachment goes to the framebuffer bound at this moment, and ES 2 accepts only level 0.
    void GL::FramebufferTexture2D(int target, int attachment, int textureTarget, int texture, int level)
    {
        CountCall();
        glFramebufferTexture2D(static_cast<GLenum>(target), static_cast<GLenum>(attachment), static_cast<GLenum>(textureTarget),
            static_cast<GLuint>(texture), level);
    }
    void GL::FramebufferRenderbuffer(int target, int attachment, int renderbufferTarget, int renderbuffer)
    {
        CountCall();
        glFramebufferRenderbuffer(static_cast<GLenum>(target), static_cast<GLenum>(attachment),
            static_cast<GLenum>(renderbufferTarget), static_cast<GLuint>(renderbuffer));
    }
    void GL::RenderbufferStorage(int target, int internalFormat, int width, int height)
    {
        CountCall();
        glRenderbufferStorage(static_cast<GLenum>(target), static_cast<GLenum>(internalFormat), width, height);
    }
    void GL::GetRenderbufferParameteriv(int target, int pname, int* data)
    {
        CountCall();
        glGetRenderbufferParameteriv(static_cast<GLenum>(target), static_cast<GLenum>(pname), data);
    }
    // The result must be compared with GL_FRAMEBUFFER_COMPLETE; 0 means that the query itself
    // failed.
    int GL::CheckFramebufferStatus(int target)
    {
        CountCall();
        return static_cast<int>(glCheckFramebufferStatus(static_cast<GLenum>(target)));
    }
    // The buffer must hold the whole rectangle: 100 x 50 pixels of RGBA bytes need 20000 bytes.
    // Rows arrive bottom first, and the call waits for pending drawing.
    void GL::ReadPixels(int x, int y, int width, int height, int format, int type, void* pixels)
    {
        CountCall();
        glReadPixels(x, y, width, height, static_cast<GLenum>(format), static_cast<GLenum>(type), pixels);
    }

    // Returns 0 if GL could not create the shader.
    int GL::CreateShader(int type) { CountCall(); return static_cast<int>(glCreateShader(static_cast<GLenum>(type))); }

    // count must not exceed the number of texts, as GL reads that many pointers. With null lengths
    // each text ends at its first zero character.
    void GL::ShaderSource(int shader, int count, const std::vector<std::string>* texts, const int* lengths)
    {
        CountCall();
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
            // One byte more than the text, for the terminator: "ab" takes three.
            auto copy = std::make_unique<char[]>(text.size() + 1);
            std::copy(text.begin(), text.end(), copy.get());
            copy[text.size()] = 0;
            // The address stays valid when copy is moved into copies, since the move hands over
            // ownership and leaves the characters in place.
            pointers.push_back(copy.get());
            copies.push_back(std::move(copy));
        }
        pointers.push_back(nullptr);
        // GL copies the sources during this call, so the local storage may go afterwards.
        glShaderSource(static_cast<GLuint>(shader), count, pointers.data(), lengths);
    }

    // Failure is not reported here; the caller asks GetShaderiv for GL_COMPILE_STATUS and reads
    // the log.
    void GL::CompileShader(int shader) { CountCall(); glCompileShader(static_cast<GLuint>(shader)); }
    // A shader still attached to a program is only marked, and goes away once it is detached.
    void GL::DeleteShader(int shader) { CountCall(); glDeleteShader(static_cast<GLuint>(shader)); }
    void GL::GetShaderiv(int shader, int pname, int* data)
    {
        CountCall();
        glGetShaderiv(static_cast<GLuint>(shader), static_cast<GLenum>(pname), data);
    }
    // bufferSize counts the terminator, while the length GL reports does not.
    void GL::GetShaderInfoLog(int shader, int bufferSize, int* length, std::string& text)
    {
        CountCall();
        ReadText(bufferSize, text, [&](int size, GLchar* out) {
            glGetShaderInfoLog(static_cast<GLuint>(shader), size, length, out);
        });
    }
    void GL::GetProgramInfoLog(int program, int bufferSize, int* length, std::string& text)
    {
        CountCall();
        ReadText(bufferSize, text, [&](int size, GLchar* out) {
            glGetProgramInfoLog(static_cast<GLuint>(program), size, length, out);
        });
    }
    int GL::CreateProgram() { CountCall(); return static_cast<int>(glCreateProgram()); }
    void GL::AttachShader(int program, int shader) { CountCall(); glAttachShader(static_cast<GLuint>(program), static_cast<GLuint>(shader)); }
    void GL::DetachShader(int program, int shader) { CountCall(); glDetachShader(static_cast<GLuint>(program), static_cast<GLuint>(shader)); }
    // Attribute and uniform locations are valid only after a successful link, and linking again
    // resets uniforms to zero.
    void GL::LinkProgram(int program) { CountCall(); glLinkProgram(static_cast<GLuint>(program)); }
    void GL::DeleteProgram(int program) { CountCall(); glDeleteProgram(static_cast<GLuint>(program)); }
    void GL::UseProgram(int program) { CountCall(); glUseProgram(static_cast<GLuint>(program)); }
    void GL::GetProgramiv(int program, int pname, int* data)
    {
        CountCall();
        glGetProgramiv(static_cast<GLuint>(program), static_cast<GLenum>(pname), data);
    }
    // index runs from 0 to GL_ACTIVE_ATTRIBUTES - 1. The type goes through a local GLenum that
    // starts at 0, so a failed call reports 0, and a caller may pass null if it does not need the
    // type.
    void GL::GetActiveAttrib(int program, int index, int bufferSize, int* length, int* size, int* type, std::string& name)
    {
        CountCall();
        ReadText(bufferSize, name, [&](int capacity, GLchar* out) {
            GLenum glType = 0;
            glGetActiveAttrib(static_cast<GLuint>(program), static_cast<GLuint>(index), capacity, length, size, &glType, out);
            if (type)
                *type = static_cast<int>(glType);
        });
    }
    // Works like GetActiveAttrib for uniforms; GL reports an array once, with its element count in
    // size.
    void GL::GetActiveUniform(int program, int index, int bufferSize, int* length, int* size, int* type, std::string& name)
    {
        CountCall();
        ReadText(bufferSize, name, [&](int capacity, GLchar* out) {
            GLenum glType = 0;
            glGetActiveUniform(static_cast<GLuint>(program), static_cast<GLuint>(index), capacity, length, size, &glType, out);
            if (type)
                *type = static_cast<int>(glType);
        });
    }
    // Yields -1 if the linked program has no active attribute of that name, so check before using
    // it as an index.
    int GL::GetAttribLocation(int program, const std::string& name)
    {
        CountCall();
        return glGetAttribLocation(static_cast<GLuint>(program), name.c_str());
    }
    // Yields -1 for a name that is not active; the Uniform calls silently ignore that location.
    int GL::GetUniformLocation(int program, const std::string& name)
    {
        CountCall();
        return glGetUniformLocation(static_cast<GLuint>(program), name.c_str());
    }
    // The Uniform calls act on the program in use. A sampler takes the plain unit number, such as
    // 0, unlike ActiveTexture.
    void GL::Uniform1i(int location, int value) { CountCall(); glUniform1i(location, value); }
    void GL::Uniform1fv(int location, int count, const float* values) { CountCall(); glUniform1fv(location, count, values); }
    void GL::Uniform2fv(int location, int count, const float* values) { CountCall(); glUniform2fv(location, count, values); }
    void GL::Uniform3fv(int location, int count, const float* values) { CountCall(); glUniform3fv(location, count, values); }
    // count is a number of vectors, not floats: a count of 2 reads 8 values.
    void GL::Uniform4fv(int location, int count, const float* values) { CountCall(); glUniform4fv(location, count, values); }
    // ES 2 accepts only false for transpose, so values must already be in the order the shader
    // expects; each matrix takes 16 floats.
    void GL::UniformMatrix4fv(int location, int count, bool transpose, const float* values)
    {
        CountCall();
        glUniformMatrix4fv(location, count, B(transpose), values);
    }
    // Returns one recorded error and clears it. Several may be pending, so draining them means
    // calling until GL_NO_ERROR, and each call adds to the count.
    int GL::GetError() { CountCall(); return static_cast<int>(glGetError()); }
}
