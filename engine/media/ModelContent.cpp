/*
 * Stores model data as a flat binary sequence of bones, meshes with their parts, and vertex and
 * index buffers, and rebuilds it from that. The descriptions load a model file and write it; the
 * readers parse it back into ModelData or go on to build a Model. Each list is preceded by its
 * count, and the read and write functions must list the same fields in the same order, as nothing
 * in the stream marks where a field begins. Counts are checked against the remaining bytes before
 * their records are read.
 */
#include "engine/media/ModelContent.h"

#include "engine/graphics/Model.h"
#include "engine/graphics/VertexDeclaration.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ModelFile.h"
#include "engine/platform/FileStorage.h"
#include "engine/serialization/EngineBinaryReader.h"
#include "engine/serialization/EngineBinaryWriter.h"

namespace Engine
{
    namespace
    {
        // Reads a list count and rejects one whose records could not fit in the rest of the
        // stream. The minimum size assumes empty strings, so valid data is not refused. The
        // product is taken in 64 bits: a count of 2,000,000,000 with 69-byte records would
        // overflow 32.
        std::int32_t ReadCount(EngineBinaryReader& reader, std::uint64_t minimumRecordSize)
        {
            std::int32_t count = reader.ReadInt32();
            if (count < 0)
                throw FormatException("Model data holds a negative count.");
            reader.CheckAvailable(static_cast<std::uint64_t>(count) * minimumRecordSize);
            return count;
        }

        BoundingBox ReadBox(EngineBinaryReader& reader)
        {
            // Two separate statements fix the order; as constructor arguments the reads could run
            // in either order and swap the corners.
            Vector3 min = reader.ReadVector3();
            Vector3 max = reader.ReadVector3();
            return BoundingBox(min, max);
        }

        void WriteBox(EngineBinaryWriter& writer, const BoundingBox& box)
        {
            writer.WriteVector3(box.Min);
            writer.WriteVector3(box.Max);
        }

        std::vector<std::uint8_t> ReadByteArray(EngineBinaryReader& reader)
        {
            std::int32_t count = ReadCount(reader, 1);
            std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
            if (count > 0)
                reader.ReadExact(bytes.data(), bytes.size());
            return bytes;
        }

        // A missing name is an error, whereas an empty string is a valid name and is written.
        // Bytes written before the throw stay in the stream.
        void WriteName(EngineBinaryWriter& writer, const std::optional<std::string>& name)
        {
            if (!name)
                throw ArgumentNullException("Name");
            writer.Write(*name);
        }
    } // namespace

    std::shared_ptr<ModelData> ModelContent::ReadModelDataContent(std::istream& stream)
    {
        EngineBinaryReader reader(stream, true);
        auto data = std::make_shared<ModelData>();
        // The smallest bone takes 69 bytes: the parent index (4), the length byte of an empty name
        // (1) and a matrix of 16 floats (64).
        std::int32_t bones = ReadCount(reader, 4 + 1 + 64);
        for (std::int32_t i = 0; i < bones; ++i)
        {
            ModelBoneData bone;
            bone.ParentBoneIndex = reader.ReadInt32();
            bone.Name = reader.ReadString();
            bone.Transform = reader.ReadMatrix();
            data->Bones.push_back(std::move(bone));
        }
        // The smallest mesh takes 33 bytes: parent index, empty name, part count and a box of six
        // floats.
        std::int32_t meshes = ReadCount(reader, 4 + 1 + 4 + 24);
        for (std::int32_t i = 0; i < meshes; ++i)
        {
            ModelMeshData mesh;
            mesh.ParentBoneIndex = reader.ReadInt32();
            mesh.Name = reader.ReadString();
            std::int32_t parts = ReadCount(reader, 24);
            mesh.BoundingBox = ReadBox(reader);
            // A part is always 36 bytes: three int32 values (12) and a box (24). The count is
            // stored ahead of the mesh box, so this full check waits until the box has been read;
            // 10 parts then need 360 more bytes.
            reader.CheckAvailable(static_cast<std::uint64_t>(parts) * 36);
            for (std::int32_t j = 0; j < parts; ++j)
            {
                ModelMeshPartData part;
                part.BuffersDataIndex = reader.ReadInt32();
                part.StartIndex = reader.ReadInt32();
                part.IndicesCount = reader.ReadInt32();
                part.BoundingBox = ReadBox(reader);
                mesh.Parts.push_back(part);
            }
            data->Meshes.push_back(std::move(mesh));
        }
        // The smallest buffer pair is three zero counts of 4 bytes each: elements, vertex bytes
        // and index bytes.
        std::int32_t buffers = ReadCount(reader, 12);
        for (std::int32_t i = 0; i < buffers; ++i)
        {
            ModelBuffersData pair;
            // An element needs at least 9 bytes: offset, format and the length byte of an empty
            // semantic.
            std::int32_t elementCount = ReadCount(reader, 9);
            std::vector<VertexElement> elements;
            for (std::int32_t j = 0; j < elementCount; ++j)
            {
                std::int32_t offset = reader.ReadInt32();
                std::int32_t format = reader.ReadInt32();
                std::string semantic = reader.ReadString();
                elements.emplace_back(offset, static_cast<VertexElementFormat>(format), semantic);
            }
            pair.VertexDeclaration = std::make_shared<const VertexDeclaration>(std::move(elements));
            pair.Vertices = ReadByteArray(reader);
            pair.Indices = ReadByteArray(reader);
            data->Buffers.push_back(std::move(pair));
        }
        return data;
    }

    // Mirrors ReadModelDataContent field by field, so a change to one needs the same change in the
    // other. The data itself is not modified; the root transform affects only what is written.
    void ModelContent::WriteModelDataContent(std::ostream& stream, const ModelData& data, const Matrix& rootTransform)
    {
        EngineBinaryWriter writer(stream, true);
        writer.Write(static_cast<std::int32_t>(data.Bones.size()));
        for (const ModelBoneData& bone : data.Bones)
        {
            writer.Write(bone.ParentBoneIndex);
            WriteName(writer, bone.Name);
            // A negative parent index marks a root bone. Its descendants receive the root
            // transform through it, so multiplying them as well would apply the transform more
            // than once along the chain.
            writer.WriteMatrix(bone.ParentBoneIndex < 0 ? bone.Transform * rootTransform : bone.Transform);
        }
        writer.Write(static_cast<std::int32_t>(data.Meshes.size()));
        for (const ModelMeshData& mesh : data.Meshes)
        {
            writer.Write(mesh.ParentBoneIndex);
            WriteName(writer, mesh.Name);
            writer.Write(static_cast<std::int32_t>(mesh.Parts.size()));
            WriteBox(writer, mesh.BoundingBox);
            for (const ModelMeshPartData& part : mesh.Parts)
            {
                writer.Write(part.BuffersDataIndex);
                writer.Write(part.StartIndex);
                writer.Write(part.IndicesCount);
                WriteBox(writer, part.BoundingBox);
            }
        }
        writer.Write(static_cast<std::int32_t>(data.Buffers.size()));
        for (const ModelBuffersData& pair : data.Buffers)
        {
            if (!pair.VertexDeclaration)
                throw ArgumentNullException("VertexDeclaration");
            const auto& elements = pair.VertexDeclaration->Elements();
            writer.Write(static_cast<std::int32_t>(elements.size()));
            for (const VertexElement& element : elements)
            {
                writer.Write(static_cast<std::int32_t>(element.Offset()));
                writer.Write(static_cast<std::int32_t>(element.Format()));
                writer.Write(element.Semantic());
            }
            // Counts are in bytes, not vertices or indices, to suit ReadByteArray: 100 vertices of
            // 32 bytes are stored as 3200.
            writer.Write(static_cast<std::int32_t>(pair.Vertices.size()));
            writer.Write(pair.Vertices);
            writer.Write(static_cast<std::int32_t>(pair.Indices.size()));
            writer.Write(pair.Indices);
        }
    }

    ContentObject ModelDataContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                               const std::string& name)
    {
        ThrowIfExisting(existing, name);
        return ContentObject::From(ModelContent::ReadModelDataContent(stream));
    }

    // Parses all the data before touching an existing model, so damaged input throws while that
    // model is unchanged. A reload initializes the same Model object again and returns the same
    // content object, so holders of the model keep a valid pointer.
    ContentObject ModelContentReader::Read(ContentStream& stream, const ContentObject* existing,
                                           const std::string& name)
    {
        EngineBinaryReader reader(stream, true);
        bool flag = reader.ReadBool();
        std::shared_ptr<ModelData> data = ModelContent::ReadModelDataContent(stream);
        if (!existing)
            return ContentObject::From(Model::FromData(*data, flag));
        const auto* model = existing->As<std::shared_ptr<Model>>();
        // Covers both content of another type and a stored model pointer that is empty.
        if (!model || !*model)
            throw InvalidCastException("Content \"" + name + "\" is not a model and cannot be reloaded as one.");
        (*model)->Initialize(*data, flag);
        return *existing;
    }

    void ModelDataDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        std::unique_ptr<ModelData> data = ModelFile::Load(FileStorage::CombinePaths(folder, SourceFile));
        ModelContent::WriteModelDataContent(stream, *data, RootTransform);
    }

    void ModelDescription::Write(const std::string& folder, std::ostream& stream) const
    {
        EngineBinaryWriter writer(stream, true);
        // The flag must come first because ModelContentReader takes it off the stream before
        // handing over to ReadModelDataContent.
        writer.Write(Flag);
        std::unique_ptr<ModelData> data = ModelFile::Load(FileStorage::CombinePaths(folder, SourceFile));
        ModelContent::WriteModelDataContent(stream, *data, RootTransform);
    }
} // namespace Engine
