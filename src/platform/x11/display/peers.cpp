// Qt widgets for labels, list boxes, combo boxes and scroll bars, placed in pixels where the
// layer puts the controls, and the pointers over them and over the forms.
#include "peers.h"
#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>
#include "fonts.h"
#include "qstrings.h"

namespace platform::x11_display {
namespace {

QColor Colour_Of(uint32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// Whether a control and every container around it are visible.
bool Showing(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

QRect Window_Rect_Of(const Control& control) {
  Rect a = control.Form_Area();
  const Form& form = control.Owner();
  return QRect(a.left + form.Client_Left(), a.top + form.Client_Top(), a.Width(), a.Height());
}

// A label's text over whatever lies beneath: the layer paints the background and border.
class Label_Widget : public QLabel {
 public:
  explicit Label_Widget(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
  }
};

// The substitute font runs a little wider than the one the layout was drawn for: a caption
// over the skin may spill past its box rather than lose its last letters.
QRect Widened_For_Caption(const Label& label, QRect place) {
  int needed = QFontMetrics(To_QFont(label.Get_Font())).horizontalAdvance(Q(label.Caption())) + 1;
  int extra = std::max(0, needed - place.width());
  if (label.Alignment() == Align_Centre) place.adjust(-extra / 2, 0, extra - extra / 2, 0);
  else if (label.Alignment() == Align_Right) place.adjust(-extra, 0, 0, 0);
  else place.adjust(0, 0, extra, 0);
  return place;
}

// Where the peer lies in the form's window.
QRect Peer_Place(const Control& control) {
  QRect place = Window_Rect_Of(control);
  if (dynamic_cast<const List_Box*>(&control)) place.adjust(2, 2, -2, -2);  // inside the layer's border
  if (auto* label = dynamic_cast<const Label*>(&control); label && label->Transparent())
    return Widened_For_Caption(*label, place);
  return place;
}

void Sync_Label_Look(const Label& label, QLabel& widget) {
  Qt::Alignment across = label.Alignment() == Align_Right    ? Qt::AlignRight
                         : label.Alignment() == Align_Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
  widget.setAlignment(across | Qt::AlignTop);
  int inset = label.Border_Width();
  widget.setContentsMargins(inset + (inset ? 1 : 0), inset, inset + (inset ? 1 : 0), 0);
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Active, QPalette::WindowText, Colour_Of(label.Fore_Colour()));
  palette.setColor(QPalette::Inactive, QPalette::WindowText, Colour_Of(label.Fore_Colour()));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
  widget.setPalette(palette);
}

void Sync_Label(const Label& label, QLabel& widget, int what) {
  if (what & Peer_Text) {
    widget.setText(Q(label.Caption()));
    // A transparent caption's width follows its text.
    if (label.Transparent()) widget.setGeometry(Peer_Place(label));
  }
  if (what & Peer_Look) Sync_Label_Look(label, widget);
}

// The list's entries: all of them anew, or only the one just added; each a row of the font's
// height and as wide as the list's horizontal extent.
void Sync_List_Entries(const List_Box& list, QListWidget& widget, int what) {
  QFontMetrics metrics(To_QFont(list.Get_Font()));
  QSize item(std::max(list.Horizontal_Extent(), 1), metrics.height() + 1);
  if (what & Peer_Items) {
    widget.clear();
    // In one insertion: the view takes a folder's worth of entries at once, not one by one.
    QStringList entries;
    entries.reserve(list.List_Count());
    for (int i = 0; i < list.List_Count(); ++i) entries << Q(list.List(i));
    widget.addItems(entries);
  }
  bool every_item = what & (Peer_Items | Peer_Look);
  if ((what & Peer_Item_Added) && !(what & Peer_Items) && list.Last_Added() >= 0) {
    widget.insertItem(list.Last_Added(), Q(list.List(list.Last_Added())));
    // Only the new entry: a folder listed entry by entry would cost the square of its size.
    if (!every_item) widget.item(list.Last_Added())->setSizeHint(item);
  }
  if (every_item)
    for (int i = 0; i < widget.count(); ++i) widget.item(i)->setSizeHint(item);
}

void Sync_List(const List_Box& list, QListWidget& widget, int what) {
  Sync_List_Entries(list, widget, what);
  if (what & Peer_Look) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, Colour_Of(list.Back_Colour()));
    widget.setPalette(palette);
  }
  if (what & (Peer_Value | Peer_Items | Peer_Item_Added)) {
    // No entry chosen stays so when the list takes the focus: the view's own setter marks
    // the choice as made, where setCurrentRow(-1) would let focus pick the first entry.
    if (list.List_Index() < 0) widget.setCurrentIndex(QModelIndex());
    else widget.setCurrentRow(list.List_Index());
  }
}

void Sync_Combo(const Combo_Box& combo, QComboBox& widget, int what) {
  if (what & Peer_Items) {
    widget.clear();
    for (const Text& item : combo.Items()) widget.addItem(Q(item));
  }
  if ((what & Peer_Item_Added) && !(what & Peer_Items) && combo.List_Count() > 0)
    widget.addItem(Q(combo.List(combo.List_Count() - 1)));
  if (what & (Peer_Text | Peer_Items | Peer_Item_Added)) widget.setEditText(Q(combo.Get_Text()));
}

void Sync_Bar(const H_Scroll_Bar& bar, QScrollBar& widget, int what) {
  if (!(what & Peer_Value)) return;
  widget.setRange(std::min(bar.Min(), bar.Max()), std::max(bar.Min(), bar.Max()));
  widget.setSingleStep(bar.Small_Change());
  widget.setPageStep(bar.Large_Change());
  widget.setValue(bar.Value());
}

}  // namespace

QWidget* Qt_Peers::Peer_Of(Control& control) {
  auto it = peers_.find(&control);
  return it == peers_.end() ? nullptr : it->second;
}

void Qt_Peers::Create_Peers(Form& form, QWidget& window) {
  for (Control* control : form.Controls())
    if (control->Is_Native() && !Peer_Of(*control)) Make_Peer(*control, window);
}

void Qt_Peers::Forget(Form& form) {
  for (auto it = peers_.begin(); it != peers_.end();)
    it = &it->first->Owner() == &form ? peers_.erase(it) : std::next(it);
  input_.Forget_Changes(form);
  cursors_.erase(&form);
}

void Qt_Peers::Make_Peer(Control& control, QWidget& window) {
  QWidget* peer = nullptr;
  if (dynamic_cast<Label*>(&control)) {
    peer = new Label_Widget(&window);
  } else if (auto* list = dynamic_cast<List_Box*>(&control)) {
    auto* widget = new QListWidget(&window);
    widget->setFrameShape(QFrame::NoFrame);
    widget->setUniformItemSizes(true);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QObject::connect(widget, &QListWidget::currentRowChanged, widget, [this, list](int row) {
      input_.Queue_Change(*list, [list, row] { list->Deliver_Select(row); });
    });
    peer = widget;
  } else if (auto* combo = dynamic_cast<Combo_Box*>(&control)) {
    auto* widget = new QComboBox(&window);
    widget->setEditable(true);
    widget->setInsertPolicy(QComboBox::NoInsert);
    widget->setMaxVisibleItems(12);
    QObject::connect(widget, &QComboBox::editTextChanged, widget, [this, combo](const QString& text) {
      input_.Queue_Change(*combo, [combo, text = From_Q(text)] { combo->Deliver_Text(text); });
    });
    peer = widget;
  } else if (auto* bar = dynamic_cast<H_Scroll_Bar*>(&control)) {
    auto* widget = new QScrollBar(Qt::Horizontal, &window);
    QObject::connect(widget, &QScrollBar::valueChanged, widget, [this, bar, widget](int value) {
      if (widget->isSliderDown()) input_.Queue_Change(*bar, [bar, value] { bar->Deliver_Scroll(value); });
      else input_.Queue_Change(*bar, [bar, value] { bar->Deliver_Change(value); });
    });
    QObject::connect(widget, &QScrollBar::sliderReleased, widget, [this, bar, widget] {
      input_.Queue_Change(*bar, [bar, value = widget->value()] { bar->Deliver_Change(value); });
    });
    peer = widget;
  }
  if (!peer) return;
  peers_[&control] = peer;
  Sync(control, *peer, Peer_All);
}

void Qt_Peers::Control_Changed(Control& control, int what) {
  if (QWidget* peer = Peer_Of(control)) Sync(control, *peer, what);
}

void Qt_Peers::Sync(Control& control, QWidget& peer, int what) {
  QSignalBlocker quiet(&peer);
  if (what & Peer_Geometry) peer.setGeometry(Peer_Place(control));
  if (what & Peer_State) Sync_State(control, peer);
  if (auto* text_control = dynamic_cast<Text_Control*>(&control); text_control && (what & Peer_Look))
    peer.setFont(To_QFont(text_control->Get_Font()));
  if (auto* label = dynamic_cast<Label*>(&control)) Sync_Label(*label, static_cast<QLabel&>(peer), what);
  else if (auto* list = dynamic_cast<List_Box*>(&control)) Sync_List(*list, static_cast<QListWidget&>(peer), what);
  else if (auto* combo = dynamic_cast<Combo_Box*>(&control)) Sync_Combo(*combo, static_cast<QComboBox&>(peer), what);
  else if (auto* bar = dynamic_cast<H_Scroll_Bar*>(&control)) Sync_Bar(*bar, static_cast<QScrollBar&>(peer), what);
}

void Qt_Peers::Sync_State(const Control& control, QWidget& peer) {
  peer.setVisible(Showing(control));
  peer.setEnabled(control.Enabled());
  if (control.Mouse_Pointer() == Pointer_Custom) peer.setCursor(Custom_Cursor(control.Owner()));
  else peer.unsetCursor();
}

bool Qt_Peers::Measure_Text(const Font& font, Text_View text, int& width, int& height) {
  QFontMetrics metrics(To_QFont(font));
  width = metrics.horizontalAdvance(Q(text));
  height = std::max(metrics.height(), int(std::lround(font.size * 96.0 / 72.0)));
  return true;
}

QCursor Qt_Peers::Custom_Cursor(const Form& form) {
  auto it = cursors_.find(&form);
  if (it != cursors_.end()) return it->second;
  QPixmap image;
  const auto& bytes = form.Mouse_Icon();
  QCursor cursor(Qt::PointingHandCursor);
  if (!bytes.empty() && image.loadFromData(bytes.data(), uint(bytes.size())))
    cursor = QCursor(image, form.Mouse_Icon_Hot_X(), form.Mouse_Icon_Hot_Y());
  cursors_[&form] = cursor;
  return cursor;
}

void Qt_Peers::Update_Pointer(Form& form, QWidget& window, QPoint client_point) {
  if (form.Pointer_At(client_point.x(), client_point.y()) == Pointer_Custom)
    window.setCursor(Custom_Cursor(form));
  else
    window.unsetCursor();
}

void Qt_Peers::Set_Screen_Pointer(int pointer) {
  if (wait_pointer_) QGuiApplication::restoreOverrideCursor();
  wait_pointer_ = pointer == Pointer_Hourglass;
  if (wait_pointer_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

}  // namespace platform::x11_display
