// Feeds arbitrary text to the COLLADA format test and import; a model that imports is exported again.
// Every outcome must be a model or one of the engine's exceptions, never a crash or a hang.
#include "engine/core/Exceptions.h"
#include "engine/media/data/ModelData.h"
#include "engine/media/data/collada/ColladaModelFormat.h"

#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream stream(text);
    Engine::ColladaModelFormat::IsColladaFile(stream);
    try
    {
        auto model = Engine::ColladaModelFormat::Import(stream);
        std::ostringstream out;
        Engine::ColladaModelFormat::Export(*model, out);
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
