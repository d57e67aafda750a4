// The system's dialogs in Qt's own widgets, forgetful of what the user picked, and the
// caption bar flying across the screen.
#include "system_dialogs.h"
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include "qstrings.h"

namespace platform::x11_display {
namespace {

// The caption bar of the zoom: a bar flying across the screen above everything.
class Caption_Bar : public QWidget {
 public:
  Caption_Bar()
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus) {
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
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// Case-blind wildcards for the file dialog: "*.MP3" becomes "*.[mM][pP]3".
QString Case_Blind(const Text& pattern) {
  QString out;
  for (QChar c : Q(pattern)) {
    if (c.isLetter() && c.toLower() != c.toUpper())
      out += QStringLiteral("[%1%2]").arg(c.toLower()).arg(c.toUpper());
    else
      out += c;
  }
  return out;
}

// Qt's file dialog keeps its history in QtProject.conf in the user's configuration folder.
// These dialogs remember nothing: while one lives, that file is looked for in a folder of
// its own that goes with it. Made before the dialog, so that it outlasts the dialog's last write.
class Forgetful_File_Dialog {
 public:
  Forgetful_File_Dialog() {
    if (folder_.isValid()) QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_.path());
  }

 private:
  QTemporaryDir folder_;
};

// A file dialog of the program's: Qt's own (the same on every desktop), opening in the home
// folder, remembering nothing.
struct File_Chooser {
  File_Chooser(QWidget* owner, const QString& title, const char* name, QFileDialog::FileMode mode)
      : dialog(owner, title, QDir::homePath()) {
    dialog.setObjectName(name);
    dialog.setFileMode(mode);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
  }
  // The one file or folder chosen; false when cancelled.
  bool Run(QString& chosen) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    chosen = dialog.selectedFiles().front();
    return true;
  }
  Forgetful_File_Dialog forgetful;  // first: it outlasts the dialog
  QFileDialog dialog;
};

}  // namespace

void Qt_System_Dialogs::Animate_Caption(const Rect& from, const Rect& to) {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  Caption_Bar bar;
  constexpr int duration_ms = 250;
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    double t = std::min(1.0, double(clock.elapsed()) / duration_ms);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    int left = mix(from.left, to.left), top = mix(from.top, to.top);
    int right = mix(from.right, to.right), bottom = mix(from.bottom, to.bottom);
    int width = std::max(right - left, 2), height = std::clamp(bottom - top, 2, 18);
    bar.setGeometry(left, top, width, height);
    if (!bar.isVisible()) bar.show();
    bar.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (t >= 1.0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
  }
  bar.hide();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int Qt_System_Dialogs::Message_Box(Form* owner, Text_View prompt, Text_View title, int buttons) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (buttons & 0x70) {
    case 16: icon = QMessageBox::Critical; break;
    case 32: icon = QMessageBox::Question; break;
    case 48: icon = QMessageBox::Warning; break;
    case 64: icon = QMessageBox::Information; break;
  }
  QMessageBox box(icon, Q(title), Q(prompt), QMessageBox::Ok, window_of_(owner));
  box.setObjectName("vortan_message_box");
  box.exec();
  return 1;  // OK, the one button
}

bool Qt_System_Dialogs::Browse_For_Folder(Form* owner, Text_View title, Text& path) {
  File_Chooser chooser(window_of_(owner), Q(title), "vortan_folder_browser", QFileDialog::Directory);
  QFileDialog& dialog = chooser.dialog;
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // The title is the instruction, shown in the browser as well as on its frame.
  dialog.setLabelText(QFileDialog::Accept, "OK");
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    auto* instruction = new QLabel(Q(title), &dialog);
    grid->addWidget(instruction, grid->rowCount(), 0, 1, grid->columnCount());
  }
  QString chosen;
  if (!chooser.Run(chosen)) return false;
  path = From_Q(QDir::cleanPath(chosen));
  return true;
}

bool Qt_System_Dialogs::Open_File_Name(Form* owner, Text_View title, const std::vector<File_Filter>& filters,
                                       Text& path) {
  File_Chooser chooser(window_of_(owner), Q(title), "vortan_open_dialog", QFileDialog::AnyFile);
  QFileDialog& dialog = chooser.dialog;
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList names;
  for (const auto& filter : filters) {
    QStringList patterns;
    for (const Text& pattern : filter.patterns) patterns << Case_Blind(pattern);
    names << Q(filter.name) + " (" + patterns.join(' ') + ")";
  }
  if (!names.isEmpty()) dialog.setNameFilters(names);
  QString chosen;
  if (!chooser.Run(chosen)) return false;
  path = From_Q(chosen);
  return true;
}

bool Qt_System_Dialogs::Open_Address(Text_View address) {
  return QDesktopServices::openUrl(QUrl::fromUserInput(Q(address)));
}

}  // namespace platform::x11_display
