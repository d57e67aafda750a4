// The settings file's layout as stored files have it: its one section and its keys. The
// settings module reads and writes them; the Linux front door overrides some for one run.
#pragma once
#include "platform/text.h"

namespace vortan::settings_file {

inline const platform::Text Section = u"Section";
inline const platform::Text Key_Pic_Change = u"画像ﾁｪﾝｼﾞ";
inline const platform::Text Key_Pic_Size = u"画像のｻｲｽﾞ";
inline const platform::Text Key_Pic_Folder = u"画像のﾌｫﾙﾀﾞ";
inline const platform::Text Key_Pic_Kind = u"画像種類_";  // followed by the kind's digit
inline const platform::Text Key_BGM_Kind = u"BGM区分";
inline const platform::Text Key_BGM_Rpt = u"BGMﾘﾋﾟｰﾄ";
inline const platform::Text Key_BGM_File = u"BGMﾌｧｲﾙ";
inline const platform::Text Key_North_Speed = u"北上する速さ";

}  // namespace vortan::settings_file
