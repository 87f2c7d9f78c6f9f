/*
 * Converts bytes to padded Base64 and back, the decoding done within the text's own buffer. Encode
 * turns 3 bytes into 4 characters through the alphabet; DecodeInPlace reverses this through a
 * lookup table built from the same alphabet at compile time. When decoding fails partway, restore
 * encodes the groups already decoded again, so the caller gets its text back.
 */
#include "net/filecontent64.h"

#include <array>

namespace FileContent64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Entries are signed so that -1 can mark a character outside the alphabet; "=" is one of these.
constexpr std::array<qint8, 256> makeSextets()
{
    std::array<qint8, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = qint8(i);
    return table;
}

constexpr std::array<qint8, 256> kSextets = makeSextets();

inline int sextet(char c) { return kSextets[static_cast<unsigned char>(c)]; }

// Writes the text of the first groups back over their decoded bytes, last
// group first, so that no byte is overwritten before it is read.
void restore(char *text, qsizetype groups)
{
    for (qsizetype g = groups - 1; g >= 0; --g) {
        // The three bytes are copied out first because source and target overlap: group 1 reads
        // places 3 to 5 and writes places 4 to 7.
        char bytes[3] = {text[3 * g], text[3 * g + 1], text[3 * g + 2]};
        Encode(bytes, 3, text + 4 * g);
    }
}

} // namespace

void Encode(const char *in, qsizetype size, char *out)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(in);
    qsizetype at = 0;
    for (; at + 3 <= size; at += 3) {
        const quint32 group = (quint32(bytes[at]) << 16) | (quint32(bytes[at + 1]) << 8) | bytes[at + 2];
        out[0] = kAlphabet[group >> 18];
        out[1] = kAlphabet[(group >> 12) & 63];
        out[2] = kAlphabet[(group >> 6) & 63];
        out[3] = kAlphabet[group & 63];
        out += 4;
    }
    const qsizetype rest = size - at;
    if (rest == 0)
        return;
    // One or two bytes are left, and the missing ones count as zero bits. The single byte 0x4D
    // gives the sextets 19 and 16, hence "TQ==".
    const quint32 group = (quint32(bytes[at]) << 16) | (rest == 2 ? quint32(bytes[at + 1]) << 8 : 0);
    out[0] = kAlphabet[group >> 18];
    out[1] = kAlphabet[(group >> 12) & 63];
    out[2] = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
    out[3] = '=';
}

qsizetype DecodeInPlace(char *text, qsizetype size)
{
    if (size % 4 != 0)
        return -1;
    qsizetype written = 0;
    for (qsizetype at = 0; at < size; at += 4) {
        const int a = sextet(text[at]);
        const int b = sextet(text[at + 1]);
        int c = sextet(text[at + 2]);
        int d = sextet(text[at + 3]);
        int bytes = 3;
        // A -1 has its sign bit set, so the OR is negative as soon as either value is invalid.
        if ((c | d) < 0 && at + 4 == size) {
            // Padding, only in the last group: "xx==" or "xxx=".
            if (text[at + 3] != '=' || (c < 0 && text[at + 2] != '=')) {
                restore(text, at / 4);
                return -1;
            }
            // "TQ==" yields one byte and "xxx=" two; the padded places become 0 so that the check
            // below judges only the real characters.
            bytes = c < 0 ? 1 : 2;
            c = qMax(c, 0);
            d = 0;
        }
        if ((a | b | c | d) < 0) {
            // The current group is still untouched, since only 3 * (at / 4) bytes have been
            // written, so just the groups before it need restoring.
            restore(text, at / 4);
            return -1;
        }
        const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
        // Output never overtakes input: 3 bytes out for every 4 read.
        text[written++] = char(group >> 16);
        if (bytes > 1)
            text[written++] = char((group >> 8) & 0xFF);
        if (bytes > 2)
            text[written++] = char(group & 0xFF);
    }
    return written;
}

} // namespace FileContent64
