#include "python/offscreen_pictures.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "display/qt/offscreen_gui.h"

namespace vendrel::python {

namespace {

// Qt's application object must be made, used and ended on one thread, and
// the threads of a Python program come and go: so pictures are drawn on a
// thread of their own, which makes the application on the first picture
// and ends it when the interpreter ends. One picture at a time.
class PictureThread {
 public:
  PictureThread() : thread_([this] { serve(); }) {}
  ~PictureThread() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  PictureThread(const PictureThread&) = delete;
  PictureThread& operator=(const PictureThread&) = delete;

  NetworkPicture draw(const Network& network, const PictureFraming& framing) {
    std::unique_lock lock(mutex_);
    network_ = &network;
    framing_ = &framing;
    changed_.notify_all();
    changed_.wait(lock, [this] { return network_ == nullptr; });
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
    return std::move(*std::exchange(picture_, std::nullopt));
  }

 private:
  void serve() {
    const OffscreenGui gui;
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || network_ != nullptr; });
      if (stopping_) return;
      try {
        picture_ = drawPicture(*network_, *framing_);
      } catch (...) {
        failure_ = std::current_exception();
      }
      network_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  const Network* network_ = nullptr;  // the picture asked for, until it is drawn
  const PictureFraming* framing_ = nullptr;
  std::optional<NetworkPicture> picture_;
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once the rest is ready
};

struct Offscreen {
  std::mutex mutex;  // one caller at a time
  std::unique_ptr<PictureThread> thread;
};

Offscreen& offscreen() {
  static Offscreen state;
  return state;
}

}  // namespace

NetworkPicture drawOffscreen(SharedNetwork& network, const PictureFraming& framing) {
  Offscreen& state = offscreen();
  const std::lock_guard lock(state.mutex);
  if (!state.thread) state.thread = std::make_unique<PictureThread>();
  SharedNetwork::Turn turn = network.turn();
  return state.thread->draw(turn.network(), framing);
}

void endOffscreenPictures() {
  Offscreen& state = offscreen();
  const std::lock_guard lock(state.mutex);
  state.thread.reset();
}

void copyRgb(const QImage& image, std::uint8_t* out) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);  // no copy when it is one already
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      *out++ = static_cast<std::uint8_t>(qRed(row[x]));
      *out++ = static_cast<std::uint8_t>(qGreen(row[x]));
      *out++ = static_cast<std::uint8_t>(qBlue(row[x]));
    }
  }
}

}  // namespace vendrel::python
