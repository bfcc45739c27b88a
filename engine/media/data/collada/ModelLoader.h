#pragma once

#include <istream>
#include <memory>
#include <string>

namespace Engine
{
    class Model;

    // Builds GPU models straight from model files: the file is read into its model description
    // (format detected from the contents, as ModelFile::Load does), then Model::FromData builds the
    // buffers, bones and meshes. It sits here, above both the model files and the graphics module.
    class ModelLoader
    {
    public:
        // With keepSourceData the buffers' tags hold their source bytes. Errors are those of
        // ModelFile::Load and of Model::FromData.
        static std::shared_ptr<Model> Load(std::istream& stream, bool keepSourceData);
        static std::shared_ptr<Model> Load(const std::string& path, bool keepSourceData);
    };
}
