// Qt widgets for labels, list boxes, combo boxes and scroll bars, placed in pixels where the
// layer puts the controls; the dialog frame, the pointers, the caption zoom, the dialogs.
#include "controls.h"
#include "platform/common/sharp_pictures.h"
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTranslator>
#include <QUrl>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform::linux_display {
namespace {

// Holds one Qt widget for each native control and copies the control's state into it through Sync,
// whose flags choose what is refreshed. The user's changes go the other way: a widget signal
// queues a delivery, wake_ is called, and the delivery runs when Deliver_Pending is called. Sync
// blocks the widget's signals, so the program's own changes do not come back as the user's. The
// dialog frame and the sharp artwork are painted straight from the form's state, in window pixels.
// The message and file dialogs hold their caller until they close.
QString Q(Text_View text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }
// Both sides count UTF-16 units, so a character outside the basic plane counts as two and survives
// the round trip.
Text From_Q(const QString& text) { return Text(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())); }
// Red sits in the lowest byte: 0xFF8000 gives red 0, green 0x80, blue 0xFF. Bits above the lowest
// 24 are ignored.
QColor Colour_Of(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// Whether a control and every container around it are visible.
bool Showing(const Control& control) {
  if (!control.Visible()) return false;
  // Peers are direct children of the window, so Qt does not hide them along with their container;
  // this walk up to the form stands in for that.
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

// Form_Area counts from the client area's corner, a widget's place from the window's. With the
// client area at (4, 22), a control at (10, 10) lands at (14, 32).
QRect Window_Rect_Of(const Control& control) {
  Rect a = control.Form_Area();
  const Form& form = control.Owner();
  return QRect(a.left + form.Client_Left(), a.top + form.Client_Top(), a.Width(), a.Height());
}

// A label's text over whatever lies beneath: the layer paints the background and border.
class Label_Widget : public QLabel {
 public:
  explicit Label_Widget(QWidget* parent) : QLabel(parent) {
    // Clicks and moves fall through to the window beneath, which knows the label only as a control
    // of the form.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    // Without this QLabel guesses the format, and a caption that looks like markup would be
    // rendered instead of shown as written.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
  }
};

// The caption bar of the zoom: a bar flying across the screen above everything.
class Caption_Bar : public QWidget {
 public:
  Caption_Bar()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
    // Together with the flags above, this keeps the keyboard focus where it was while the bar
    // flies.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, QColor(0x1E, 0x3C, 0x78));
    fill.setColorAt(1, QColor(0x8C, 0xA8, 0xD8));
    painter.fillRect(rect(), fill);
    painter.setPen(QColor(0x10, 0x20, 0x48));
    // A one-pixel outline is drawn one pixel wider and higher than its rectangle, so it is shrunk
    // to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Case-blind wildcards for the file dialog: "*.MP3" becomes "*.[mM][pP]3".
QString Case_Blind(const Text& pattern) {
  QString out;
  for (QChar c : Q(pattern)) {
    // Characters without two cases, such as kana, digits, dots and the star, pass through
    // unchanged.
    if (c.isLetter() && c.toLower() != c.toUpper())
      out += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
    else
      out += c;
  }
  return out;
}

}  // namespace

QFont To_QFont(const Font& font) {
  QFont q(Q(font.name));
  // Points become pixels at a fixed 96 to the inch, whatever the screen reports, because the
  // controls are placed in pixels. QFont refuses a pixel size of zero, hence the floor of 1.
  q.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0))));  // 9.75 pt: 13 pixels
  q.setBold(font.bold);
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

// Needs the application object, since a translator cannot be installed without one.
void Qt_Controls::Install_Font_Substitutes() {
  // Debian's fontconfig maps the Windows Japanese gothics to Latin fonts; the captions need
  // a Japanese proportional gothic of the same widths.
  for (const char* windows_name : {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"})
    QFont::insertSubstitutions(QString::fromUtf8(windows_name), {"IPAPGothic", "IPAGothic"});
  QFont standard = To_QFont(Font{});
  QApplication::setFont(standard);
  // The system dialogs speak the program's language.
  translator_ = std::make_unique<QTranslator>();
  // Qt does not take ownership of an installed translator, so the member keeps it alive. If the
  // file is not found, nothing is installed and the dialogs keep Qt's built-in texts.
  if (translator_->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator_.get());
}

// ---- peers ----

QWidget* Qt_Controls::Peer_Of(Control& control) {
  auto it = peers_.find(&control);
  return it == peers_.end() ? nullptr : it->second;
}

// May be called again after controls were added: those that have a peer are skipped. A native
// control of a kind Make_Peer does not know stays without one.
void Qt_Controls::Create_Peers(Form& form, QWidget& window) {
  for (Control* control : form.Controls())
    if (control->Is_Native() && !Peer_Of(*control)) Make_Peer(*control, window);
}

// Call this while the form's controls still exist, as it asks each for its owner. Queued
// deliveries go too, because they hold bare pointers to the controls, and so does the cursor,
// which is keyed by the form's address. The widgets are not deleted here; they belong to the
// window.
void Qt_Controls::Forget(Form& form) {
  for (auto it = peers_.begin(); it != peers_.end();)
    it = &it->first->Owner() == &form ? peers_.erase(it) : std::next(it);
  for (auto it = pending_.begin(); it != pending_.end();)
    it = &it->first->Owner() == &form ? pending_.erase(it) : std::next(it);
  cursors_.erase(&form);
}

// The delivery is in the queue before wake_ runs, so whoever is woken finds it there.
void Qt_Controls::Queue(Control& control, std::function<void()> delivery) {
  pending_.emplace_back(&control, std::move(delivery));
  wake_();
}

void Qt_Controls::Deliver_Pending() {
  // The loop also takes deliveries queued while it runs.
  while (!pending_.empty()) {
    auto [control, delivery] = std::move(pending_.front());
    // The entry is moved out and removed before it runs, since a delivery may queue more, or
    // forget a form and so change the queue under the loop.
    pending_.pop_front();
    if (peers_.count(control)) delivery();
  }
}

// The widgets are children of the window, which deletes them. Each connection has its widget as
// context and ends with it. The handlers capture values, not the widget's later state, so each
// delivery reports what held when the signal came.
void Qt_Controls::Make_Peer(Control& control, QWidget& window) {
  QWidget* peer = nullptr;
  if (dynamic_cast<Label*>(&control)) {
    peer = new Label_Widget(&window);
  } else if (auto* list = dynamic_cast<List_Box*>(&control)) {
    auto* widget = new QListWidget(&window);
    widget->setFrameShape(QFrame::NoFrame);
    // Lets the view measure one entry for all of them, which holds only because Sync gives every
    // entry the same size hint.
    widget->setUniformItemSizes(true);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(widget, &QListWidget::currentRowChanged, widget, [this, list](int row) {
      Queue(*list, [list, row] { list->Deliver_Select(row); });
    });
    peer = widget;
  } else if (auto* combo = dynamic_cast<Combo_Box*>(&control)) {
    auto* widget = new QComboBox(&window);
    widget->setEditable(true);
    // Enter must not add the typed text to the list: the entries come from the control alone.
    widget->setInsertPolicy(QComboBox::NoInsert);
    widget->setMaxVisibleItems(12);
    // Fires for typing and for choosing an entry, since a choice fills the edit line too.
    QObject::connect(widget, &QComboBox::editTextChanged, widget, [this, combo](const QString& text) {
      Queue(*combo, [combo, text = From_Q(text)] { combo->Deliver_Text(text); });
    });
    peer = widget;
  } else if (auto* bar = dynamic_cast<H_Scroll_Bar*>(&control)) {
    auto* widget = new QScrollBar(Qt::Horizontal, &window);
    // While the thumb is held each move is a scroll; arrows, page clicks and keys are changes at
    // once. A drag from 0 through 10 to 30 delivers scroll 10, scroll 30 and, from the release
    // handler below, change 30.
    QObject::connect(widget, &QScrollBar::valueChanged, widget, [this, bar, widget](int value) {
      if (widget->isSliderDown()) Queue(*bar, [bar, value] { bar->Deliver_Scroll(value); });
      else Queue(*bar, [bar, value] { bar->Deliver_Change(value); });
    });
    QObject::connect(widget, &QScrollBar::sliderReleased, widget, [this, bar, widget] {
      Queue(*bar, [bar, value = widget->value()] { bar->Deliver_Change(value); });
    });
    peer = widget;
  }
  if (!peer) return;
  peers_[&control] = peer;
  // The handlers are already connected, but Sync blocks signals, so this first full copy queues
  // nothing.
  Sync(control, *peer, Peer_All);
}

// `what` is a set of Peer_ flags. A change to a control without a peer is dropped here, and
// Make_Peer's full copy picks up the state later.
void Qt_Controls::Changed(Control& control, int what) {
  if (QWidget* peer = Peer_Of(control)) Sync(control, *peer, what);
}

void Qt_Controls::Sync(Control& control, QWidget& peer, int what) {
  // Holds until the method returns. Without it setCurrentRow or setValue would be queued as a
  // change by the user. The nested call for labels is harmless to it, as each blocker puts back
  // the state it found.
  QSignalBlocker quiet(&peer);
  const Form& form = control.Owner();
  if (what & Peer_Geometry) {
    QRect place = Window_Rect_Of(control);
    if (dynamic_cast<List_Box*>(&control)) place.adjust(2, 2, -2, -2);  // inside the layer's border
    // The substitute font runs a little wider than the one the layout was drawn for: a
    // caption over the skin may spill past its box rather than lose its last letters.
    if (auto* label = dynamic_cast<Label*>(&control); label && label->Transparent()) {
      int needed = QFontMetrics(To_QFont(label->Get_Font())).horizontalAdvance(Q(label->Caption())) + 1;
      int extra = std::max(0, needed - place.width());
      // The box grows away from the edge the text is aligned to. Centred text with 5 pixels
      // missing gets 2 on the left and 3 on the right, so the odd pixel is not lost.
      if (label->Alignment() == Align_Centre) place.adjust(-extra / 2, 0, extra - extra / 2, 0);
      else if (label->Alignment() == Align_Right) place.adjust(-extra, 0, 0, 0);
      else place.adjust(0, 0, extra, 0);
    }
    peer.setGeometry(place);
  }
  if (what & Peer_State) {
    // Only this one peer is touched: when a container is shown or hidden, each peer inside it
    // needs its own Peer_State change.
    peer.setVisible(Showing(control));
    peer.setEnabled(control.Enabled());
    if (control.Mouse_Pointer() == Pointer_Custom) peer.setCursor(Custom_Cursor(form));
    else peer.unsetCursor();
  }
  if (auto* text_control = dynamic_cast<Text_Control*>(&control); text_control && (what & Peer_Look))
    peer.setFont(To_QFont(text_control->Get_Font()));

  if (auto* label = dynamic_cast<Label*>(&control)) {
    auto* widget = static_cast<QLabel*>(&peer);
    if (what & Peer_Text) {
      widget->setText(Q(label->Caption()));
      // The width of a transparent label depends on its caption, so new text means new geometry.
      if (label->Transparent()) Sync(control, peer, Peer_Geometry);
    }
    if (what & Peer_Look) {
      Qt::Alignment across = label->Alignment() == Align_Right    ? Qt::AlignRight
                             : label->Alignment() == Align_Centre ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
      widget->setAlignment(across | Qt::AlignTop);
      int inset = label->Border_Width();
      // A border of 1 gives margins of 2 at the sides and 1 at the top; without a border all are
      // 0. The bottom stays 0, as the text is aligned to the top.
      widget->setContentsMargins(inset + (inset ? 1 : 0), inset, inset + (inset ? 1 : 0), 0);
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Active, QPalette::WindowText, Colour_Of(label->Fore_Colour()));
      // Set apart from the active group, so that the text keeps its colour when the window loses
      // the focus.
      palette.setColor(QPalette::Inactive, QPalette::WindowText, Colour_Of(label->Fore_Colour()));
      palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
      widget->setPalette(palette);
    }
  } else if (auto* list = dynamic_cast<List_Box*>(&control)) {
    auto* widget = static_cast<QListWidget*>(&peer);
    QFontMetrics metrics(To_QFont(list->Get_Font()));
    // The width comes from the control's horizontal extent and decides when the horizontal scroll
    // bar appears, whatever the texts measure.
    QSize item(std::max(list->Horizontal_Extent(), 1), metrics.height() + 1);
    if (what & Peer_Items) {
      widget->clear();
      for (int i = 0; i < list->List_Count(); ++i) widget->addItem(Q(list->List(i)));
    }
    // A change of look may change the font, and with it the height of every entry.
    bool every_item = what & (Peer_Items | Peer_Look);
    // A full refill already contains the new entry, so the two flags together must not insert it
    // twice. Only the last addition is known here, so each added entry needs its own call.
    if ((what & Peer_Item_Added) && !(what & Peer_Items) && list->Last_Added() >= 0) {
      widget->insertItem(list->Last_Added(), Q(list->List(list->Last_Added())));
      // Only the new entry: a folder listed entry by entry would cost the square of its size.
      if (!every_item) widget->item(list->Last_Added())->setSizeHint(item);
    }
    if (every_item)
      for (int i = 0; i < widget->count(); ++i) widget->item(i)->setSizeHint(item);
    if (what & Peer_Look) {
      QPalette palette = widget->palette();
      palette.setColor(QPalette::Base, Colour_Of(list->Back_Colour()));
      widget->setPalette(palette);
    }
    // Clearing and inserting move or drop the view's current entry, so the control's own index is
    // put back afterwards.
    if (what & (Peer_Value | Peer_Items | Peer_Item_Added)) {
      // No entry chosen stays so when the list takes the focus: the view's own setter marks
      // the choice as made, where setCurrentRow(-1) would let focus pick the first entry.
      if (list->List_Index() < 0) widget->setCurrentIndex(QModelIndex());
      else widget->setCurrentRow(list->List_Index());
    }
  } else if (auto* combo = dynamic_cast<Combo_Box*>(&control)) {
    auto* widget = static_cast<QComboBox*>(&peer);
    if (what & Peer_Items) {
      widget->clear();
      for (const Text& item : combo->Items()) widget->addItem(Q(item));
    }
    // Takes the new entry to be the last one.
    if ((what & Peer_Item_Added) && !(what & Peer_Items) && combo->List_Count() > 0)
      widget->addItem(Q(combo->List(combo->List_Count() - 1)));
    // Clearing the list, or adding the first entry to an empty one, changes the edit line, so the
    // control's text is written back last.
    if (what & (Peer_Text | Peer_Items | Peer_Item_Added)) widget->setEditText(Q(combo->Get_Text()));
  } else if (auto* bar = dynamic_cast<H_Scroll_Bar*>(&control)) {
    auto* widget = static_cast<QScrollBar*>(&peer);
    if (what & Peer_Value) {
      // Min may lie above Max, and Qt would shrink a reversed range to a single value: 100 and 0
      // become 0 to 100. The range comes before the value, because setValue clamps to the range in
      // force.
      widget->setRange(std::min(bar->Min(), bar->Max()), std::max(bar->Min(), bar->Max()));
      widget->setSingleStep(bar->Small_Change());
      widget->setPageStep(bar->Large_Change());
      widget->setValue(bar->Value());
    }
  }
}

bool Qt_Controls::Measure(const Font& font, Text_View text, int& width, int& height) {
  // Goes through To_QFont like the peers, so measured and displayed text agree. The height is
  // never less than the font's size in pixels.
  QFontMetrics metrics(To_QFont(font));
  width = metrics.horizontalAdvance(Q(text));
  height = std::max(metrics.height(), int(std::lround(font.size * 96.0 / 72.0)));
  return true;
}

// ---- pointers ----

QCursor Qt_Controls::Custom_Cursor(const Form& form) {
  // The cursor is decoded once for each form and kept until Forget drops it.
  auto it = cursors_.find(&form);
  if (it != cursors_.end()) return it->second;
  QPixmap image;
  const auto& bytes = form.Mouse_Icon();
  // Stands when the form has no icon or its bytes cannot be decoded; this fallback is cached as
  // well.
  QCursor cursor(Qt::PointingHandCursor);
  if (!bytes.empty() && image.loadFromData(bytes.data(), uint(bytes.size())))
    cursor = QCursor(image, form.Mouse_Icon_Hot_X(), form.Mouse_Icon_Hot_Y());
  cursors_[&form] = cursor;
  return cursor;
}

void Qt_Controls::Update_Pointer(Form& form, QWidget& window, QPoint client_point) {
  // Graphical controls have no widget to carry a cursor, so the window's own is set from the
  // control under the point.
  if (form.Pointer_At(client_point.x(), client_point.y()) == Pointer_Custom)
    window.setCursor(Custom_Cursor(form));
  else
    window.unsetCursor();
}

void Qt_Controls::Set_Screen_Pointer(int pointer) {
  // Qt stacks override cursors. Taking off the earlier one first keeps at most one in place, so
  // two hourglass calls in a row still need only one reset.
  if (wait_pointer_) QGuiApplication::restoreOverrideCursor();
  wait_pointer_ = pointer == Pointer_Hourglass;
  if (wait_pointer_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

// ---- the dialog frame ----

namespace {

QRect Close_Box(const Form& form) {
  // In a window 300 wide the box starts at 278 and ends at 293, 2 pixels inside the caption bar.
  // Hit test and painting both use this rectangle, so the click matches the picture.
  int width = form.Screen_Area().Width();
  return QRect(width - 4 - 2 - 16, 6, 16, 14);
}

}  // namespace

Qt_Controls::Frame_Part Qt_Controls::Frame_Hit(const Form& form, QPoint at) {
  if (!form.Dialog_Frame()) return Frame_Client;
  QRect client(form.Client_Left(), form.Client_Top(), form.Client_Width(), form.Client_Height());
  if (client.contains(at)) return Frame_Client;
  // Tested before the caption, because the box lies within the caption's band and would otherwise
  // count as part of it.
  if (Close_Box(form).contains(at)) return Frame_Close;
  if (at.y() >= 4 && at.y() < form.Client_Top()) return Frame_Caption;
  return Frame_Border;
}

// The first fill covers the whole window, client area included, so the client has to be painted
// after this.
void Qt_Controls::Paint_Frame(QPainter& painter, const Form& form, bool close_pressed) {
  Rect area = form.Screen_Area();
  int w = area.Width(), h = area.Height();
  // The raised window edge, then the face between it and the client area.
  painter.fillRect(0, 0, w, h, QColor(0xD4, 0xD0, 0xC8));
  painter.setPen(QColor(0xD4, 0xD0, 0xC8));
  painter.drawLine(0, 0, w - 2, 0);
  painter.drawLine(0, 0, 0, h - 2);
  painter.setPen(Qt::white);
  painter.drawLine(1, 1, w - 3, 1);
  painter.drawLine(1, 1, 1, h - 3);
  // The dark lines run the full length where the light ones stop a pixel short, so the top right
  // and bottom left corners belong to the shadow.
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawLine(0, h - 1, w - 1, h - 1);
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(1, h - 2, w - 2, h - 2);
  painter.drawLine(w - 2, 1, w - 2, h - 2);
  // The caption bar: icon, caption, close box.
  QRect bar(4, 4, w - 8, 18);
  QLinearGradient fill(bar.left(), 0, bar.right(), 0);
  fill.setColorAt(0, QColor(0x1E, 0x3C, 0x78));
  fill.setColorAt(1, QColor(0x8C, 0xA8, 0xD8));
  painter.fillRect(bar, fill);
  if (const Picture& icon = form.Icon()) {
    // The image borrows the picture's pixels without copying them, at four bytes a pixel with no
    // padding between rows, so the picture must outlive the drawing.
    QImage image(reinterpret_cast<const uchar*>(icon->Data()), icon->Width(), icon->Height(),
                 icon->Width() * 4, QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(6, 5, 16, 16), image);
  }
  QFont caption = To_QFont(Font{});
  caption.setBold(true);
  caption.setPixelSize(12);
  painter.setFont(caption);
  painter.setPen(Qt::white);
  // The text may run up to 28 pixels from the right edge, which leaves 6 free before the close
  // box.
  painter.drawText(QRect(26, 4, w - 26 - 28, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf16(form.Caption().data(), qsizetype(form.Caption().size())));
  QRect box = Close_Box(form);
  painter.fillRect(box, QColor(0xD4, 0xD0, 0xC8));
  // Swapping the light and dark edges makes the box look sunken; the cross moves a pixel down and
  // right with it.
  painter.setPen(close_pressed ? QColor(0x40, 0x40, 0x40) : Qt::white);
  painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
  painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
  painter.setPen(close_pressed ? Qt::white : QColor(0x40, 0x40, 0x40));
  painter.drawLine(box.bottomLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomRight());
  QPoint shift = close_pressed ? QPoint(1, 1) : QPoint(0, 0);
  QPen cross(Qt::black, 1.6);
  painter.setPen(cross);
  painter.setRenderHint(QPainter::Antialiasing);
  QPointF c = QRectF(box).center() + shift;
  painter.drawLine(c + QPointF(-3.5, -3), c + QPointF(3.5, 3));
  painter.drawLine(c + QPointF(-3.5, 3), c + QPointF(3.5, -3));
  // Only this hint is put back; the pen and font stay as set here, so later painting must choose
  // its own.
  painter.setRenderHint(QPainter::Antialiasing, false);
}

// ---- the caption zoom ----

void Qt_Controls::Animate_Caption(const Rect& from, const Rect& to) {
  // Without a visible screen the caller would only wait for nothing.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  Caption_Bar bar;
  constexpr int duration_ms = 250;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    // Progress follows the clock, not the number of frames, so a slow display skips steps and does
    // not stretch the time. Halfway, at 125 ms, a left edge going from 100 to 300 is at 200.
    double t = std::min(1.0, double(clock.elapsed()) / duration_ms);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    int left = mix(from.left, to.left), top = mix(from.top, to.top);
    int right = mix(from.right, to.right), bottom = mix(from.bottom, to.bottom);
    // However tall the rectangles are, the bar stays at most as high as the caption bar in
    // Paint_Frame.
    int width = std::max(right - left, 2), height = std::clamp(bottom - top, 2, 18);
    bar.setGeometry(left, top, width, height);
    if (!bar.isVisible()) bar.show();
    bar.repaint();
    // Lets the window system show the frame, while input waits so that a click cannot start
    // something in the middle of the zoom.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Tested after drawing, so the last frame lies exactly on the target.
    if (t >= 1.0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
  }
  bar.hide();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---- the system's dialogs ----

int Qt_Controls::Message_Box(QWidget* owner, Text_View prompt, Text_View title, int buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  // Only these bits choose the icon: 52 masks to 48, a warning, and its remaining 4 is ignored.
  switch (buttons & 0x70) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
  }
  QMessageBox box(icon, Q(title), Q(prompt), QMessageBox::Ok, owner);
  box.setObjectName("vortan_message_box");
  // The result is not looked at, so closing the box by Escape counts as OK too.
  box.exec();
  return 1;  // OK, the one button
}

namespace {

// Qt's file dialog keeps its history in QtProject.conf in the user's configuration folder.
// These dialogs remember nothing: while one lives, that file is looked for in a folder of
// its own that goes with it. Made before the dialog, so that it outlasts the dialog's last write.
class Forgetful_File_Dialog {
 public:
  Forgetful_File_Dialog() {
    // If no temporary folder could be made, the settings path is left alone and the dialog still
    // opens.
    if (folder_.isValid()) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
  }

 private:
  QTemporaryDir folder_;
};

}  // namespace

bool Qt_Controls::Browse_For_Folder(QWidget* owner, Text_View title, Text& path) {
  Forgetful_File_Dialog forgetful;
  QFileDialog dialog(owner, Q(title), QDir::homePath());
  dialog.setObjectName("vortan_folder_browser");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's own dialog is needed for the layout used below; a system dialog could not take the extra
  // label.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The title is the instruction, shown in the browser as well as on its frame.
  dialog.setLabelText(QFileDialog::Accept, "OK");
  // The layout is Qt's internal affair, so the cast is checked: if it is not a grid, the dialog
  // opens without the instruction.
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* instruction = new QLabel(Q(title), &dialog);
    grid->addWidget(instruction, grid->rowCount(), 0, 1, grid->columnCount());
  }
  // When the user cancels, `path` keeps what it held.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  // Doubled and trailing slashes go: "/home//music/" becomes "/home/music".
  path = From_Q(QDir::cleanPath(dialog.selectedFiles().front()));
  return true;
}

bool Qt_Controls::Open_File_Name(QWidget* owner, Text_View title,
                                 const std::vector<Backend::File_Filter>& filters, Text& path) {
  Forgetful_File_Dialog forgetful;
  QFileDialog dialog(owner, Q(title), QDir::homePath());
  dialog.setObjectName("vortan_open_dialog");
  // Accepts a typed name that does not exist, so the caller must be ready for a missing file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Hides the bracketed patterns Case_Blind makes, leaving the user only the filter's name.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList names;
  for (const auto& filter : filters) {
    QStringList patterns;
    for (const Text& pattern : filter.patterns) patterns << Case_Blind(pattern);
    // Qt reads the patterns from the parentheses, separated by spaces, as in "Music (*.[mM][pP]3
    // *.[wW][aA][vV])".
    names << Q(filter.name) + " (" + patterns.join(' ') + ")";
  }
  if (!names.isEmpty()) dialog.setNameFilters(names);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = From_Q(dialog.selectedFiles().front());
  return true;
}

bool Qt_Controls::Open_Address(Text_View address) {
  // Fills in a missing scheme, so a bare host name opens as well.
  return QDesktopServices::openUrl(QUrl::fromUserInput(Q(address)));
}

namespace {

// QRect's right and bottom edges are inclusive, so the size is passed and not the far corner.
QRect As_QRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

bool Shows(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

// Where an image shows in the form's client pixels: inside every container's inner area and
// not under a windowed control painted after it (a windowed control is painted after every
// graphical one of its container, and after the windowed ones before it).
QRegion Showing_Part(const Form& form, const Image_Control& image) {
  // Starts with the whole image and works outwards: at each level it cuts away covering siblings,
  // then clips to the container, then repeats with the container as the level.
  QRegion part(As_QRect(image.Form_Area()));
  const Control* level = &image;
  while (true) {
    const auto& controls = form.Controls();
    bool after_level = false;
    for (const Control* other : controls) {
      if (other == level) {
        after_level = true;
        continue;
      }
      // For the image itself every visible windowed sibling covers it, wherever it stands in the
      // list. For a container, only those listed after it do.
      bool later = !level->Is_Window() || after_level;
      if (other->Container() == level->Container() && other->Is_Window() && later && Shows(*other))
        part -= As_QRect(other->Form_Area());
    }
    const Picture_Box* box = level->Container();
    if (!box) return part;
    Rect inner = box->Form_Area();
    int border = box->Border_Width();
    // A box at (10, 10) with a border of 1 lets its contents show from (11, 11) on, so nothing is
    // drawn over the border.
    part &= QRect(inner.left + border, inner.top + border, box->Scale_Width(), box->Scale_Height());
    level = box;
  }
}

}  // namespace

void Qt_Controls::Paint_Sharp_Artwork(QPainter& painter, const Form& form) {
  QPoint client(form.Client_Left(), form.Client_Top());
  for (const Control* control : form.Controls()) {
    auto* image = dynamic_cast<const Image_Control*>(control);
    if (!image || !image->Get_Picture() || !Shows(*image)) continue;
    // A picture with no sharp version is skipped, which leaves what was already painted there.
    Picture sharp = Sharp_Version(image->Get_Picture().get());
    if (!sharp) continue;
    // The region is worked out in client pixels and moved once to the window's.
    QRegion part = Showing_Part(form, *image).translated(client);
    if (part.isEmpty()) continue;
    QImage picture(reinterpret_cast<const uchar*>(sharp->Data()), sharp->Width(), sharp->Height(),
                   sharp->Width() * 4, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    Rect area = image->Form_Area();
    // The sharp version has two pixels for each one of the form, so without stretching a picture
    // 64 wide covers 32. A stretched one fills the control's area whatever its own size.
    QRectF target(area.left + client.x(), area.top + client.y(), image->Stretch() ? area.Width() : sharp->Width() / 2.0,
                  image->Stretch() ? area.Height() : sharp->Height() / 2.0);
    painter.save();
    // Narrows the clip the painter already has instead of replacing it; the restore below undoes
    // it before the next image.
    painter.setClipRegion(part, Qt::IntersectClip);
    painter.drawImage(target, picture);
    painter.restore();
  }
}

}  // namespace platform::linux_display
