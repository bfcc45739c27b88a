/*
 * Turns a COLLADA XML tree into linked objects and writes such objects back as XML. Each
 * constructor parses its own element and builds its children, while ColladaNamedObject enters
 * every object that has an id into the document's IdTable. References are resolved to pointers
 * during that same pass, so a target must be constructed before whatever refers to it: float
 * arrays before accessors, sources before vertices and inputs, geometries before nodes, visual
 * scenes before the scene. The Save methods walk the same structure and rebuild references as "#"
 * plus the target's id.
 */
#include "engine/media/data/collada/ColladaDocument.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/collada/ColladaModelFormat.h"
#include "engine/media/data/collada/ColladaText.h"

#include <cstring>

namespace Engine
{
    namespace
    {
        // The value is copied into a std::string because pugixml expects a terminated string,
        // which a string_view does not promise. The attribute is appended without looking for an
        // existing one, so set each name once per element.
        void SetAttribute(pugi::xml_node element, const char* name, std::string_view value)
        {
            element.append_attribute(name).set_value(std::string(value).c_str());
        }

        void SetAttribute(pugi::xml_node element, const char* name, std::int64_t value)
        {
            SetAttribute(element, name, std::to_string(value));
        }

        // Checks the count up front so that TransformOf can index the result directly. Numbers
        // beyond the needed ones are ignored.
        std::vector<float> TransformNumbers(pugi::xml_node element, std::size_t needed)
        {
            std::vector<float> numbers = ColladaText::ParseFloats(element.text().get());
            if (numbers.size() < needed)
                throw IndexOutOfRangeException("Too few numbers in a COLLADA transform.");
            return numbers;
        }

        Matrix TransformOf(pugi::xml_node element)
        {
            const char* name = element.name();
            if (std::strcmp(name, "matrix") == 0)
            {
                auto n = TransformNumbers(element, 16);
                // Swaps rows and columns between the file's layout and the engine's;
                // ColladaNode::Save transposes again to get back to the file's layout.
                return Matrix::Transpose(Matrix(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12],
                                                n[13], n[14], n[15]));
            }
            if (std::strcmp(name, "translate") == 0)
            {
                auto n = TransformNumbers(element, 3);
                return Matrix::CreateTranslation(n[0], n[1], n[2]);
            }
            if (std::strcmp(name, "rotate") == 0)
            {
                auto n = TransformNumbers(element, 4);
                // The file gives the angle in degrees as the fourth number, after the axis; 90
                // becomes 90 / 180 * 3.1415927, about 1.5708 radians.
                return Matrix::CreateFromAxisAngle(Vector3(n[0], n[1], n[2]), n[3] / 180.0f * 3.1415927f);
            }
            // Whatever is not matched above is taken as a scale, so call this only for elements
            // that IsTransform accepts. A new transform kind has to be added to both functions.
            auto n = TransformNumbers(element, 3);
            return Matrix::CreateScale(n[0], n[1], n[2]);
        }

        bool IsTransform(pugi::xml_node element)
        {
            const char* name = element.name();
            return std::strcmp(name, "matrix") == 0 || std::strcmp(name, "translate") == 0 || std::strcmp(name, "rotate") == 0 ||
                   std::strcmp(name, "scale") == 0;
        }
    }

    // Named objects

    ColladaNamedObject::ColladaNamedObject(ColladaDocument& document, pugi::xml_node element, std::string_view idSuffix)
    {
        // An object without an id is still built, but no reference can find it. The id is stored
        // and registered with the suffix, so lookups must pass the same suffix.
        if (auto id = element.attribute("id"))
        {
            Id = std::string(id.value()) + std::string(idSuffix);
            // The table keeps the address of this object, so a named object must not move
            // afterwards. That is why the owners hold named objects through make_unique, while
            // unnamed inputs and primitives can be stored by value.
            document.Register(*Id, *this);
        }
        if (auto name = element.attribute("name"))
            Name = name.value();
    }

    void ColladaNamedObject::Save(pugi::xml_node element) const
    {
        if (Id)
            SetAttribute(element, "id", *Id);
        if (Name)
            SetAttribute(element, "name", *Name);
    }

    ColladaFloatArray::ColladaFloatArray(ColladaDocument& document, pugi::xml_node element) : ColladaNamedObject(document, element)
    {
        Values = ColladaText::ParseFloats(element.text().get());
    }

    void ColladaFloatArray::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        // The count is taken from Values at the time of writing, so it matches the text even after
        // the array has been changed.
        SetAttribute(element, "count", static_cast<std::int64_t>(Values.size()));
        std::string text;
        ColladaText::AppendFloats(text, Values.data(), Values.size());
        element.text().set(text.c_str());
    }

    ColladaAccessor::ColladaAccessor(ColladaDocument& document, pugi::xml_node element)
    {
        // The array is looked up by id in the whole document, not taken from the enclosing source.
        // Offset and Stride keep their declared defaults when the attributes are missing.
        Source = document.Resolve<ColladaFloatArray>(ColladaText::RequiredAttribute(element, "source"));
        if (auto offset = element.attribute("offset"))
            Offset = ColladaText::ParseInt(offset.value());
        if (auto stride = element.attribute("stride"))
            Stride = ColladaText::ParseInt(stride.value());
    }

    void ColladaAccessor::Save(pugi::xml_node element) const
    {
        SetAttribute(element, "source", "#" + Source->Id.value_or(""));
        SetAttribute(element, "offset", Offset);
        // The number of elements, not of floats: 12 floats with a stride of 3 give 4. A zero
        // stride writes 0 instead of dividing by zero.
        SetAttribute(element, "count", Stride != 0 ? static_cast<std::int64_t>(Source->Values.size()) / Stride : 0);
        SetAttribute(element, "stride", Stride);
        // Writes one param per component, so a stride of 3 yields three float params.
        for (int i = 0; i < Stride; i++)
            SetAttribute(ColladaModelFormat::AddElement(element, "param"), "type", "float");
    }

    ColladaSource::ColladaSource(ColladaDocument& document, pugi::xml_node element) : ColladaNamedObject(document, element)
    {
        // The array has to be built before the accessor, whose constructor looks it up by id.
        if (auto array = element.child("float_array"))
            FloatArray = std::make_unique<ColladaFloatArray>(document, array);
        if (auto technique = element.child("technique_common"))
            if (auto accessor = technique.child("accessor"))
                Accessor = std::make_unique<ColladaAccessor>(document, accessor);
    }

    void ColladaSource::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        if (FloatArray)
            FloatArray->Save(ColladaModelFormat::AddElement(element, "float_array"));
        if (Accessor)
            Accessor->Save(ColladaModelFormat::AddElement(ColladaModelFormat::AddElement(element, "technique_common"), "accessor"));
    }

    ColladaVertices::ColladaVertices(ColladaDocument& document, pugi::xml_node element) : ColladaNamedObject(document, element)
    {
        pugi::xml_node input = ColladaText::RequiredChild(element, "input");
        Semantic = ColladaText::RequiredAttribute(input, "semantic");
        // Sources must already be registered, which ColladaMesh ensures by reading them first.
        Source = document.Resolve<ColladaSource>(ColladaText::RequiredAttribute(input, "source"));
    }

    void ColladaVertices::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        pugi::xml_node input = ColladaModelFormat::AddElement(element, "input");
        SetAttribute(input, "semantic", Semantic);
        SetAttribute(input, "source", "#" + Source->Id.value_or(""));
    }

    ColladaInput::ColladaInput(ColladaDocument& document, pugi::xml_node element)
    {
        Offset = ColladaText::ParseInt(ColladaText::RequiredAttribute(element, "offset"));
        Semantic = ColladaText::RequiredAttribute(element, "semantic");
        if (auto set = element.attribute("set"))
            Set = ColladaText::ParseInt(set.value());
        std::string_view reference = ColladaText::RequiredAttribute(element, "source");
        // Resolved as the common base first, since an input may refer either to a vertices element
        // or directly to a source.
        auto* target = document.Resolve<ColladaNamedObject>(reference);
        if (auto* vertices = dynamic_cast<ColladaVertices*>(target))
        {
            // An input naming a vertices element takes over the source and semantic found there,
            // so users of Source need not follow the extra step. Vertices is kept so that Save can
            // write the original reference.
            Vertices = vertices;
            Source = vertices->Source;
            Semantic = vertices->Semantic;
        }
        else
            Source = document.Resolve<ColladaSource>(reference);
    }

    void ColladaInput::Save(pugi::xml_node element) const
    {
        SetAttribute(element, "semantic", Semantic);
        // A set of 0 is left out, even if the file that was read spelled it out.
        if (Set != 0)
            SetAttribute(element, "set", Set);
        // Source already points past the vertices element, so the vertices object is preferred
        // here to name the same target that was read.
        const ColladaNamedObject* target = Vertices ? static_cast<const ColladaNamedObject*>(Vertices) : Source;
        SetAttribute(element, "source", "#" + (target ? target->Id.value_or("") : std::string()));
        SetAttribute(element, "offset", Offset);
    }

    ColladaPrimitives::ColladaPrimitives(ColladaDocument& document, pugi::xml_node element)
    {
        for (pugi::xml_node input : element.children("input"))
            Inputs.emplace_back(document, input);
        for (pugi::xml_node counts : element.children("vcount"))
        {
            auto values = ColladaText::ParseInts(counts.text().get());
            VertexCounts.insert(VertexCounts.end(), values.begin(), values.end());
        }
        // Numbers from several p elements are joined into one list in document order, just as the
        // vcount lists are above.
        for (pugi::xml_node p : element.children("p"))
        {
            auto values = ColladaText::ParseInts(p.text().get());
            Indices.insert(Indices.end(), values.begin(), values.end());
        }
    }

    void ColladaPrimitives::Save(pugi::xml_node element) const
    {
        // Each corner takes one index per input and each triangle three corners: 36 indices with 2
        // inputs make 36 / 2 / 3 = 6 triangles. Without inputs the count is 0, which avoids a
        // division by zero.
        std::int64_t triangles = Inputs.empty() ? 0 : static_cast<std::int64_t>(Indices.size() / Inputs.size() / 3);
        SetAttribute(element, "count", triangles);
        for (const ColladaInput& input : Inputs)
            input.Save(ColladaModelFormat::AddElement(element, "input"));
        std::string text;
        // Only an estimate, three digits and a space per index, to save reallocations; longer
        // numbers still fit because the string grows.
        text.reserve(Indices.size() * 4);
        for (std::size_t i = 0; i < Indices.size(); i++)
        {
            if (i > 0)
                text += ' ';
            text += std::to_string(Indices[i]);
        }
        ColladaModelFormat::AddElement(element, "p").text().set(text.c_str());
    }

    ColladaMesh::ColladaMesh(ColladaDocument& document, pugi::xml_node element)
    {
        // The order matters: vertices refer to sources, and the inputs of the primitives refer to
        // either, all through the id table.
        for (pugi::xml_node source : element.children("source"))
            Sources.push_back(std::make_unique<ColladaSource>(document, source));
        Vertices = std::make_unique<ColladaVertices>(document, ColladaText::RequiredChild(element, "vertices"));
        // Primitives are grouped by kind in this order, not in document order, when a mesh mixes
        // them.
        for (const char* kind : {"polylist", "polygons", "triangles"})
            for (pugi::xml_node primitives : element.children(kind))
                Primitives.emplace_back(document, primitives);
    }

    void ColladaMesh::Save(pugi::xml_node element) const
    {
        for (const auto& source : Sources)
            source->Save(ColladaModelFormat::AddElement(element, "source"));
        // The reading constructor always sets Vertices, so this concerns a mesh put together in
        // some other way.
        if (!Vertices)
            throw InvalidOperationException("A COLLADA mesh without vertices cannot be written.");
        Vertices->Save(ColladaModelFormat::AddElement(element, "vertices"));
        for (const ColladaPrimitives& primitives : Primitives)
            primitives.Save(ColladaModelFormat::AddElement(element, "triangles"));
    }

    ColladaGeometry::ColladaGeometry(ColladaDocument& document, pugi::xml_node element) : ColladaNamedObject(document, element)
    {
        if (auto mesh = element.child("mesh"))
            Mesh = std::make_unique<ColladaMesh>(document, mesh);
    }

    void ColladaGeometry::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        if (Mesh)
            Mesh->Save(ColladaModelFormat::AddElement(element, "mesh"));
    }

    ColladaNode::ColladaNode(ColladaDocument& document, pugi::xml_node element, int depth) : ColladaNamedObject(document, element)
    {
        // Nodes are parsed recursively, so the limit keeps a deeply nested file from exhausting
        // the stack.
        if (depth > ColladaDocument::MaxNodeDepth)
            throw FormatException("COLLADA nodes nested too deeply.");
        for (pugi::xml_node child : element.children())
        {
            // Text and comments are children too in pugixml; only elements matter here.
            if (child.type() != pugi::node_element)
                continue;
            // Each later transform is multiplied on the left. With row vectors, the last one
            // listed therefore acts on a point first: translate 10 followed by scale 2 takes x = 1
            // to 1 * 2 + 10 = 12.
            if (IsTransform(child))
                Transform = TransformOf(child) * Transform;
            else if (std::strcmp(child.name(), "node") == 0)
                Children.push_back(std::make_unique<ColladaNode>(document, child, depth + 1));
            else if (std::strcmp(child.name(), "instance_geometry") == 0)
                Instances.push_back(document.Resolve<ColladaGeometry>(ColladaText::RequiredAttribute(child, "url")));
        }
    }

    void ColladaNode::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        // The separate transforms that were read are not kept, so the combined result is written
        // as a single matrix. After transposing, the fourth number in the text is M41 of
        // Transform.
        Matrix t = Matrix::Transpose(Transform);
        const float values[16] = {t.M11, t.M12, t.M13, t.M14, t.M21, t.M22, t.M23, t.M24,
                                  t.M31, t.M32, t.M33, t.M34, t.M41, t.M42, t.M43, t.M44};
        std::string text;
        ColladaText::AppendFloats(text, values, 16);
        ColladaModelFormat::AddElement(element, "matrix").text().set(text.c_str());
        for (const auto& child : Children)
            child->Save(ColladaModelFormat::AddElement(element, "node"));
        for (const ColladaGeometry* geometry : Instances)
        {
            pugi::xml_node instance = ColladaModelFormat::AddElement(element, "instance_geometry");
            SetAttribute(instance, "url", "#" + geometry->Id.value_or(""));
            if (Name)
                SetAttribute(instance, "name", *Name);
        }
    }

    // The suffix keeps visual scenes apart in the id table, so a scene may have the same id as,
    // say, a node without being rejected as a duplicate.
    ColladaVisualScene::ColladaVisualScene(ColladaDocument& document, pugi::xml_node element)
        : ColladaNamedObject(document, element, ColladaDocument::VisualSceneSuffix)
    {
        for (pugi::xml_node node : element.children("node"))
            Nodes.push_back(std::make_unique<ColladaNode>(document, node));
    }

    void ColladaVisualScene::Save(pugi::xml_node element) const
    {
        ColladaNamedObject::Save(element);
        for (const auto& node : Nodes)
            node->Save(ColladaModelFormat::AddElement(element, "node"));
    }

    // Unnamed parts

    ColladaAsset::ColladaAsset(ColladaDocument&, pugi::xml_node element)
    {
        if (auto unit = element.child("unit"))
            if (auto meter = unit.attribute("meter"))
                UnitMeter = ColladaText::ParseFloat(meter.value());
    }

    void ColladaAsset::Save(pugi::xml_node element) const
    {
        pugi::xml_node unit = ColladaModelFormat::AddElement(element, "unit");
        SetAttribute(unit, "name", "meter");
        SetAttribute(unit, "meter", ColladaText::FormatFloat(UnitMeter));
    }

    ColladaLibraryGeometries::ColladaLibraryGeometries(ColladaDocument& document, pugi::xml_node element)
    {
        for (pugi::xml_node geometry : element.children("geometry"))
            Geometries.push_back(std::make_unique<ColladaGeometry>(document, geometry));
    }

    void ColladaLibraryGeometries::Save(pugi::xml_node element) const
    {
        for (const auto& geometry : Geometries)
            geometry->Save(ColladaModelFormat::AddElement(element, "geometry"));
    }

    ColladaLibraryVisualScenes::ColladaLibraryVisualScenes(ColladaDocument& document, pugi::xml_node element)
    {
        for (pugi::xml_node scene : element.children("visual_scene"))
            VisualScenes.push_back(std::make_unique<ColladaVisualScene>(document, scene));
    }

    void ColladaLibraryVisualScenes::Save(pugi::xml_node element) const
    {
        for (const auto& scene : VisualScenes)
            scene->Save(ColladaModelFormat::AddElement(element, "visual_scene"));
    }

    ColladaScene::ColladaScene(ColladaDocument& document, pugi::xml_node element)
    {
        pugi::xml_node instance = ColladaText::RequiredChild(element, "instance_visual_scene");
        // Needs the same suffix under which the visual scene was registered; without it the lookup
        // would look for a different key.
        VisualScene = document.Resolve<ColladaVisualScene>(ColladaText::RequiredAttribute(instance, "url"),
                                                           ColladaDocument::VisualSceneSuffix);
    }

    void ColladaScene::Save(pugi::xml_node element) const
    {
        pugi::xml_node instance = ColladaModelFormat::AddElement(element, "instance_visual_scene");
        // The stored id includes the suffix, and the visual scene writes that same id, so the two
        // match in the output.
        SetAttribute(instance, "url", "#" + (VisualScene ? VisualScene->Id.value_or("") : std::string()));
    }

    // The document

    ColladaDocument::ColladaDocument(pugi::xml_node root)
    {
        // The order here follows the references, not the file: libraries are picked by name, so
        // visual scenes may precede geometries in the XML. Asset and Scene can be assigned by
        // value because neither is in the id table.
        Asset = ColladaAsset(*this, ColladaText::RequiredChild(root, "asset"));
        for (pugi::xml_node library : root.children("library_geometries"))
            GeometryLibraries.push_back(std::make_unique<ColladaLibraryGeometries>(*this, library));
        for (pugi::xml_node library : root.children("library_visual_scenes"))
            VisualSceneLibraries.push_back(std::make_unique<ColladaLibraryVisualScenes>(*this, library));
        Scene = ColladaScene(*this, ColladaText::RequiredChild(root, "scene"));
    }

    void ColladaDocument::Save(pugi::xml_node root) const
    {
        SetAttribute(root, "version", Version);
        Asset.Save(ColladaModelFormat::AddElement(root, "asset"));
        for (const auto& library : GeometryLibraries)
            library->Save(ColladaModelFormat::AddElement(root, "library_geometries"));
        for (const auto& library : VisualSceneLibraries)
            library->Save(ColladaModelFormat::AddElement(root, "library_visual_scenes"));
        Scene.Save(ColladaModelFormat::AddElement(root, "scene"));
    }

    void ColladaDocument::Register(const std::string& id, ColladaNamedObject& object)
    {
        // emplace does not replace an existing entry, so the first object keeps its id and a
        // duplicate stops the load.
        if (!IdTable.emplace(id, &object).second)
            throw ArgumentException("An item with the same key has already been added. Key: " + id);
    }

    ColladaNamedObject* ColladaDocument::Find(std::string_view reference, std::string_view suffix) const
    {
        // Drops the leading '#' and adds the suffix, so "#Box" without a suffix looks up "Box".
        // The test for an empty reference is needed because substr(1) would throw
        // std::out_of_range on it.
        std::string key = std::string(reference.empty() ? reference : reference.substr(1)) + std::string(suffix);
        auto found = IdTable.find(key);
        if (found == IdTable.end())
            throw KeyNotFoundException("The COLLADA document has no object with the id: " + key);
        return found->second;
    }

    // Reports an id that exists but belongs to an unsuitable type, as distinct from the
    // KeyNotFoundException that Find throws for an unknown id.
    void ColladaDocument::ThrowWrongKind(std::string_view reference)
    {
        throw InvalidCastException("The COLLADA reference names an object of another kind: " + std::string(reference));
    }
} // namespace Engine
