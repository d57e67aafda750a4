// The program's fonts in Qt, and the language of the system dialogs that Qt draws.
#include "fonts.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <cmath>
#include "qstrings.h"

namespace platform::linux_display {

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

}  // namespace platform::linux_display
