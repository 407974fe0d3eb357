#pragma once
// Conversions between the UTF-8 of files and engine texts and the UTF-16 of the editor.
// Malformed UTF-8 becomes U+FFFD; unpaired surrogates become U+FFFD in UTF-8.

#include <string>
#include <string_view>

namespace zul {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

} // namespace zul
