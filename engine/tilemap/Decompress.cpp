#include "engine/tilemap/Decompress.hpp"

#include <zlib.h>
#include <zstd.h>

#include <climits>
#include <memory>

namespace engine {
namespace {
// A window of 8 MiB covers any map the reader takes (4 MiB of tiles at most) and keeps a hostile
// frame from asking the decoder for more.
constexpr int MAX_ZSTD_WINDOW_LOG = 23;

// Room for one byte past the limit, so that output beyond it is seen rather than cut off.
std::string Buffer(std::size_t limit) { return std::string(limit + 1, '\0'); }
}  // namespace

std::optional<std::string> Decompress::Deflated(std::string_view in, std::size_t limit, std::string& error) {
    if (in.size() >= UINT_MAX || limit >= UINT_MAX) {
        error = "too large";
        return std::nullopt;
    }
    z_stream z{};
    // 15 + 32: the largest window, and a zlib or a gzip header recognised by itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        error = "zlib cannot start";
        return std::nullopt;
    }
    std::string out = Buffer(limit);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&z, Z_FINISH);
    const std::size_t written = out.size() - z.avail_out;
    const bool inputLeft = z.avail_in > 0;
    error = z.msg ? z.msg : "";
    inflateEnd(&z);
    if (written > limit) {
        error = "more than " + std::to_string(limit) + " bytes";
    } else if (status == Z_STREAM_END && inputLeft) {
        error = "data after the end of the stream";
    } else if (status == Z_STREAM_END) {
        out.resize(written);
        return out;
    } else if (error.empty()) {
        error = inputLeft ? "not deflate data" : "truncated";
    }
    return std::nullopt;
}

std::optional<std::string> Decompress::Zstd(std::string_view in, std::size_t limit, std::string& error) {
    std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(), &ZSTD_freeDCtx);
    if (!ctx || ZSTD_isError(ZSTD_DCtx_setParameter(ctx.get(), ZSTD_d_windowLogMax, MAX_ZSTD_WINDOW_LOG))) {
        error = "zstd cannot start";
        return std::nullopt;
    }
    std::string out = Buffer(limit);
    ZSTD_inBuffer input{in.data(), in.size(), 0};
    ZSTD_outBuffer output{out.data(), out.size(), 0};
    // One frame, read to its end: the decoder checks the content size and checksum it declares.
    std::size_t status = 1;
    while (status != 0) {
        status = ZSTD_decompressStream(ctx.get(), &output, &input);
        if (ZSTD_isError(status)) {
            error = ZSTD_getErrorName(status);
            return std::nullopt;
        }
        if (output.pos > limit) {
            error = "more than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        // All input taken and room left for output, yet the frame goes on.
        if (status != 0 && input.pos == input.size && output.pos < output.size) {
            error = "truncated";
            return std::nullopt;
        }
    }
    if (input.pos != input.size) {
        error = "data after the end of the frame";
        return std::nullopt;
    }
    out.resize(output.pos);
    return out;
}

}  // namespace engine
