#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

namespace Engine
{
    struct ModelData;
    class ColladaDocument;

    // The key of the vertex de-duplication: one vertex's bytes inside a vertex array, with a hash of
    // those bytes computed once.
    struct VertexKey
    {
        const std::vector<std::uint8_t>* Data = nullptr;
        std::int32_t Start = 0;
        std::int32_t Count = 0;
        std::int32_t Hash = 0;

        VertexKey(const std::vector<std::uint8_t>& data, std::int32_t start, std::int32_t count);
        friend bool operator==(const VertexKey& a, const VertexKey& b);
    };

    // COLLADA models: the format test, the import into ModelData and the export from it.
    //
    // Import: one bone per node (a synthetic root bone above two or more root nodes), one mesh per
    // geometry instance, one part per primitive element, and vertex/index buffer pairs shared by all
    // parts with the same vertex layout. The second and third corner of every triangle are swapped
    // (the engine's front faces wind the other way) and texture coordinates become (u, 1 - v). The
    // export undoes both, so an exported model imports back the same.
    class ColladaModelFormat
    {
    public:
        static constexpr const char* SyntheticRootName = "Root";
        static constexpr const char* VisualSceneId = "VisualScene";
        static constexpr const char* GeometryIdSeparator = "-part";
        static constexpr const char* SourceIdSeparator = "-";
        static constexpr const char* FloatArraySuffix = "-array";
        static constexpr const char* VerticesSuffix = "-vertices";

        // A new element in the COLLADA namespace appended to parent (the root element when parent is
        // the XML document itself).
        static pugi::xml_node AddElement(pugi::xml_node parent, const char* name);

        // Whether the first element of the stream's XML is COLLADA; any damage answers false. The
        // position is restored (the stream must seek).
        static bool IsColladaFile(std::istream& stream);
        // Parses the whole stream (no DTD, no entities) and converts the document. XML that does not
        // parse is FormatException; other failures as the document model and the conversion report.
        static std::unique_ptr<ModelData> Import(std::istream& stream);
        static void ToModelData(const ColladaDocument& document, ModelData& model);
        // Writes the model as an indented UTF-8 COLLADA document. A model without bones is
        // ArgumentOutOfRangeException; unnamed or equally named bones ArgumentException.
        static void Export(const ModelData& model, std::ostream& stream);
        // The document the export writes.
        static std::unique_ptr<ColladaDocument> ToDocument(const ModelData& model);

        template <typename T>
        static std::vector<T> Extend(const std::vector<T>& array, std::size_t count)
        {
            std::vector<T> result(array.size() + count);
            std::copy(array.begin(), array.end(), result.begin());
            return result;
        }

        // The distinct vertices of source in order of first occurrence, and one 16-bit little-endian
        // index per source vertex. A zero stride is DivideByZeroException; more than 65536 distinct
        // vertices are InvalidOperationException.
        static void IndexVertices(int stride, const std::vector<std::uint8_t>& source, std::vector<std::uint8_t>& vertices,
                                  std::vector<std::uint8_t>& indices);
    };
}
