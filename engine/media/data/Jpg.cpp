/*
 * Bridges libjpeg's C callbacks and C++ streams, turning streambuf bytes into Color rows and back.
 * A read builds a HeaderReader, which creates the codec and parses the header; Load then starts
 * decompression and pulls rows in chunks, while GetInfo stops after the header. Each stage
 * function sets its own jump target, and on failure returns false so that its caller can throw
 * from an ordinary C++ frame. Save runs the whole encode as a single stage. The error context
 * carries the message and the failure flags from the callbacks out to the code that throws.
 */
#include "engine/media/data/Jpg.h"

#include "engine/core/Exceptions.h"
#include "engine/media/data/Image.h"
#include "engine/media/data/ImageFileFormat.h"
#include "engine/media/data/StreamBytes.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports errors through error_exit, which here longjmps back. Every function below that
// calls setjmp keeps only plain values in its frame; the C++ objects (the image, buffers, the guard
// that destroys the codec) live in the caller, which never calls setjmp.

namespace Engine
{
    namespace
    {
        // Size of the one buffer that a source or a destination owns. The refill and flush
        // callbacks count against it, so it must match what the two create stages allocate.
        constexpr std::size_t BufferSize = 65536;
        // Progressive files with absurd scan counts take forever to decode; real files have a few dozen.
        constexpr int MaxScans = 1000;

        struct ErrorContext
        {
            // Must stay the first member: libjpeg hands back only the jpeg_error_mgr pointer, and
            // the callbacks cast that pointer to ErrorContext.
            jpeg_error_mgr Manager;
            std::jmp_buf Jump;
            bool IoFailed;
            bool TooManyScans;
            char Message[JMSG_LENGTH_MAX];
        };

        struct SourceContext
        {
            // First for the same reason as in ErrorContext: info->src is cast back to
            // SourceContext.
            jpeg_source_mgr Manager;
            std::streambuf* Stream;
            // Owned by the codec's permanent pool, so it is valid until the guard destroys the
            // codec and is not freed separately.
            JOCTET* Buffer;
        };

        struct DestinationContext
        {
            jpeg_destination_mgr Manager;
            std::streambuf* Stream;
            JOCTET* Buffer;
        };

        [[noreturn]] void OnErrorExit(j_common_ptr info)
        {
            auto* context = reinterpret_cast<ErrorContext*>(info->err);
            (*info->err->format_message)(info, context->Message);
            // Lands in the setjmp of the stage that is running. A stage that has returned leaves a
            // dead jump target, so every stage must call setjmp before its first libjpeg call that
            // can fail.
            std::longjmp(context->Jump, 1);
        }

        // Replaces libjpeg's default, which prints to stderr; the error text reaches the caller
        // through Message instead.
        void OnOutputMessage(j_common_ptr) {}

        // libjpeg only warns when the compressed data is damaged and goes on decoding the whole
        // picture with zeros in place of the missing data: a few hundred bytes can then claim
        // millions of pixels. Damage is an error here; harmless oddities stay warnings.
        void OnEmitMessage(j_common_ptr info, int level)
        {
            // Level -1 is a warning about the data; 0 and above are trace messages, which are
            // dropped.
            if (level >= 0)
                return;
            switch (info->err->msg_code)
            {
            case JWRN_HIT_MARKER:
            case JWRN_JPEG_EOF:
            case JWRN_HUFF_BAD_CODE:
            case JWRN_MUST_RESYNC:
            case JWRN_BOGUS_PROGRESSION:
            case JWRN_NOT_SEQUENTIAL:
                // Longjmps out and never returns.
                (*info->err->error_exit)(info);
                return;
            default:
                info->err->num_warnings++;
            }
        }

        void OnProgress(j_common_ptr info)
        {
            if (!info->is_decompressor)
                return;
            auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
            // Scan 1000 still passes and scan 1001 stops the decode. libjpeg calls this monitor
            // repeatedly while it works, so the limit takes effect in the middle of a long call.
            if (decompress->input_scan_number > MaxScans)
            {
                reinterpret_cast<ErrorContext*>(info->err)->TooManyScans = true;
                // error_exit is called directly rather than through ERREXIT, so the message code
                // that OnErrorExit formats has to be set by hand.
                info->err->msg_code = JERR_BAD_SCAN_SCRIPT;
                (*info->err->error_exit)(info);
            }
        }

        void OnInitSource(j_decompress_ptr) {}

        boolean OnFillInput(j_decompress_ptr info)
        {
            auto* source = reinterpret_cast<SourceContext*>(info->src);
            std::streamsize got = -1;
            // A C++ exception must not unwind through libjpeg's C frames. It is only noted here,
            // and the error is raised after the handler has ended, because a longjmp out of a
            // catch block would skip the exception's cleanup.
            try
            {
                got = source->Stream->sgetn(reinterpret_cast<char*>(source->Buffer), static_cast<std::streamsize>(BufferSize));
            }
            catch (...)
            {
                reinterpret_cast<ErrorContext*>(info->err)->IoFailed = true;
            }
            // A truncated file is an error, not a picture padded with grey.
            if (got <= 0)
                ERREXIT(info, JERR_INPUT_EOF);
            // Reached only with at least one byte, since ERREXIT does not return. A short read is
            // fine: libjpeg asks again once bytes_in_buffer runs out.
            source->Manager.next_input_byte = source->Buffer;
            source->Manager.bytes_in_buffer = static_cast<std::size_t>(got);
            return TRUE;
        }

        void OnSkipInput(j_decompress_ptr info, long count)
        {
            auto* source = &info->src[0];
            if (count <= 0)
                return;
            // Skipping 100000 bytes with 40000 buffered leaves 60000 to go; a full refill of 65536
            // then covers it and 5536 bytes stay unread. The refill overwrites both buffer fields,
            // so the used-up rest needs no clearing. A skip past the end of the stream finishes
            // through the error in OnFillInput.
            while (static_cast<std::size_t>(count) > source->bytes_in_buffer)
            {
                count -= static_cast<long>(source->bytes_in_buffer);
                (*source->fill_input_buffer)(info);
            }
            source->next_input_byte += count;
            source->bytes_in_buffer -= static_cast<std::size_t>(count);
        }

        void OnTermSource(j_decompress_ptr) {}

        // Marks the whole buffer as free. It runs at the start of compression and again from
        // OnEmptyOutput after each full buffer.
        void OnInitDestination(j_compress_ptr info)
        {
            auto* destination = reinterpret_cast<DestinationContext*>(info->dest);
            destination->Manager.next_output_byte = destination->Buffer;
            destination->Manager.free_in_buffer = BufferSize;
        }

        // Writes the first count bytes of the buffer. An exception leaves put at -1, so a throwing
        // stream and a short write take the same path: IoFailed is set and the caller raises the
        // libjpeg error outside the handler.
        bool Put(j_compress_ptr info, std::size_t count)
        {
            auto* destination = reinterpret_cast<DestinationContext*>(info->dest);
            std::streamsize put = -1;
            try
            {
                put = destination->Stream->sputn(reinterpret_cast<const char*>(destination->Buffer), static_cast<std::streamsize>(count));
            }
            catch (...)
            {
            }
            if (put == static_cast<std::streamsize>(count))
                return true;
            reinterpret_cast<ErrorContext*>(info->err)->IoFailed = true;
            return false;
        }

        boolean OnEmptyOutput(j_compress_ptr info)
        {
            // libjpeg expects the entire buffer to be written here whatever free_in_buffer says,
            // so the count is BufferSize and not a difference.
            if (!Put(info, BufferSize))
                ERREXIT(info, JERR_FILE_WRITE);
            OnInitDestination(info);
            return TRUE;
        }

        void OnTermDestination(j_compress_ptr info)
        {
            auto* destination = reinterpret_cast<DestinationContext*>(info->dest);
            // Writes only the filled part: with 65000 bytes still free, the last 536 bytes go out.
            if (!Put(info, BufferSize - destination->Manager.free_in_buffer))
                ERREXIT(info, JERR_FILE_WRITE);
        }

        void InitErrors(ErrorContext& errors)
        {
            std::memset(&errors, 0, sizeof(errors));
            // Fills in every default handler, so the three replacements below must come after it,
            // and the clearing above must come before it.
            jpeg_std_error(&errors.Manager);
            errors.Manager.error_exit = OnErrorExit;
            errors.Manager.output_message = OnOutputMessage;
            errors.Manager.emit_message = OnEmitMessage;
        }

        // Owns the codec. The zeroed struct has a null memory manager, which
        // jpeg_destroy_decompress accepts, so the destructor also works when creation failed or
        // never ran.
        struct DecompressGuard
        {
            jpeg_decompress_struct Info;
            DecompressGuard() { std::memset(&Info, 0, sizeof(Info)); }
            ~DecompressGuard() { jpeg_destroy_decompress(&Info); }
        };

        struct CompressGuard
        {
            jpeg_compress_struct Info;
            CompressGuard() { std::memset(&Info, 0, sizeof(Info)); }
            ~CompressGuard() { jpeg_destroy_compress(&Info); }
        };

        // Creates the codec and attaches the source and the progress monitor. The error manager is
        // set first because creation itself can fail through it; src and progress are set
        // afterwards because creation clears the struct.
        bool CreateDecompressStage(j_decompress_ptr info, ErrorContext* errors, SourceContext* source, jpeg_progress_mgr* progress)
        {
            info->err = &errors->Manager;
            if (setjmp(errors->Jump))
                return false;
            jpeg_create_decompress(info);
            // Pool memory is released with the codec, so a later longjmp cannot leak it.
            source->Buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, BufferSize));
            source->Manager.init_source = OnInitSource;
            source->Manager.fill_input_buffer = OnFillInput;
            source->Manager.skip_input_data = OnSkipInput;
            source->Manager.resync_to_restart = jpeg_resync_to_restart;
            source->Manager.term_source = OnTermSource;
            // An empty buffer makes libjpeg call OnFillInput for its first byte.
            source->Manager.bytes_in_buffer = 0;
            source->Manager.next_input_byte = nullptr;
            info->src = &source->Manager;
            progress->progress_monitor = OnProgress;
            info->progress = progress;
            return true;
        }

        bool ReadHeaderStage(j_decompress_ptr info, ErrorContext* errors)
        {
            if (setjmp(errors->Jump))
                return false;
            // TRUE demands a picture, so a file holding only tables is an error. The call also
            // picks a default output colour space, which is why the choice below follows it;
            // jpeg_start_decompress then fixes that choice.
            jpeg_read_header(info, TRUE);
            // libjpeg has no conversion from CMYK to RGB, so these two kinds come out as CMYK and
            // Load converts them. Either way a pixel takes four bytes, which lets the rows be
            // written straight into Color values.
            if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
                info->out_color_space = JCS_CMYK;
            else
                info->out_color_space = JCS_EXT_RGBA;
            return true;
        }

        bool StartStage(j_decompress_ptr info, ErrorContext* errors)
        {
            if (setjmp(errors->Jump))
                return false;
            // For a multi-scan file this reads all the scans before the first row comes out, so
            // the scan limit usually acts here. The output width and height are valid only after
            // it.
            jpeg_start_decompress(info);
            return true;
        }

        // Reads count rows of width pixels into rows.
        bool ReadRowsStage(j_decompress_ptr info, ErrorContext* errors, Color* rows, JDIMENSION width, JDIMENSION count)
        {
            if (setjmp(errors->Jump))
                return false;
            // Changed after setjmp, yet it needs no volatile: the jump path returns without
            // reading it.
            JDIMENSION done = 0;
            while (done < count)
            {
                JSAMPROW row = reinterpret_cast<JSAMPROW>(rows + static_cast<std::size_t>(done) * width);
                JDIMENSION got = jpeg_read_scanlines(info, &row, 1);
                // Zero rows means no progress, and without this exit the loop would spin. No
                // libjpeg error was raised, so the message for ThrowReadError is written by hand.
                if (got == 0)
                {
                    std::strcpy(errors->Message, "no scanline decoded");
                    return false;
                }
                done += got;
            }
            return true;
        }

        // Encodes the whole picture from pixels, which must hold width * height entries in row
        // order. A zero width or height is refused by libjpeg in jpeg_start_compress and comes
        // back as false.
        bool CompressStage(j_compress_ptr info, ErrorContext* errors, DestinationContext* destination, const Color* pixels,
                           JDIMENSION width, JDIMENSION height, int quality)
        {
            info->err = &errors->Manager;
            if (setjmp(errors->Jump))
                return false;
            jpeg_create_compress(info);
            destination->Buffer = static_cast<JOCTET*>((*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, BufferSize));
            destination->Manager.init_destination = OnInitDestination;
            destination->Manager.empty_output_buffer = OnEmptyOutput;
            destination->Manager.term_destination = OnTermDestination;
            info->dest = &destination->Manager;
            info->image_width = width;
            info->image_height = height;
            info->input_components = 4;
            // The fourth byte is padding to libjpeg, which drops alpha without a separate RGB
            // copy. jpeg_set_defaults derives its settings from this value, so it is set first,
            // and the quality follows because the defaults would overwrite it.
            info->in_color_space = JCS_EXT_RGBX;
            jpeg_set_defaults(info);
            jpeg_set_quality(info, quality, TRUE);
            jpeg_start_compress(info, TRUE);
            // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its
            // own.
            while (info->next_scanline < height)
            {
                // The cast is needed only because libjpeg declares its input rows without const.
                auto row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(pixels + static_cast<std::size_t>(info->next_scanline) * width));
                jpeg_write_scanlines(info, &row, 1);
            }
            jpeg_finish_compress(info);
            return true;
        }

        [[noreturn]] void ThrowReadError(const ErrorContext& errors)
        {
            // The flag is tested first because OnProgress borrows a general message code whose
            // text would not mention the scan limit.
            if (errors.TooManyScans)
                throw FormatException("Invalid JPEG data: too many scans.");
            throw FormatException(std::string("Invalid JPEG data: ") + errors.Message);
        }

        // A decoder over the stream with the header read up to the first scan. The codec's state
        // lives here, outside every frame that calls setjmp; the guard, declared last, goes first.
        struct HeaderReader
        {
            ErrorContext Errors;
            SourceContext Source{};
            jpeg_progress_mgr Progress{};
            DecompressGuard Guard;

            // If a check here throws, the members are already built, so the guard still destroys
            // the codec.
            explicit HeaderReader(std::istream& stream)
            {
                if (!stream.rdbuf())
                    throw ArgumentNullException("stream");
                InitErrors(Errors);
                Source.Stream = stream.rdbuf();
                if (!CreateDecompressStage(&Guard.Info, &Errors, &Source, &Progress))
                    throw std::bad_alloc();
                if (!ReadHeaderStage(&Guard.Info, &Errors))
                    ThrowReadError(Errors);
            }
            // The codec holds pointers to Errors, Source and Progress in this same object, so a
            // copy would refer to the members of the original.
            HeaderReader(const HeaderReader&) = delete;
            HeaderReader& operator=(const HeaderReader&) = delete;
        };
    }

    bool Jpg::IsJpgStream(std::istream& stream)
    {
        auto position = StreamBytes::Tell(stream);
        if (!position)
            throw NotSupportedException("The stream cannot seek.");
        int a = StreamBytes::ReadByte(stream);
        int b = StreamBytes::ReadByte(stream);
        int c = StreamBytes::ReadByte(stream);
        StreamBytes::SeekTo(stream, *position);
        return a == 0xFF && b == 0xD8 && c == 0xFF;
    }

    // Applies no ImageLimits check, so it also reports sizes that Load refuses. The stream is not
    // rewound and ends up beyond the header, because the source reads up to 65536 bytes at a time.
    JpgInfo Jpg::GetInfo(std::istream& stream)
    {
        HeaderReader reader(stream);
        return JpgInfo{static_cast<std::int32_t>(reader.Guard.Info.image_width),
                       static_cast<std::int32_t>(reader.Guard.Info.image_height)};
    }

    std::shared_ptr<Image> Jpg::Load(std::istream& stream)
    {
        HeaderReader reader(stream);
        ErrorContext& errors = reader.Errors;
        DecompressGuard& guard = reader.Guard;
        // Checked before StartStage, which is where libjpeg allocates its working memory from
        // these dimensions.
        ImageLimits::Check(guard.Info.image_width, guard.Info.image_height);
        if (!StartStage(&guard.Info, &errors))
            ThrowReadError(errors);
        std::int64_t width = guard.Info.output_width;
        std::int64_t height = guard.Info.output_height;
        ImageLimits::Check(width, height);

        // The pixels grow with the rows that actually decode, so a truncated file never costs the
        // memory its header claims.
        std::vector<Color> pixels;
        // Up to 4194304 pixels, such as 2048 x 2048, are reserved at once to avoid regrowth;
        // larger pictures grow chunk by chunk.
        if (width * height <= (std::int64_t{1} << 22))
            pixels.reserve(static_cast<std::size_t>(width * height));
        // A chunk is about 262144 pixels but at least 16 rows: width 1000 gives 262 rows, and
        // width 32768 gives 8, raised to 16. A picture 1000 wide and 600 high is read as 262, 262
        // and 76 rows.
        std::int64_t chunkRows = std::max<std::int64_t>(16, (std::int64_t{1} << 18) / std::max<std::int64_t>(1, width));
        for (std::int64_t y = 0; y < height;)
        {
            std::int64_t count = std::min(chunkRows, height - y);
            pixels.resize(static_cast<std::size_t>((y + count) * width));
            // The address is taken after the resize, which may have moved the pixels.
            if (!ReadRowsStage(&guard.Info, &errors, pixels.data() + y * width, static_cast<JDIMENSION>(width), static_cast<JDIMENSION>(count)))
                ThrowReadError(errors);
            y += count;
        }
        if (guard.Info.out_color_space == JCS_CMYK)
        {
            // Adobe writes CMYK inverted: each byte is 255 minus the ink.
            for (Color& c : pixels)
            {
                // C, M, Y and K arrived in the R, G, B and A bytes. As 255 means no ink, colour
                // times K gives the light left: C 200 with K 128 gives red 200 * 128 / 255 = 100.
                int k = c.A();
                c = Color(static_cast<std::uint8_t>(c.R() * k / 255), static_cast<std::uint8_t>(c.G() * k / 255),
                          static_cast<std::uint8_t>(c.B() * k / 255), std::uint8_t{255});
            }
        }
        // Starts empty and takes the decoded vector by move, so the pixels are never held twice.
        auto image = std::make_shared<Image>(0, 0);
        image->Width = static_cast<int>(width);
        image->Height = static_cast<int>(height);
        image->Pixels = std::move(pixels);
        return image;
    }

    void Jpg::Save(const Image& image, std::ostream& stream, int quality)
    {
        if (quality < 0 || quality > 100)
            throw ArgumentOutOfRangeException("quality");
        if (!stream.rdbuf())
            throw ArgumentNullException("stream");
        // Declared before the guard so that the codec, which points at both contexts, is destroyed
        // first.
        ErrorContext errors;
        InitErrors(errors);
        DestinationContext destination{};
        destination.Stream = stream.rdbuf();
        CompressGuard guard;
        if (!CompressStage(&guard.Info, &errors, &destination, image.Pixels.data(), static_cast<JDIMENSION>(image.Width),
                           static_cast<JDIMENSION>(image.Height), quality))
        {
            // Separates a stream that failed from a picture libjpeg would not encode. In both
            // cases the stream may already hold part of the file.
            if (errors.IoFailed)
                throw IOException("Cannot write the JPEG data.");
            throw InvalidOperationException(std::string("Cannot encode the JPEG image: ") + errors.Message);
        }
    }
}
