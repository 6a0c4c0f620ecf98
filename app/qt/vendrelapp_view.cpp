#include "app/qt/vendrelapp_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTransform>
#include <cmath>

#include "app/command_ids.h"
#include "app/qt/animation_dlg.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_app.h"
#include "display/qt/network_painter.h"

namespace vendrel {

namespace {

// How often the view looks for a finished picture while its painter works.
constexpr int kPollMilliseconds = 15;

// Where the pixels of a picture made for `shown` land in a view of `now`:
// scaled by the ratio of their scales and moved by the change of centre,
// so that each world point stays where it is on the screen.
std::optional<QTransform> pictureToView(const ViewMapping& shown, const ViewMapping& now) {
  const double factor = shown.scale / now.scale;
  const double dx = now.width / 2 - factor * (shown.width / 2) + (shown.centerX - now.centerX) / now.scale;
  const double dy = now.height / 2 - factor * (shown.height / 2) - (shown.centerY - now.centerY) / now.scale;
  if (!(std::isfinite(factor) && factor > 0 && std::isfinite(dx) && std::isfinite(dy))) return std::nullopt;
  return QTransform(factor, 0, 0, factor, dx, dy);
}

}  // namespace

CVendrelappView::CVendrelappView(DocTemplate::OpenDocument& document, CMainFrame& mainFrame)
    : m_document(&document), m_frame(mainFrame) {
  setMouseTracking(true);
  // Every paint covers the whole client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  CVendrelappDoc* doc = document.doc.get();
  m_painter.setReader([doc](std::stop_token stop, const std::function<void(const Network&)>& read) {
    return doc->ReadNetwork(std::move(stop), read);
  });
  m_pictureTimer.setInterval(kPollMilliseconds);
  connect(&m_pictureTimer, &QTimer::timeout, this, [this] { takeFinishedPicture(); });

  auto enable = [](CommandUI& ui) { ui.Enable(); };
  commands().on(ID_VIEW_ZOOMIN, [this] { OnViewZoomIn(); }, enable);
  commands().on(ID_VIEW_ZOOMOUT, [this] { OnViewZoomOut(); }, enable);
  commands().on(ID_TOOLS_ANIMATION, [this] { OnToolsAnimation(); });
  commands().on(ID_VIEW_SHOWSIGNALS, [this] { OnViewShowSignals(); },
                [this](CommandUI& ui) { OnUpdateViewShowSignals(ui); });
  commands().on(ID_VIEW_SHOWSIGNALVALUES, [this] { OnViewShowSignalValues(); },
                [this](CommandUI& ui) { OnUpdateViewShowSignalValues(ui); });
  commands().on(ID_FILE_PRINT, [this] { OnFilePrint(); });
  commands().on(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
  commands().on(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
}

void CVendrelappView::Detach() {
  m_document = nullptr;
  m_painter.setReader({});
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
  if (!m_pictureTimer.isActive()) m_pictureTimer.start();
  return serial;
}

void CVendrelappView::takeFinishedPicture() {
  // Asked first: a picture finished before the painter fell idle is taken below.
  const bool busy = m_painter.busy();
  if (std::optional<Picture> finished = m_painter.takeFinished()) {
    m_pacer.painted(finished->held, finished->painting, finished->finished);
    m_picture = std::move(finished);
    update();
  }
  if (!busy) m_pictureTimer.stop();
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
  // A new size, or anything else that changed without asking.
  if (m_lastRequest != now) RequestPicture();
}

void CVendrelappView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const QPoint p = e->position().toPoint();
    m_state.RecenterOn(p.x(), p.y(), width(), height());
    RequestPicture();
    update();
  }
  QWidget::mousePressEvent(e);
}

void CVendrelappView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  m_frame.SetPaneText(CMainFrame::kPositionPane, toQString(m_state.PositionText(p.x(), p.y(), width(), height())));
  QWidget::mouseMoveEvent(e);
}

void CVendrelappView::OnViewZoomIn() {
  m_state.ZoomIn();
  RequestPicture();
  update();
}

void CVendrelappView::OnViewZoomOut() {
  m_state.ZoomOut();
  RequestPicture();
  update();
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
