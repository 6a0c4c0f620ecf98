// One Qt application object for the whole test program: text and pictures
// need it, and Qt allows only one.

#include <gtest/gtest.h>

#include <memory>

#include "display/qt/offscreen_gui.h"

namespace vendrel {
namespace {

class OffscreenEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { gui_ = std::make_unique<OffscreenGui>(); }
  void TearDown() override { gui_.reset(); }

 private:
  std::unique_ptr<OffscreenGui> gui_;
};

[[maybe_unused]] ::testing::Environment* const kOffscreen =
    ::testing::AddGlobalTestEnvironment(new OffscreenEnvironment);

}  // namespace
}  // namespace vendrel
