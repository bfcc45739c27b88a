#include "engine/media/data/collada/ModelFile.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/PeekStream.h"
#include "engine/media/data/collada/ColladaModelFormat.h"
#include "engine/platform/FileStorage.h"

#include <cctype>

namespace Engine
{
    namespace
    {
        const char* const InvalidFormat = "Invalid model file format.";
    }

    ModelFileFormat ModelFile::FormatFromExtension(std::string_view extension)
    {
        if (extension.size() == ColladaExtension.size())
        {
            bool same = true;
            for (std::size_t i = 0; i < extension.size(); i++)
                same = same && std::tolower(static_cast<unsigned char>(extension[i])) == ColladaExtension[i];
            if (same)
                return ModelFileFormat::Collada;
        }
        throw InvalidOperationException("Unsupported model file extension.");
    }

    ModelFileFormat ModelFile::DetectFormat(std::istream& stream)
    {
        if (ColladaModelFormat::IsColladaFile(stream))
            return ModelFileFormat::Collada;
        throw InvalidOperationException("Unsupported model file format.");
    }

    std::unique_ptr<ModelData> ModelFile::Load(std::istream& stream, ModelFileFormat format)
    {
        if (format != ModelFileFormat::Collada)
            throw InvalidOperationException(InvalidFormat);
        return ColladaModelFormat::Import(stream);
    }

    std::unique_ptr<ModelData> ModelFile::Load(const std::string& path, ModelFileFormat format)
    {
        auto file = FileStorage::OpenFile(path, 0);
        return Load(*file, format);
    }

    std::unique_ptr<ModelData> ModelFile::Load(std::istream& stream)
    {
        PeekStream peek(stream, DetectionHeadSize);
        ModelFileFormat format;
        {
            auto head = peek.GetBufferStream();
            format = DetectFormat(*head);
        }
        return Load(peek, format);
    }

    std::unique_ptr<ModelData> ModelFile::Load(const std::string& path)
    {
        auto file = FileStorage::OpenFile(path, 0);
        return Load(*file);
    }

    void ModelFile::Save(const ModelData& model, std::ostream& stream, ModelFileFormat format)
    {
        if (format != ModelFileFormat::Collada)
            throw InvalidOperationException(InvalidFormat);
        ColladaModelFormat::Export(model, stream);
    }

    void ModelFile::Save(const ModelData& model, const std::string& path, ModelFileFormat format)
    {
        if (format != ModelFileFormat::Collada)
            throw InvalidOperationException(InvalidFormat);
        auto file = FileStorage::OpenFile(path, 2);
        Save(model, *file, format);
        file->flush();
        if (!*file)
            throw IOException("Cannot write the model file.");
    }
}
