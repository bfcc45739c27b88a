#pragma once

#include "engine/math/Matrix.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
    // The in-memory form of the COLLADA subset the engine reads and writes: static meshes of float
    // sources, one vertex stream per primitive element, and a node hierarchy with transforms and
    // geometry instances. Each class reads itself from its element (the reading constructor) and
    // writes itself into an element its caller created (Save). The document owns every object;
    // references between objects are plain pointers into it.
    //
    // Reading errors: a missing required element or attribute and a number that does not parse are
    // FormatException; a duplicate id ArgumentException; an unknown reference KeyNotFoundException;
    // a reference to an object of another kind InvalidCastException; a transform with too few numbers
    // IndexOutOfRangeException.
    class ColladaDocument;

    class ColladaNamedObject
    {
    public:
        virtual ~ColladaNamedObject() = default;
        std::optional<std::string> Id;
        std::optional<std::string> Name;

        // Writes id and name (absent values are not written).
        virtual void Save(pugi::xml_node element) const;

    protected:
        ColladaNamedObject() = default;
        // Reads id and name and registers the object under id + suffix when it has an id.
        ColladaNamedObject(ColladaDocument& document, pugi::xml_node element, std::string_view idSuffix = {});
    };

    class ColladaFloatArray : public ColladaNamedObject
    {
    public:
        std::vector<float> Values;

        ColladaFloatArray() = default;
        ColladaFloatArray(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaAccessor
    {
    public:
        ColladaFloatArray* Source = nullptr;
        std::int32_t Offset = 0;
        std::int32_t Stride = 1;

        ColladaAccessor() = default;
        ColladaAccessor(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaSource : public ColladaNamedObject
    {
    public:
        std::unique_ptr<ColladaFloatArray> FloatArray;
        std::unique_ptr<ColladaAccessor> Accessor;

        ColladaSource() = default;
        ColladaSource(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaVertices : public ColladaNamedObject
    {
    public:
        std::string Semantic;
        ColladaSource* Source = nullptr;

        ColladaVertices() = default;
        ColladaVertices(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaInput
    {
    public:
        std::string Semantic;
        ColladaSource* Source = nullptr;
        ColladaVertices* Vertices = nullptr;
        // The position of this input's index in each vertex's index tuple.
        std::int32_t Offset = 0;
        std::int32_t Set = 0;

        ColladaInput() = default;
        ColladaInput(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    // A triangles, polylist or polygons element; always written as triangles.
    class ColladaPrimitives
    {
    public:
        std::vector<ColladaInput> Inputs;
        std::vector<std::int32_t> VertexCounts;
        std::vector<std::int32_t> Indices;

        ColladaPrimitives() = default;
        ColladaPrimitives(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaMesh
    {
    public:
        std::vector<std::unique_ptr<ColladaSource>> Sources;
        std::unique_ptr<ColladaVertices> Vertices;
        std::vector<ColladaPrimitives> Primitives;

        ColladaMesh() = default;
        ColladaMesh(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaGeometry : public ColladaNamedObject
    {
    public:
        std::unique_ptr<ColladaMesh> Mesh;

        ColladaGeometry() = default;
        ColladaGeometry(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaNode : public ColladaNamedObject
    {
    public:
        std::vector<std::unique_ptr<ColladaNode>> Children;
        std::vector<ColladaGeometry*> Instances;
        // The local transform in the row-vector convention.
        Matrix Transform = Matrix::Identity;

        ColladaNode() = default;
        ColladaNode(ColladaDocument& document, pugi::xml_node element, int depth = 0);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaVisualScene : public ColladaNamedObject
    {
    public:
        std::vector<std::unique_ptr<ColladaNode>> Nodes;

        ColladaVisualScene() = default;
        ColladaVisualScene(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const override;
    };

    class ColladaAsset
    {
    public:
        float UnitMeter = 1.0f;

        ColladaAsset() = default;
        ColladaAsset(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaLibraryGeometries
    {
    public:
        std::vector<std::unique_ptr<ColladaGeometry>> Geometries;

        ColladaLibraryGeometries() = default;
        ColladaLibraryGeometries(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaLibraryVisualScenes
    {
    public:
        std::vector<std::unique_ptr<ColladaVisualScene>> VisualScenes;

        ColladaLibraryVisualScenes() = default;
        ColladaLibraryVisualScenes(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaScene
    {
    public:
        ColladaVisualScene* VisualScene = nullptr;

        ColladaScene() = default;
        ColladaScene(ColladaDocument& document, pugi::xml_node element);
        void Save(pugi::xml_node element) const;
    };

    class ColladaDocument
    {
    public:
        static constexpr const char* Namespace = "http://www.collada.org/2005/11/COLLADASchema";
        static constexpr const char* Version = "1.4.1";
        static constexpr const char* RootName = "COLLADA";
        // Appended to visual-scene ids, so that a visual scene and a node with one id do not collide.
        static constexpr std::string_view VisualSceneSuffix = "#visual_scene";
        // Deeper node nesting is refused rather than risking the stack.
        static constexpr int MaxNodeDepth = 256;

        std::unordered_map<std::string, ColladaNamedObject*> IdTable;
        ColladaAsset Asset;
        std::vector<std::unique_ptr<ColladaLibraryGeometries>> GeometryLibraries;
        std::vector<std::unique_ptr<ColladaLibraryVisualScenes>> VisualSceneLibraries;
        ColladaScene Scene;

        ColladaDocument() = default;
        // Reads the document from its root element (whose name is not checked).
        explicit ColladaDocument(pugi::xml_node root);
        ColladaDocument(const ColladaDocument&) = delete;
        ColladaDocument& operator=(const ColladaDocument&) = delete;

        // Fills the root element: the version attribute and every part of the document.
        void Save(pugi::xml_node root) const;

        // Registers an object under its id; a duplicate is ArgumentException.
        void Register(const std::string& id, ColladaNamedObject& object);
        // Resolves "#id" to an object of type T.
        template <typename T>
        T* Resolve(std::string_view reference, std::string_view suffix = {}) const
        {
            auto* found = dynamic_cast<T*>(Find(reference, suffix));
            if (!found)
                ThrowWrongKind(reference);
            return found;
        }

    private:
        ColladaNamedObject* Find(std::string_view reference, std::string_view suffix) const;
        [[noreturn]] static void ThrowWrongKind(std::string_view reference);
    };
}
