// The text of one whole number as the levels file's readers take it, and its value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brinova {

class NumberText {
public:
    // A byte of a number's text: anything above 32; the bytes up to 32 part numbers.
    static bool isTextByte(char c) { return static_cast<unsigned char>(c) > 32; }

    // Adds bytes of the number's text (each above 32), as they come.
    void append(std::string_view run);
    bool empty() const { return m_text.empty(); }
    // The number, or nothing when its bytes do not form a 32-bit decimal whole number
    // (leading zeros and one sign allowed).
    std::optional<std::int32_t> value() const;

private:
    // A text kept up to this length. A longer one (leading zeros aside, which are
    // folded as they come) cannot be a 32-bit number, whatever its bytes, and its kept
    // part fails to read as one just as the whole would.
    static constexpr std::size_t Keep = 64;
    std::string m_text;
};

}  // namespace brinova
