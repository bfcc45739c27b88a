/*
 * Reads and writes PNG images through libpng, over the buffers of C++ streams. Each operation sets
 * up a PngContext and a guard, then runs a series of stage functions that arm setjmp and report
 * failure by their return value, which the caller turns into an exception. Loading goes from
 * header to format choice, palette, transforms, rows and end chunk, in that order, since libpng
 * parses the stream forward. Palette images are read as indices and coloured here, while the other
 * layouts are decoded straight into the pixel vector.
 */
#include "engine/media/data/Png.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/StreamBytes.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <vector>

// libpng reports errors by longjmp. Every function below that calls setjmp keeps only plain values in
// its frame (no object with a destructor), and the C++ objects (buffers, the image, the guard that
// destroys the libpng structures) live in the caller, which never calls setjmp itself.

namespace Engine
{
    static_assert(std::endian::native == std::endian::little, "Color rows are read and written as R, G, B, A bytes");

    namespace
    {
        // libpng holds this object's address as both its error pointer and its I/O pointer. It
        // therefore has to outlive the libpng structures, which is why callers declare it before
        // the guard.
        struct PngContext
        {
            std::streambuf* Stream = nullptr;
            // After a failed save this tells a stream that refused the bytes (IOException) from an
            // image that libpng refused (InvalidOperationException).
            bool IoFailed = false;
            char Message[160] = {};
        };

        // Must not return, as libpng counts on its error handler to leave. The jump lands in the
        // stage function that called setjmp last, so that function must still be running.
        [[noreturn]] void OnError(png_structp png, png_const_charp message)
        {
            auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
            // Copies at most 159 characters; the last byte of the zeroed array stays 0 and ends
            // the text.
            std::strncpy(context->Message, message ? message : "", sizeof(context->Message) - 1);
            png_longjmp(png, 1);
        }

        // Replaces libpng's default handler, which prints warnings to stderr.
        void OnWarning(png_structp, png_const_charp) {}

        void OnRead(png_structp png, png_bytep data, std::size_t length)
        {
            auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
            std::streamsize got = -1;
            try
            {
                // Reading the buffer directly leaves the istream's own state flags alone, so
                // running out of data here does not set eofbit on the stream.
                got = context->Stream->sgetn(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
            }
            catch (...)
            {
                // An exception must not travel through libpng's C frames, so it ends here; got
                // stays -1 and the length test below reports the failure.
                context->IoFailed = true;
            }
            // Raised after the try block, so that the longjmp does not leave a catch handler. A
            // short read is an error too, because libpng expects exactly length bytes.
            if (got != static_cast<std::streamsize>(length))
                png_error(png, "Unexpected end of PNG data.");
        }

        void OnWrite(png_structp png, png_bytep data, std::size_t length)
        {
            auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
            std::streamsize put = -1;
            try
            {
                put = context->Stream->sputn(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
            }
            catch (...)
            {
            }
            if (put != static_cast<std::streamsize>(length))
            {
                context->IoFailed = true;
                png_error(png, "Cannot write the PNG data.");
            }
        }

        // Given to libpng in place of a null pointer, for which it would install its own flush
        // that treats the I/O pointer as a FILE. Saving does not flush the stream.
        void OnFlush(png_structp) {}

        struct ReadGuard
        {
            png_structp Png = nullptr;
            png_infop Info = nullptr;
            // Also handles a half-built reader: Info may still be null if creating it failed, and
            // libpng ignores a null Png.
            ~ReadGuard() { png_destroy_read_struct(&Png, Info ? &Info : nullptr, nullptr); }
        };

        struct WriteGuard
        {
            png_structp Png = nullptr;
            png_infop Info = nullptr;
            ~WriteGuard() { png_destroy_write_struct(&Png, Info ? &Info : nullptr); }
        };

        // Holds plain values only, so a stage can fill it through a pointer while the object
        // itself lives in the caller's frame.
        struct Header
        {
            png_uint_32 Width;
            png_uint_32 Height;
            int BitDepth;
            int ColorType;
            int Channels;
            int Interlace;
        };

        bool ReadHeaderStage(png_structp png, png_infop info, Header* header)
        {
            // Each stage arms setjmp anew, because the jump target of an earlier stage is invalid
            // once that function has returned.
            if (setjmp(png_jmpbuf(png)))
                return false;
            // Reads up to the start of the image data, so the palette is known afterwards but no
            // row has been decoded.
            png_read_info(png, info);
            header->Width = png_get_image_width(png, info);
            header->Height = png_get_image_height(png, info);
            header->BitDepth = png_get_bit_depth(png, info);
            header->ColorType = png_get_color_type(png, info);
            header->Channels = png_get_channels(png, info);
            header->Interlace = png_get_interlace_type(png, info);
            return true;
        }

        // Sets the transforms that make every handled layout arrive as R, G, B, A bytes (palette
        // images arrive as indices); returns the number of passes, 0 on error.
        int SetupStage(png_structp png, png_infop info, PngPixelFormat format)
        {
            if (setjmp(png_jmpbuf(png)))
                return 0;
            // The added fourth byte becomes an opaque alpha: a gray byte of 90 arrives as 90, 90,
            // 90, 255. A gray and alpha pair of 90, 40 needs no filler and arrives as 90, 90, 90,
            // 40.
            if (format == PngPixelFormat::Rgb8 || format == PngPixelFormat::Luminance8)
                png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
            if (format == PngPixelFormat::LuminanceAlpha8 || format == PngPixelFormat::Luminance8)
                png_set_gray_to_rgb(png);
            // Gives 7 passes for an interlaced image and 1 otherwise, which leaves 0 free to mean
            // an error. It has to be called before png_read_update_info, which fixes the
            // transforms and the row layout.
            int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            return passes;
        }

        // Reads count rows of stride bytes into rows, passes times over.
        bool ReadRowsStage(png_structp png, png_bytep rows, std::size_t stride, png_uint_32 count, int passes)
        {
            if (setjmp(png_jmpbuf(png)))
                return false;
            // libpng delivers all rows of one pass before the next pass begins, so with several
            // passes count must be the full height. Later passes add to the pixels already in
            // rows, which must be kept between them.
            for (int pass = 0; pass < passes; pass++)
                for (png_uint_32 y = 0; y < count; y++)
                    png_read_row(png, rows + y * stride, nullptr);
            return true;
        }

        // Reads the rest of the image data and the end chunk, so that the stream stops right after
        // the PNG (content items store several images one after another).
        bool EndStage(png_structp png)
        {
            if (setjmp(png_jmpbuf(png)))
                return false;
            png_read_end(png, nullptr);
            return true;
        }

        bool GetPaletteStage(png_structp png, png_infop info, png_colorp* palette, int* count)
        {
            if (setjmp(png_jmpbuf(png)))
                return false;
            *palette = nullptr;
            *count = 0;
            // The pointer leads into data owned by libpng and is valid only while the guard lives.
            // A missing palette is returned as null with a result of true; false means that libpng
            // raised an error.
            if (!(png_get_valid(png, info, PNG_INFO_PLTE) && png_get_PLTE(png, info, palette, count)))
                *palette = nullptr;
            return true;
        }

        bool WriteStage(png_structp png, png_infop info, const Color* pixels, png_uint_32 width, png_uint_32 height,
                        PngPixelFormat format, png_bytep row)
        {
            if (setjmp(png_jmpbuf(png)))
                return false;
            int colorType = format == PngPixelFormat::Rgba8   ? PNG_COLOR_TYPE_RGB_ALPHA
                            : format == PngPixelFormat::Rgb8 ? PNG_COLOR_TYPE_RGB
                            : format == PngPixelFormat::LuminanceAlpha8 ? PNG_COLOR_TYPE_GRAY_ALPHA
                                                                        : PNG_COLOR_TYPE_GRAY;
            png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                         PNG_FILTER_TYPE_DEFAULT);
            // Has to precede the filler call below, which depends on the colour type that this
            // call stores in the writer.
            png_write_info(png, info);
            // A colour's bytes lie in the order red, green, blue, alpha: rows of RGB are written straight
            // from the pixels, libpng leaving out the fourth byte of each.
            if (format == PngPixelFormat::Rgb8)
                png_set_filler(png, 0, PNG_FILLER_AFTER);
            for (png_uint_32 y = 0; y < height; y++)
            {
                // The index is widened before the multiplication, so that large images do not
                // overflow 32 bits.
                const Color* s = pixels + static_cast<std::size_t>(y) * width;
                if (format == PngPixelFormat::Rgba8 || format == PngPixelFormat::Rgb8)
                {
                    png_write_row(png, reinterpret_cast<png_const_bytep>(s));
                    continue;
                }
                png_bytep d = row;
                for (png_uint_32 x = 0; x < width; x++)
                {
                    Color c = s[x];
                    // The plain average of the three channels, rounded down: 200, 100 and 31 give
                    // 110.
                    auto l = static_cast<png_byte>((c.R() + c.G() + c.B()) / 3);
                    switch (format)
                    {
                    case PngPixelFormat::LuminanceAlpha8:
                        *d++ = l, *d++ = c.A();
                        break;
                    default:
                        *d++ = l;
                        break;
                    }
                }
                png_write_row(png, row);
            }
            png_write_end(png, nullptr);
            return true;
        }

        // Called after a stage has returned false, when no libpng frame is left on the stack for
        // the exception to cross.
        [[noreturn]] void ThrowReadError(const PngContext& context)
        {
            throw FormatException(std::string("Invalid PNG data: ") + context.Message);
        }

        void CreateReader(ReadGuard& guard, PngContext& context, std::istream& stream)
        {
            context.Stream = stream.rdbuf();
            if (!context.Stream)
                throw ArgumentNullException("stream");
            guard.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
            if (!guard.Png)
                throw std::bad_alloc();
            guard.Info = png_create_info_struct(guard.Png);
            if (!guard.Info)
                throw std::bad_alloc();
            png_set_read_fn(guard.Png, &context, OnRead);
            // Makes libpng itself reject a larger width or height while it parses the header, so
            // such a file fails in ReadHeaderStage with a FormatException.
            png_set_user_limits(guard.Png, static_cast<png_uint_32>(ImageLimits::MaxSide), static_cast<png_uint_32>(ImageLimits::MaxSide));
        }

        PngPixelFormat SelectFormat(const Header& header)
        {
            // Other depths are refused, so 16-bit samples or a 4-bit palette end in the exception
            // below.
            if (header.BitDepth == 8)
            {
                if (header.Channels == 4)
                    return PngPixelFormat::Rgba8;
                if (header.Channels == 3)
                    return PngPixelFormat::Rgb8;
                // The colour type is tested along with the channel count because one channel can
                // mean either gray or palette indices.
                if (header.Channels == 2 && header.ColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
                    return PngPixelFormat::LuminanceAlpha8;
                if (header.Channels == 1 && header.ColorType == PNG_COLOR_TYPE_GRAY)
                    return PngPixelFormat::Luminance8;
                if (header.Channels == 1 && header.ColorType == PNG_COLOR_TYPE_PALETTE)
                    return PngPixelFormat::Indexed8;
            }
            throw InvalidOperationException("Unsupported PNG pixel format.");
        }
    }

    bool Png::IsPngStream(std::istream& stream)
    {
        static const std::uint8_t signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        bool match = true;
        // Stops at the first byte that differs; the position is restored below whether or not the
        // signature matched.
        for (std::uint8_t expected : signature)
            if (StreamBytes::ReadByte(stream) != expected)
            {
                match = false;
                break;
            }
        StreamBytes::SeekTo(stream, *position);
        return match;
    }

    PngInfo Png::GetInfo(std::istream& stream)
    {
        PngContext context;
        ReadGuard guard;
        CreateReader(guard, context, stream);
        Header header{};
        if (!ReadHeaderStage(guard.Png, guard.Info, &header))
            ThrowReadError(context);
        // The stream is left behind the header, so a caller that wants to load the image next has
        // to go back first. A layout that Load cannot handle throws here as well.
        return PngInfo{static_cast<std::int32_t>(header.Width), static_cast<std::int32_t>(header.Height), SelectFormat(header)};
    }

    std::shared_ptr<Image> Png::Load(std::istream& stream)
    {
        PngContext context;
        ReadGuard guard;
        CreateReader(guard, context, stream);
        Header header{};
        if (!ReadHeaderStage(guard.Png, guard.Info, &header))
            ThrowReadError(context);
        PngPixelFormat format = SelectFormat(header);
        std::int64_t width = header.Width;
        std::int64_t height = header.Height;
        ImageLimits::Check(width, height);

        png_colorp palette = nullptr;
        int paletteCount = 0;
        // Fetched before any rows are read, since the indices are turned into colours chunk by
        // chunk.
        if (format == PngPixelFormat::Indexed8)
        {
            if (!GetPaletteStage(guard.Png, guard.Info, &palette, &paletteCount))
                ThrowReadError(context);
            if (!palette)
                throw InvalidOperationException("PNG palette missing.");
        }
        int passes = SetupStage(guard.Png, guard.Info, format);
        if (passes == 0)
            ThrowReadError(context);

        // Bytes per decoded row: one index per pixel for palette images, otherwise the four bytes
        // of a Color.
        std::size_t stride = static_cast<std::size_t>(width) * (format == PngPixelFormat::Indexed8 ? 1 : 4);
        // Interlaced images need every row at once; others grow with the rows that actually arrive,
        // so a truncated file never costs the memory its header claims.
        std::int64_t chunkRows = passes > 1 ? height : std::max<std::int64_t>(1, (std::int64_t{1} << 20) / std::max<std::int64_t>(1, static_cast<std::int64_t>(stride)));
        std::vector<Color> pixels;
        std::vector<png_byte> indices;
        // Up to 4194304 pixels, such as 2048 by 2048, the space is taken at once, so the vector
        // does not move as it grows.
        if (width * height <= (std::int64_t{1} << 22))
            pixels.reserve(static_cast<std::size_t>(width * height));
        // A plain image 1000 pixels wide has a stride of 4000 bytes and thus chunks of 262 rows;
        // with 600 rows the loop runs with counts of 262, 262 and 76.
        for (std::int64_t y = 0; y < height;)
        {
            std::int64_t count = std::min(chunkRows, height - y);
            png_bytep rows = nullptr;
            if (format == PngPixelFormat::Indexed8)
            {
                // Sized to this chunk exactly, as the colouring loop below uses indices.size() as
                // its pixel count.
                indices.resize(static_cast<std::size_t>(count) * stride);
                rows = indices.data();
            }
            pixels.resize(static_cast<std::size_t>((y + count) * width));
            // Computed after the resize, which may have moved the pixels to new memory.
            if (format != PngPixelFormat::Indexed8)
                rows = reinterpret_cast<png_bytep>(pixels.data() + y * width);
            if (!ReadRowsStage(guard.Png, rows, stride, static_cast<png_uint_32>(count), passes))
                ThrowReadError(context);
            if (format == PngPixelFormat::Indexed8)
            {
                Color* d = pixels.data() + y * width;
                for (std::size_t i = 0; i < indices.size(); i++)
                {
                    png_byte index = indices[i];
                    // A palette may hold fewer than 256 entries: with 16 of them, index 16 is
                    // rejected before the table is read.
                    if (index >= paletteCount)
                        throw FormatException("PNG palette index out of range.");
                    d[i] = Color(palette[index].red, palette[index].green, palette[index].blue, std::uint8_t{255});
                }
            }
            y += count;
        }
        // The pixels are complete; a damaged or missing end chunk after them does not spoil them.
        EndStage(guard.Png);
        // Created empty so that the decoded vector can be moved in without allocating or copying
        // the pixels again.
        auto image = std::make_shared<Image>(0, 0);
        image->Width = static_cast<int>(width);
        image->Height = static_cast<int>(height);
        image->Pixels = std::move(pixels);
        return image;
    }

    void Png::Save(const Image& image, std::ostream& stream, PngPixelFormat format)
    {
        // Indexed8 can be loaded but not saved, as no palette is built here. The test comes before
        // anything is written to the stream.
        if (format != PngPixelFormat::Rgba8 && format != PngPixelFormat::Rgb8 && format != PngPixelFormat::LuminanceAlpha8 &&
            format != PngPixelFormat::Luminance8)
            throw InvalidOperationException("Unsupported PNG pixel format.");
        PngContext context;
        context.Stream = stream.rdbuf();
        if (!context.Stream)
            throw ArgumentNullException("stream");
        WriteGuard guard;
        guard.Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning);
        if (!guard.Png)
            throw std::bad_alloc();
        guard.Info = png_create_info_struct(guard.Png);
        if (!guard.Info)
            throw std::bad_alloc();
        png_set_write_fn(guard.Png, &context, OnWrite, OnFlush);
        // Allocated here because WriteStage calls setjmp and may not own a vector. Only the gray
        // formats use it, with at most two of its four bytes per pixel.
        std::vector<png_byte> row(static_cast<std::size_t>(image.Width) * 4);
        // Expects Pixels to hold Width times Height colours, row after row from the first. A width
        // or height of 0 is refused by libpng and ends in the InvalidOperationException below.
        if (!WriteStage(guard.Png, guard.Info, image.Pixels.data(), static_cast<png_uint_32>(image.Width),
                        static_cast<png_uint_32>(image.Height), format, row.data()))
        {
            if (context.IoFailed)
                throw IOException("Cannot write the PNG data.");
            throw InvalidOperationException(std::string("Cannot encode the PNG image: ") + context.Message);
        }
    }
}
