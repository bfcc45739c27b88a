/*
 * Turns a pair of GLSL sources into a linked GL program and describes its inputs to the engine.
 * Build does the main work: it reads the annotation comments, puts a generated prologue before
 * each source, compiles and links, then asks GL for the active attributes and uniforms and matches
 * them with the annotations. The constructor and a device reset both run it, which is why sources
 * and macros are kept; parameter objects survive a rebuild with their values. Apply sets the flip
 * uniform before a draw, while GetAttributeLayout maps a vertex declaration to attribute locations
 * and caches the result until the next Build.
 */
#include "engine/graphics/Shader.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/GL.h"
#include "engine/graphics/GLStateCache.h"
#include "engine/graphics/GraphicsDevice.h"
#include "engine/graphics/VertexDeclaration.h"

#include <GLES2/gl2.h>
#include <pugixml.hpp>

#include <climits>
#include <sstream>

namespace Engine
{
    namespace
    {
        // Compares plain ASCII ranges, so the result does not depend on the locale and accented
        // letters are refused.
        bool IsIdentifierStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
        bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || (c >= '0' && c <= '9'); }
        bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

        // Moves two indices inwards past the white space; if the text holds nothing else they
        // meet, and the result is empty.
        std::string Trim(const std::string& text)
        {
            size_t begin = 0;
            size_t end = text.size();
            while (begin < end && IsWhiteSpace(text[begin]))
                begin++;
            while (end > begin && IsWhiteSpace(text[end - 1]))
                end--;
            return text.substr(begin, end - begin);
        }

        using Dictionary = std::unordered_map<std::string, std::string>;

        // Reads the annotation comments of one source into the two dictionaries.
        void ReadAnnotations(const std::string& source, Dictionary& semantics, Dictionary& samplers)
        {
            std::istringstream lines(source);
            std::string line;
            // Counts from 1 within each source, so the number in an error message can refer to a
            // line of either stage.
            int number = 0;
            while (std::getline(lines, line, '\n'))
            {
                number++;
                std::string trimmed = Trim(line);
                // Only a comment that starts its line counts; one that follows code on the same
                // line is skipped.
                if (trimmed.size() < 2 || trimmed[0] != '/' || trimmed[1] != '/')
                    continue;
                std::string rest = Trim(trimmed.substr(2));
                // Ordinary comments drop out here without an error. Only text that looks like a
                // self-closing element goes on, and from there a mistake throws. The minimum of 3
                // keeps the opening bracket and the two closing characters from overlapping.
                if (rest.size() < 3 || rest.front() != '<' || rest.compare(rest.size() - 2, 2, "/>") != 0)
                    continue;
                pugi::xml_document document;
                pugi::xml_parse_result result = document.load_string(rest.c_str(), pugi::parse_default);
                pugi::xml_node element = document.first_child();
                // Two elements on one line parse without error, so the sibling test is what
                // refuses them.
                if (!result || !element || element.next_sibling())
                    throw InvalidOperationException("Malformed shader annotation in line " + std::to_string(number) + ": " +
                        (result ? std::string("not a single element") : std::string(result.description())) + ".");
                std::string name = element.name();
                if (name == "semantic")
                {
                    // A null attribute tests false, so this finds a missing one; an attribute that
                    // is present but empty passes.
                    pugi::xml_attribute attribute = element.attribute("attribute");
                    if (!attribute)
                        throw InvalidOperationException("Shader annotation in line " + std::to_string(number) + " lacks the attribute name.");
                    pugi::xml_attribute semantic = element.attribute("name");
                    if (!semantic)
                        throw InvalidOperationException("Shader annotation in line " + std::to_string(number) + " lacks the name.");
                    // A later annotation for the same attribute replaces the earlier one, unlike
                    // the textures below, where a differing second one throws.
                    semantics[attribute.value()] = semantic.value();
                }
                else if (name == "sampler")
                {
                    pugi::xml_attribute texture = element.attribute("texture");
                    if (!texture)
                        throw InvalidOperationException("Shader annotation in line " + std::to_string(number) + " lacks the texture name.");
                    pugi::xml_attribute sampler = element.attribute("name");
                    if (!sampler)
                        throw InvalidOperationException("Shader annotation in line " + std::to_string(number) + " lacks the name.");
                    // Both stages fill the same dictionary, so a texture may be annotated in each
                    // of them as long as the sampler name agrees.
                    auto found = samplers.find(texture.value());
                    if (found != samplers.end() && found->second != sampler.value())
                        throw InvalidOperationException(std::string("Texture ") + texture.value() + " has two samplers, " +
                            found->second + " and " + sampler.value() + ".");
                    samplers[texture.value()] = sampler.value();
                }
                else
                    throw InvalidOperationException("Unknown shader annotation " + name + " in line " + std::to_string(number) + ".");
            }
        }

        std::string BuildSource(const std::string& source, const std::vector<ShaderMacro>& macros, bool vertexStage)
        {
            // A source's #extension lines must come before the precision statements: they move up, each
            // leaving an empty line behind so that the source keeps its line numbers.
            std::string text = "#version 100\n";
            std::string body;
            body.reserve(source.size());
            std::istringstream lines(source);
            std::string line;
            while (std::getline(lines, line))
            {
                if (Trim(line).rfind("#extension", 0) == 0)
                {
                    text += Trim(line) + "\n";
                    line.clear();
                }
                body += line;
                body += '\n';
            }
            text += "precision mediump float;\n";
            // The later statement wins, so float defaults to highp in the vertex stage and to
            // mediump in the fragment stage, unless the source sets its own precision.
            if (vertexStage)
                text += "precision highp float;\nprecision highp int;\n";
            for (const auto& macro : macros)
                text += "#define " + macro.Name() + " " + macro.Value() + "\n";
            // Restarts the line count after the prologue, whose length varies with the extensions
            // and macros, so that compile errors do not count the lines above.
            text += "#line 1\n";
            text += body;
            return text;
        }

        // GL reports a length of 0 when there is no log; the error message then ends after its
        // prefix.
        std::string ShaderLog(int shader)
        {
            int length = 0;
            GL::GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            if (length == 0)
                return std::string();
            std::string text;
            GL::GetShaderInfoLog(shader, length, nullptr, text);
            return text;
        }

        std::string ProgramLog(int program)
        {
            int length = 0;
            GL::GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            if (length == 0)
                return std::string();
            std::string text;
            GL::GetProgramInfoLog(program, length, nullptr, text);
            return text;
        }

        // Maps the uniform types that a parameter can store. Any other, such as int, bool, mat3 or
        // samplerCube, makes Build throw if the linked program has an active uniform of that type.
        ShaderParameterType ParameterType(int glType)
        {
            switch (glType)
            {
            case GL_FLOAT: return ShaderParameterType::Float;
            case GL_FLOAT_VEC2: return ShaderParameterType::Vector2;
            case GL_FLOAT_VEC3: return ShaderParameterType::Vector3;
            case GL_FLOAT_VEC4: return ShaderParameterType::Vector4;
            case GL_FLOAT_MAT4: return ShaderParameterType::Matrix;
            case GL_SAMPLER_2D: return ShaderParameterType::Texture2D;
            default: throw InvalidOperationException("Unsupported shader uniform type " + std::to_string(glType) + ".");
            }
        }
    }

    // Checks everything before it stores anything. The name x9 passes, 9x does not.
    ShaderMacro::ShaderMacro(const std::string& name, const std::string& value)
    {
        if (name.empty())
            throw ArgumentNullException("name: the macro name must not be empty.");
        if (!IsIdentifierStart(name[0]))
            throw ArgumentException("The macro name must start with a letter or an underscore.");
        for (char c : name)
            if (!IsIdentifierPart(c))
                throw ArgumentException("The macro name must consist of letters, digits and underscores.");
        // A line feed would end the #define and turn the rest of the value into a source line of
        // its own.
        if (value.find('\n') != std::string::npos)
            throw ArgumentException("The macro value must not contain a line feed.");
        // An empty value is allowed and gives a #define without replacement text; white space
        // inside the value, as in 1 + 2, is allowed too.
        if (!value.empty() && (IsWhiteSpace(value.front()) || IsWhiteSpace(value.back())))
            throw ArgumentException("The macro value must not start or end with white space.");
        this->name = name;
        this->value = value;
    }

    Shader::Shader(const std::string& vertexSource, const std::string& fragmentSource, const std::vector<ShaderMacro>& macros)
        : vertexSource(vertexSource), fragmentSource(fragmentSource), macros(macros)
    {
        // The destructor of Shader does not run when its constructor throws, so a failed Build has
        // to release its GL objects here.
        try
        {
            Build();
        }
        catch (...)
        {
            Dispose();
            throw;
        }
    }

    Shader::~Shader()
    {
        GLStateCache::ForgetShader(this);
        int program = glProgram;
        int vertex = glVertexShader;
        int fragment = glFragmentShader;
        glProgram = glVertexShader = glFragmentShader = 0;
        if (program != 0 || vertex != 0 || fragment != 0)
        {
            // The lambda captures copies of the ids and not the object, so it stays usable after
            // the shader is gone. After an earlier Dispose all three ids are 0 and this step is
            // skipped.
            ReleaseAtEndOfLife([program, vertex, fragment] {
                if (program != 0)
                {
                    // GL keeps a deleted shader alive while it is attached to a program, so
                    // detaching comes first.
                    if (vertex != 0)
                        GL::DetachShader(program, vertex);
                    if (fragment != 0)
                        GL::DetachShader(program, fragment);
                    GLStateCache::DeleteProgram(program);
                }
                if (vertex != 0)
                    GL::DeleteShader(vertex);
                if (fragment != 0)
                    GL::DeleteShader(fragment);
            });
        }
    }

    // The shader keeps ownership of the returned parameter. The pointer stays valid across a
    // device reset, because Build then reuses the existing parameter objects.
    ShaderParameter* Shader::GetParameter(const std::string& name, bool allowNull) const
    {
        auto found = parametersByName.find(name);
        if (found != parametersByName.end())
            return found->second.get();
        if (allowNull)
            return nullptr;
        throw InvalidOperationException("The shader has no parameter " + name + ".");
    }

    void Shader::Apply()
    {
        // Comes before the hook, so PrepareForDrawing already finds the right sign. SetValue
        // leaves a clean parameter clean when the sign is unchanged, so repeated draws to the same
        // kind of target cost only a comparison.
        flipParameter->SetValue(GraphicsDevice::RenderTarget() ? -1.0f : 1.0f);
        PrepareForDrawing();
    }

    // Sets each id to 0 once its object is deleted, so a repeated call finds nothing to delete. It
    // also copes with a Build that stopped halfway, when some ids are set and others still 0.
    void Shader::DeleteGLObjects()
    {
        GLStateCache::ForgetShader(this);
        if (glProgram != 0)
        {
            if (glVertexShader != 0)
                GL::DetachShader(glProgram, glVertexShader);
            if (glFragmentShader != 0)
                GL::DetachShader(glProgram, glFragmentShader);
            GLStateCache::DeleteProgram(glProgram);
            glProgram = 0;
        }
        if (glVertexShader != 0)
        {
            GL::DeleteShader(glVertexShader);
            glVertexShader = 0;
        }
        if (glFragmentShader != 0)
        {
            GL::DeleteShader(glFragmentShader);
            glFragmentShader = 0;
        }
    }

    // Can run more than once on the same object. When a step throws, the ids created so far stay
    // set; the constructor then disposes them, and a later Build deletes them at its start.
    void Shader::Build()
    {
        DeleteGLObjects();
        Dictionary semantics;
        Dictionary samplers;
        // Read before any GL object is created, so a malformed annotation fails without leaving
        // anything to release.
        ReadAnnotations(vertexSource, semantics, samplers);
        ReadAnnotations(fragmentSource, semantics, samplers);
        std::vector<std::string> vertexText{BuildSource(vertexSource, macros, true)};
        std::vector<std::string> fragmentText{BuildSource(fragmentSource, macros, false)};

        int status = 0;
        BeginCreation("a shader");
        glVertexShader = GL::CreateShader(GL_VERTEX_SHADER);
        GL::ShaderSource(glVertexShader, 1, &vertexText, nullptr);
        GL::CompileShader(glVertexShader);
        GL::GetShaderiv(glVertexShader, GL_COMPILE_STATUS, &status);
        // The log has to be read before the exception leaves, since the constructor's cleanup
        // deletes the shader that holds it.
        if (status != 1)
            throw InvalidOperationException("Error compiling vertex shader: " + ShaderLog(glVertexShader));
        glFragmentShader = GL::CreateShader(GL_FRAGMENT_SHADER);
        GL::ShaderSource(glFragmentShader, 1, &fragmentText, nullptr);
        GL::CompileShader(glFragmentShader);
        GL::GetShaderiv(glFragmentShader, GL_COMPILE_STATUS, &status);
        if (status != 1)
            throw InvalidOperationException("Error compiling fragment shader: " + ShaderLog(glFragmentShader));

        glProgram = GL::CreateProgram();
        GL::AttachShader(glProgram, glVertexShader);
        GL::AttachShader(glProgram, glFragmentShader);
        GL::LinkProgram(glProgram);
        GL::GetProgramiv(glProgram, GL_LINK_STATUS, &status);
        if (status != 1)
            throw InvalidOperationException("Error linking shader program: " + ProgramLog(glProgram));

        // A new link may assign other locations, and the cached layouts are indexed by location,
        // so both are dropped.
        attributes.clear();
        attributeLayouts.clear();
        int count = 0;
        // GL lists only the attributes that the linked program uses: an annotated attribute that
        // was optimised away is ignored, while an active one without annotation throws.
        GL::GetProgramiv(glProgram, GL_ACTIVE_ATTRIBUTES, &count);
        for (int i = 0; i < count; i++)
        {
            int length = 0, size = 0, type = 0;
            std::string name;
            GL::GetActiveAttrib(glProgram, i, 256, &length, &size, &type, name);
            int location = GL::GetAttribLocation(glProgram, name);
            auto found = semantics.find(name);
            if (found == semantics.end())
                throw InvalidOperationException("The shader attribute " + name + " has no semantic annotation.");
            attributes.emplace_back(found->second, location);
        }

        // Gathered in locals first, because on a rebuild the new parameters only serve to carry
        // their locations.
        std::vector<std::shared_ptr<ShaderParameter>> list;
        std::unordered_map<std::string, std::shared_ptr<ShaderParameter>> byName;
        GL::GetProgramiv(glProgram, GL_ACTIVE_UNIFORMS, &count);
        for (int i = 0; i < count; i++)
        {
            int length = 0, size = 0, glType = 0;
            std::string name;
            GL::GetActiveUniform(glProgram, i, 256, &length, &size, &glType, name);
            int location = GL::GetUniformLocation(glProgram, name);
            ShaderParameterType type = ParameterType(glType);
            // GL reports an array by its first element: a uniform mat4 u_bones[60] that is used in
            // full arrives as u_bones[0] with size 60 and becomes the parameter u_bones with count
            // 60. The location was already fetched with the full name.
            size_t bracket = name.find('[');
            if (bracket != std::string::npos)
                name.erase(bracket);
            auto parameter = std::make_shared<ShaderParameter>(this, name, type, size);
            parameter->SetLocation(location);
            list.push_back(parameter);
            byName[name] = parameter;
            if (type == ShaderParameterType::Texture2D)
            {
                auto sampler = samplers.find(name);
                if (sampler == samplers.end())
                    throw InvalidOperationException("The texture " + name + " has no sampler annotation.");
                // The companion exists only on the engine's side and has no GL uniform, so it gets
                // INT_MAX instead of a location from GL.
                auto companion = std::make_shared<ShaderParameter>(this, sampler->second, ShaderParameterType::Sampler, 1);
                companion->SetLocation(INT_MAX);
                list.push_back(companion);
                byName[sampler->second] = companion;
            }
        }

        // The first build takes over the new parameters. A rebuild keeps the old objects, so that
        // pointers held by callers and values set so far survive, and copies only the locations
        // across by name.
        if (parameters.empty() && parametersByName.empty())
        {
            parameters = std::move(list);
            parametersByName = std::move(byName);
        }
        else
        {
            for (const auto& [name, fresh] : byName)
            {
                auto old = parametersByName.find(name);
                if (old != parametersByName.end())
                    old->second->SetLocation(fresh->Location());
            }
            // The uniforms of a freshly linked program start at zero, so each kept value has to
            // count as changed.
            for (const auto& parameter : parameters)
                parameter->MarkDirty();
        }

        // Throws when the program has no active u_yFlip. Declaring it is not enough: GL may drop a
        // uniform that the code does not use.
        flipParameter = GetParameter("u_yFlip", false);
        if (flipParameter->Type() != ShaderParameterType::Float)
            throw InvalidOperationException("The shader's u_yFlip uniform must be a float.");
        CheckCreationErrors("a shader");
    }

    // Returns a reference into the cache. Later insertions into the unordered_map leave it valid,
    // but the next Build clears the map and ends it.
    const ShaderAttributeLayout& Shader::GetAttributeLayout(const VertexDeclaration& declaration)
    {
        auto found = attributeLayouts.find(declaration.Identity());
        if (found != attributeLayouts.end())
            return found->second;
        // Slots start with Count 0. With a single attribute at location 2, only slot 2 is filled
        // and the other seven stay unfed. Elements of the declaration that no attribute asks for
        // are ignored.
        ShaderAttributeLayout layout{};
        for (const auto& [semantic, location] : attributes)
        {
            const VertexElement* element = declaration.FindElement(semantic);
            if (!element)
                throw InvalidOperationException("The vertex declaration has no element for the semantic " + semantic + ".");
            // GL answers -1 for a name without a location, and 8 or more would index past the end
            // of the array.
            if (location < 0 || location >= 8)
                throw InvalidOperationException("The shader attribute location lies outside 0..7.");
            auto& slot = layout[static_cast<size_t>(location)];
            slot.Count = VertexElementFormats::ComponentCount(element->Format());
            slot.GLType = VertexElementFormats::GLType(element->Format());
            slot.Normalized = VertexElementFormats::IsNormalized(element->Format());
            slot.Offset = element->Offset();
        }
        // Reached only when each attribute has found its element, so a declaration that does not
        // fit is not cached and throws again next time.
        return attributeLayouts.emplace(declaration.Identity(), layout).first->second;
    }

    void Shader::Dispose()
    {
        GraphicsResource::Dispose();
        DeleteGLObjects();
    }

    // Sources, macros and parameters stay, so that HandleDeviceReset can rebuild the program from
    // them.
    void Shader::HandleDeviceLost() { DeleteGLObjects(); }

    void Shader::HandleDeviceReset() { Build(); }
}
