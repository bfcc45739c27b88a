/*
 * Turns interleaved PCM into a complete Ogg Vorbis stream held in memory. Samples pass through the
 * Vorbis analysis state as blocks, come out as packets, and an Ogg stream gathers those into pages
 * that are appended to the result. The three header packets must go in before audio.
 */
#pragma once

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Tools
{
    // Encodes interleaved 16-bit samples as an Ogg Vorbis file in memory with libvorbisenc at a
    // variable-bitrate quality (-0.1..1). The same samples give the same bytes: the stream serial
    // number is fixed.
    inline std::vector<std::uint8_t> EncodeOggVorbis(const std::vector<std::int16_t>& samples, int channels, int rate,
                                                     float quality)
    {
        std::vector<std::uint8_t> out;
        // The page only points into memory the stream owns, so its bytes are copied before the
        // next stream call.
        auto appendPage = [&](const ogg_page& page) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        };
        vorbis_info info;
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
            throw std::runtime_error("vorbis_encode_init_vbr failed");
        vorbis_comment comment;
        vorbis_comment_init(&comment);
        vorbis_dsp_state dsp;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block block;
        vorbis_block_init(&dsp, &block);
        ogg_stream_state stream;
        ogg_stream_init(&stream, 12345);
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        // Flushing forces out a part-filled page, so the first audio packet starts on a fresh
        // page, as Vorbis in Ogg requires.
        while (ogg_stream_flush(&stream, &page))
            appendPage(page);

        auto drain = [&] {
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                // No packet is taken here because the bitrate manager hands them out below.
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet))
                {
                    ogg_stream_packetin(&stream, &packet);
                    while (ogg_stream_pageout(&stream, &page))
                        appendPage(page);
                }
            }
        };
        // Whole frames only: 7 stereo samples give 3 frames and the last sample is dropped.
        std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        for (std::size_t done = 0; done < frames;)
        {
            // 2500 frames go in as 1024, 1024 and 452.
            int n = static_cast<int>(std::min<std::size_t>(1024, frames - done));
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, n);
            drain();
            done += static_cast<std::size_t>(n);
        }
        // Zero marks the end of input, which releases the last blocks for the second drain.
        vorbis_analysis_wrote(&dsp, 0);
        drain();
        while (ogg_stream_flush(&stream, &page))
            appendPage(page);
        // The info goes last because the analysis state refers to it.
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        return out;
    }
} // namespace Tools
