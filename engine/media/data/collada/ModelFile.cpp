/*
 * Chooses the model format and hands the work to ColladaModelFormat. Loading by path opens the
 * file for reading and continues in the stream overload; loading without a format goes through
 * DetectFormat first and then through the overload that takes one. Saving by path wraps the stream
 * overload in FileFormatHelpers::SaveToFile.
 */
#include "engine/media/data/collada/ModelFile.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/FileFormatHelpers.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ColladaModelFormat.h"
#include "engine/serialization/TextForms.h"

namespace Engine
{
    namespace
    {
        const char* const InvalidFormat = "Invalid model file format.";
    }

    // The extension needs its dot: ".DAE" is accepted, "dae" is not.
    ModelFileFormat ModelFile::FormatFromExtension(std::string_view extension)
    {
        if (TextForms::EqualsIgnoreCase(extension, ColladaExtension))
            return ModelFileFormat::Collada;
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
        // The enumeration has a fixed integer type, so a cast can bring in other values than the
        // named one; those stop here.
        if (format != ModelFileFormat::Collada)
            throw InvalidOperationException(InvalidFormat);
        return ColladaModelFormat::Import(stream);
    }

    std::unique_ptr<ModelData> ModelFile::Load(const std::string& path, ModelFileFormat format)
    {
        // Mode 0 opens an existing file for reading. The stream lives until the import has
        // returned.
        auto file = FileStorage::OpenFile(path, 0);
        return Load(*file, format);
    }

    std::unique_ptr<ModelData> ModelFile::Load(std::istream& stream)
    {
        // The first callback sees only the head of the data, the second the stream to load from.
        // An unknown format throws out of the first, so nothing is imported.
        return FileFormatHelpers::LoadDetected(
            stream, DetectionHeadSize, [](std::istream& head) { return DetectFormat(head); },
            [](std::istream& peek, ModelFileFormat format) { return Load(peek, format); });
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
        // The stream overload checks the format too, but only once SaveToFile has called back;
        // checking here rejects a bad format before any file work starts.
        if (format != ModelFileFormat::Collada)
            throw InvalidOperationException(InvalidFormat);
        FileFormatHelpers::SaveToFile(path, "Cannot write the model file.",
                                      [&](std::ostream& file) { Save(model, file, format); });
    }
}
