#pragma once
// The statements of an input script as text, one to a line: "node",
// "connect" and "setnum", with every real in the shortest form that reads
// back as the same double. Text is gathered in blocks before it goes to the
// stream.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace vendrel {

class ScriptText {
 public:
  explicit ScriptText(std::ostream& out);
  ~ScriptText() { finish(); }
  ScriptText(const ScriptText&) = delete;
  ScriptText& operator=(const ScriptText&) = delete;

  // A line of its own: prose (which must use no keyword as a word), or an
  // empty line.
  void line(std::string_view text);
  void node(std::string_view name, std::string_view kind, double x, double y, double angle, double size);
  void connect(std::string_view a, std::string_view b);
  void setnum(std::string_view name, std::int32_t value);

  // Hands what is gathered to the stream; done at the latest when the text
  // goes.
  void finish();

 private:
  void real(double value);
  void endLine();

  std::ostream& out_;
  std::string text_;
};

}  // namespace vendrel
