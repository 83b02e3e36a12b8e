/*
 * pelkhid - USB HID bridge board library.
 *
 * A host calls pelkHID_connect() first: it finds every bridge board (by USB vendor and product
 * ID) and numbers the boards from 0 in enumeration order (the HIDnumber); a board is opened by
 * the first request to it. Boards keep
 * their number across later connects while they stay plugged in; a board that has gone is
 * dropped and the boards behind it move up one number; new boards are appended.
 *
 * Conventions shared by every export:
 * - Every argument is passed by address; the library never keeps the pointer. A NULL pointer for
 *   any argument: nothing is sent, no box is shown, and the export returns its invalid-board
 *   result.
 * - Each argument is read once, when the call starts (counts, addresses, register, flags, board
 *   numbers, tagged values, and the size and bytes of an input array); the call works from those
 *   values to its end. A message handler that changes the host's variables while a box is open,
 *   or a scalar that lives inside one of the call's arrays, changes nothing; writes to an array
 *   stay within the sizes the call was given.
 * - The message handler may call the library itself; the call that showed the box then goes on
 *   consistently (the board table holds each board once, connect counts boards).
 * - Flags are int16_t: 0 false, any other value true (hosts pass -1).
 * - Each request is one 64-byte HID report: byte 0 report ID 1, byte 1 command code, byte 2
 *   0 set / 1 get (the I2C address for I2C transfers), the command data after that, rest 0.
 * - "Board check": an export that has one shows the box "Invalid HID Number: <n>" (OK button)
 *   for a HIDnumber outside 0 .. boards-1, sends nothing, and returns the result named below.
 * - Failures are told to the user by message boxes shown from inside the call (see
 *   pelkHID_setMessageHandler). "checkStatus box": Retry/Cancel, "Please check USB
 *   connection.\r\ncheckStatus"; Retry reconnects (pelkHID_connect with all its boxes).
 * - Get commands drain stale replies first (1 ms per try) and wait up to 6000 ms for their reply;
 *   after a time-out they use the values of an all-zero reply. I2C transfers drop the stale
 *   replies already queued without waiting for more, then wait up to 6000 ms for their reply.
 * - State (board table, current board, last answer) belongs to the calling thread: a thread
 *   that has not connected itself sees no boards.
 *
 * Threads: any number of threads may call the library at once, each with its own board table
 * (connect, exchange, close). Every call into the HID layer (enumeration, open, close, each
 * report written or read) is serialised process-wide, because hidapi is not thread-safe; a reply
 * wait holds that lock for at most 10 ms at a time, so threads on different boards go on side by
 * side. Two threads should not exchange with the same board at once: a board's replies carry
 * nothing that matches them to the request, so one thread may take the other's reply. The
 * message handler is process-wide and is called from the thread whose call shows the box, so a
 * handler used from several threads must be thread-safe.
 *
 * Environment:
 * - PELKHID_SIM=N, N exactly one digit 1..8: N simulated bridge boards replace the operating
 *   system's HID devices (see pelkhid_sim.h). Any other non-empty value (0, a sign, spaces,
 *   leading zeros, more digits) is refused with one line on standard error naming the variable
 *   and the range, and selects no board at all: a simulation never reaches the USB devices.
 * - PELKHID_TRACE=<file> appends one line per report to the file: "<HIDnumber> > <128 hex
 *   digits>" for a request written, "<HIDnumber> ! <128 hex digits>" for a request whose write
 *   failed, "<HIDnumber> < <128 hex digits>" for a reply read. The file is opened for each line
 *   (it may be rotated, and the variable changed, while the host runs). The trace never blocks
 *   and never raises a signal: only a regular file is written; a FIFO, socket or device is
 *   refused without waiting. When the file cannot be opened or written, one line on standard
 *   error says so, and tracing stops until PELKHID_TRACE names another file.
 */
#ifndef PELKHID_H
#define PELKHID_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* PELKHID_CALL is the calling convention of every export and of the message handler. On 32-bit
 * Windows it is __stdcall, the convention of system libraries, and pelkhid.dll exports each
 * function under its plain name (no leading underscore, no @n suffix): a 32-bit Basic host
 * declares them by name, every argument by reference (for example
 * Declare Function pelkHID_connect Lib "pelkhid.dll" () As Integer). 64-bit Windows has one
 * convention, and Linux uses the C one: there it is empty. On Windows the module-definition
 * file of the DLL names the exports, and hosts link through its import library. */
#if defined(_WIN32)
#define PELKHID_API
#if defined(_M_IX86) || defined(__i386__)
#define PELKHID_CALL __stdcall
#else
#define PELKHID_CALL
#endif
#else
#define PELKHID_API __attribute__((visibility("default")))
#define PELKHID_CALL
#endif

/* ---- Types ------------------------------------------------------------------------------ */

#define PELKHID_ARRAY_MAX 256

/* A resizable byte array owned by the host. "Resize to n" sets count to n and zeroes data[0..n-1].
 * An array whose count lies outside 0..256 is refused (invalid-board result, nothing sent). */
typedef struct pelkHID_ByteArray {
    int32_t count;                   /* elements in use (0..256); the upper bound is count - 1 */
    uint8_t data[PELKHID_ARRAY_MAX]; /* element 0 first */
} pelkHID_ByteArray;

/* A 16-byte tagged whole number. A type other than the four below is refused like NULL. */
enum { PELKHID_TAG_I16 = 2, PELKHID_TAG_I32 = 3, PELKHID_TAG_U8 = 17, PELKHID_TAG_I64 = 20 };
typedef struct pelkHID_Tagged {
    uint16_t type;        /* one of PELKHID_TAG_* */
    uint16_t reserved[3]; /* ignored */
    int64_t value;        /* the number; for U8, I16 and I32 only its low bytes count */
} pelkHID_Tagged;

/* ---- Results and limits ----------------------------------------------------------------- */

/* The exports keep the results of the interface the hosts were written for, so one number means
 * different things in different groups; each export's comment names the group it returns. */

/* Commands that report a status (transfers, set-ups, pelkHID_indicateSelectedModule,
 * pelkHID_getFirmwareVersion). */
#define PELKHID_DONE 0
#define PELKHID_FAILED 1 /* also a refused argument or an invalid board */

/* Settings that report whether their report went out. */
#define PELKHID_SENT 8
#define PELKHID_NOT_SENT 0
#define PELKHID_INVALID_BOARD 1 /* where a setting tells it apart from PELKHID_NOT_SENT */

/* Reads that fill the host's array: whether the reply came. */
#define PELKHID_REPLIED 1
#define PELKHID_NO_REPLY 0

/* The state pelkHID_getLEDState returns and pelkHID_setLEDState takes. */
#define PELKHID_LED_ON 1
#define PELKHID_LED_OFF 0

/* pelkHID_isBoardPresent. */
#define PELKHID_PRESENT 1
#define PELKHID_GONE 0
#define PELKHID_NOT_OPEN (-1)

/* pelkHID_getDevicePath and pelkHID_getSerialNumber: no such open board, or no room. */
#define PELKHID_NO_TEXT (-1)

/* Flags: 0 false, any other value true; hosts pass -1 for true. */
#define PELKHID_TRUE (-1)
#define PELKHID_FALSE 0

/* The register argument of an I2C transfer that sends no register phase. */
#define PELKHID_NO_REGISTER 0

/* Limits of one report: register and data bytes of an I2C write, data bytes of an I2C read and
 * of an SPI transaction; and the most simulated bridge boards (PELKHID_SIM, pelkSim_reset). */
#define PELKHID_I2C_WRITE_MAX 59
#define PELKHID_I2C_READ_MAX 62
#define PELKHID_SPI_MAX 57
#define PELKHID_SIM_BOARDS_MAX 8

/* ---- Message boxes ---------------------------------------------------------------------- */

enum { PELKHID_BUTTONS_OK = 0, PELKHID_BUTTONS_RETRY_CANCEL = 5 };
enum { PELKHID_ANSWER_OK = 1, PELKHID_ANSWER_CANCEL = 2, PELKHID_ANSWER_RETRY = 4 };

/* Shows a message and returns the user's answer (PELKHID_ANSWER_*). text is UTF-8 with CR LF
 * line breaks; buttons is PELKHID_BUTTONS_OK or PELKHID_BUTTONS_RETRY_CANCEL. */
typedef int32_t(PELKHID_CALL *pelkHID_MessageHandler)(void *context, const char *text, int32_t buttons);

/* Installs the process-wide message handler (NULL restores the default). The default writes the
 * text to standard error; when standard input is a terminal it asks for the answer there,
 * otherwise it answers OK (OK box) or Cancel (Retry/Cancel box), so a host without a user never
 * hangs. */
PELKHID_API void PELKHID_CALL pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context);

/* ---- Exchange observer ------------------------------------------------------------------ */

enum { PELKHID_EXCHANGE_REQUEST = 0, PELKHID_EXCHANGE_REQUEST_FAILED = 1, PELKHID_EXCHANGE_REPLY = 2 };

/* Sees every report of the exchange with a board: a request written (PELKHID_EXCHANGE_REQUEST), a
 * request whose write failed (PELKHID_EXCHANGE_REQUEST_FAILED) or a reply read
 * (PELKHID_EXCHANGE_REPLY), with the board's HIDnumber and the 64 report bytes (size is 64). The
 * bytes are valid during the call only. It is called on the thread that makes the exchange, in
 * the order of the exchange, while that board is held for the exchange: it must return quickly
 * and must not call the library. */
typedef void(PELKHID_CALL *pelkHID_ExchangeObserver)(void *context, int16_t HIDnumber, int32_t direction,
                                                     const uint8_t *report, int32_t size);

/* Installs the process-wide exchange observer (NULL removes it). Without one, an exchange costs
 * one atomic load more than before. The PELKHID_TRACE file is written either way. */
PELKHID_API void PELKHID_CALL pelkHID_setExchangeObserver(pelkHID_ExchangeObserver observer, void *context);

/* ---- Connection ------------------------------------------------------------------------- */

/* Closes the previous handles, then finds the bridge boards: known boards keep their order,
 * boards that have gone are dropped, new ones appended. While none is found it shows "Please
 * check USB connection.\r\ngeneric Evaluation Board not found." (Retry/Cancel; Retry searches
 * again).
 *
 * Ownership is per board and taken by use: a connect opens no new board. A process owns a board
 * from its first request to it (or from pelkHID_claimBoard) until it closes its handles or ends,
 * however it ends (on Linux an advisory lock on the device, which the kernel drops with the
 * process). Boards it never talks to stay free for other processes, so several programs can work
 * side by side, each on its own board. A request to a board that another process owns is not
 * sent: an OK box says "Board <n> (serial number <s>) is in use by <program> (process <pid>)."
 * (the device path where the board has no serial number), and the export fails as for a request
 * that could not be written. The boards this process owns are opened again by a later connect; one
 * that is present but cannot be opened is tried again for about 0.1 s, then a Retry/Cancel box
 * names it ("Cannot open board <n> (...): <reason>.", or the in-use line): Retry searches again
 * with every board in its place, Cancel goes on without it.
 *
 * A handle belongs to the process that opened it: a child made by fork that uses a board its parent
 * opened sends nothing and sees a box saying the board is not open in this process; it connects
 * again to use boards of its own. The threads of one process share their boards; their exchanges
 * with one board take turns (a request and its reply are never split by another thread's), and no
 * board is held for others while a box is open. Returns the number of boards found (0 when the
 * user cancelled). */
PELKHID_API int16_t PELKHID_CALL pelkHID_connect(void);

/* Closes every open board, which lets other processes have them until the next connect; the
 * board paths are kept so the next connect keeps the numbers. Harmless with no open board. */
PELKHID_API void PELKHID_CALL pelkHID_closeHandles(void);

/* Makes board *HIDnumber this process's own now, before its first request: a host that works on
 * one chosen board claims it, so that no other program takes it meanwhile. Sends nothing.
 * Returns 0 when this process owns the board (it had it open already, or it opened now), 1 when
 * another process holds it (an OK box names the program and process id, as for a request), 2
 * when it could not be opened for another reason or its handle was opened by another process
 * (an OK box says why), -1 for a number that names no board or a NULL pointer (no box). */
enum { PELKHID_CLAIM_OWNED = 0, PELKHID_CLAIM_IN_USE = 1, PELKHID_CLAIM_FAILED = 2, PELKHID_CLAIM_NO_BOARD = -1 };
PELKHID_API int16_t PELKHID_CALL pelkHID_claimBoard(const int16_t *HIDnumber);

/* ---- I2C and SMBus ---------------------------------------------------------------------- */

/* Writes count bytes of data (element 0 first) to the 7-bit I2C address (0..127). register 0 means
 * no register phase; any other value is sent as one register byte. A count of 0 sends no data. Sends 01 06 <addr*2>
 * <count> <regcount 0|1> [reg] <data...>. registers is resized to one element holding the register value (0 without a
 * register phase). Not acknowledged: box "Invalid I2C address. Press Retry to return to GUI and enter valid address or
 * Cancel." unless silentNack is true. USB failure: box "Please check USB connection.\r\nUSB WriteFile error." (or
 * ReadFile); Retry reconnects and repeats the transfer on the same physical board (by its USB serial number, else its
 * device path), under the number it has after the reconnect; when that board is not back, box "Board <n> (serial number
 * <s>) is not connected any more. The transfer was not repeated." (OK) and 1. Cancel ends it with 1. The transfer never
 * goes to another board. Returns 0 done, 1 failed: also for an invalid board (after its box), and without a box or a
 * report for an address above 127, a data array with fewer than count elements, or more than 59
 * register and data bytes. Refused calls leave registers unchanged. */
PELKHID_API int16_t PELKHID_CALL pelkHID_doI2CWrite(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                                                    const pelkHID_ByteArray *data, pelkHID_ByteArray *registers,
                                                    const int16_t *HIDnumber, const int16_t *silentNack);

/* Reads count bytes (0..62) from the 7-bit I2C address: sends 01 06 <addr*2+1> <count>
 * <regcount> [reg]. data is resized to count zero elements and, only when the transfer succeeded,
 * filled from reply bytes 2.. count+1. registers, boxes and results as pelkHID_doI2CWrite; a count
 * above 62 is refused like an address above 127 (1, nothing sent, no box, arrays unchanged). */
PELKHID_API int16_t PELKHID_CALL pelkHID_doI2CRead(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                                                   pelkHID_ByteArray *data, pelkHID_ByteArray *registers,
                                                   const int16_t *HIDnumber, const int16_t *silentNack);

/* Tests whether the 7-bit address acknowledges: a silent one-byte read with one register byte
 * (reg, 0 allowed). Returns 0 it answered, 1 it did not (or invalid board / address above 127). */
PELKHID_API int16_t PELKHID_CALL pelkHID_probeI2CAddress(const uint8_t *address, const int16_t *HIDnumber,
                                                         const uint8_t *reg);

/* Has the board toggle SCL: reads the I2C options, sends them back with the toggle byte 1 and
 * reads the board's answer; shows "SDA error" (OK) when bit 0 of reply byte 2 is set. An invalid
 * board shows its box and sends nothing. */
PELKHID_API void PELKHID_CALL pelkHID_toggleSCL(const int16_t *HIDnumber);

/* Sends 01 04 01. Returns (reply byte 2 AND 3) + 4 * (reply byte 3 AND 1), 0..7; 0 for an
 * invalid board or a failed write. */
PELKHID_API uint8_t PELKHID_CALL pelkHID_getI2COptions(const int16_t *HIDnumber);

/* Sends 01 04 00 <options AND 3> <bit 2 of options> <toggle>. Returns 8 sent, 0 not sent,
 * 1 invalid board. */
PELKHID_API int16_t PELKHID_CALL pelkHID_setI2COptions(const uint8_t *options, const uint8_t *toggle,
                                                       const int16_t *HIDnumber);

/* Sends 01 05 01. Returns reply byte 2 * 1000 (kHz to Hz); 0 for an invalid board, a failed write
 * or a frequency byte above 32 (which does not fit the 16-bit result). */
PELKHID_API int16_t PELKHID_CALL pelkHID_getSMBusFrequency(const int16_t *HIDnumber);

/* Sends 01 05 01. Returns reply byte 3 (0..255); 0 for an invalid board or a failed write. */
PELKHID_API int16_t PELKHID_CALL pelkHID_getSMBusTimerCount(const int16_t *HIDnumber);

/* Sends 01 05 00 <timerCount>. Returns 0 (1 for an invalid board). */
PELKHID_API int16_t PELKHID_CALL pelkHID_setSMBusTimerCount(const uint8_t *timerCount, const int16_t *HIDnumber);

/* ---- SPI -------------------------------------------------------------------------------- */

/* Sends 01 08 01. Returns the divisor (reply byte 3); 0 for an invalid board or a failed write. */
PELKHID_API uint8_t PELKHID_CALL pelkHID_getSPIClockDivisor(const pelkHID_Tagged *HIDnumber);

/* Sends 01 08 00 <divisor>. Returns 0 (1 for an invalid board). */
PELKHID_API int16_t PELKHID_CALL pelkHID_setSPIClockDivisor(const uint8_t *divisor, const int16_t *HIDnumber);

/* Sends 01 07 01. Returns the options (reply byte 2); 0 for an invalid board or a failed write. */
PELKHID_API uint8_t PELKHID_CALL pelkHID_getSPIOptions(const pelkHID_Tagged *HIDnumber);

/* Sends 01 07 00 <options AND 7>. Returns 8 sent, 0 not sent, 1 invalid board. */
PELKHID_API int16_t PELKHID_CALL pelkHID_setSPIOptions(const pelkHID_Tagged *options, const pelkHID_Tagged *HIDnumber);

/* Sends 01 09 00 <readBack 1|0> <secondFlag 1|0> <extraByte> <count> <data 0..count-1>.
 * With readBack, reply bytes 2..count+1 replace data elements 0..count-1 (the array is not
 * resized; after a reply time-out they are zeros). Returns 0 done; 1 for a USB failure (after
 * the checkStatus box), an invalid board, a data array with fewer than count elements or a count
 * above 57 (these last three send nothing). */
PELKHID_API int16_t PELKHID_CALL pelkHID_doSPITransaction(const uint8_t *count, pelkHID_ByteArray *data,
                                                          const int16_t *readBack, const int16_t *HIDnumber,
                                                          const int16_t *secondFlag, const uint8_t *extraByte);

/* ---- GPIO, LEDs, module indication, version, clock -------------------------------------- */

/* Sends 01 08 01. Returns reply byte 2 * 1000; 0 for an invalid board, a failed write or a
 * frequency byte above 32. */
PELKHID_API int16_t PELKHID_CALL pelkHID_getSystemClockFrequency(const pelkHID_Tagged *HIDnumber);

/* Sends 01 02 00 <first> <second> <flag 1|0>. Returns 8 sent, 0 not sent or invalid board. */
PELKHID_API int16_t PELKHID_CALL pelkHID_setGPIOConfiguration(const uint8_t *first, const uint8_t *second,
                                                              const int16_t *flag, const int16_t *HIDnumber);

/* Resizes configuration to 4 zero elements, sends 01 02 01 and stores reply bytes 2, 3, 4 in
 * elements 0, 1, 2. Returns 1 when the reply came; 0 for an invalid board or a USB failure (the
 * checkStatus box was shown; the array is then all zero). */
PELKHID_API int16_t PELKHID_CALL pelkHID_getGPIOConfiguration(pelkHID_ByteArray *configuration,
                                                              const int16_t *HIDnumber);

/* Sends 01 03 00 <first> <second>. Returns 8 sent, 0 not sent or invalid board. */
PELKHID_API int16_t PELKHID_CALL pelkHID_setGPIOValue(const uint8_t *first, const uint8_t *second,
                                                      const int16_t *HIDnumber);

/* Resizes value to 3 zero elements, sends 01 03 01 <flag 1|0> and stores reply bytes 2, 3 in
 * elements 0, 1. Returns 1 when the reply came; 0 for an invalid board or a USB failure (the
 * checkStatus box was shown; the array is then all zero). */
PELKHID_API int16_t PELKHID_CALL pelkHID_getGPIOValue(pelkHID_ByteArray *value, const int16_t *flag,
                                                      const int16_t *HIDnumber);

/* Sends 01 01 01 and returns the state of LED ledNumber (0 or 1): 1 on, 0 off. Another
 * ledNumber shows "ledNumber must be 0 or 1" and gives 0. A HIDnumber that names no connected board
 * shows the "Invalid HID Number" box and gives 0. */
PELKHID_API int16_t PELKHID_CALL pelkHID_getLEDState(const int16_t *ledNumber, const int16_t *HIDnumber);

/* Sets LED ledNumber to bit 0 of value, keeping the other LED (read first with
 * pelkHID_getLEDState): sends 01 01 00 <LED byte>. Another ledNumber shows "ledNumber must be 0
 * or 1" and sends LED byte 0 (both off). Returns 0 (1 for an invalid board). */
PELKHID_API int16_t PELKHID_CALL pelkHID_setLEDState(const uint8_t *value, const int16_t *ledNumber,
                                                     const int16_t *HIDnumber);

/* Turns both LEDs of the given board and of every other board this process has open off, then LED 0
 * of the given board on (4N + 2 reports for N such boards); boards the process never used are
 * left alone, free for other programs. Returns 0 (1 for an invalid board). */
PELKHID_API int16_t PELKHID_CALL pelkHID_indicateSelectedModule(const int16_t *HIDnumber);

/* Sends 01 00 01 and shows "Firmware Version <major>.<minor> - <year>/<month name>/<day>" (OK),
 * the month's full name in the user's language (LC_ALL, else LC_TIME, else LANG; English when
 * that locale is not installed), as UTF-8. A month outside 1..12 or a year above 32767 shows
 * "Firmware Version <major>.<minor> - date unknown"; when no reply came (after the checkStatus
 * box) it shows "Firmware Version unknown". A HIDnumber that names no connected board shows the
 * "Invalid HID Number" box instead and sends nothing. */
PELKHID_API void PELKHID_CALL pelkHID_showVersion(const int16_t *HIDnumber);

/* ---- Board and library information (no bridge command of their own, no box on success) ---- */

/* The library's version, "major.minor.patch", as a static string. */
#define PELKHID_VERSION_STRING "1.3.0"
PELKHID_API const char *PELKHID_CALL pelkHID_getLibraryVersion(void);

/* Copies the device path of connected board *HIDnumber into path, NUL-terminated and cut to *size - 1
 * bytes. Returns the path's full length (a result >= *size means it was cut), or -1 for a board
 * number that names no connected board, a *size below 1 or a NULL pointer. Sends nothing, no box. */
PELKHID_API int32_t PELKHID_CALL pelkHID_getDevicePath(const int16_t *HIDnumber, char *path, const int32_t *size);

/* Copies the USB serial number of connected board *HIDnumber into serial as UTF-8, NUL-terminated and
 * cut to *size - 1 bytes, as pelkHID_getDevicePath does with the path. Unlike a HIDnumber, which
 * follows the order the boards were found and opened in, the serial number names the same board
 * whichever other boards are missing or held elsewhere. Returns its full length (0 and an empty
 * string for a board that has none), or -1 for a board number that names no connected board, a *size
 * below 1 or a NULL pointer. Sends nothing, no box. */
PELKHID_API int32_t PELKHID_CALL pelkHID_getSerialNumber(const int16_t *HIDnumber, char *serial, const int32_t *size);

/* Whether connected board *HIDnumber is still plugged in, from the device list alone: 1 it is listed
 * under the path it was opened by, 0 it has gone (unplugged; a board plugged in again has a new
 * path and needs a connect), -1 for a number that names no connected board or a NULL pointer. Sends
 * nothing, no box; cheap enough to ask once a second. */
PELKHID_API int16_t PELKHID_CALL pelkHID_isBoardPresent(const int16_t *HIDnumber);

/* The number of bridge boards in the device list now (by vendor and product ID), open or not, so a
 * host can tell whether a connect would find one before it shows the "not found" box. Opens
 * nothing, sends nothing, no box. */
PELKHID_API int16_t PELKHID_CALL pelkHID_countAttachedBoards(void);

/* The firmware version of a board as numbers (the reply bytes of the version command). */
typedef struct pelkHID_FirmwareVersion {
    uint8_t major;
    uint8_t minor;
    uint16_t year;
    uint8_t month; /* 1..12 when the board knows its date */
    uint8_t day;
} pelkHID_FirmwareVersion;

/* Sends 01 00 01 like pelkHID_showVersion and fills *version from the reply instead of showing a
 * box. Returns 0, or 1 when the board number names no connected board ("Invalid HID Number" box,
 * nothing sent), the request was not written or no reply came (the library's USB box). */
PELKHID_API int16_t PELKHID_CALL pelkHID_getFirmwareVersion(const int16_t *HIDnumber, pelkHID_FirmwareVersion *version);

#ifdef __cplusplus
}
#endif

#endif /* PELKHID_H */
