#pragma once
// Base64 of a file message's content, written straight into the message's
// buffer and read back in place: megabytes pass through no intermediate copy.
#include <QtGlobal>

namespace FileContent64 {

// Characters of the padded encoding of size bytes.
constexpr qsizetype EncodedSize(qsizetype size) { return (size + 2) / 3 * 4; }

// Writes EncodedSize(size) characters to out.
void Encode(const char *in, qsizetype size, char *out);

// Decodes padded Base64 of the standard alphabet from text into text itself
// (the bytes land at its start). The decoded size, or -1 when the text is
// not such Base64 (a length not a multiple of 4, a character outside the
// alphabet, "=" anywhere but in the last two places); the text is then left
// as it was.
qsizetype DecodeInPlace(char *text, qsizetype size);

} // namespace FileContent64
