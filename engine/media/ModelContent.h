#pragma once

#include "engine/math/Matrix.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"

#include <memory>

namespace Engine
{
    struct ModelData;

    // Model data content: the binary form of ModelData.
    class ModelDataContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
    };

    // Model content: a flag byte (kept source data) followed by model data content; refills an
    // existing Model in place.
    class ModelContentReader : public IContentReader
    {
    public:
        ContentObject Read(ContentStream& stream, const ContentObject* existing, const std::string& name) override;
        bool NeedsMainThread() const override { return true; }
    };

    // Model data from a model file (format detected), with the root transform folded into the root
    // bones.
    class ModelDataDescription : public IContentDescription
    {
    public:
        explicit ModelDataDescription(std::string sourceFile, const Matrix& rootTransform = Matrix::Identity)
            : SourceFile(std::move(sourceFile)), RootTransform(rootTransform)
        {
        }
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        Matrix RootTransform;
    };

    class ModelDescription : public IContentDescription
    {
    public:
        explicit ModelDescription(std::string sourceFile, bool flag = false,
                                  const Matrix& rootTransform = Matrix::Identity)
            : SourceFile(std::move(sourceFile)), Flag(flag), RootTransform(rootTransform)
        {
        }
        std::vector<std::string> GetDependencies() const override { return {SourceFile}; }
        void Write(const std::string& folder, std::ostream& stream) const override;

        std::string SourceFile;
        bool Flag;
        Matrix RootTransform;
    };

    namespace ModelContent
    {
        // Damaged input ends in a format or end-of-stream error; nothing is allocated beyond what
        // the stream still holds.
        std::shared_ptr<ModelData> ReadModelDataContent(std::istream& stream);
        // Root bones are written with their transform multiplied by the root transform.
        void WriteModelDataContent(std::ostream& stream, const ModelData& data, const Matrix& rootTransform);
    } // namespace ModelContent
} // namespace Engine
