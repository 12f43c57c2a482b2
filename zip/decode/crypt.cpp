/*
 * Runs the traditional cipher for the decoders: the password primes the three words, and each
 * decrypted byte then advances them, so bytes must be decrypted once each and in order.
 */
#include "zip/decode/crypt.h"

#include "zip/decode/decode_context.h"
#include "zip/decode/decode_io.h"

namespace zip {

void InitDecryption(TCipherKeys& k, const std::string& password) {
    k.Word[0] = 0x12345678u;
    k.Word[1] = 0x23456789u;
    k.Word[2] = 0x34567890u;
    for (char c : password) UpdateCipher(k, uint8_t(c));
}

void DecryptBuffer(TCipherKeys& k, uint8_t* data, size_t n) {
    // Working on a copy keeps the words in registers for the loop; k is written back once at the
    // end.
    TCipherKeys w = k;
    for (size_t i = 0; i < n; ++i) data[i] = DecryptByte(w, data[i]);
    k = w;
}

uint8_t CheckEncryptionHeader(TDecodeState& state, const std::string& password, TDecodeSource& archive) {
    uint8_t header[12] = {};
    archive.Read(header, sizeof header);
    state.Member.CompressedSize -= 12;
    InitDecryption(state.Keys, password);
    DecryptBuffer(state.Keys, header, sizeof header);
    return header[11];
}

}  // namespace zip
