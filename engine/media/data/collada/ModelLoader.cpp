/*
 * Turns a stream or a path into a Model in two steps, ModelFile::Load and then Model::FromData.
 * The ModelData between them is owned here and freed when Load returns.
 */
#include "engine/media/data/collada/ModelLoader.h"

#include "engine/graphics/Model.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ModelFile.h"

namespace Engine
{
    std::shared_ptr<Model> ModelLoader::Load(std::istream& stream, bool keepSourceData)
    {
        std::unique_ptr<ModelData> data = ModelFile::Load(stream);
        return Model::FromData(*data, keepSourceData);
    }

    std::shared_ptr<Model> ModelLoader::Load(const std::string& path, bool keepSourceData)
    {
        std::unique_ptr<ModelData> data = ModelFile::Load(path);
        return Model::FromData(*data, keepSourceData);
    }
}
