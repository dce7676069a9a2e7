// Names between the file's Windows-1251 bytes and the interface's UTF-8, through glibc's iconv.
#include "levelsfile/Cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

namespace brinova {

namespace {

constexpr const char* FileCode = "CP1251";
constexpr const char* TextCode = "UTF-8";
constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts from `*in` until the input ends or a character cannot be converted;
    // `out` must have room for all of it. Answers iconv's errno, or 0.
    int step(char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft)
    {
        return iconv(m_cd, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) ? errno : 0;
    }

    // Back to the initial state, for the next text.
    void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

private:
    iconv_t m_cd;
};

// One converter each way for each thread, opened at first use and made ready for
// the next text: a file of many levels converts a name per level, and opening a
// converter costs more than converting a name.
Converter& toFileCode()
{
    thread_local Converter converter(FileCode, TextCode);
    converter.reset();
    return converter;
}

Converter& toTextCode()
{
    thread_local Converter converter(TextCode, FileCode);
    converter.reset();
    return converter;
}

// Windows-1251 bytes of `utf8`, or the byte offset of the first character that
// has none (or of malformed UTF-8).
std::optional<std::size_t> encode(const std::string& utf8, std::string& bytes)
{
    Converter& converter = toFileCode();
    std::string input = utf8;
    bytes.assign(input.size(), '\0');  // never more bytes out than in
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = bytes.data();
    std::size_t outLeft = bytes.size();
    const int error = converter.step(in, inLeft, out, outLeft);
    bytes.resize(bytes.size() - outLeft);
    if (error != 0)
        return static_cast<std::size_t>(in - input.data());
    return std::nullopt;
}

// The one UTF-8 character starting at `at`, or nothing when the bytes there are not one.
std::optional<std::string> characterAt(const std::string& utf8, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4                     ? 4
                                                                                : 0;
    if (length == 0 || at + length > utf8.size())
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(utf8[at + i]) & 0xC0) != 0x80)
            return std::nullopt;
    return utf8.substr(at, length);
}

}  // namespace

std::string DecodeCp1251(const std::string& bytes)
{
    Converter& converter = toTextCode();
    std::string input = bytes;
    std::string text(3 * input.size(), '\0');  // three UTF-8 bytes at most per byte, U+FFFD included
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = text.data();
    std::size_t outLeft = text.size();
    while (inLeft > 0 && converter.step(in, inLeft, out, outLeft) != 0) {
        // A byte the code page leaves undefined (0x98): shown as such, never passed through.
        for (const char* r = ReplacementCharacter; *r != '\0'; ++r, --outLeft)
            *out++ = *r;
        ++in;
        --inLeft;
    }
    text.resize(text.size() - outLeft);
    return text;
}

std::string EncodeCp1251(const std::string& utf8)
{
    std::string bytes;
    if (const auto bad = encode(utf8, bytes))
        throw std::invalid_argument("Windows-1251 cannot hold the text at byte " + std::to_string(*bad));
    return bytes;
}

std::string NoRoomReason(const std::string& character)
{
    return "Символ «" + character + "» лишний: в имени не больше " + std::to_string(NameWidth) + " символов";
}

bool CanStoreName(const std::string& utf8, std::string* reason)
{
    auto refuse = [reason](const std::string& why) {
        if (reason != nullptr)
            *reason = why;
        return false;
    };

    std::string bytes;
    if (const auto bad = encode(utf8, bytes)) {
        if (const auto character = characterAt(utf8, *bad))
            return refuse("Символ «" + *character + "» нельзя сохранить в файле уровней");
        return refuse("Текст содержит испорченные байты");
    }
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20 || code == 0x7F)
            return refuse("Управляющий символ (код " + std::to_string(code) + ") нельзя сохранить в имени");
    }
    if (bytes.size() > static_cast<std::size_t>(NameWidth))
        return refuse(NoRoomReason(DecodeCp1251(bytes.substr(NameWidth, 1))));
    if (reason != nullptr)
        reason->clear();
    return true;
}

}  // namespace brinova
