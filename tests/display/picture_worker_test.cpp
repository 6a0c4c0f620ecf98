// Pictures made on the painter's thread: only the newest request counts, a
// picture works from its own copy of the network, and neither closing the
// network nor the view during a paint, nor a view too large for an image,
// does harm. Also run under ThreadSanitizer with a simulation running.

#include "display/qt/picture_worker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "app/vendrelapp_doc.h"
#include "display/draw_mode.h"
#include "engine/node_kind.h"
#include "files/network_generator.h"
#include "tests/support/build_network.h"
#include "tests/support/temp_dir.h"

namespace vendrel {
namespace {

// Holds each picture between its copy and its paint until the test lets it
// go (or the picture is dropped).
class PaintGate {
 public:
  PictureWorker::Options options() {
    PictureWorker::Options options;
    options.copied = [this](std::stop_token stop) {
      std::unique_lock<std::mutex> lock(mutex_);
      ++entered_;
      changed_.notify_all();
      changed_.wait(lock, stop, [this] { return allowed_ >= entered_; });
    };
    return options;
  }
  // Waits until `count` pictures have reached the gate.
  void waitForEntered(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return entered_ >= count; });
  }
  // Lets the picture that waits at the gate go on.
  void letGo() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      allowed_ = entered_;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  int entered_ = 0;
  int allowed_ = 0;
};

// The worker is bound to finish a picture: waits for it.
Picture nextPicture(PictureWorker& worker) {
  for (;;) {
    if (std::optional<Picture> picture = worker.takeFinished()) return std::move(*picture);
    std::this_thread::yield();
  }
}

void waitUntilIdle(const PictureWorker& worker) {
  while (worker.busy()) std::this_thread::yield();
}

// A network that stands still, read as it is.
NetworkReader readerOf(const Network& network) {
  return [&network](std::stop_token, const std::function<void(const Network&)>& read) {
    read(network);
    return true;
  };
}

// `count` nodes of size 8 on a grid 18 units apart, every fourth side lit.
void fill(Network& network, int count) {
  const int side = static_cast<int>(std::sqrt(count)) + 1;
  for (int i = 0; i < count; ++i) {
    Node* node = test::place(network, i % kKindCount, (i % side) * 18.0, (i / side) * -18.0, i * 0.7, 8.0);
    node->signal[static_cast<std::size_t>(i % 4)] = i;
  }
}

PictureRequest requestFor(double scale, int width = 160, int height = 120) {
  return PictureRequest{{width, height, scale, 0.0, 0.0}, DRAW_SIGNALS | DRAW_VALUES, 1.0, 96};
}

bool isWhite(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    }
  }
  return true;
}

}  // namespace

TEST(PictureWorker, ShowsTheNewestRequestAndDropsAPictureOutdatedBeforeItIsDone) {
  Network network;
  fill(network, 400);
  PaintGate gate;
  PictureWorker worker(gate.options());
  worker.setReader(readerOf(network));

  // A refresh of the same view waits for the picture under way, which is
  // not dropped.
  const std::uint64_t first = worker.request(requestFor(1.0));
  gate.waitForEntered(1);
  const std::uint64_t refresh = worker.request(requestFor(1.0));
  gate.letGo();
  Picture picture = nextPicture(worker);
  EXPECT_EQ(picture.serial, first);
  EXPECT_FALSE(isWhite(picture.image));
  gate.waitForEntered(2);
  gate.letGo();
  EXPECT_EQ(nextPicture(worker).serial, refresh);

  // A zoom while a picture is under way drops it: only the new one comes.
  worker.request(requestFor(1.0));
  gate.waitForEntered(3);
  const std::uint64_t zoomed = worker.request(requestFor(4.0));
  gate.waitForEntered(4);
  gate.letGo();
  picture = nextPicture(worker);
  EXPECT_EQ(picture.serial, zoomed);
  EXPECT_EQ(picture.request.view.scale, 4.0);
  waitUntilIdle(worker);
  EXPECT_FALSE(worker.takeFinished().has_value());
}

TEST(PictureWorker, AViewTooLargeForAnImageGetsAPictureWithoutOne) {
  Network network;
  fill(network, 50);
  PictureWorker worker;
  worker.setReader(readerOf(network));
  // 100,000 pixels square: 40 GB of image.
  const std::uint64_t huge = worker.request(requestFor(1.0, 100000, 100000));
  Picture picture = nextPicture(worker);
  EXPECT_EQ(picture.serial, huge);
  EXPECT_TRUE(picture.image.isNull());
  // Painting goes on for views that fit.
  worker.request(requestFor(1.0));
  picture = nextPicture(worker);
  ASSERT_FALSE(picture.image.isNull());
  EXPECT_EQ(picture.image.size(), QSize(160, 120));
}

TEST(PictureWorker, ClosingTheNetworkOrTheViewDuringAPaintIsSafe) {
  test::TempDir dir;
  const std::string path = dir.write("net.inp", generatedNetwork(NetworkFamily::Mixed, 3000, 7));
  auto doc = std::make_unique<CVendrelappDoc>();
  ASSERT_TRUE(doc->OnOpenDocument(path));
  doc->OnRunGo();
  PaintGate gate;
  auto worker = std::make_unique<PictureWorker>(gate.options());
  CVendrelappDoc* source = doc.get();
  worker->setReader([source](std::stop_token stop, const std::function<void(const Network&)>& read) {
    return source->ReadNetwork(std::move(stop), read);
  });

  // The network goes while its copy is painted: the view lets go of it
  // first, as a closing window does; the paint works from its copy.
  worker->request(requestFor(20.0));
  gate.waitForEntered(1);
  worker->setReader({});
  doc.reset();
  gate.letGo();
  waitUntilIdle(*worker);
  worker->request(requestFor(20.0));  // nothing to read any more
  waitUntilIdle(*worker);
  EXPECT_FALSE(worker->takeFinished().has_value());

  // The view goes while its painter is held in a paint: the paint is dropped.
  Network network;
  fill(network, 100);
  worker->setReader(readerOf(network));
  worker->request(requestFor(1.0));
  gate.waitForEntered(2);
  worker.reset();
}

TEST(PictureWorker, PaintsARunningSimulationAtItsTurnsBetweenBracketsAndRunControl) {
  // The painter reads the network at its turns while the simulation runs
  // and the interface thread (here, the test) opens pause brackets, stops,
  // steps and restarts it: under ThreadSanitizer, any touch of the network
  // out of turn shows.
  test::TempDir dir;
  const std::string path = dir.write("net.inp", generatedNetwork(NetworkFamily::Mixed, 2000, 7));
  CVendrelappDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(path));
  doc.OnRunGo();
  PictureWorker worker;
  worker.setReader([&doc](std::stop_token stop, const std::function<void(const Network&)>& read) {
    return doc.ReadNetwork(std::move(stop), read);
  });
  const std::uint32_t start = doc.IterationCount();
  for (int round = 0; round < 12; ++round) {
    const std::uint64_t serial = worker.request(requestFor(round % 2 == 0 ? 2.0 : 20.0, 640, 480));
    {
      CVendrelappDoc::PauseScope hold(doc);
      EXPECT_EQ(doc.IterationCount(), doc.GetNetwork().iteration);
    }
    if (round % 3 == 1) doc.OnRunStop();
    if (round % 3 == 2) {
      doc.OnRunStep();
      doc.OnRunGo();
    }
    Picture picture = nextPicture(worker);
    while (picture.serial < serial) picture = nextPicture(worker);
    EXPECT_FALSE(picture.image.isNull());
    EXPECT_FALSE(isWhite(picture.image)) << round;
  }
  EXPECT_GT(doc.IterationCount(), start);
  worker.setReader({});
}

}  // namespace vendrel
