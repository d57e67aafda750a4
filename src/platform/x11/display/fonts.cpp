// The program's fonts in Qt, and the language of the system dialogs that Qt draws.
#include "fonts.h"
#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "qstrings.h"

namespace platform::x11_display {

QFont To_QFont(const Font& font) {
  QFont q(Q(font.name));
  q.setPixelSize(std::max(1, int(std::lround(font.size * 96.0 / 72.0))));  // 9.75 pt: 13 pixels
  q.setBold(font.bold);
  q.setItalic(font.italic);
  q.setUnderline(font.underline);
  q.setStyleStrategy(QFont::PreferAntialias);
  return q;
}

void Install_Font_Substitutes() {
  // Debian's fontconfig maps the Windows Japanese gothics to Latin fonts; the captions need
  // a Japanese proportional gothic of the same widths.
  for (const char* windows_name : {"ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "MS UI Gothic"})
    QFont::insertSubstitutions(QString::fromUtf8(windows_name), {"IPAPGothic", "IPAGothic"});
  QFont standard = To_QFont(Font{});
  QApplication::setFont(standard);
  // The system dialogs speak the program's language.
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

void Tell_If_No_Japanese_Font() {
  // Qt takes the glyphs from any face that has them; only when none has them do the
  // captions turn into empty boxes, which the user could not tell from a fault.
  if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return;
  std::fprintf(stderr, "vortan: no Japanese font is installed, so the settings dialog's texts show as empty "
                       "boxes (install fonts-ipafont-gothic)\n");
}

}  // namespace platform::x11_display
