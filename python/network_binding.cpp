/*
 * Defines the Python class vendrel.Network over a SharedNetwork, together with vendrel.load. Each
 * method checks its arguments while it holds the interpreter, releases the GIL, takes a Turn of
 * the network for the engine work, and then reacquires the GIL to build Python results or to raise
 * errors and warnings. run alternates between iterating with the GIL released and, with it held,
 * acting on Ctrl+C and calling the callback. A RunClaim makes sure that only one run holds a
 * network at a time.
 */
#include "python/network_binding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <thread>

#include "files/change_file.h"
#include "files/dump_file.h"
#include "files/input_file.h"
#include "files/network_loader.h"
#include "files/replacing_file.h"
#include "files/script_writer.h"
#include "python/arguments.h"
#include "python/interrupt_watch.h"
#include "python/node_table.h"
#include "python/offscreen_pictures.h"
#include "python/python_errors.h"
#include "python/shared_network.h"

namespace vendrel::python {

namespace {

constexpr std::uint64_t kMostIterations = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kMostThreads = 256;
// What stands for the file in messages about a text read from memory.
constexpr const char* kScriptTextName = "<script>";
constexpr const char* kChangeTextName = "<changes>";

// As `vendrel run`: one thread per processor unless told.
unsigned processorCount() {
  // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 1 thread,
  // and it never gives more than kMostThreads.
  return std::clamp(std::thread::hardware_concurrency(), 1U, static_cast<unsigned>(kMostThreads));
}

// The thread idents are compared through the threading module, so the answer matches the
// interpreter's own idea of its main thread.
bool onMainThread() {
  const py::object threading = py::module_::import("threading");
  const py::object mainThread = threading.attr("main_thread")().attr("ident");
  return mainThread.equal(threading.attr("get_ident")());
}

// The bytes of a script or change text given as str or bytes.
std::string textArgument(py::handle text, const char* what) {
  // A str is cast to its UTF-8 bytes; a bytes object is taken exactly as it is.
  if (PyUnicode_Check(text.ptr())) return py::cast<std::string>(text);
  if (PyBytes_Check(text.ptr())) return py::cast<std::string>(py::reinterpret_borrow<py::bytes>(text));
  throw py::type_error(std::string(what) + " must be a str or bytes, not " +
                       std::string(py::str(py::type::handle_of(text).attr("__name__"))));
}

// Holds the network's run claim for one scope and gives it back on every exit, including
// exceptions thrown by the callback.
class RunClaim {
 public:
  explicit RunClaim(SharedNetwork& network) : network_(network) {
    if (!network.claimRun()) {
      throw std::runtime_error("this network is running already (on another thread, or this is a callback of its run)");
    }
  }
  ~RunClaim() { network_.releaseRun(); }
  RunClaim(const RunClaim&) = delete;
  RunClaim& operator=(const RunClaim&) = delete;

 private:
  SharedNetwork& network_;
};

struct RunRequest {
  std::uint64_t iterations = 0;
  unsigned threads = 1;
  // Borrowed: run() keeps the owning object alive for the whole time the request is used.
  py::handle callback;  // None for none
  std::uint64_t every = 1;

  bool calling() const { return !callback.is_none(); }
};

RunRequest runRequest(py::handle iterations, py::handle threads, py::handle callback, py::handle every) {
  RunRequest request;
  request.iterations = wholeNumber(iterations, "iterations", 0, kMostIterations);
  request.threads =
      threads.is_none() ? processorCount() : static_cast<unsigned>(wholeNumber(threads, "threads", 1, kMostThreads));
  request.callback = callback;
  if (request.calling() && PyCallable_Check(callback.ptr()) == 0) {
    throw py::type_error("callback must be a function, called as callback(network), or None");
  }
  // every is checked even when there is no callback, so a bad value is refused either way.
  request.every = wholeNumber(every, "every", 1, kMostIterations);
  return request;
}

// Runs up to `count` iterations with the interpreter free for other threads.
std::uint64_t iterateFreely(SharedNetwork& network, std::uint64_t count, unsigned threads,
                            const InterruptWatch& watch) {
  // The watch is polled as the stop test, so a SIGINT ends the iterations while the GIL is still
  // released.
  py::gil_scoped_release released;
  return network.iterate(count, threads, [&watch] { return watch.interrupted(); });
}

// Lets the interpreter act on a SIGINT that stopped the iterations:
// KeyboardInterrupt, or the program's own handler, after which the run
// goes on. False when there was none.
bool actOnInterrupt(InterruptWatch& watch) {
  if (!watch.interrupted()) return false;
  // PyErr_CheckSignals runs the Python handler; a non-zero return means it raised an exception
  // (KeyboardInterrupt by default), which is rethrown to Python here.
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  watch.rearm();
  return true;
}

std::uint64_t run(const py::object& self, const py::object& iterations, const py::object& threads, const py::object& callback,
                  const py::object& every) {
  // Arguments are checked before the claim is taken, so a bad argument never marks the network as
  // running.
  const RunRequest request = runRequest(iterations, threads, callback, every);
  SharedNetwork& network = self.cast<SharedNetwork&>();
  const RunClaim claim(network);
  // Declared after the claim, so the SIGINT handler is restored before the claim is released.
  InterruptWatch watch(onMainThread());
  std::uint64_t done = 0;
  std::uint64_t sinceCall = 0;  // iterations since the callback was last called
  while (done < request.iterations) {
    const std::uint64_t left = request.iterations - done;
    const std::uint64_t ran = iterateFreely(
        network, request.calling() ? std::min(request.every - sinceCall, left) : left, request.threads, watch);
    done += ran;
    sinceCall += ran;
    // After an interrupt the Python handler returned, so the loop goes on; the callback is due
    // again only once a later step reaches the call point.
    if (actOnInterrupt(watch)) continue;
    if (request.calling() && (sinceCall == request.every || done == request.iterations)) {
      sinceCall = 0;
      // Only the False object itself stops the run; None, 0 and other falsy values let it go on.
      if (request.callback(self).ptr() == Py_False) break;
    }
  }
  return done;
}

// Builds the dtype from the NodeRow field offsets and its size, so NumPy reads the rows at the
// same positions, padding included, that fillNodeRows writes them.
py::object nodeDtype() {
  py::list names;
  py::list formats;
  py::list offsets;
  for (const NodeField& field : nodeFields()) {
    names.append(field.name);
    formats.append(field.format);
    offsets.append(field.offset);
  }
  py::dict layout;
  layout["names"] = names;
  layout["formats"] = formats;
  layout["offsets"] = offsets;
  layout["itemsize"] = sizeof(NodeRow);
  return py::module_::import("numpy").attr("dtype")(layout);
}

py::object nodes(SharedNetwork& network) {
  const py::object dtype = nodeDtype();
  const py::object empty = py::module_::import("numpy").attr("empty");
  py::object table;
  {
    // The turn is awaited with the GIL released, so other Python threads go on running meanwhile.
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = network.turn();
    const std::size_t count = turn.network().nodeCount();
    if (count > kMostNodeRows) throw py::value_error("a table holds at most 2147483647 nodes");
    NodeRow* rows = nullptr;
    {
      // The GIL is taken back only to allocate the array; the turn stays held, so the node count
      // cannot change between allocation and filling.
      py::gil_scoped_acquire acquired;
      table = empty(count, dtype);
      rows = static_cast<NodeRow*>(py::cast<py::array>(table).mutable_data());
    }
    // fillNodeRows fails when the cells hold more or fewer nodes than the count the array was
    // sized for.
    if (!fillNodeRows(turn.network(), rows, count)) {
      throw std::logic_error("the network's count of nodes disagrees with its cells");
    }
  }
  return table;
}

std::string describeNodes() {
  std::string doc =
      "The nodes as they stand, as a NumPy structured array: one row per node, in the order the program\n"
      "walks them (the order of a dump's records). A copy, taken between two iterations, so that it is\n"
      "consistent even while another thread runs the network.\n\nFields:\n";
  // The name is padded to a column 12 characters wide and the format to one 10 wide; for example
  // "x" gets 11 spaces.
  for (const NodeField& field : nodeFields()) {
    const std::string name = field.name;
    const std::string format = field.format;
    doc += "    " + name + std::string(12 - name.size(), ' ') + format + std::string(10 - format.size(), ' ') +
           field.meaning + "\n";
  }
  return doc +
         "\nThe signals are those the node shows now: a front set with setnum shows from the first iteration\n"
         "on. Rows are linked both ways: if a['link'][i, p] == j and a['link_port'][i, p] == q, then\n"
         "a['link'][j, q] == i.";
}

// Kept for the life of the module, which keeps a pointer to it.
const char* nodesDocument() {
  // A function-local static string keeps the text, and so the pointer handed to the class, valid
  // for as long as the module is loaded.
  static const std::string doc = describeNodes();
  return doc.c_str();
}

py::object picture(SharedNetwork& network, const py::object& size, const py::object& center, const py::object& scale, const py::object& showSignals,
                   const py::object& showValues) {
  const PictureFraming framing = pictureFraming(size, center, scale, showSignals, showValues);
  // The array is allocated while the GIL is held, as height rows of width pixels of 3 bytes each;
  // only the drawing and the copy run without it.
  py::array_t<std::uint8_t> pixels({framing.height, framing.width, 3});
  std::uint8_t* out = pixels.mutable_data();
  {
    py::gil_scoped_release released;
    const NetworkPicture drawn = drawOffscreen(network, framing);
    // A null image is reported as std::bad_alloc, which pybind11 turns into MemoryError.
    if (drawn.image.isNull()) throw std::bad_alloc();
    copyRgb(drawn.image, out);
  }
  return pixels;
}

void savePicture(SharedNetwork& network, const py::object& path, const py::object& size, const py::object& center, const py::object& scale,
                 const py::object& showSignals, const py::object& showValues) {
  // The path and the framing are checked before any drawing starts, so a bad argument costs no
  // rendering.
  const std::string name = pathArgument(path, "path");
  const PictureFraming framing = pictureFraming(size, center, scale, showSignals, showValues);
  WriteResult written;
  {
    py::gil_scoped_release released;
    const NetworkPicture drawn = drawOffscreen(network, framing);
    if (drawn.image.isNull()) throw std::bad_alloc();
    const std::optional<QByteArray> png = encodePng(drawn.image);
    if (!png) throw std::runtime_error("the picture could not be encoded as PNG");
    written = replaceFileWith(name, std::string_view(png->constData(), static_cast<std::size_t>(png->size())));
  }
  // The write error is raised only after the GIL has been reacquired, because raising it builds a
  // Python exception.
  if (!written.ok) raiseWriteError(written);
}

// What a script cannot hold, as the command line says it; `where` names the
// file, if there is one.
void warnOfFindings(const std::vector<std::string>& findings, const std::string& where) {
  // Each finding becomes its own ScriptWarning, followed by one closing warning with the advice;
  // an empty where leaves the prefix off.
  if (findings.empty()) return;
  const std::string prefix = where.empty() ? "" : where + ": ";
  for (const std::string& finding : findings) warn("ScriptWarning", prefix + finding);
  warn("ScriptWarning", prefix + "a script cannot hold these; " + kScriptFindingsAdvice);
}

std::vector<std::string> describe(const std::vector<ScriptFinding>& findings) {
  std::vector<std::string> lines;
  for (const ScriptFinding& finding : findings) lines.push_back(finding.describe());
  return lines;
}

void save(SharedNetwork& network, const py::object& path) {
  const std::string name = pathArgument(path, "path");
  // Only a name of the input type is written as a script; every other name, whatever its ending,
  // is written as a dump.
  if (fileTypeOf(name) == FileType::Input) {
    ScriptWriteResult result;
    std::vector<std::string> findings;
    {
      py::gil_scoped_release released;
      SharedNetwork::Turn turn = network.turn();
      result = writeScriptFile(turn.network(), name);
      // The findings are turned into text while the turn is still held, while the network they
      // describe is still in the state that was written.
      findings = describe(result.findings);
    }
    // A failed write raises before any warning is issued, so a file that was not written produces
    // no ScriptWarning.
    if (!result.written.ok) raiseWriteError(result.written);
    warnOfFindings(findings, name);
    return;
  }
  WriteResult written;
  {
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = network.turn();
    written = writeDumpFile(turn.network(), name);
  }
  if (!written.ok) raiseWriteError(written);
}

py::str script(SharedNetwork& network) {
  std::string text;
  std::vector<std::string> findings;
  {
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = network.turn();
    std::ostringstream out;
    findings = describe(writeScript(turn.network(), out));
    text = std::move(out).str();
  }
  warnOfFindings(findings, "");
  return py::str(text);
}

py::object fromScript(const py::object& text, bool partial) {
  const std::string script = textArgument(text, "the script");
  // The network is made a Python object first, so that reportRead can attach it to the ReadError,
  // or return it when partial is set.
  py::object network = py::cast(std::make_unique<SharedNetwork>());
  ReadResult result;
  {
    // The reference is taken while the GIL is still held, because casting reads the Python object.
    SharedNetwork& shared = network.cast<SharedNetwork&>();
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = shared.turn();
    result = readInputText(script, kScriptTextName, turn.network());
  }
  reportRead(result, partial, network);
  return network;
}

// A str whose first word is a statement keyword, or that runs over more
// than one line, is the text of changes; anything else names a file.
bool isChangeText(py::handle source) {
  if (!PyUnicode_Check(source.ptr())) return false;
  const std::string text = py::cast<std::string>(source);
  // Any line break, CR or LF, makes the argument change text at once.
  if (text.find_first_of("\n\r") != std::string::npos) return true;
  std::istringstream words(text);
  std::string first;
  // Only the first whitespace-separated word is read and lower-cased, so "REP 3 ..." counts as
  // change text, while "changes.rpl" and an all-blank str count as names.
  words >> first;
  std::transform(first.begin(), first.end(), first.begin(), [](unsigned char c) { return std::tolower(c); });
  return first == "rep" || first == "exc";
}

void applyChanges(const py::object& self, const py::object& source, bool partial) {
  SharedNetwork& network = self.cast<SharedNetwork&>();
  const bool fromText = isChangeText(source);
  // A str taken as change text is read as the changes themselves; anything else, bytes and
  // path-like objects included, goes through pathArgument as a file name.
  const std::string content = fromText ? py::cast<std::string>(source) : pathArgument(source, "the change file");
  ReadResult result;
  {
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = network.turn();
    result = fromText ? applyChangeText(content, kChangeTextName, turn.network())
                      : applyChangeFile(content, turn.network());
  }
  // self is passed so that a ReadError can carry the network, which keeps the statements applied
  // before the failure.
  reportRead(result, partial, self);
}

std::size_t nodeCount(SharedNetwork& network) {
  py::gil_scoped_release released;
  SharedNetwork::Turn turn = network.turn();
  return turn.network().nodeCount();
}

std::uint64_t iterationCount(SharedNetwork& network) {
  py::gil_scoped_release released;
  // The temporary Turn lasts only until the end of the full expression, so the count is read while
  // the turn is held.
  return network.turn().iterations();
}

std::string representation(SharedNetwork& network) {
  std::size_t nodes = 0;
  std::uint64_t iterations = 0;
  {
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = network.turn();
    nodes = turn.network().nodeCount();
    iterations = turn.iterations();
  }
  return "<vendrel.Network: " + std::to_string(nodes) + " nodes, iteration " + std::to_string(iterations) + ">";
}

constexpr const char* kNetworkDoc = R"(A network of nodes, as vendrel and the desktop program run it.

Make one with vendrel.load(path) (an input script .inp or a dump .dmp),
Network.from_script(text), or Network() for an empty one. Then:

    net.run(500)                  # 500 iterations, as `vendrel run -n 500`
    net.iteration, len(net)       # iterations run, nodes
    a = net.nodes()               # the nodes as a NumPy structured array
    net.apply_changes("changes.rpl")
    net.save("later.dmp")         # or .inp, as `vendrel convert` writes it
    net.script()                  # the network as an input script
    net.picture()                 # what `vendrel render` draws, as an array
    net.save_picture("net.png")

A network gives the same bits as the command line, whichever of these
calls made it. Several threads may use one network: each call takes the
network between two iterations of a run going on in another thread.)";

constexpr const char* kRunDoc = R"(Runs `iterations` iterations; returns how many were run.

threads: threads per iteration of a network of 4096 nodes or more
(default: one per processor, as `vendrel run`); the results are the same,
bit for bit, for any number.
callback: called as callback(network) after every `every` iterations and
after the last, between iterations; returning False stops the run there,
and an exception stops it and comes out of run().

The interpreter is free for other threads while the network runs. Ctrl+C
(KeyboardInterrupt) stops the run after the iteration under way: the
network stays as that iteration left it, with `iteration` saying how far
it got. Raises RuntimeError when the network runs already.)";

constexpr const char* kApplyChangesDoc = R"(Applies a change file, or the text of one, to the network as it stands.

A str that runs over more than one line, or whose first word is a
statement keyword (rep, exc), is the text of the changes; any other str,
bytes or os.PathLike names a change file (.rpl). Statements are applied in
order. Reading stops at the first item that cannot be read: the
statements before it stay applied, and ReadError says where (with
partial=True, a ReadWarning).)";

constexpr const char* kSaveDoc = R"(Writes the network to `path`: an input script when the name ends in .inp (in any
case), as `vendrel convert` writes one, else a dump, as `vendrel run --save`
writes one. The old file is replaced only once the new one is complete.
Only a regular file (through links, the file they name) or a new name is
written: a device, pipe, socket, folder or read-only file raises OSError.
What a script cannot hold comes as ScriptWarning.)";

constexpr const char* kScriptDoc = R"(The network as an input script (str), as `vendrel convert` writes it: reading
it gives the same nodes, links and front values, to the bit. What a script
cannot hold (velocities, side signals, ...) comes as ScriptWarning, naming
the nodes; the script holds the rest.)";

constexpr const char* kPictureDoc = R"(The picture `vendrel render` draws of the network as it stands, pixel for
pixel, as a NumPy array of height x width x 3 bytes (red, green, blue).

size: (width, height) in pixels, each from 1 to 16384.
center: the plane point at the middle, (x, y); scale: plane units per
pixel. By default the whole network fits with a margin; fix both to keep a
series of pictures comparable.
signals: the dot on each side of every node (red: non-zero).
values: the value of each non-zero signal beside its dot.)";

constexpr const char* kSavePictureDoc = R"(Writes the picture of picture() to `path` as PNG: the same file that
`vendrel render --png` writes with the same view. The old file is replaced
only once the new one is complete; the rules of save() apply.)";

constexpr const char* kFromScriptDoc = R"(A network read from the text of an input script (str or bytes).

Reading stops at the first item that cannot be read: ReadError says where
('<script>:LINE: ...') and carries what was read as .network; with
partial=True that network is returned, with a ReadWarning.)";

}  // namespace

py::object loadNetwork(const py::object& path, bool partial) {
  const std::string name = pathArgument(path, "path");
  // A name of unknown type is refused before any network is made or any file is opened.
  if (fileTypeOf(name) == FileType::Unknown) {
    throw py::value_error(std::string(py::str(fileText(name))) +
                          ": not a network file (expected a name ending in .inp or .dmp)");
  }
  // As in fromScript, the Python object exists before the read, so that reportRead can attach it
  // to the error or return it.
  py::object network = py::cast(std::make_unique<SharedNetwork>());
  ReadResult result;
  {
    SharedNetwork& shared = network.cast<SharedNetwork&>();
    py::gil_scoped_release released;
    SharedNetwork::Turn turn = shared.turn();
    result = loadNetworkFile(name, turn.network());
  }
  reportRead(result, partial, network);
  return network;
}

void addNetworkClass(py::module_& module) {
  // The arguments after each py::kw_only() can be passed only by keyword: partial, callback and
  // every; picture and save_picture default to an 800 by 600 picture with signals and values
  // shown.
  py::class_<SharedNetwork>(module, "Network", kNetworkDoc)
      .def(py::init<>(), "An empty network.")
      .def_static("from_script", &fromScript, kFromScriptDoc, py::arg("text"), py::kw_only(),
                  py::arg("partial") = false)
      .def("run", &run, kRunDoc, py::arg("iterations"), py::arg("threads") = py::none(), py::kw_only(),
           py::arg("callback") = py::none(), py::arg("every") = 1)
      .def_property_readonly("iteration", &iterationCount,
                             "Iterations run since the network was made or loaded (a loaded network counts from 0, "
                             "as the programs do).")
      .def("__len__", &nodeCount, "The number of nodes.")
      .def("__repr__", &representation)
      .def("apply_changes", &applyChanges, kApplyChangesDoc, py::arg("source"), py::kw_only(),
           py::arg("partial") = false)
      .def("save", &save, kSaveDoc, py::arg("path"))
      .def("script", &script, kScriptDoc)
      .def("nodes", &nodes, nodesDocument())
      .def("picture", &picture, kPictureDoc, py::arg("size") = py::make_tuple(800, 600),
           py::arg("center") = py::none(), py::arg("scale") = py::none(), py::arg("signals") = true,
           py::arg("values") = true)
      .def("save_picture", &savePicture, kSavePictureDoc, py::arg("path"),
           py::arg("size") = py::make_tuple(800, 600), py::arg("center") = py::none(), py::arg("scale") = py::none(),
           py::arg("signals") = true, py::arg("values") = true);
}

}  // namespace vendrel::python
