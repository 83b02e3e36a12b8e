// DLLProjectModule: the program's run-time binding of libpelkhid.
//
// The program does not link the bridge library. Every export it uses is resolved by name from the
// library file at start-up (bindAllExports), before the window is shown, so that a library that
// lacks one cannot end the program halfway through an operation; the library is looked for beside
// the executable first, then on the system's library search path. A missing library or export is
// fatal: the error names the file (and every missing export), and the program ends with a non-zero
// status without showing its window. The exports fill the board session's table of the library's
// functions (libraryApi); a first use of the table before bindAllExports binds them then.
#pragma once

#include "bridge_host/library_api.h"

#include <pelkhid_report.h>

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace DLLProjectModule {

// Reports a binding failure. In the program it never returns. An installed action may throw
// (frmMain's constructor then releases its controls and passes the exception on); when it does
// return, the failed call returns the library's invalid-board result and sends nothing.
using FatalAction = std::function<void(const QString &message)>;

// Where the library is looked for, in order (QLibrary names: a path without "lib" and ".so"
// finds lib<name>.so there; a plain name searches the system's library path).
QStringList defaultLibraryNames();

// Replaces the library names and the fatal action (empty names or action: the defaults), and
// forgets every export resolved so far, so that the next call binds afresh.
void configureBinding(QStringList libraryNames = {}, FatalAction fatal = {});

// Loads the library and resolves every export the program uses. A failure is reported through
// the fatal action (naming the file and each missing export); returns false when that returns.
bool bindAllExports();

// The library's exports the program calls, from the loaded file. Binds them first when they are
// not bound yet. Where the fatal action returned, a missing export's entry refuses: it returns the
// export's invalid-board result and sends nothing.
const bridgehost::LibraryApi &libraryApi();

// Every report the library exchanges with a board, as its exchange observer gives it: the board,
// the direction marker ('>' request written, '!' request not written, '<' reply read) and the
// 64 bytes. Called on the thread that makes the exchange, with the board held: it must not call
// the library.
using ExchangeReport = std::array<uint8_t, PELKHID_REPORT_SIZE>;
using ExchangeObserver = std::function<void(int16_t board, char marker, const ExchangeReport &report)>;
// Installs the observer once the library is loaded (an empty one removes it). The library's
// export for it is optional (the bench view's bus log): false when the library has none or is not
// loaded yet, and the program runs on without it.
bool observeExchange(ExchangeObserver observer);

// The version of the loaded library as its file name gives it (libpelkhid.so.1.3.0: "1.3.0");
// empty when the file name carries none. Loads the library when needed.
QString libraryVersion();

// The file a library name stands for, as the user knows it (e.g. /opt/app/libpelkhid.so).
QString libraryFileName(const QString &libraryName);

// The default fatal action: writes the message to standard error, shows it in an error box when
// a user can see one, and ends the process with EXIT_FAILURE.
[[noreturn]] void reportFatalAndExit(const QString &message);

}  // namespace DLLProjectModule
