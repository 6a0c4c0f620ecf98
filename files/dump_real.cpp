#include "files/dump_real.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace vendrel {

char* writeDumpReal(char* out, double value) {
  if (!std::isfinite(value)) {
    // printf's own words for these ("inf", "-nan", ...), whatever they are.
    char buf[16];
    const int length = std::snprintf(buf, sizeof buf, "%g ", value);
    std::memcpy(out, buf, static_cast<std::size_t>(length));
    return out + length;
  }
  const double shown = std::fabs(value) > FLT_MAX ? value : static_cast<double>(static_cast<float>(value));
  // General format with a precision is defined as printf's %.6g.
  char* const end = std::to_chars(out, out + kDumpRealMaxLength - 1, shown, std::chars_format::general, 6).ptr;
  *end = ' ';
  return end + 1;
}

}  // namespace vendrel
