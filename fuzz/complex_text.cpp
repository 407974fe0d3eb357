// Complex-number text input on arbitrary text: it parses or raises ConvertError, nothing
// else; what parsed prints as a text that parses back to an equal number.
#include "numeric/ComplexData.h"
#include "numeric/NumericErrors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zul::TComplexData z;
    try {
        z.WriteAsString(text);
    } catch (const zul::ConvertError&) {
        return 0;
    }
    const std::string printed = z.ReadAsString();
    zul::TComplexData back;
    back.WriteAsString(printed); // a ConvertError here is a finding: it escapes and aborts
    if (std::isfinite(z.Real()) && std::isfinite(z.Imaginary()) && !back.Equals(z))
        std::abort();
    return 0;
}
