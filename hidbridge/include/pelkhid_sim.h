/*
 * pelkhid_sim - control of the simulated bridge boards.
 *
 * With PELKHID_SIM=N (1..8) in the environment, or after pelkSim_reset(), the library talks to
 * simulated HID devices instead of the operating system's. Each simulated bridge board answers
 * every bridge command, keeps its LED, GPIO, I2C, SMBus, SPI and clock settings, and carries an
 * I2C bus with a VCX5120A calibrator at 0x28 (control register 0x02: 0x80 DAC only, 0x00 EEPROM;
 * data register 0x00). Any other address does not acknowledge unless a device is added there.
 * Its SPI port answers each byte of a read-back transaction with the byte's complement. Set
 * commands get no reply, except the SCL toggle (reply byte 2 bit 0: SDA error).
 *
 * Devices are named by a simulation id (>= 0) that stays the same for the life of the
 * simulation, whatever number the board table gives the board. Device id n carries the USB
 * serial number "SIM" followed by 1000 + n, kept across unplug and replug. The simulated devices
 * are shared by every thread of the process. A reply wait that cannot be answered returns
 * "no reply" at once and records the wait it was asked for, unless real waits are switched on.
 *
 * With PELKHID_SIM_LOCKS=<folder>, simulated boards are held as real ones are, so that processes
 * on the same folder see each other's boards as in use: opening board id n locks the file
 * <folder>/SIM<1000 + n>.lock (made when missing). Unset, simulated boards are not locked, and
 * parallel test processes never refuse each other.
 */
#ifndef PELKHID_SIM_H
#define PELKHID_SIM_H

#include <stdint.h>

#include "pelkhid.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Switches the library to the simulation and replaces every simulated device by `boards`
 * (0..8) fresh bridge boards with ids 0..boards-1, enumerated in id order. Clears the recorded
 * reports and waits. Handles opened before the reset fail from then on, as those of an
 * unplugged board do; they never reach the new boards. Returns 0, or -1 when boards is out of
 * range. */
PELKHID_API int32_t PELKHID_CALL pelkSim_reset(int32_t boards);

/* Plugs in a new bridge board at the end of the enumeration. Returns its id; -1 when 8 bridge
 * boards are plugged in now, or 64 devices were added since the last reset. */
PELKHID_API int32_t PELKHID_CALL pelkSim_plugBoard(void);

/* Adds a HID device with other IDs (never a bridge board) at the end of the enumeration.
 * Returns its id. */
PELKHID_API int32_t PELKHID_CALL pelkSim_addForeignDevice(uint16_t vendorId, uint16_t productId);

/* Unplugs a device: it leaves the enumeration and every open handle to it fails from now on.
 * Returns 0, or -1 for an unknown id. */
PELKHID_API int32_t PELKHID_CALL pelkSim_unplug(int32_t id);

/* Plugs an unplugged device in again under a new path, at the end of the enumeration, with its
 * state kept (a board that was reset by a power cycle is a new pelkSim_plugBoard). */
PELKHID_API int32_t PELKHID_CALL pelkSim_replug(int32_t id);

/* Gives a foreign device the path that `id` had, as if the OS reused the path. Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_takePathOf(int32_t foreignId, int32_t id);

/* Makes opening the device fail with the errno value given (0 allows opening again), as a
 * missing udev rule does. Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_setOpenError(int32_t id, int32_t errnoValue);

/* Makes the device's next `times` opens fail with the errno value given (a device that is busy
 * for a moment); later opens work. Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_failNextOpens(int32_t id, int32_t errnoValue, int32_t times);

/* 1: the board takes requests but never answers; 0: it answers again. Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_setSilent(int32_t id, int32_t silent);

/* 1: writes to the board fail (as on a broken cable) while it stays enumerated; 0: they work. */
PELKHID_API int32_t PELKHID_CALL pelkSim_setWriteFails(int32_t id, int32_t fails);

/* Queues a 64-byte report that the board sends before any reply it gives from now on (a stale
 * reply left over from an earlier command). Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_queueReply(int32_t id, const uint8_t report[64]);

/* Replaces the board's next reply by the given 64 bytes (a garbage or hand-made reply).
 * Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_overrideNextReply(int32_t id, const uint8_t report[64]);

/* Unplugs the board right after it receives its next request, before it replies. */
PELKHID_API int32_t PELKHID_CALL pelkSim_unplugAfterNextRequest(int32_t id);

/* The number of requests the board received since the last reset or clear, and a copy of
 * request `index` (0 first) into out. Returns the count, or 0/-1 for the copy. Only the latest
 * 4096 requests of each device are kept: an older index gives -1 (the count still counts it). */
PELKHID_API int32_t PELKHID_CALL pelkSim_requestCount(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_request(int32_t id, int32_t index, uint8_t out[64]);

/* Forgets the recorded requests, opens, closes and waits of every device. */
PELKHID_API void PELKHID_CALL pelkSim_clearLog(void);

/* Open and close counts of the device's handles since the last reset or clear, and the
 * number of its handles open now. */
PELKHID_API int32_t PELKHID_CALL pelkSim_openCount(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_closeCount(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_openHandles(int32_t id);

/* A log of handle events in order: event i is written to *id and returns 1 for an open,
 * 2 for a close, 0 past the end. Only the latest 4096 events are kept; an older one gives 0. */
PELKHID_API int32_t PELKHID_CALL pelkSim_handleEvent(int32_t index, int32_t *id);

/* The number of reply waits that could not be answered, and the time-out in ms that the last
 * of them asked for (0 when none). */
PELKHID_API int32_t PELKHID_CALL pelkSim_unansweredWaits(void);
PELKHID_API int32_t PELKHID_CALL pelkSim_lastUnansweredWaitMs(void);

/* A read that only looks at the replies already queued (a time-out of 0) is no wait: it is not
 * counted above. */

/* Bus time of a device in 1 ms USB frames at full speed: its interrupt endpoints carry one
 * report each way per frame. A request takes the next free OUT frame and the host goes on in the
 * frame after it; a reply takes the first free IN frame after its request and can be read once
 * that frame is over; a read that finds nothing moves the host's clock on by the time it waited.
 * Counted from the last reset (pelkSim_clearLog keeps them). */
typedef struct pelkSim_BusTime {
    int64_t frames;   /* the host's clock: frames since the reset */
    int64_t requests; /* reports written to the board */
    int64_t replies;  /* reports read from the board */
    int64_t waitedMs; /* time the host's reads waited with nothing arriving */
} pelkSim_BusTime;

/* Copies the device's bus time into *out. Returns 0, or -1 for an unknown id or a NULL out. */
PELKHID_API int32_t PELKHID_CALL pelkSim_busTime(int32_t id, pelkSim_BusTime *out);

/* 1: an unanswerable wait really sleeps its time-out, and a failed open waits before it is tried
 * again; 0 (default): both return at once. */
PELKHID_API void PELKHID_CALL pelkSim_setRealWaits(int32_t on);

/* Board settings as the board holds them now (-1 for an unknown id). */
PELKHID_API int32_t PELKHID_CALL pelkSim_ledByte(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_gpioConfiguration(int32_t id, uint8_t out[3]);
PELKHID_API int32_t PELKHID_CALL pelkSim_gpioValues(int32_t id, uint8_t out[2]);

/* Sets what the board reports: firmware version and date, and whether the next SCL toggle
 * reports an SDA error. Return 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_setVersion(int32_t id, uint8_t major, uint8_t minor, uint16_t year,
                                                    uint8_t month, uint8_t day);
PELKHID_API int32_t PELKHID_CALL pelkSim_setSdaError(int32_t id, int32_t on);

/* The board's next `transfers` I2C transfers, to any address, are not acknowledged (a device
 * that is busy). Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_nackI2CTransfers(int32_t id, int32_t transfers);

/* I2C bus of a board: adds a plain register device (256 registers, all 0) at a 7-bit address,
 * or removes whatever answers there (the calibrator included). Return 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_addI2CDevice(int32_t id, uint8_t address7);
PELKHID_API int32_t PELKHID_CALL pelkSim_removeI2CDevice(int32_t id, uint8_t address7);

/* The calibrator at 0x28 of a board: its DAC register, EEPROM and access mode (-1 for none),
 * the number of EEPROM writes so far, and a power cycle (EEPROM loaded into the DAC). */
PELKHID_API int32_t PELKHID_CALL pelkSim_calibratorDac(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_calibratorEeprom(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_calibratorMode(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_calibratorEepromWrites(int32_t id);
PELKHID_API int32_t PELKHID_CALL pelkSim_setCalibratorEeprom(int32_t id, uint8_t value);
PELKHID_API int32_t PELKHID_CALL pelkSim_powerCycleCalibrator(int32_t id);

/* 1: the calibrator ignores EEPROM writes (as a chip programmed without its programming supply):
 * a data write in EEPROM mode reaches the DAC register only; 0: it programs again. Returns 0/-1. */
PELKHID_API int32_t PELKHID_CALL pelkSim_setCalibratorIgnoresEepromWrites(int32_t id, int32_t on);

/*
 * A simulated bench shared by processes. With PELKHID_SIM_BENCH=<folder> in the environment (and
 * neither PELKHID_SIM nor pelkSim_reset in use), the library's boards are the simulated boards of
 * the bench in that folder. Their state lives in the folder, not in a process: whether each board
 * is plugged in, its USB serial number and firmware version, the bridge settings it holds, the
 * calibrator's DAC register, EEPROM and access mode, and the faults armed on it. Every process
 * on the folder (the program, vcxctl, a Python script) sees the same boards, one process can
 * unplug a board under another, and the EEPROM keeps its code between runs. Plugging a board in
 * powers it up: the calibrator loads its EEPROM into the DAC register and goes to DAC-only mode,
 * and the bridge settings start from their defaults. A board is held by the process that has
 * it open, as a real board is (one owner at a time, from its first request or claim); the lock
 * belongs to the plug-in ("owner@<plug count>" in the board's folder), so a board plugged in again
 * is free while a dead handle of the earlier plug-in holds nothing that matters. The bench's
 * control below needs no hold.
 *
 * The folder holds a file "bench" (which marks it as a bench) and a folder "board<n>" per board
 * n (1..8) with its state in "state"; a board's device path is that folder's path. The boards
 * are enumerated by number. The bench is used only in a folder that is the user's own and that
 * nobody else may write to; its files are never opened through links, only regular files are
 * read or locked, and a state file that is cut short or holds a value out of range is damaged:
 * the board is refused (pelkBench_damaged; the library leaves it out and says why on standard
 * error), never read as a fresh board. A bench made on first use is built in a folder beside
 * its own and moved into place in one step; of processes that start together, one makes it and
 * the others use it. A relative PELKHID_SIM_BENCH is made absolute when it is first read. The
 * counts of plug-ins and EEPROM writes stop at their largest value. A reply wait that the board cannot answer (silent,
 * or unplugged) really waits its time-out.
 *
 * The functions below take the bench's folder and a board number; they return 0 (or what they
 * say) on success and one of the negative results below on failure.
 */
#define PELKBENCH_MAX_BOARDS 8

enum pelkBench_Result {
    pelkBench_ok = 0,
    pelkBench_badArgument = -1, /* a NULL or empty folder, a board number or value out of range */
    pelkBench_noBench = -2,     /* the folder is not a bench (no "bench" file) */
    pelkBench_noBoard = -3,     /* the bench has no such board */
    pelkBench_fileError = -4,   /* a file of the bench could not be read or written */
    pelkBench_exists = -5,      /* create: the folder is a bench already */
    pelkBench_full = -6,        /* add: the bench has 8 boards */
    pelkBench_damaged = -7,     /* the board's state file is damaged: cut short, or a value out of range */
    pelkBench_unsafe = -8,      /* the folder (or a board's) is a link, not the user's own, or others can
                                   write to it; nothing is read or written there */
    pelkBench_notEmpty = -9     /* create: the folder holds files but is not a bench; nothing written */
};

/* Faults that pelkBench_setFault arms on a board. */
enum pelkBench_Fault {
    pelkBench_faultNoAcknowledge = 1,     /* value: the next `value` I2C transfers are not acknowledged */
    pelkBench_faultSilent = 2,            /* value 1: the board takes requests but never answers; 0 ends it */
    pelkBench_faultUnplugNextRequest = 3, /* value 1: the board is unplugged on its next request, before it
                                             replies; 0 disarms it */
    pelkBench_faultIgnoreEepromWrites = 4 /* value 1: the calibrator ignores EEPROM writes (the DAC register
                                             takes the code, the EEPROM keeps its own); 0 ends it. A chip's
                                             fault: it stays across unplug and plug-in */
};

/* One board of a bench as pelkBench_getBoard reads it. */
typedef struct pelkBench_Board {
    int32_t plugged;   /* 1 plugged in, 0 not */
    int32_t plugCount; /* times it was plugged in since the bench was made */
    char serial[32];   /* USB serial number, NUL-terminated */
    uint8_t firmwareMajor;
    uint8_t firmwareMinor;
    uint16_t firmwareYear;
    uint8_t firmwareMonth;
    uint8_t firmwareDay;
    uint8_t ledByte;             /* the LED byte the board holds */
    uint8_t dac;                 /* the calibrator's DAC register */
    uint8_t eeprom;              /* the calibrator's EEPROM */
    uint8_t accessMode;          /* the calibrator's control register: 0x80 DAC only, 0x00 EEPROM */
    int32_t eepromWrites;        /* EEPROM writes since the bench was made */
    int32_t noAcknowledge;       /* I2C transfers still to be refused */
    int32_t silent;              /* 1 while the board never answers */
    int32_t unplugNextRequest;   /* 1 while an unplug at the next request is armed */
    int32_t ignoresEepromWrites; /* 1 while the calibrator ignores EEPROM writes */
} pelkBench_Board;

/* Makes a bench in `folder` (made when missing, or an empty folder) with `boards` (1..8)
 * boards, all plugged in, EEPROM and DAC 0, firmware 1.3 of 2026-03-15, serial numbers "BENCH-<n>".
 * Returns 0, pelkBench_exists when the folder is a bench already, or pelkBench_notEmpty (nothing
 * written) when it holds anything else. */
PELKHID_API int32_t PELKHID_CALL pelkBench_create(const char *folder, int32_t boards);

/* The number of boards of the bench, plugged in or not (their numbers need not run 1..count:
 * pelkBench_getBoard gives pelkBench_noBoard for a number that has none). */
PELKHID_API int32_t PELKHID_CALL pelkBench_boardCount(const char *folder);

/* Adds a board, plugged in, as a new board number; returns that number. */
PELKHID_API int32_t PELKHID_CALL pelkBench_addBoard(const char *folder);

/* Plugs board `board` in (powering it up) or unplugs it. Either is 0 and no change when the board
 * is so already. */
PELKHID_API int32_t PELKHID_CALL pelkBench_plug(const char *folder, int32_t board);
PELKHID_API int32_t PELKHID_CALL pelkBench_unplug(const char *folder, int32_t board);

/* Copies a board's state into *out. */
PELKHID_API int32_t PELKHID_CALL pelkBench_getBoard(const char *folder, int32_t board, pelkBench_Board *out);

/* Arms a fault (pelkBench_Fault) on a board, or ends it with value 0. */
PELKHID_API int32_t PELKHID_CALL pelkBench_setFault(const char *folder, int32_t board, int32_t fault, int32_t value);

/* Sets the firmware version and date the board reports. */
PELKHID_API int32_t PELKHID_CALL pelkBench_setFirmware(const char *folder, int32_t board, uint8_t major, uint8_t minor,
                                                       uint16_t year, uint8_t month, uint8_t day);

/* A sentence for a result of the functions above (English, static). */
PELKHID_API const char *PELKHID_CALL pelkBench_resultText(int32_t result);

/* What went wrong in the calling thread's last pelkBench_ call that failed, naming the folder or
 * file and the board, e.g. "board 2: the state file /tmp/b/board2/state is damaged"; "" after one
 * that succeeded. Valid until the thread's next pelkBench_ call. */
PELKHID_API const char *PELKHID_CALL pelkBench_lastProblem(void);

#ifdef __cplusplus
}
#endif

#endif /* PELKHID_SIM_H */
