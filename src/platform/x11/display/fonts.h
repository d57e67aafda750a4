// The program's fonts in Qt: the Windows faces it names, substituted by ones of the same
// widths, at the pixel sizes the layout was drawn for.
#pragma once
#include <QFont>
#include "platform/controls.h"

namespace platform::x11_display {

QFont To_QFont(const Font& font);
// Once, with the application: the substitutes, the standard font, the system dialogs' language.
void Install_Font_Substitutes();
// One line on stderr when no installed face can show Japanese text.
void Tell_If_No_Japanese_Font();

}  // namespace platform::x11_display
