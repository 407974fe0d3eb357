// Complex-number text input on arbitrary text: it parses or raises ConvertError, nothing
// else; what parsed prints as a text that parses back to an equal number.
#include "numeric/ComplexData.h"
#include "numeric/NumericErrors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Equal within the tolerance of TComplexData::Equals, whose absolute floor is the snap bound
// 1E-12. A part just above the bound (1.0000000000000001E-12) prints as "1E-12", which reads
// back snapped to 0: widen the floor by a hair so that this is not taken for a finding.
bool Close(double x, double y) {
    const double epsilon = std::fmax(std::fmin(std::fabs(x), std::fabs(y)) * 1e-12, 1e-12);
    return std::fabs(x - y) <= epsilon * (1 + 1e-9);
}

} // namespace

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
    if (std::isfinite(z.Real()) && std::isfinite(z.Imaginary()) &&
        !(Close(back.Real(), z.Real()) && Close(back.Imaginary(), z.Imaginary())))
        std::abort();
    return 0;
}
