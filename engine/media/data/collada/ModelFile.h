#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace Engine
{
    struct ModelData;

    enum class ModelFileFormat : std::int32_t
    {
        Collada = 0,
    };

    // Loading and saving model files by format, by extension and by detection. Unknown extensions,
    // undetectable streams and format values outside the enumeration are InvalidOperationException.
    class ModelFile
    {
    public:
        // With its dot, compared without regard to case.
        static constexpr std::string_view ColladaExtension = ".dae";
        // How many head bytes Load(stream) reads for detection.
        static constexpr int DetectionHeadSize = 256;

        static ModelFileFormat FormatFromExtension(std::string_view extension);
        // The stream position is kept (the stream must seek).
        static ModelFileFormat DetectFormat(std::istream& stream);

        static std::unique_ptr<ModelData> Load(std::istream& stream, ModelFileFormat format);
        static std::unique_ptr<ModelData> Load(const std::string& path, ModelFileFormat format);
        // Detects the format on the first 256 bytes (the stream need not seek) and loads from the start.
        static std::unique_ptr<ModelData> Load(std::istream& stream);
        static std::unique_ptr<ModelData> Load(const std::string& path);

        static void Save(const ModelData& model, std::ostream& stream, ModelFileFormat format);
        static void Save(const ModelData& model, const std::string& path, ModelFileFormat format);
    };
}
