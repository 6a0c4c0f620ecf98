#include "app/qt/vendrelapp_view.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "app/command_ids.h"
#include "app/qt/animation_dlg.h"
#include "app/qt/main_frame.h"
#include "app/qt/qt_text.h"
#include "app/qt/vendrelapp_app.h"
#include "display/qt/network_painter.h"

namespace vendrel {

CVendrelappView::CVendrelappView(DocTemplate::OpenDocument& document, CMainFrame& mainFrame)
    : m_document(&document), m_frame(mainFrame) {
  setMouseTracking(true);
  // Every paint covers the whole client area from its own buffer.
  setAttribute(Qt::WA_OpaquePaintEvent);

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

void CVendrelappView::OnDraw(QPainter& painter, QSize client) {
  painter.fillRect(QRect(QPoint(0, 0), client), Qt::white);
  CVendrelappDoc* doc = GetDocument();
  if (doc == nullptr) return;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const ViewMapping mapping = m_state.mapping(client.width(), client.height());
  NetworkPainter picture(painter, mapping, m_state.m_nShowFlags, m_looks);
  using Clock = RepaintPacer::Clock;
  Clock::duration held{};
  {
    // The simulation is parked only while what can show is copied out; it
    // runs on while the copy is painted.
    CVendrelappDoc::PauseScope hold(*doc);
    const auto copying = Clock::now();
    picture.capture(doc->GetNetwork());
    held = Clock::now() - copying;
  }
  // Waiting for the simulation to reach the end of its iteration is not
  // counted: it holds nothing and costs no processor time.
  const auto painting = Clock::now();
  picture.paint();
  const auto end = Clock::now();
  m_pacer.painted(held, end - painting, end);
}

void CVendrelappView::OnUpdate() {
  if (m_pacer.due(RepaintPacer::Clock::now())) update();
}

void CVendrelappView::paintEvent(QPaintEvent*) {
  // The whole picture is drawn off screen and shown in one copy, so a
  // running network does not flicker.
  const qreal ratio = devicePixelRatioF();
  QImage buffer(size() * ratio, QImage::Format_RGB32);
  if (buffer.isNull()) return;
  buffer.setDevicePixelRatio(ratio);
  // Labels are sized for the screen the view is on.
  buffer.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
  buffer.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
  {
    QPainter painter(&buffer);
    OnDraw(painter, size());
  }
  QPainter(this).drawImage(0, 0, buffer);
}

void CVendrelappView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    const QPoint p = e->position().toPoint();
    m_state.RecenterOn(p.x(), p.y(), width(), height());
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
  update();
}

void CVendrelappView::OnViewZoomOut() {
  m_state.ZoomOut();
  update();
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
