// DLLProjectModule: the program's run-time binding of libpelkhid.
//
// The program does not link the bridge library. Every export it uses is resolved by name from the
// library file at start-up (bindAllExports), before the window is shown, so that a library that
// lacks one cannot end the program halfway through an operation; the library is looked for beside
// the executable first, then on the system's library search path. A missing library or export is
// fatal: the error names the file (and every missing export), and the program ends with a non-zero
// status without showing its window. An export called before bindAllExports is bound on that call.
#pragma once

#include <pelkhid.h>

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

// The version of the loaded library as its file name gives it (libpelkhid.so.1.3.0: "1.3.0");
// empty when the file name carries none. Loads the library when needed.
QString libraryVersion();

// The file a library name stands for, as the user knows it (e.g. /opt/app/libpelkhid.so).
QString libraryFileName(const QString &libraryName);

// The default fatal action: writes the message to standard error, shows it in an error box when
// a user can see one, and ends the process with EXIT_FAILURE.
[[noreturn]] void reportFatalAndExit(const QString &message);

// The library's exports that the program calls, bound on first use. Arguments as in pelkhid.h.
void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context);
int16_t pelkHID_connect();
int16_t pelkHID_indicateSelectedModule(const int16_t *HIDnumber);
int16_t pelkHID_setGPIOConfiguration(const uint8_t *first, const uint8_t *second, const int16_t *flag,
                                     const int16_t *HIDnumber);
int16_t pelkHID_doI2CWrite(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                           const pelkHID_ByteArray *data, pelkHID_ByteArray *registers, const int16_t *HIDnumber,
                           const int16_t *silentNack);
int16_t pelkHID_doI2CRead(const uint8_t *address, const uint8_t *reg, const uint8_t *count, pelkHID_ByteArray *data,
                          pelkHID_ByteArray *registers, const int16_t *HIDnumber, const int16_t *silentNack);
void pelkHID_showVersion(const int16_t *HIDnumber);
int32_t pelkHID_getDevicePath(const int16_t *HIDnumber, char *path, const int32_t *size);
int16_t pelkHID_isBoardPresent(const int16_t *HIDnumber);
int16_t pelkHID_countAttachedBoards();
void pelkHID_closeHandles();

// Every report the library exchanges with a board, as its exchange observer gives it: the board,
// the direction marker ('>' request written, '!' request not written, '<' reply read) and the
// 64 bytes. Called on the thread that makes the exchange, with the board held: it must not call
// the library.
using ExchangeReport = std::array<uint8_t, 64>;
using ExchangeObserver = std::function<void(int16_t board, char marker, const ExchangeReport &report)>;
// Installs the observer once the library is loaded (an empty one removes it). The library's
// export for it is optional: false when the library has none (or is not loaded yet).
bool observeExchange(ExchangeObserver observer);

// The USB serial number of open board `board`; empty when it has none, the number names no open
// board or the library lacks the export. Sends nothing.
QString serialNumber(int16_t board);
// Whether open board `board` is still plugged in (no report on the bus).
bool boardIsPresent(int16_t board);
// The firmware version of open board `board` ("1.3"), asked of the board (one request); empty
// when it cannot be had (the library's box has said why) or the library lacks the export.
QString firmwareVersion(int16_t board);

// The device path of open board `board` (e.g. /dev/hidraw3); empty when the number names no open
// board.
QString devicePath(int16_t board);

}  // namespace DLLProjectModule
