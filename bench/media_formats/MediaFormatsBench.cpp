// Decodes a 1024 x 1024 PNG and a 1024 x 1024 JPEG (made here with our encoders) through the engine's
// codecs and through libpng and libjpeg called directly with the same output (RGBA rows in one
// buffer), so the cost of the engine's stream glue, checks and error handling shows as the ratio.
//   tools/bench bench_media_formats
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/Jpg.h"
#include "engine/media/data/Png.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace MediaFormatsBenchTests
{
    namespace
    {
        // Decodes the same two encoded files through the engine and through the libraries, so that
        // each engine figure has a direct counterpart. The files are encoded once from a computed
        // picture, on first use, and kept in function-local statics. The engine benchmarks read
        // them through ByteStream, while the direct ones use a libpng read callback or libjpeg's
        // memory source. Every iteration is a complete decode, including decoder setup, the
        // allocation of the pixels and the cleanup. Throughput counts decoded RGBA bytes, not
        // compressed ones.
        constexpr int Size = 1024;

        // A picture with smooth gradients and a little texture, like a game's textures.
        Engine::Image TestImage()
        {
            Engine::Image image(Size, Size);
            std::uint32_t noise = 12345;
            for (int y = 0; y < Size; y++)
                for (int x = 0; x < Size; x++)
                {
                    // Unsigned arithmetic wraps at 32 bits, so the fixed start value gives the
                    // same noise on every run. The top three bits are used, giving a grain of 0 to
                    // 7, because the low bits of such a generator repeat after short periods.
                    noise = noise * 1664525u + 1013904223u;
                    int grain = static_cast<int>(noise >> 29);
                    // The last component runs from 255 down to 128: at x = 1023, y = 0 it is 255 -
                    // 1023 / 8 = 128. JPEG stores no alpha, so only the PNG carries it.
                    image.Pixels[static_cast<std::size_t>(y) * Size + x] =
                        Engine::Color(x / 4 + grain, y / 4 + grain,
                                      128 + static_cast<int>(100 * std::sin((x + y) * 0.01)), 255 - (x ^ y) / 8);
                }
            return image;
        }

        std::vector<std::uint8_t> Encoded(bool png)
        {
            Engine::Image image = TestImage();
            std::ostringstream out;
            // The PNG must be 8-bit RGBA, because DirectPng asks libpng for no conversion and
            // gives each pixel four bytes.
            if (png)
                Engine::Png::Save(image, out, Engine::PngPixelFormat::Rgba8);
            else
                Engine::Jpg::Save(image, out, 90);
            std::string s = out.str();
            return std::vector<std::uint8_t>(s.begin(), s.end());
        }

        // Encodes on the first call, which the benchmarks make before their loops. The JPEG has
        // its own static, so a run filtered to PNG never encodes it.
        const std::vector<std::uint8_t>& PngFile()
        {
            static const std::vector<std::uint8_t> bytes = Encoded(true);
            return bytes;
        }

        const std::vector<std::uint8_t>& JpegFile()
        {
            static const std::vector<std::uint8_t> bytes = Encoded(false);
            return bytes;
        }

        // A seekable stream over bytes in memory, without copying them.
        class ByteStream : public std::istream
        {
        public:
            explicit ByteStream(const std::vector<std::uint8_t>& bytes) : std::istream(nullptr), buf(bytes)
            {
                // The base class is constructed before buf exists, so it starts with a null
                // buffer, which sets badbit. Attaching the buffer here also clears that state;
                // without this line every read would fail.
                rdbuf(&buf);
            }

        private:
            // The whole vector is the read area, so running off its end reports end of file
            // through the default underflow. The vector must outlive the stream and must not be
            // resized meanwhile.
            class Buf : public std::streambuf
            {
            public:
                explicit Buf(const std::vector<std::uint8_t>& bytes)
                {
                    // setg wants a char*, which is the only reason for the const_cast: nothing in
                    // this class writes through the pointer.
                    char* p = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
                    setg(p, p, p + bytes.size());
                }

            protected:
                // Also serves tellg, which seeks by 0 from the current position. In a 100-byte
                // file at position 40, an offset of -10 from there gives 30. Position 100 is
                // allowed and the next read meets the end, while 101 returns -1 and leaves the
                // position unchanged.
                pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override
                {
                    char* target = (dir == std::ios_base::beg   ? eback()
                                    : dir == std::ios_base::cur ? gptr()
                                                                : egptr()) +
                                   off;
                    if (target < eback() || target > egptr())
                        return pos_type(off_type(-1));
                    setg(eback(), target, egptr());
                    return pos_type(target - eback());
                }
                // seekg with an absolute position arrives here, and the default version of this
                // function just fails.
                pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
                {
                    return seekoff(off_type(pos), std::ios_base::beg, which);
                }
            };
            Buf buf;
        };

        void EnginePng(benchmark::State& state)
        {
            const auto& file = PngFile();
            for (auto _ : state)
            {
                ByteStream stream(file);
                auto image = Engine::Png::Load(stream);
                benchmark::DoNotOptimize(image->Pixels.data());
            }
            // One iteration yields 1024 * 1024 * 4 = 4194304 bytes. The cast comes first so that
            // the whole product is computed in 64 bits.
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Size * Size * 4);
        }

        // Load is not told the format here, so the gap to EnginePng is the cost of finding it out.
        void EnginePngDetected(benchmark::State& state)
        {
            const auto& file = PngFile();
            for (auto _ : state)
            {
                ByteStream stream(file);
                auto image = Engine::ImageFile::Load(stream);
                benchmark::DoNotOptimize(image->Pixels.data());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Size * Size * 4);
        }

        // A read cursor over bytes it does not own; position never passes size.
        struct MemoryReader
        {
            const std::uint8_t* data;
            std::size_t size;
            std::size_t position;
        };

        void DirectPng(benchmark::State& state)
        {
            const auto& file = PngFile();
            for (auto _ : state)
            {
                png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
                png_infop info = png_create_info_struct(png);
                // libpng reports an error by jumping back to this point. The jump target is stored
                // in the png struct, so it has to be set again for each new one, before the calls
                // that can fail.
                if (setjmp(png_jmpbuf(png)))
                    throw std::runtime_error("libpng failed");
                MemoryReader reader{file.data(), file.size(), 0};
                png_set_read_fn(png, &reader,
                                [](png_structp p, png_bytep out, size_t n)
                                {
                                    auto* r = static_cast<MemoryReader*>(png_get_io_ptr(p));
                                    // A libpng read callback has no way to report a short read: it
                                    // must deliver exactly n bytes or call png_error, which does
                                    // not return.
                                    if (r->position + n > r->size)
                                        png_error(p, "end of data");
                                    std::memcpy(out, r->data + r->position, n);
                                    r->position += n;
                                });
                png_read_info(png, info);
                png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
                std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
                for (png_uint_32 y = 0; y < height; y++)
                    png_read_row(png, pixels.data() + static_cast<std::size_t>(y) * width * 4, nullptr);
                // The end of the file is not read with png_read_end, which libpng permits when the
                // chunks after the pixels are not needed.
                png_destroy_read_struct(&png, &info, nullptr);
                benchmark::DoNotOptimize(pixels.data());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Size * Size * 4);
        }

        void EngineJpeg(benchmark::State& state)
        {
            const auto& file = JpegFile();
            for (auto _ : state)
            {
                ByteStream stream(file);
                auto image = Engine::Jpg::Load(stream);
                benchmark::DoNotOptimize(image->Pixels.data());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Size * Size * 4);
        }

        void DirectJpeg(benchmark::State& state)
        {
            const auto& file = JpegFile();
            for (auto _ : state)
            {
                jpeg_decompress_struct info;
                jpeg_error_mgr errors;
                // The error handler must be in place before jpeg_create_decompress, which may
                // already report through it. The standard handler ends the process on a fatal
                // error.
                info.err = jpeg_std_error(&errors);
                jpeg_create_decompress(&info);
                jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
                jpeg_read_header(&info, TRUE);
                // This must stand between the two calls around it: reading the header sets a
                // default colour space, and starting the decompression fixes the choice. The RGBA
                // format is a libjpeg-turbo extension that fills alpha with 255.
                info.out_color_space = JCS_EXT_RGBA;
                jpeg_start_decompress(&info);
                std::size_t stride = static_cast<std::size_t>(info.output_width) * 4;
                std::vector<std::uint8_t> pixels(stride * info.output_height);
                // jpeg_read_scanlines advances output_scanline itself, so the row address is
                // computed afresh from it each time.
                while (info.output_scanline < info.output_height)
                {
                    JSAMPROW row = pixels.data() + info.output_scanline * stride;
                    jpeg_read_scanlines(&info, &row, 1);
                }
                jpeg_finish_decompress(&info);
                jpeg_destroy_decompress(&info);
                benchmark::DoNotOptimize(pixels.data());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * Size * Size * 4);
        }
    } // namespace

    BENCHMARK(EnginePng)->Unit(benchmark::kMillisecond);
    BENCHMARK(DirectPng)->Unit(benchmark::kMillisecond);
    BENCHMARK(EnginePngDetected)->Unit(benchmark::kMillisecond);
    BENCHMARK(EngineJpeg)->Unit(benchmark::kMillisecond);
    BENCHMARK(DirectJpeg)->Unit(benchmark::kMillisecond);
} // namespace MediaFormatsBenchTests
