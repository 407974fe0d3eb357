// Decrypt and the code-page conversion on arbitrary text: no crash, no allocation beyond
// the input's size, and Crypt followed by Decrypt gives the text back.
#include "richtext/Blowfish.h"
#include "richtext/EncryptedText.h"
#include "util/Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok)
        std::abort();
}

const zul::TPasswordSource kPassword = [] { return std::optional<std::string>("fuzz"); };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // Half of the inputs get the marker, so the reader sees the interesting text.
    const std::string marked = std::string(zul::kCryptMarker) + std::string(input);
    for (const std::string_view text : {input, std::string_view(marked)}) {
        if (const std::optional<zul::TCharArray> bytes = zul::ReadCryptBytes(text))
            Check(!bytes->empty() && bytes->size() <= text.size());
        const zul::TCryptResult r = zul::DecryptText(text, kPassword);
        Check(r.Outcome != zul::coCancelled);
    }

    // Every byte string survives the trip through UTF-8.
    Check(zul::Utf8ToAnsi(zul::AnsiToUtf8(input)) == input);

    zul::TCharArray literal;
    zul::StrToCharArray(input, literal);
    Check(literal.size() <= input.size());

    // Crypt then Decrypt gives the text in the code page, up to its first NUL.
    const zul::TCryptResult crypt = zul::CryptText(input, kPassword);
    if (crypt.Outcome == zul::coReplaced) {
        const zul::TCryptResult back = zul::DecryptText(crypt.Text, kPassword);
        Check(back.Outcome == zul::coReplaced);
        const std::string ansi = zul::Utf8ToAnsi(input);
        Check(back.Text == zul::AnsiToUtf8(ansi.substr(0, ansi.find('\0'))));
    }
    return 0;
}
