#pragma once
// Test support: builds bit streams the way the ZIP methods pack them, least
// significant bit first.
#include <cstdint>
#include <vector>

namespace zip::test {

class TBitWriter {
public:
    // Appends the low n bits of value, lowest first.
    TBitWriter& Bits(uint32_t value, unsigned n) {
        for (unsigned i = 0; i < n; ++i) Bit((value >> i) & 1);
        return *this;
    }
    // Appends a prefix code, most significant bit first; implode stores its
    // codes inverted.
    TBitWriter& Code(uint32_t code, unsigned n, bool inverted = false) {
        for (unsigned i = n; i-- > 0;) Bit(((code >> i) & 1) ^ (inverted ? 1 : 0));
        return *this;
    }
    TBitWriter& Bytes(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) Bits(b, 8);
        return *this;
    }
    TBitWriter& AlignToByte() {
        while (count_ % 8) Bit(0);
        return *this;
    }
    const std::vector<uint8_t>& Data() const { return data_; }

private:
    void Bit(uint32_t b) {
        if (count_ % 8 == 0) data_.push_back(0);
        data_.back() |= uint8_t(b << (count_ % 8));
        ++count_;
    }
    std::vector<uint8_t> data_;
    size_t count_ = 0;
};

}  // namespace zip::test
