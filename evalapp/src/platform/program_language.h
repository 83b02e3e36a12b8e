// The language of the program's own texts (menus, the bench view, the status bar). The texts the
// engineers and documents refer to (the window's captions, its boxes) stay as they are in every
// language. The translations are built into the program (lrelease at build time).
#pragma once

#include <QString>

namespace programLanguage {

// Installs the translation for `language` ("zh_CN"; empty: the system's locale) in the running
// application, replacing one installed before. True when the program has one for it; English
// (the texts as written) needs none and gives false.
bool install(const QString &language);

// Removes the installed translation: the texts as written.
void remove();

}  // namespace programLanguage
