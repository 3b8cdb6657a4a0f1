// Orvane fuzz targets: taking typed values off the fuzzer's bytes.
//
// USAGE
//   FuzzInput in(data, size);
//   double v = in.number();          // 8 bytes as a double, any bit pattern (NaN, Inf, ...)
//   std::string s = in.line();       // bytes up to the next '\n'
//   std::string_view rest = in.rest();
// Reading past the end gives zeros and empty strings, never an error.
#ifndef ORVANE_FUZZ_FUZZ_INPUT_H
#define ORVANE_FUZZ_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : text_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return at_ >= text_.size(); }

    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(text_[at_++]); }

    double number() {
        unsigned char bytes[sizeof(double)] = {};
        for (unsigned char& b : bytes) b = byte();
        double d = 0.0;
        std::memcpy(&d, bytes, sizeof d);
        return d;
    }

    std::string line() {
        const std::size_t end = text_.find('\n', at_);
        const std::string out(text_.substr(at_, end == std::string_view::npos ? end : end - at_));
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        return out;
    }

    std::string_view rest() {
        const std::string_view out = text_.substr(std::min(at_, text_.size()));
        at_ = text_.size();
        return out;
    }

  private:
    std::string_view text_; // the fuzzer's bytes
    std::size_t at_ = 0;    // next byte to read
};

#endif // ORVANE_FUZZ_FUZZ_INPUT_H
