#include "app/qt/vendrelapp_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolTip>
#include <QTransform>
#include <cmath>

#include "app/command_ids.h"
#include "app/qt/animation_dlg.h"
#include "app/qt/main_frame.h"
#include "app/qt/picture_file.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_app.h"
#include "display/framing.h"
#include "display/qt/network_painter.h"

namespace vendrel {

namespace {

// How often the view looks for a finished picture while its painter works.
constexpr int kPollMilliseconds = 15;
// The wheel's rotation for one zoom step: one notch of a common mouse
// (eighths of a degree); finer wheels and touchpads add up to it.
constexpr int kWheelStep = 120;
// The arrow keys move the picture by this share of the view.
constexpr double kArrowShare = 0.1;
// A node counts as under the pointer when its centre lies this near (in
// pixels), however small it is drawn.
constexpr double kPointerReach = 4.0;

// Where the pixels of a picture made for `shown` land in a view of `now`:
// scaled by the ratio of their scales and moved by the change of centre,
// so that each world point stays where it is on the screen.
// The name Export Picture proposes: the network's file, or its title, as a PNG.
std::string pictureName(const CVendrelappDoc& doc) {
  const std::string& path = doc.GetPathName();
  const std::string base = path.empty() ? doc.GetTitle() : path;
  const std::size_t slash = base.find_last_of('/');
  const std::size_t dot = base.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? base.substr(0, dot) : base) + ".png";
}

std::optional<QTransform> pictureToView(const ViewMapping& shown, const ViewMapping& now) {
  const double factor = shown.scale / now.scale;
  const double dx = now.width / 2 - factor * (shown.width / 2) + (shown.centerX - now.centerX) / now.scale;
  const double dy = now.height / 2 - factor * (shown.height / 2) - (shown.centerY - now.centerY) / now.scale;
  if (!(std::isfinite(factor) && factor > 0 && std::isfinite(dx) && std::isfinite(dy))) return std::nullopt;
  return QTransform(factor, 0, 0, factor, dx, dy);
}

}  // namespace

CVendrelappView::CVendrelappView(DocTemplate::OpenDocument& document, CMainFrame& mainFrame)
    : m_document(&document), m_frame(mainFrame), m_gesture(QApplication::startDragDistance()) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);  // for the arrow keys
  // Every paint covers the whole client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  CVendrelappDoc* doc = document.doc.get();
  m_painter.setReader([doc](std::stop_token stop, const std::function<void(const Network&)>& read) {
    return doc->ReadNetwork(std::move(stop), read);
  });
  m_watch.setReader([doc](std::stop_token stop, const std::function<void(const Network&, const NodeNames&)>& read) {
    return doc->ReadNetwork(std::move(stop), [&](const Network& network) { read(network, doc->Names()); });
  });
  m_pollTimer.setInterval(kPollMilliseconds);
  connect(&m_pollTimer, &QTimer::timeout, this, [this] { poll(); });

  auto enable = [](CommandUI& ui) { ui.Enable(); };
  commands().on(ID_VIEW_ZOOMIN, [this] { OnViewZoomIn(); }, enable);
  commands().on(ID_VIEW_ZOOMOUT, [this] { OnViewZoomOut(); }, enable);
  commands().on(ID_VIEW_ZOOMFIT, [this] { OnViewZoomFit(); }, enable);
  commands().on(ID_TOOLS_ANIMATION, [this] { OnToolsAnimation(); });
  commands().on(ID_VIEW_SHOWSIGNALS, [this] { OnViewShowSignals(); },
                [this](CommandUI& ui) { OnUpdateViewShowSignals(ui); });
  commands().on(ID_VIEW_SHOWSIGNALVALUES, [this] { OnViewShowSignalValues(); },
                [this](CommandUI& ui) { OnUpdateViewShowSignalValues(ui); });
  commands().on(ID_FILE_EXPORTPICTURE, [this] { OnFileExportPicture(); });
  commands().on(ID_FILE_PRINT, [this] { OnFilePrint(); });
  commands().on(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
  commands().on(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
  registerEditCommands();
}

void CVendrelappView::Detach() {
  m_document = nullptr;
  m_painter.setReader({});
  m_watch.setReader({});
}

void CVendrelappView::OnDocumentReverted() {
  // The nodes of the old network are gone.
  m_holding = false;
  m_query.node = nullptr;
  m_query.orAtPoint = true;
  m_reading.reset();
  m_frame.ShowInspection(*this);
  if (m_frame.IsInspecting(*this)) ReadNode();
  viewChanged();
}

void CVendrelappView::OnDraw(QPainter& painter, QSize client) {
  painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
  CVendrelappDoc* doc = GetDocument();
  if (doc == nullptr) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  NetworkCopy copy;
  NetworkPainter picture(painter, m_state.mapping(client.width(), client.height()), m_state.m_nShowFlags, copy);
  {
    // The simulation is parked only while what can show is copied out.
    CVendrelappDoc::PauseScope hold(*doc);
    picture.capture(doc->GetNetwork());
  }
  picture.paint();
}

PictureRequest CVendrelappView::currentRequest() const {
  // Labels are sized for the screen the view is on.
  return PictureRequest{m_state.mapping(width(), height()), m_state.m_nShowFlags, devicePixelRatioF(),
                        logicalDpiY()};
}

std::uint64_t CVendrelappView::RequestPicture() {
  m_lastRequest = currentRequest();
  const std::uint64_t serial = m_painter.request(*m_lastRequest);
  startPolling();
  return serial;
}

void CVendrelappView::startPolling() {
  if (!m_pollTimer.isActive()) m_pollTimer.start();
}

void CVendrelappView::poll() {
  // Asked first: what finished before the workers fell idle is taken below.
  const bool busy = m_painter.busy() || m_watch.busy();
  takeFinishedPicture();
  takeFinishedReading();
  if (!busy) m_pollTimer.stop();
}

void CVendrelappView::takeFinishedPicture() {
  if (std::optional<Picture> finished = m_painter.takeFinished()) {
    m_pacer.painted(finished->held, finished->painting, finished->finished);
    m_picture = std::move(finished);
    update();
  }
}

std::uint64_t CVendrelappView::ReadNode() {
  // The node last read is followed while it lasts, even as it moves away
  // from under a pointer that rests.
  m_query.node = m_reading ? m_reading->node : nullptr;
  if (const Node* selected = selectedForInspector()) m_query.node = selected;
  const std::uint64_t serial = m_watch.request(m_query);
  // A reading that replaces the one of a Shift+click decides in its stead.
  if (m_holdSerial != 0) m_holdSerial = serial;
  startPolling();
  return serial;
}

void CVendrelappView::pointAt(int px, int py) {
  // A node held, or about to be, stays whatever the pointer does.
  if (!m_frame.IsInspecting(*this) || m_holding || m_holdSerial != 0) return;
  const PointF world = m_state.mapping(width(), height()).pixelToWorld(px, py);
  m_query.x = world.x;
  m_query.y = world.y;
  m_query.reach = kPointerReach * m_state.m_dScale;
  m_reading.reset();  // whatever is at the new point
  ReadNode();
}

void CVendrelappView::holdAt(int px, int py) {
  const PointF world = m_state.mapping(width(), height()).pixelToWorld(px, py);
  m_query = NodeQuery{world.x, world.y, kPointerReach * m_state.m_dScale, nullptr, true};
  m_reading.reset();
  m_holding = false;
  m_holdSerial = ReadNode();
}

void CVendrelappView::takeFinishedReading() {
  std::optional<NodeWatch::Result> finished = m_watch.takeFinished();
  if (!finished) return;
  m_readingSerial = finished->serial;
  m_reading = std::move(finished->reading);
  if (finished->serial == m_holdSerial) {
    // Shift+click on a node holds it; on nothing, lets go.
    m_holding = m_reading.has_value();
    m_query.orAtPoint = !m_holding;
    m_holdSerial = 0;
  }
  m_frame.ShowInspection(*this);
}

void CVendrelappView::OnUpdate() {
  if (!m_painter.busy() && m_pacer.due(RepaintPacer::Clock::now())) RequestPicture();
}

void CVendrelappView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  const PictureRequest now = currentRequest();
  if (m_picture && !m_picture->image.isNull()) {
    if (const auto place = pictureToView(m_picture->request.view, now.view)) {
      painter.setTransform(*place);
      painter.drawImage(QPointF(0, 0), m_picture->image);
    }
  }
  paintEdits(painter);
  // A new size, or anything else that changed without asking.
  if (m_lastRequest != now) RequestPicture();
}

void CVendrelappView::viewChanged() {
  RequestPicture();
  update();
}

void CVendrelappView::mousePressEvent(QMouseEvent* e) {
  if (editPress(e)) return;
  if (e->button() == Qt::LeftButton) {
    const QPoint p = e->position().toPoint();
    m_gesture.press(p.x(), p.y());
  }
  QWidget::mousePressEvent(e);
}

void CVendrelappView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  editMove(p);
  if (const auto step = m_gesture.move(p.x(), p.y())) {
    m_state.PanByPixels(step->x, step->y);
    viewChanged();
  }
  if (!m_gesture.dragging()) pointAt(p.x(), p.y());
  m_frame.SetPaneText(CMainFrame::kPositionPane, toQString(m_state.PositionText(p.x(), p.y(), width(), height())));
  QWidget::mouseMoveEvent(e);
}

void CVendrelappView::mouseReleaseEvent(QMouseEvent* e) {
  if (editRelease(e)) return;
  if (e->button() == Qt::LeftButton) {
    // A click re-centres on the point where the button went down; with
    // Shift held it holds the node there for the inspector instead.
    if (const auto click = m_gesture.release()) {
      if (e->modifiers().testFlag(Qt::ShiftModifier)) {
        holdAt(click->x, click->y);
      } else {
        m_state.RecenterOn(click->x, click->y, width(), height());
        viewChanged();
      }
    }
  }
  QWidget::mouseReleaseEvent(e);
}

bool CVendrelappView::event(QEvent* e) {
  // The network's description, the view's tooltip, does not cover a node
  // that the inspector shows under the pointer.
  if (e->type() == QEvent::ToolTip && m_frame.IsInspecting(*this) && m_reading && !m_holding) {
    QToolTip::hideText();
    e->accept();  // taken: the window around does not show it either
    return true;
  }
  return QWidget::event(e);
}

void CVendrelappView::wheelEvent(QWheelEvent* e) {
  m_wheelTurn += e->angleDelta().y();
  const QPoint p = e->position().toPoint();
  bool zoomed = false;
  for (; m_wheelTurn >= kWheelStep; m_wheelTurn -= kWheelStep, zoomed = true) {
    m_state.ZoomAt(ViewState::kZoomInFactor, p.x(), p.y(), width(), height());
  }
  for (; m_wheelTurn <= -kWheelStep; m_wheelTurn += kWheelStep, zoomed = true) {
    m_state.ZoomAt(ViewState::kZoomOutFactor, p.x(), p.y(), width(), height());
  }
  if (zoomed) viewChanged();
  e->accept();
}

void CVendrelappView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && m_editMode) {
    OnEditEscape();
    return;
  }
  // Like a scroll bar: an arrow shows more of what lies that way.
  const double across = width() * kArrowShare;
  const double down = height() * kArrowShare;
  switch (e->key()) {
    case Qt::Key_Left:
      m_state.PanByPixels(across, 0);
      break;
    case Qt::Key_Right:
      m_state.PanByPixels(-across, 0);
      break;
    case Qt::Key_Up:
      m_state.PanByPixels(0, down);
      break;
    case Qt::Key_Down:
      m_state.PanByPixels(0, -down);
      break;
    default:
      QWidget::keyPressEvent(e);
      return;
  }
  viewChanged();
}

void CVendrelappView::OnViewZoomIn() {
  m_state.ZoomIn();
  viewChanged();
}

void CVendrelappView::OnViewZoomOut() {
  m_state.ZoomOut();
  viewChanged();
}

void CVendrelappView::OnViewZoomFit() {
  CVendrelappDoc* doc = GetDocument();
  if (doc == nullptr) return;
  WorldBounds bounds;
  {
    CVendrelappDoc::PauseScope hold(*doc);
    bounds = networkBounds(doc->GetNetwork());
  }
  m_state.ShowWhole(bounds, width(), height());
  viewChanged();
}

void CVendrelappView::OnViewShowSignals() {
  m_state.ToggleSignals();
  RequestPicture();
}

void CVendrelappView::OnViewShowSignalValues() {
  m_state.ToggleSignalValues();
  RequestPicture();
}

void CVendrelappView::OnUpdateViewShowSignals(CommandUI& ui) const {
  ui.Enable();
  ui.SetCheck(m_state.ShowsSignals());
}

void CVendrelappView::OnUpdateViewShowSignalValues(CommandUI& ui) const {
  // Values are drawn beside the dots, so they can only be chosen with them;
  // their own setting is kept meanwhile.
  ui.Enable(m_state.ShowsSignals());
  ui.SetCheck(m_state.ShowsSignalValues());
}

void CVendrelappView::OnToolsAnimation() {
  CVendrelappDoc* doc = GetDocument();
  if (doc == nullptr) return;
  ShellDialogs& dialogs = m_frame.app().dialogs();
  CAnimationDlg dlg(dialogs, this);
  if (dialogs.runModal(dlg) != QDialog::Accepted || !dlg.m_bProduceAnim) return;
  const WriteResult result = doc->StartAnimation(dlg.m_strAnimFile, dlg.m_nIterationsPerFrame);
  if (!result.ok) {
    dialogs.showMessage("Could not write the animation file.\n" + result.describe() +
                        "\nNo animation is being produced.");
  }
}

void CVendrelappView::OnFileExportPicture() {
  CVendrelappDoc* doc = GetDocument();
  if (doc == nullptr) return;
  ShellDialogs& dialogs = m_frame.app().dialogs();
  FileRequest request;
  request.mode = FileRequest::Mode::Save;
  request.title = "Export Picture";
  request.defaultExtension = "png";
  request.initialPath = pictureName(*doc);
  request.filters = {{"PNG image (*.png)", "*.png"}, {"SVG image (*.svg)", "*.svg"}};
  const auto path = dialogs.askForFile(request);
  if (!path) return;
  WriteResult written;
  switch (pictureFormatOf(*path)) {
    case PictureFormat::Png:
      written = writePngFile(ImageOfView(), *path);
      break;
    case PictureFormat::Svg:
      written = writeSvgFile(*path, size(), logicalDpiY(), doc->GetTitle(),
                             [this](QPainter& painter) { OnDraw(painter, size()); });
      break;
    case PictureFormat::Unknown:
      dialogs.showMessage("A picture is written as PNG (.png) or SVG (.svg), and " + *path +
                          " ends in neither.\nNothing was written.");
      return;
  }
  if (!written.ok) dialogs.showMessage("Could not write the picture.\n" + written.describe());
}

QImage CVendrelappView::ImageOfView() {
  const PictureRequest now = currentRequest();
  if (m_picture && m_picture->request == now && !m_picture->image.isNull()) return m_picture->image;
  QImage image = blankPicture(now);
  if (image.isNull()) return image;
  QPainter painter(&image);
  OnDraw(painter, size());
  return image;
}

void CVendrelappView::OnFilePrint() {
  QPrinter printer;
  if (m_frame.app().dialogs().setUpPrinter(printer, this)) PrintOn(printer);
}

void CVendrelappView::OnFilePrintDirect() {
  QPrinter printer;
  PrintOn(printer);
}

void CVendrelappView::OnFilePrintPreview() {
  QPrinter printer;
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
    QPainter painter(p);
    OnDraw(painter, size());
  });
  m_frame.app().dialogs().runModal(preview);
}

bool CVendrelappView::PrintOn(QPrinter& printer) {
  // The page shows the window's picture, pixel for printer pixel.
  QPainter painter;
  bool printed = painter.begin(&printer);
  if (printed) {
    OnDraw(painter, size());
    printed = painter.end();
  }
  if (!printed) m_frame.app().dialogs().showMessage("Could not print: the printer or its output file cannot be used.");
  return printed;
}

}  // namespace vendrel
