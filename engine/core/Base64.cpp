#include "engine/core/Base64.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace engine {

std::string Base64::Encode(std::string_view bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    // OpenSSL's decoder takes '-' as the end of the text and ignores what follows; here it is
    // just a character outside the alphabet.
    if (text.find('-') != std::string_view::npos) return std::nullopt;
    using Context = std::unique_ptr<EVP_ENCODE_CTX, decltype(&EVP_ENCODE_CTX_free)>;
    Context ctx(EVP_ENCODE_CTX_new(), &EVP_ENCODE_CTX_free);
    if (!ctx) return std::nullopt;
    EVP_DecodeInit(ctx.get());
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    auto* out = reinterpret_cast<unsigned char*>(bytes.data());
    std::size_t written = 0;
    // The decoder takes an int length; a level's tile data is far below that, but feed it in parts.
    constexpr std::size_t PART = 1 << 20;
    for (std::size_t at = 0; at < text.size(); at += PART) {
        const std::size_t n = std::min(PART, text.size() - at);
        int got = 0;
        if (EVP_DecodeUpdate(ctx.get(), out + written, &got, reinterpret_cast<const unsigned char*>(text.data() + at),
                             static_cast<int>(n)) < 0) {
            return std::nullopt;
        }
        written += static_cast<std::size_t>(got);
    }
    int last = 0;
    if (EVP_DecodeFinal(ctx.get(), out + written, &last) != 1) return std::nullopt;
    bytes.resize(written + static_cast<std::size_t>(last));
    return bytes;
}

}  // namespace engine
