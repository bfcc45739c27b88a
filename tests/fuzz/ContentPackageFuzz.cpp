// Feeds arbitrary bytes to the content package reader: the directory, then every item through the
// reader of its content type (the types that need no GPU or sound device). Bad input must end in
// one of the engine's exceptions, never a crash, a hang or an unbounded allocation.
#include "engine/core/Exceptions.h"
#include "engine/media/ContentCache.h"
#include "engine/media/ContentStream.h"
#include "engine/media/ImageContent.h"
#include "engine/media/ModelContent.h"
#include "engine/media/TextContent.h"
#include "engine/media/data/SoundData.h"
#include "engine/media/data/StreamingSource.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    static Engine::TextContentReader text;
    static Engine::XmlContentReader xml;
    static Engine::ColorContentReader color;
    static Engine::ImageContentReader image;
    static Engine::ModelDataContentReader modelData;
    try
    {
        Engine::ContentStream package([bytes] { return std::make_unique<std::istringstream>(*bytes); });
        auto records = Engine::ReadContentDirectory(package, {0x5C, 0x1E}, {});
        for (const Engine::ContentDirectoryRecord& record : records)
        {
            try
            {
                package.SetPosition(record.Offset);
                std::unique_ptr<Engine::ContentStream> item = package.CreateSubStream(record.Length);
                Engine::IContentReader* reader = nullptr;
                if (record.TypeName == "String")
                    reader = &text;
                else if (record.TypeName == "XElement")
                    reader = &xml;
                else if (record.TypeName == "Color")
                    reader = &color;
                else if (record.TypeName == "Image")
                    reader = &image;
                else if (record.TypeName == "ModelData")
                    reader = &modelData;
                if (reader)
                    reader->Read(*item, nullptr, record.Name);
                else if (record.TypeName == "StreamingSource")
                    Engine::SoundData::OpenStream(item->Duplicate(), Engine::SoundData::DetectFormat(*item))->Dispose();
            }
            catch (const Engine::Exception&)
            {
            }
        }
    }
    catch (const Engine::Exception&)
    {
    }
    return 0;
}
