/*
 * Converts between COLLADA XML and the engine's model data in both directions and can recognise a
 * COLLADA stream from its head. Import parses the XML into a ColladaDocument, walks its visual
 * scene into bones, meshes and parts, and collects the corners of parts with equal vertex layouts
 * in one shared buffer pair. Only after the whole walk are those unindexed vertices deduplicated
 * and given 16-bit indices. Export runs the other way: it registers the geometries by id, builds a
 * node tree that refers to them, and saves the document as XML. Both directions swap the second
 * and third corner of each triangle and flip the second texture coordinate, so a round trip
 * restores them.
 */
#include "engine/media/data/collada/ColladaModelFormat.h"

#include "engine/core/Exceptions.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/math/Color.h"
#include "engine/math/MathHelpers.h"
#include "engine/math/Vector3.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/StreamBytes.h"
#include "engine/media/data/collada/ColladaDocument.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace Engine
{
    namespace
    {
        // Outcome of looking for the first element in the head of a document.
        enum class Scan
        {
            // The first element's name is exactly the COLLADA root name.
            Collada,
            // The text holds another root element, or something other than markup where markup
            // must start.
            Other,
            // The text ends before the question is settled; a longer head may still give either
            // answer.
            NeedMore,
        };

        bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

        // Skips the byte order mark, white space, processing instructions, comments and a document
        // type declaration until the first element's name can be compared. It keeps no state
        // between calls, so the caller passes the whole head from its start each time. A construct
        // cut off by the end of the text gives NeedMore, not Other.
        Scan FirstElement(std::string_view s)
        {
            std::size_t i = 0;
            // The UTF-8 byte order mark can stand only at the very start, so it is tested once,
            // before the loop.
            if (s.size() >= 3 && static_cast<unsigned char>(s[0]) == 0xEF && static_cast<unsigned char>(s[1]) == 0xBB &&
                static_cast<unsigned char>(s[2]) == 0xBF)
                i = 3;
            for (;;)
            {
                while (i < s.size() && IsXmlSpace(s[i]))
                    i++;
                if (i >= s.size())
                    return Scan::NeedMore;
                if (s[i] != '<')
                    return Scan::Other;
                std::string_view rest = s.substr(i);
                // Four characters are needed to tell a comment opening from another declaration;
                // with fewer, a comment split between two chunks would be taken for a document
                // type declaration.
                if (rest.size() < 4)
                    return Scan::NeedMore;
                if (rest.starts_with("<?"))
                {
                    auto end = rest.find("?>");
                    if (end == std::string_view::npos)
                        return Scan::NeedMore;
                    i += end + 2;
                }
                else if (rest.starts_with("<!--"))
                {
                    // The search starts behind the four opening characters, so that the two dashes
                    // of the opening cannot also count as those of the closing.
                    auto end = rest.find("-->", 4);
                    if (end == std::string_view::npos)
                        return Scan::NeedMore;
                    i += end + 3;
                }
                else if (rest.starts_with("<!"))
                {
                    // A document type declaration, possibly with an internal subset in brackets.
                    std::size_t j = 2;
                    // The declaration ends at the first closing angle bracket that is neither in
                    // quotes nor inside the square brackets of an internal subset. Entity
                    // declarations in the subset have closing brackets of their own, which would
                    // otherwise end the scan too early.
                    int depth = 0;
                    char quote = 0;
                    for (; j < rest.size(); j++)
                    {
                        char c = rest[j];
                        if (quote)
                        {
                            // Only the same quote character closes a literal, so an apostrophe
                            // within double quotes is plain text, as are brackets.
                            if (c == quote)
                                quote = 0;
                        }
                        else if (c == '"' || c == '\'')
                            quote = c;
                        else if (c == '[')
                            depth++;
                        else if (c == ']')
                            depth--;
                        else if (c == '>' && depth <= 0)
                            break;
                    }
                    if (j >= rest.size())
                        return Scan::NeedMore;
                    i += j + 1;
                }
                else
                {
                    std::size_t j = 1;
                    while (j < rest.size() && !IsXmlSpace(rest[j]) && rest[j] != '/' && rest[j] != '>')
                        j++;
                    // A name that touches the end of the text may go on in the next chunk, so it
                    // is not compared until its delimiter has been seen.
                    if (j >= rest.size())
                        return Scan::NeedMore;
                    // The name is compared whole and with its case, so a root element with a
                    // namespace prefix gives Other.
                    return rest.substr(1, j - 1) == ColladaDocument::RootName ? Scan::Collada : Scan::Other;
                }
            }
        }

        // Lets pugixml save into a standard stream. The write callback returns nothing, so a
        // failure is kept in a flag that Export checks after saving.
        class StreamWriter : public pugi::xml_writer
        {
        public:
            explicit StreamWriter(std::ostream& stream) : stream(stream) {}
            void write(const void* data, size_t size) override
            {
                // After the first failure the later chunks are dropped, so no data follows a gap
                // in the output.
                if (!failed && !StreamBytes::Write(stream, data, static_cast<std::int64_t>(size)))
                    failed = true;
            }
            bool failed = false;

        private:
            std::ostream& stream;
        };

        // Copies the float's bytes, because an element's place in the byte vector need not be
        // aligned for a float. There is no range check: the caller must have extended the vector
        // beforehand.
        void PutFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float value)
        {
            std::memcpy(bytes.data() + at, &value, 4);
        }

        // The reading counterpart of PutFloat. It checks the range, since on export the offsets
        // come from the caller's model data.
        float GetFloat(const std::vector<std::uint8_t>& bytes, std::size_t at)
        {
            if (at + 4 > bytes.size())
                throw IndexOutOfRangeException("Vertex element outside the vertex data.");
            float value;
            std::memcpy(&value, bytes.data() + at, 4);
            return value;
        }

        // Holds the import state: document and model are references that must outlive the
        // converter, and the methods append to the model as they walk the nodes.
        struct Converter
        {
            const ColladaDocument& document;
            ModelData& model;

            // Appends the node's bone, then its subtree, then its own meshes. Bones therefore
            // stand in pre-order, with a parent before its children: a node A with children B and
            // C gives A 0, B 1 and C 2 in an empty model. Meshes of descendants come before those
            // of the node itself.
            void AddNode(const ColladaNode& node, int parentBone, const Matrix& parentTransform)
            {
                // Taken before the push and the recursion, both of which change the size it is
                // read from.
                int index = static_cast<int>(model.Bones.size());
                ModelBoneData bone;
                bone.ParentBoneIndex = parentBone;
                bone.Name = node.Name;
                // With row vectors the node's own transform applies first and parentTransform
                // after it.
                bone.Transform = node.Transform * parentTransform;
                model.Bones.push_back(std::move(bone));
                // Children get the identity, because bone transforms are relative to the parent;
                // passing the unit scale on would apply it again at each level.
                for (const auto& child : node.Children)
                    AddNode(*child, index, Matrix::Identity);
                for (const ColladaGeometry* geometry : node.Instances)
                {
                    if (!geometry->Mesh)
                        throw InvalidOperationException("The COLLADA geometry has no mesh.");
                    ConvertMesh(*geometry->Mesh, index);
                }
            }

            // Adds one mesh record per geometry instance, so a geometry used by two nodes is
            // converted twice, once for each bone. The mesh takes its name from the bone, not from
            // the geometry.
            void ConvertMesh(const ColladaMesh& mesh, int bone)
            {
                ModelMeshData record;
                record.Name = model.Bones[bone].Name;
                record.ParentBoneIndex = bone;
                model.Meshes.push_back(std::move(record));
                std::size_t meshIndex = model.Meshes.size() - 1;
                for (const ColladaPrimitives& primitives : mesh.Primitives)
                    ConvertPrimitives(primitives, meshIndex);
            }

            // Follows an input to its accessor and float array, and throws when a link is missing.
            // The accessor goes back through the reference parameter, the values through the
            // result.
            static const std::vector<float>& ValuesOf(const ColladaInput& input, const ColladaAccessor*& accessor)
            {
                if (!input.Source || !input.Source->Accessor)
                    throw InvalidOperationException("The COLLADA source has no accessor.");
                accessor = input.Source->Accessor.get();
                if (!accessor->Source)
                    throw InvalidOperationException("The COLLADA accessor has no float array.");
                return accessor->Source->Values;
            }

            // Turns one primitive element into one mesh part. Corners are written out in full, one
            // vertex for each, into the region at the end of the shared buffer; merging equal
            // vertices is left to IndexVertices.
            void ConvertPrimitives(const ColladaPrimitives& primitives, std::size_t meshIndex)
            {
                if (primitives.Inputs.empty())
                    throw InvalidOperationException("The COLLADA primitive element has no inputs.");

                // 1. Vertex layout.
                std::vector<VertexElement> elements;
                // Runs parallel to elements: entry e is the input that fills element e. Inputs of
                // other semantics are in neither list.
                std::vector<const ColladaInput*> elementInputs;
                int offset = 0;
                for (const ColladaInput& input : primitives.Inputs)
                {
                    VertexElementFormat format;
                    int size;
                    if (input.Semantic == "POSITION" || input.Semantic == "NORMAL")
                        format = VertexElementFormat::Float3, size = 12;
                    else if (input.Semantic == "TEXCOORD")
                        format = VertexElementFormat::Float2, size = 8;
                    else if (input.Semantic == "COLOR")
                        format = VertexElementFormat::NormalizedUByte4, size = 4;
                    else
                        continue;
                    // Set 0 adds no number, so two texture sets give the names TEXCOORD and
                    // TEXCOORD1.
                    std::string name = input.Semantic + (input.Set != 0 ? std::to_string(input.Set) : std::string());
                    elements.emplace_back(offset, format, name);
                    elementInputs.push_back(&input);
                    // Elements are packed without gaps: position, normal and one texture
                    // coordinate in that order start at 0, 12 and 24.
                    offset += size;
                }
                auto declaration = std::make_shared<const VertexDeclaration>(elements);

                // 2. Buffer pair.
                std::size_t pairIndex = 0;
                // Declarations are compared by value, so parts of different meshes share a pair
                // when their layouts match. The limit of 65536 distinct vertices in IndexVertices
                // therefore holds for the sum of those parts. Each pair already in the model must
                // have a declaration, as it is dereferenced here.
                while (pairIndex < model.Buffers.size() && !(*model.Buffers[pairIndex].VertexDeclaration == *declaration))
                    pairIndex++;
                if (pairIndex == model.Buffers.size())
                {
                    ModelBuffersData pair;
                    pair.VertexDeclaration = declaration;
                    model.Buffers.push_back(std::move(pair));
                }

                // 3. Triangle list of tuple numbers, second and third corners swapped.
                // One vertex's index tuple spans every input offset; inputs may share an offset.
                std::int32_t maxOffset = 0;
                // Runs over all inputs, also those the layout skipped, because their indices still
                // take up room in each tuple.
                for (const ColladaInput& input : primitives.Inputs)
                {
                    if (input.Offset < 0)
                        throw IndexOutOfRangeException("Negative COLLADA input offset.");
                    maxOffset = std::max(maxOffset, input.Offset);
                }
                // The tuple width follows from the highest offset, not from the number of inputs:
                // three inputs with offsets 0, 1 and 1 have two indices per vertex.
                std::size_t inputCount = static_cast<std::size_t>(maxOffset) + 1;
                std::vector<std::int64_t> list;
                if (!primitives.VertexCounts.empty())
                {
                    // Number of the polygon's first tuple; it moves on by the polygon's corner
                    // count.
                    std::int64_t e = 0;
                    for (std::int32_t count : primitives.VertexCounts)
                    {
                        if (count == 3)
                        {
                            list.insert(list.end(), {e, e + 2, e + 1});
                            e += 3;
                        }
                        else if (count == 4)
                        {
                            // The quadrilateral is split along the diagonal from corner 0 to
                            // corner 2. Its second triangle 0, 2, 3 becomes 0, 3, 2 when swapped,
                            // written here from another starting corner as 2, 0, 3. With e = 3 the
                            // six entries are 3, 5, 4, 5, 3, 6.
                            list.insert(list.end(), {e, e + 2, e + 1, e + 2, e, e + 3});
                            e += 4;
                        }
                        else
                            throw NotSupportedException("Only triangles and quadrilaterals are supported in COLLADA polygons.");
                    }
                }
                else
                {
                    // Without vertex counts the indices are a plain triangle list, and what does
                    // not fill a triangle is left out: 14 indices at two per tuple are 7 tuples,
                    // which give 2 triangles.
                    std::int64_t tuples = static_cast<std::int64_t>(primitives.Indices.size() / inputCount);
                    for (std::int64_t t = 0; t < tuples / 3; t++)
                        list.insert(list.end(), {3 * t, 3 * t + 2, 3 * t + 1});
                }

                // 4. Vertex region.
                ModelBuffersData& pair = model.Buffers[pairIndex];
                std::size_t stride = static_cast<std::size_t>(declaration->VertexStride());
                std::size_t n = list.size();
                // The old size is where this part's bytes begin, so it must be read before the
                // extension.
                std::size_t v0 = pair.Vertices.size();
                pair.Vertices = ColladaModelFormat::Extend(pair.Vertices, stride * n);

                // 5. Filling.
                ModelMeshPartData part;
                bool hasBox = false;
                const auto& declared = declaration->Elements();
                for (std::size_t e = 0; e < declared.size(); e++)
                {
                    // Relies on the declaration keeping the elements in the order in which they
                    // were passed to it.
                    const ColladaInput& input = *elementInputs[e];
                    const ColladaAccessor* accessor = nullptr;
                    const std::vector<float>& values = ValuesOf(input, accessor);
                    const std::string& semantic = input.Semantic;
                    // Number of floats read per vertex. It is independent of the accessor's
                    // stride, which may be larger.
                    std::size_t count = semantic == "TEXCOORD" ? 2 : semantic == "COLOR" ? 4 : 3;
                    for (std::size_t j = 0; j < n; j++)
                    {
                        // Place of this input's index in the interleaved list: tuple 5 with two
                        // indices per tuple and offset 1 is entry 11.
                        std::int64_t p = list[j] * static_cast<std::int64_t>(inputCount) + input.Offset;
                        if (p < 0 || p >= static_cast<std::int64_t>(primitives.Indices.size()))
                            throw IndexOutOfRangeException("COLLADA index outside the index list.");
                        // Worked out in 64 bits, so that large file values cannot overflow before
                        // the range check. Offset 2, stride 3 and index 4 give 14, and a position
                        // then needs floats 14 to 16.
                        std::int64_t first = std::int64_t{accessor->Offset} + std::int64_t{accessor->Stride} * primitives.Indices[p];
                        if (first < 0 || first + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(values.size()))
                            throw IndexOutOfRangeException("COLLADA accessor position outside the float array.");
                        const float* v = values.data() + first;
                        std::size_t at = v0 + j * stride + static_cast<std::size_t>(declared[e].Offset());
                        if (semantic == "POSITION")
                        {
                            Vector3 position(v[0], v[1], v[2]);
                            // The first position starts the box as a single point; a union with
                            // the default box would let that box's own extent into the result.
                            part.BoundingBox = hasBox ? BoundingBox::Union(part.BoundingBox, position) : BoundingBox(position, position);
                            hasBox = true;
                            PutFloat(pair.Vertices, at, v[0]);
                            PutFloat(pair.Vertices, at + 4, v[1]);
                            PutFloat(pair.Vertices, at + 8, v[2]);
                        }
                        else if (semantic == "NORMAL")
                        {
                            float length = MathHelpers::Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
                            PutFloat(pair.Vertices, at, v[0] / length);
                            PutFloat(pair.Vertices, at + 4, v[1] / length);
                            PutFloat(pair.Vertices, at + 8, v[2] / length);
                        }
                        else if (semantic == "TEXCOORD")
                        {
                            PutFloat(pair.Vertices, at, v[0]);
                            // The second coordinate is measured from the opposite edge, so 0.25
                            // becomes 0.75. BuildMesh applies the same formula on export, which
                            // undoes it.
                            PutFloat(pair.Vertices, at + 4, 1.0f - v[1]);
                        }
                        else
                        {
                            // The four bytes are stored in the order R, G, B, A, and BuildMesh
                            // reads them back in that order.
                            Color c(v[0], v[1], v[2], v[3]);
                            pair.Vertices[at] = c.R();
                            pair.Vertices[at + 1] = c.G();
                            pair.Vertices[at + 2] = c.B();
                            pair.Vertices[at + 3] = c.A();
                        }
                    }
                }

                // 6. Part record.
                part.BuffersDataIndex = static_cast<std::int32_t>(pairIndex);
                // Counted in vertices here, yet it is also the start in the final index data,
                // because IndexVertices writes one index per source vertex in the same order. With
                // a stride of 32, a region that starts at byte 640 gives 20.
                part.StartIndex = static_cast<std::int32_t>(v0 / stride);
                part.IndicesCount = static_cast<std::int32_t>(n);
                ModelMeshData& mesh = model.Meshes[meshIndex];
                // The first part's box is taken as it is, so the mesh's default box does not enter
                // the union. The test must come before the part is added.
                mesh.BoundingBox = mesh.Parts.empty() ? part.BoundingBox : BoundingBox::Union(mesh.BoundingBox, part.BoundingBox);
                mesh.Parts.push_back(part);
            }
        };

        // Holds the export state. Objects it creates are registered in the document at once, so
        // later steps can find them by id; the model and the document must outlive the builder.
        struct DocumentBuilder
        {
            const ModelData& model;
            ColladaDocument& document;
            // One flag per bone, set when BuildNode enters it.
            std::vector<bool> visited;

            static std::string GeometryId(const ModelMeshData& mesh, std::size_t part)
            {
                return mesh.Name.value_or("") + ColladaModelFormat::GeometryIdSeparator + std::to_string(part);
            }

            // Creates the object in the caller's slot and registers its address. The slot's
            // pointer may be moved into a list afterwards, since the object itself stays where it
            // is.
            template <typename T>
            T& Named(std::unique_ptr<T>& slot, std::string id, std::optional<std::string> name)
            {
                slot = std::make_unique<T>();
                slot->Id = std::move(id);
                slot->Name = std::move(name);
                document.Register(*slot->Id, *slot);
                return *slot;
            }

            // Builds the mesh of one part with only the vertices that part uses. Each vertex
            // element becomes a source of its own, and all sources are numbered alike, so one
            // vertex number serves every input.
            std::unique_ptr<ColladaMesh> BuildMesh(const std::string& geometryId, const ModelMeshPartData& part)
            {
                auto mesh = std::make_unique<ColladaMesh>();
                ColladaPrimitives& primitives = mesh->Primitives.emplace_back();
                if (part.BuffersDataIndex < 0 || static_cast<std::size_t>(part.BuffersDataIndex) >= model.Buffers.size())
                    throw IndexOutOfRangeException("The mesh part names no buffer pair.");
                const ModelBuffersData& pair = model.Buffers[part.BuffersDataIndex];
                if (pair.Vertices.empty() || pair.Indices.empty())
                    throw IndexOutOfRangeException("The mesh part's buffer pair is empty.");
                if (!pair.VertexDeclaration)
                    throw InvalidOperationException("The buffer pair has no vertex declaration.");
                const auto& elements = pair.VertexDeclaration->Elements();
                std::size_t stride = static_cast<std::size_t>(pair.VertexDeclaration->VertexStride());

                // Compact numbering of the vertices the part uses, in order of first use.
                std::unordered_map<std::uint16_t, std::int32_t> numbers;
                std::vector<std::uint16_t> order;
                for (std::int64_t i = 0; i < part.IndicesCount; i++)
                {
                    // Swaps the second and third corner of each triangle back: with StartIndex 6
                    // the index positions are read as 6, 8, 7.
                    std::int64_t position = std::int64_t{part.StartIndex} + i + (i % 3 == 1 ? 1 : i % 3 == 2 ? -1 : 0);
                    // Positions count 16-bit indices while the data is in bytes, so position p
                    // needs bytes 2p and 2p + 1.
                    if (position < 0 || 2 * position + 2 > static_cast<std::int64_t>(pair.Indices.size()))
                        throw IndexOutOfRangeException("Mesh part index outside the index data.");
                    // Indices are stored low byte first: the bytes 44 and 1 give 300.
                    auto v = static_cast<std::uint16_t>(pair.Indices[2 * position] | (pair.Indices[2 * position + 1] << 8));
                    auto [found, added] = numbers.emplace(v, static_cast<std::int32_t>(order.size()));
                    if (added)
                        order.push_back(v);
                    // The vertex number is repeated once per element, because each input below
                    // gets its own offset in the tuple. With three elements, vertex 4 is written
                    // as 4, 4, 4.
                    primitives.Indices.insert(primitives.Indices.end(), elements.size(), found->second);
                }

                for (std::size_t k = 0; k < elements.size(); k++)
                {
                    const VertexElement& e = elements[k];
                    std::unique_ptr<ColladaSource> created;
                    // The ids of the float array and of the vertices object extend the source's
                    // id, which in turn extends the geometry id.
                    Named(created, geometryId + ColladaModelFormat::SourceIdSeparator + e.Semantic(), std::nullopt);
                    mesh->Sources.push_back(std::move(created));
                    ColladaSource& src = *mesh->Sources.back();
                    Named(src.FloatArray, *src.Id + ColladaModelFormat::FloatArraySuffix, std::nullopt);
                    src.Accessor = std::make_unique<ColladaAccessor>();
                    src.Accessor->Source = src.FloatArray.get();
                    const std::string& semantic = e.SemanticName();
                    int width = semantic == "POSITION" || semantic == "NORMAL" ? 3 : semantic == "TEXCOORD" ? 2 : semantic == "COLOR" ? 4 : 1;
                    // The values are packed tightly, so the stride equals the number of floats per
                    // vertex and the accessor's offset stays 0.
                    src.Accessor->Stride = width;
                    std::vector<float>& values = src.FloatArray->Values;
                    if (width > 1)
                    {
                        values.resize(order.size() * width);
                        for (std::size_t n = 0; n < order.size(); n++)
                        {
                            std::size_t at = order[n] * stride + static_cast<std::size_t>(e.Offset());
                            float* out = values.data() + n * width;
                            if (semantic == "COLOR")
                            {
                                // Four bytes are read directly here, so the range is checked at
                                // this point; the float branches rely on GetFloat for it.
                                if (at + 4 > pair.Vertices.size())
                                    throw IndexOutOfRangeException("Vertex element outside the vertex data.");
                                for (int c = 0; c < 4; c++)
                                    out[c] = pair.Vertices[at + c] / 255.0f;
                            }
                            else if (semantic == "TEXCOORD")
                            {
                                out[0] = GetFloat(pair.Vertices, at);
                                out[1] = 1.0f - GetFloat(pair.Vertices, at + 4);
                            }
                            else
                                for (int c = 0; c < 3; c++)
                                    out[c] = GetFloat(pair.Vertices, at + 4 * c);
                        }
                    }
                    if (semantic == "POSITION")
                    {
                        // Must precede the input below, which stores a pointer to this object.
                        Named(mesh->Vertices, *src.Id + ColladaModelFormat::VerticesSuffix, std::nullopt);
                        mesh->Vertices->Semantic = "POSITION";
                        mesh->Vertices->Source = &src;
                    }
                    ColladaInput& input = primitives.Inputs.emplace_back();
                    // In COLLADA a primitive reaches its positions through the vertices element,
                    // by an input with the semantic VERTEX; other semantics refer to their source
                    // directly.
                    input.Semantic = semantic == "POSITION" ? "VERTEX" : semantic;
                    input.Set = e.SemanticIndex();
                    input.Offset = static_cast<std::int32_t>(k);
                    input.Source = &src;
                    input.Vertices = semantic == "POSITION" ? mesh->Vertices.get() : nullptr;
                }
                // Positions are found only while going through the elements, so their absence can
                // be told only after the loop.
                if (!mesh->Vertices)
                    throw InvalidOperationException("A mesh part without positions cannot be exported.");
                return mesh;
            }

            // Builds the node of one bone with its whole subtree, finding the children by
            // searching all bones for this parent index. Bone names become node ids, so they must
            // be present, and Register refuses a duplicate.
            std::unique_ptr<ColladaNode> BuildNode(std::size_t boneIndex)
            {
                // A bone has one parent index, so it can be reached a second time only through a
                // cycle. A bone 0 that names itself as parent would find itself as its child and
                // recurse without end but for this test.
                if (visited[boneIndex])
                    throw InvalidOperationException("The bone hierarchy has a cycle.");
                visited[boneIndex] = true;
                const ModelBoneData& bone = model.Bones[boneIndex];
                if (!bone.Name)
                    throw ArgumentException("A bone without a name cannot be exported.");
                std::unique_ptr<ColladaNode> node;
                Named(node, *bone.Name, bone.Name);
                node->Transform = bone.Transform;
                for (std::size_t i = 0; i < model.Bones.size(); i++)
                    if (model.Bones[i].ParentBoneIndex == static_cast<std::int32_t>(boneIndex))
                        node->Children.push_back(BuildNode(i));
                // Each part was made a geometry of its own, so a mesh with three parts gives its
                // bone's node three instances. Resolving them requires that the geometries are
                // already registered.
                for (const ModelMeshData& mesh : model.Meshes)
                    if (mesh.ParentBoneIndex == static_cast<std::int32_t>(boneIndex))
                        for (std::size_t p = 0; p < mesh.Parts.size(); p++)
                            node->Instances.push_back(document.Resolve<ColladaGeometry>("#" + GeometryId(mesh, p)));
                return node;
            }
        };
    }

    // Keeps a pointer to the data instead of copying the bytes, so the vector must outlive the key
    // and stay unchanged. The caller must make sure that count bytes from start lie within it.
    VertexKey::VertexKey(const std::vector<std::uint8_t>& data, std::int32_t start, std::int32_t count)
        : Data(&data), Start(start), Count(count)
    {
        // Unsigned arithmetic lets the sum wrap around without undefined behaviour. The weight
        // depends on the byte's place, so reordered bytes usually differ in hash: the bytes 1, 2
        // give 977 + 2 * 8896 = 18769.
        std::uint32_t hash = 0;
        const std::uint8_t* bytes = data.data() + start;
        for (std::int32_t i = 0; i < count; i++)
            hash += (static_cast<std::uint32_t>(i) * 7919u + 977u) * bytes[i];
        Hash = static_cast<std::int32_t>(hash);
    }

    // The hash is compared first as a cheap way out; equal hashes prove nothing, so the bytes
    // decide. Equality is bitwise, hence vertices that hold 0.0 and -0.0 remain distinct.
    bool operator==(const VertexKey& a, const VertexKey& b)
    {
        return a.Hash == b.Hash && a.Data->size() == b.Data->size() && a.Count == b.Count &&
               std::memcmp(a.Data->data() + a.Start, b.Data->data() + b.Start, static_cast<std::size_t>(a.Count)) == 0;
    }

    pugi::xml_node ColladaModelFormat::AddElement(pugi::xml_node parent, const char* name)
    {
        pugi::xml_node element = parent.append_child(name);
        // Only an element placed directly under the document node, that is the root, carries the
        // namespace; elements below it inherit it.
        if (parent.type() == pugi::node_document)
            element.append_attribute("xmlns").set_value(ColladaDocument::Namespace);
        return element;
    }

    // Reads no more of the head than it needs and then returns to the starting position, so that
    // the caller can go on to import from the same stream. A stream that cannot report its
    // position is refused before anything is read.
    bool ColladaModelFormat::IsColladaFile(std::istream& stream)
    {
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        // Bounds the work on a file with a very long prologue; if the first element has not been
        // settled by then, the answer is false.
        constexpr std::int64_t limit = 65536;
        std::string head;
        Scan result = Scan::NeedMore;
        while (result == Scan::NeedMore && static_cast<std::int64_t>(head.size()) < limit)
        {
            char chunk[4096];
            std::int64_t got = StreamBytes::Read(stream, chunk, sizeof(chunk));
            if (got <= 0)
                break;
            head.append(chunk, static_cast<std::size_t>(got));
            // Scans the collected head again from its start, since a construct may span two
            // chunks.
            result = FirstElement(head);
        }
        StreamBytes::SeekTo(stream, *position);
        return result == Scan::Collada;
    }

    // Accepts a root element of any name, as the document's constructor does not check it; that
    // test belongs to IsColladaFile. The COLLADA document lives only for this call, and the model
    // takes its own copies of names and values.
    std::unique_ptr<ModelData> ColladaModelFormat::Import(std::istream& stream)
    {
        std::vector<std::uint8_t> text = StreamBytes::ReadAll(stream);
        pugi::xml_document xml;
        // The default options expand only the predefined and numeric character references: document
        // type declarations are skipped, so no entity of a DTD is ever defined, let alone fetched.
        pugi::xml_parse_result parsed = xml.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
        if (!parsed)
            throw FormatException(std::string("Invalid XML in the COLLADA document: ") + parsed.description());
        pugi::xml_node root = xml.document_element();
        if (!root)
            throw FormatException("The COLLADA document has no root element.");
        ColladaDocument document(root);
        auto model = std::make_unique<ModelData>();
        ToModelData(document, *model);
        return model;
    }

    // Expects an empty model: the parent index 0 used below means the synthetic root only if that
    // is the first bone, and the last loop indexes every pair in the model.
    void ColladaModelFormat::ToModelData(const ColladaDocument& document, ModelData& model)
    {
        if (!document.Scene.VisualScene)
            throw InvalidOperationException("The COLLADA document has no visual scene.");
        Converter converter{document, model};
        const auto& roots = document.Scene.VisualScene->Nodes;
        // Brings the document's units to metres. The scale goes into the top nodes' transforms and
        // leaves the vertex data alone: a file in centimetres, with a unit of 0.01, gets a scale
        // of 0.01.
        Matrix unitScale = Matrix::CreateScale(document.Asset.UnitMeter);
        // A single top node becomes the root bone itself. With several, an added identity bone
        // joins them, so that the model still has one root. A scene without nodes yields no bones.
        if (roots.size() < 2)
        {
            for (const auto& root : roots)
                converter.AddNode(*root, -1, unitScale);
        }
        else
        {
            ModelBoneData root;
            root.ParentBoneIndex = -1;
            root.Name = SyntheticRootName;
            root.Transform = Matrix::Identity;
            model.Bones.push_back(std::move(root));
            for (const auto& node : roots)
                converter.AddNode(*node, 0, unitScale);
        }
        // Runs after all nodes, because parts keep being appended to the shared pairs during the
        // walk, and indexing earlier would change the vertex positions they count on.
        for (ModelBuffersData& pair : model.Buffers)
        {
            std::vector<std::uint8_t> vertices, indices;
            IndexVertices(pair.VertexDeclaration->VertexStride(), pair.Vertices, vertices, indices);
            pair.Vertices = std::move(vertices);
            pair.Indices = std::move(indices);
        }
    }

    // Replaces equal vertices by one copy each, in order of first appearance, and writes one
    // 16-bit index for every source vertex. Source vertices A, B, A give the vertices A, B and the
    // indices 0, 1, 0. The source must not be one of the output vectors, as it is read until the
    // end.
    void ColladaModelFormat::IndexVertices(int stride, const std::vector<std::uint8_t>& source, std::vector<std::uint8_t>& vertices,
                                           std::vector<std::uint8_t>& indices)
    {
        if (stride == 0)
            throw DivideByZeroException("The vertex stride is zero.");
        if (stride < 0)
            throw ArgumentOutOfRangeException("stride");
        std::size_t count = source.size() / static_cast<std::size_t>(stride);
        struct KeyHash
        {
            // The cast to unsigned keeps a negative hash from being sign-extended to a wider size.
            std::size_t operator()(const VertexKey& key) const { return static_cast<std::uint32_t>(key.Hash); }
        };
        std::unordered_map<VertexKey, std::uint32_t, KeyHash> map;
        map.reserve(count);
        std::vector<std::int32_t> firstStarts;
        indices.assign(2 * count, 0);
        for (std::size_t i = 0; i < count; i++)
        {
            VertexKey key(source, static_cast<std::int32_t>(i * stride), stride);
            // A known vertex returns its earlier number; a new one gets the next free number,
            // which equals the count of vertices kept so far.
            auto [found, added] = map.emplace(key, static_cast<std::uint32_t>(firstStarts.size()));
            if (added)
            {
                // Index 65535 is the highest that fits in 16 bits, so the 65536th distinct vertex
                // is still accepted and the next one throws.
                if (firstStarts.size() >= 65536)
                    throw InvalidOperationException("More than 65536 distinct vertices in one buffer pair.");
                firstStarts.push_back(key.Start);
            }
            indices[2 * i] = static_cast<std::uint8_t>(found->second);
            indices[2 * i + 1] = static_cast<std::uint8_t>(found->second >> 8);
        }
        vertices.assign(firstStarts.size() * static_cast<std::size_t>(stride), 0);
        for (std::size_t k = 0; k < firstStarts.size(); k++)
            std::memcpy(vertices.data() + k * stride, source.data() + firstStarts[k], static_cast<std::size_t>(stride));
    }

    // Builds geometries before nodes, because BuildNode resolves the geometries by id. The asset
    // keeps its default unit of one metre, which suits imported models, whose unit scale is
    // already part of their bone transforms.
    std::unique_ptr<ColladaDocument> ColladaModelFormat::ToDocument(const ModelData& model)
    {
        if (model.Bones.empty())
            throw ArgumentOutOfRangeException("model");
        auto document = std::make_unique<ColladaDocument>();
        DocumentBuilder builder{model, *document, std::vector<bool>(model.Bones.size(), false)};
        auto& geometries = *document->GeometryLibraries.emplace_back(std::make_unique<ColladaLibraryGeometries>());
        for (const ModelMeshData& mesh : model.Meshes)
            for (std::size_t p = 0; p < mesh.Parts.size(); p++)
            {
                std::unique_ptr<ColladaGeometry> geometry;
                std::string id = DocumentBuilder::GeometryId(mesh, p);
                builder.Named(geometry, id, std::nullopt);
                geometry->Mesh = builder.BuildMesh(id, mesh.Parts[p]);
                geometries.Geometries.push_back(std::move(geometry));
            }
        auto& scenes = *document->VisualSceneLibraries.emplace_back(std::make_unique<ColladaLibraryVisualScenes>());
        std::unique_ptr<ColladaVisualScene> scene;
        builder.Named(scene, VisualSceneId, std::string(VisualSceneId));
        // Bone 0 is taken as the root of the hierarchy.
        scene->Nodes.push_back(builder.BuildNode(0));
        // The plain pointer is taken before the owner is moved into the library; the scene object
        // keeps its address.
        document->Scene.VisualScene = scene.get();
        scenes.VisualScenes.push_back(std::move(scene));
        return document;
    }

    // Builds the complete document before the first byte is written, so a model that cannot be
    // exported throws with the stream untouched. A failed write is reported only after saving,
    // when part of the text may already be in the stream.
    void ColladaModelFormat::Export(const ModelData& model, std::ostream& stream)
    {
        auto document = ToDocument(model);
        pugi::xml_document xml;
        pugi::xml_node root = AddElement(xml, ColladaDocument::RootName);
        document->Save(root);
        StreamWriter writer(stream);
        xml.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
        if (writer.failed)
            throw IOException("Cannot write the COLLADA document.");
    }
}
