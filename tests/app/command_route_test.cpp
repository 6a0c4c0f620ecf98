// Commands offered along a route of targets: who handles them, and what
// state a menu item shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_table.h"

namespace vendrel {
namespace {

// The command id that the handlers in the first and third tests take.
constexpr int kCmd = 100;

// A target that records which of its handlers ran.
class Recorder : public CommandTarget {
 public:
  // The log is held by reference, so every Recorder in a test writes its name into one shared
  // vector, in the order the handlers run.
  Recorder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void handle(int id) {
    commands().on(id, [this] { log_.push_back(name_); });
  }
  void handleWithUpdate(int id, bool enabled) {
    commands().on(id, [this] { log_.push_back(name_); }, [enabled](CommandUI& ui) { ui.Enable(enabled); });
  }
  void updateOnly(int id, bool enabled, bool checked) {
    commands().onUpdate(id, [enabled, checked](CommandUI& ui) {
      ui.Enable(enabled);
      ui.SetCheck(checked);
    });
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// The tests expect dispatch to stop at the first target that handles the id, and null entries on
// the route to be passed over.
TEST(CommandRoute, TheFirstTargetWithAHandlerTakesTheCommand) {
  std::vector<std::string> log;
  Recorder view("view", log), doc("doc", log), app("app", log);
  doc.handle(kCmd);
  app.handle(kCmd);

  // view has no handler and doc has one, so doc takes the command and app's handler does not run;
  // the second route reaches app past three nulls.
  EXPECT_TRUE(CommandRoute({&view, &doc, nullptr, &app}).dispatch(kCmd));
  EXPECT_TRUE(CommandRoute({nullptr, nullptr, nullptr, &app}).dispatch(kCmd));
  EXPECT_EQ(log, (std::vector<std::string>{"doc", "app"}));
}

TEST(CommandRoute, StatesOfHandledUnhandledAndUpdatedCommands) {
  std::vector<std::string> log;
  Recorder view("view", log), doc("doc", log), frame("frame", log);
  // The four ids are one with a handler only, one that no target knows, one whose handler and
  // update sit on different targets, and one whose update disables it.
  const int handledOnly = 1, nobody = 2, updatedLater = 3, disabled = 4;
  frame.handle(handledOnly);
  // An update handler further along still decides for a handler earlier on.
  view.handle(updatedLater);
  // view handles updatedLater, but frame, later on the route, supplies the update that decides its
  // state.
  frame.updateOnly(updatedLater, true, true);
  doc.handleWithUpdate(disabled, false);
  const CommandRoute route{&view, &doc, &frame};

  EXPECT_TRUE(route.state(handledOnly).enabled);
  // The tests expect a handler with no update to be enabled but not checkable; updatedLater shows
  // that an update calling SetCheck makes it checkable.
  EXPECT_FALSE(route.state(handledOnly).checkable);
  // When no target handles or updates an id, query holds no value and state reports it disabled.
  EXPECT_FALSE(route.query(nobody).has_value());
  EXPECT_FALSE(route.state(nobody).enabled);
  const CommandUI later = route.state(updatedLater);
  EXPECT_TRUE(later.enabled);
  EXPECT_TRUE(later.checkable);
  EXPECT_TRUE(later.checked);
  EXPECT_FALSE(route.state(disabled).enabled);

  // Disabled or unhandled commands do not run, whatever asks for them.
  EXPECT_FALSE(route.dispatch(disabled));
  EXPECT_FALSE(route.dispatch(nobody));
  // Only view's handler for updatedLater runs, so the log holds just "view"; doc's disabled
  // handler and the unknown id run nothing.
  EXPECT_TRUE(route.dispatch(updatedLater));
  EXPECT_EQ(log, std::vector<std::string>{"view"});
}

// The handler destroys its own target; the test expects dispatch to report the command as handled
// and to leave the pointer null.
TEST(CommandRoute, AHandlerMayDestroyItsOwnTarget) {
  auto owned = std::make_unique<CommandTarget>();
  struct Closing : CommandTarget {
    explicit Closing(std::unique_ptr<Closing>& self) {
      commands().on(kCmd, [&self] { self.reset(); });
    }
  };
  std::unique_ptr<Closing> target;
  // The constructor gets a reference to target itself while it is still null; the handler's lambda
  // keeps that reference, so reset() later deletes the Closing from inside its own handler.
  target = std::make_unique<Closing>(target);
  EXPECT_TRUE(CommandRoute({target.get(), owned.get()}).dispatch(kCmd));
  EXPECT_EQ(target, nullptr);
}

}  // namespace
}  // namespace vendrel
