/*
 * Unpacks deflate data, bare or in a zlib or gzip wrapping, into a byte vector. Zlib and Gzip
 * check the header and pass the offset behind it to Raw, which runs a Decoder block by block until
 * one is marked last. The block readers share the input position, a small bit buffer and a failure
 * flag, and append to one output, which later blocks may copy from. Broken or truncated input, or
 * output past the limit, gives no result at all, not a partial one.
 */
#include "engine/tilemap/Inflate.hpp"

#include <array>

namespace engine {
namespace {

constexpr int MAX_BITS = 15;
constexpr int MAX_LITERALS = 288;
constexpr int MAX_DISTANCES = 30;

// Indexed by length symbol minus 257; the extra bits are added to the base. Symbol 266 is index 9:
// base 13 and one extra bit, so a length of 13 or 14.
constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distances work the same way, indexed by the symbol itself: symbol 10 has base 33 and 4 extra
// bits, so 33 to 48.
constexpr std::array<int, 30> DIST_BASE = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DIST_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    std::array<short, MAX_BITS + 1> count{};
    std::array<short, MAX_LITERALS> symbol{};
};

// False for an over-subscribed set of lengths (an incomplete one is allowed, as zlib allows it).
bool BuildCode(Huffman& h, const short* lengths, int n) {
    // Each length must be 0 to 15, as it indexes count; 0 means the symbol has no code.
    h.count.fill(0);
    for (int i = 0; i < n; ++i) ++h.count[static_cast<size_t>(lengths[i])];
    int left = 1;
    for (int len = 1; len <= MAX_BITS; ++len) {
        // Tracks the codes still free at this length; each free one doubles with the next bit.
        // Lengths 2, 1, 3, 3 leave 1, 1 and 0, a full set, while three codes of length 1 leave 2 -
        // 3 = -1.
        left = left * 2 - h.count[static_cast<size_t>(len)];
        if (left < 0) return false;
    }
    // Where the symbols of each length start. Going through them in rising order keeps equal
    // lengths sorted by symbol: lengths 2, 1, 3, 3 for symbols 0 to 3 give the order 1, 0, 2, 3.
    std::array<short, MAX_BITS + 1> offsets{};
    for (int len = 1; len < MAX_BITS; ++len) offsets[static_cast<size_t>(len + 1)] = static_cast<short>(offsets[static_cast<size_t>(len)] + h.count[static_cast<size_t>(len)]);
    for (int i = 0; i < n; ++i) {
        if (lengths[i] != 0) h.symbol[static_cast<size_t>(offsets[static_cast<size_t>(lengths[i])]++)] = static_cast<short>(i);
    }
    return true;
}

// Holds a reference to the input, which must outlive it. Meant for one Run: position, bit buffer
// and output are not reset.
class Decoder {
public:
    Decoder(const std::vector<std::uint8_t>& in, std::size_t offset, std::size_t limit)
        : in_(in), pos_(offset), limit_(limit) {}

    bool Run() {
        int last;
        do {
            last = Bits(1);
            const int type = Bits(2);
            bool ok = false;
            if (type == 0) ok = Stored();
            else if (type == 1) ok = Fixed();
            else if (type == 2) ok = Dynamic();
            // Block type 3 matches no branch and leaves ok false.
            if (!ok || failed_) return false;
        } while (last == 0);
        return true;
    }
    std::vector<std::uint8_t> out;

private:
    // Takes bits from the low end of each byte and loads a byte only when it is short, so fewer
    // than 8 bits stay behind. From the byte 0xB5, Bits(1) gives 1 and then Bits(2) gives 2. At
    // the end of input it returns 0, also a valid value, so callers must check failed_. Bits(0)
    // reads nothing.
    int Bits(int n) {
        while (count_ < n) {
            if (pos_ >= in_.size()) {
                failed_ = true;
                return 0;
            }
            buffer_ |= static_cast<std::uint32_t>(in_[pos_++]) << count_;
            count_ += 8;
        }
        const int v = static_cast<int>(buffer_ & ((1u << n) - 1));
        buffer_ >>= n;
        count_ -= n;
        return v;
    }

    bool Stored() {
        // A stored block starts on a byte boundary. Bits never keeps a whole unread byte, so this
        // drops just the rest of the current one.
        buffer_ = 0;
        count_ = 0;
        if (pos_ + 4 > in_.size()) return false;
        const std::size_t len = in_[pos_] | (in_[pos_ + 1] << 8);
        const std::size_t check = in_[pos_ + 2] | (in_[pos_ + 3] << 8);
        pos_ += 4;
        // The second number is the complement of the first: 05 00 FA FF means 5 bytes. The mask is
        // needed because ~ also sets the bits above the low 16.
        if (len != (~check & 0xFFFF) || pos_ + len > in_.size() || out.size() + len > limit_) return false;
        out.insert(out.end(), in_.begin() + static_cast<std::ptrdiff_t>(pos_), in_.begin() + static_cast<std::ptrdiff_t>(pos_ + len));
        pos_ += len;
        return true;
    }

    // Reads a code bit by bit; first is the lowest code of the current length and index its place
    // in symbol. With the order 1, 0, 2, 3 from above, the bits 110 pass lengths 1 and 2, reach
    // first = 6 and index = 2, and give symbol 2. Returns -1 at the end of input or when no code
    // fits in 15 bits.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MAX_BITS; ++len) {
            code |= Bits(1);
            if (failed_) return -1;
            const int count = h.count[static_cast<size_t>(len)];
            if (code - count < first) return h.symbol[static_cast<size_t>(index + (code - first))];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    bool Codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            int symbol = Decode(literals);
            if (symbol < 0) return false;
            if (symbol < 256) {
                if (out.size() >= limit_) return false;
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return true;
            symbol -= 257;
            // Symbols 286 and 287 have codes in the fixed set but no length.
            if (symbol >= 29) return false;
            const std::size_t len = static_cast<std::size_t>(LENGTH_BASE[static_cast<size_t>(symbol)] + Bits(LENGTH_EXTRA[static_cast<size_t>(symbol)]));
            const int d = Decode(distances);
            if (d < 0 || d >= 30) return false;
            const std::size_t dist = static_cast<std::size_t>(DIST_BASE[static_cast<size_t>(d)] + Bits(DIST_EXTRA[static_cast<size_t>(d)]));
            // A distance may not reach back before the start of the output.
            if (failed_ || dist > out.size() || out.size() + len > limit_) return false;
            // Copied byte by byte, since the source may overlap what is being written: distance 1
            // and length 5 repeat the last byte five times.
            for (std::size_t i = 0; i < len; ++i) out.push_back(out[out.size() - dist]);
        }
    }

    bool Fixed() {
        // Built once, on first use. The literal lengths fill the code exactly (104 free after 7
        // bits, 56 after 8, 0 after 9), so the result of BuildCode needs no check.
        static const std::pair<Huffman, Huffman> codes = [] {
            std::pair<Huffman, Huffman> c;
            std::array<short, MAX_LITERALS> lengths{};
            for (int i = 0; i < MAX_LITERALS; ++i) lengths[static_cast<size_t>(i)] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            BuildCode(c.first, lengths.data(), MAX_LITERALS);
            std::array<short, MAX_DISTANCES> dist;
            dist.fill(5);
            BuildCode(c.second, dist.data(), MAX_DISTANCES);
            return c;
        }();
        return Codes(codes.first, codes.second);
    }

    bool Dynamic() {
        static constexpr std::array<int, 19> ORDER = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
        if (failed_ || nlen > MAX_LITERALS || ndist > MAX_DISTANCES) return false;
        // Used twice: first for the 19 lengths of the code that packs the real lengths, then, once
        // lencode is built from them, for the real ones, literals followed by distances. Entries
        // not sent stay 0.
        std::array<short, MAX_LITERALS + MAX_DISTANCES> lengths{};
        for (int i = 0; i < ncode; ++i) lengths[static_cast<size_t>(ORDER[static_cast<size_t>(i)])] = static_cast<short>(Bits(3));
        Huffman lencode, distcode;
        if (failed_ || !BuildCode(lencode, lengths.data(), 19)) return false;
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = Decode(lencode);
            if (symbol < 0) return false;
            if (symbol < 16) {
                lengths[static_cast<size_t>(index++)] = static_cast<short>(symbol);
                continue;
            }
            short len = 0;
            int repeat;
            if (symbol == 16) {
                if (index == 0) return false;
                len = lengths[static_cast<size_t>(index - 1)];
                repeat = 3 + Bits(2);
            } else if (symbol == 17) {
                repeat = 3 + Bits(3);
            } else {
                repeat = 11 + Bits(7);
            }
            // A run may cross from the literal lengths into the distance lengths, as both are one
            // sequence, but not pass its end.
            if (failed_ || index + repeat > nlen + ndist) return false;
            while (repeat--) lengths[static_cast<size_t>(index++)] = len;
        }
        if (lengths[256] == 0) return false;  // no end-of-block code
        if (!BuildCode(lencode, lengths.data(), nlen) || !BuildCode(distcode, lengths.data() + nlen, ndist)) return false;
        return Codes(lencode, distcode);
    }

    const std::vector<std::uint8_t>& in_;
    std::size_t pos_;
    std::size_t limit_;
    // The unread bits, next one lowest; count_ tells how many there are.
    std::uint32_t buffer_ = 0;
    int count_ = 0;
    bool failed_ = false;
};

}  // namespace

std::optional<std::vector<std::uint8_t>> Inflate::Raw(const std::vector<std::uint8_t>& in, std::size_t offset,
                                                      std::size_t limit) {
    Decoder d(in, offset, limit);
    if (!d.Run()) return std::nullopt;
    return std::move(d.out);
}

// The bytes 78 9C pass: the low four bits of 78 are 8, 0x789C is 30876 = 31 * 996, and bit 0x20 of
// 9C is clear.
std::optional<std::vector<std::uint8_t>> Inflate::Zlib(const std::vector<std::uint8_t>& in, std::size_t limit) {
    // method 8 (deflate), a valid header check, no preset dictionary
    if (in.size() < 2 || (in[0] & 0x0F) != 8 || ((in[0] << 8) | in[1]) % 31 != 0 || (in[1] & 0x20)) return std::nullopt;
    return Raw(in, 2, limit);
}

std::optional<std::vector<std::uint8_t>> Inflate::Gzip(const std::vector<std::uint8_t>& in, std::size_t limit) {
    // 18 bytes are the fixed header of 10 and the trailer of 8.
    if (in.size() < 18 || in[0] != 0x1F || in[1] != 0x8B || in[2] != 8) return std::nullopt;
    const std::uint8_t flags = in[3];
    std::size_t pos = 10;
    if (flags & 4) {  // extra field
        if (pos + 2 > in.size()) return std::nullopt;
        pos += 2 + (in[pos] | (in[pos + 1] << 8));
    }
    // The optional fields follow each other in this order, so each must be skipped before the next
    // is found. An extra field of 4 bytes moves pos from 10 to 16.
    for (std::uint8_t bit : {std::uint8_t(8), std::uint8_t(16)}) {  // file name, comment
        if (!(flags & bit)) continue;
        while (pos < in.size() && in[pos] != 0) ++pos;
        // Steps over the closing zero. Without one, pos ends past the input, which the check
        // before Raw refuses.
        ++pos;
    }
    if (flags & 2) pos += 2;  // header check
    if (pos >= in.size()) return std::nullopt;
    return Raw(in, pos, limit);
}

}  // namespace engine
