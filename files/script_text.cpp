/*
 * Statements are gathered in text_ and written to the stream in blocks: after a line end once
 * kBlockBytes are held, and on finish(), which the destructor calls.
 */
#include "files/script_text.h"

#include <charconv>

namespace vendrel {

namespace {
constexpr std::size_t kBlockBytes = std::size_t{1} << 16;
}  // namespace

// The extra 256 bytes cover the line that carries the text past kBlockBytes, so the reserve
// usually holds until the flush.
ScriptText::ScriptText(std::ostream& out) : out_(out) { text_.reserve(kBlockBytes + 256); }

void ScriptText::finish() {
  out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
  text_.clear();
}

void ScriptText::line(std::string_view text) {
  text_ += text;
  endLine();
}

void ScriptText::node(std::string_view name, std::string_view kind, double x, double y, double angle,
                      double size) {
  text_ += "node ";
  text_ += name;
  text_ += ' ';
  text_ += kind;
  for (const double value : {x, y, angle, size}) {
    text_ += ' ';
    real(value);
  }
  endLine();
}

void ScriptText::connect(std::string_view a, std::string_view b) {
  text_ += "connect ";
  text_ += a;
  text_ += ' ';
  text_ += b;
  endLine();
}

void ScriptText::setnum(std::string_view name, std::int32_t value) {
  text_ += "setnum ";
  text_ += name;
  text_ += ' ';
  char digits[12];
  // Twelve characters hold the longest int32, "-2147483648".
  text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  endLine();
}

// The shortest form that reads back as exactly this double; being the
// shortest (and the nearest among those), it is the same everywhere.
void ScriptText::real(double value) {
  char digits[32];
  text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void ScriptText::endLine() {
  text_ += '\n';
  // Flushing only here means every write to the stream ends on a whole line.
  if (text_.size() >= kBlockBytes) finish();
}

}  // namespace vendrel
