/* The records module: the program's reader of the calibration records, a shared module that the
 * program loads on first use (when the bench view shows a board), so that a start that never
 * looks at records loads neither SQLite nor the PostgreSQL client. It is found beside the program
 * only. Plain C, so that the program and the module agree on nothing but this header.
 *
 * The program checks vcxRecords_interfaceVersion() against VCX_RECORDS_INTERFACE_VERSION before
 * it resolves anything else; a module of another version is not used. */
#ifndef VCX_RECORDS_MODULE_H
#define VCX_RECORDS_MODULE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define VCX_RECORDS_API __declspec(dllexport)
#else
#define VCX_RECORDS_API __attribute__((visibility("default")))
#endif

/* Raised whenever a function, a struct or the meaning of a result changes. */
#define VCX_RECORDS_INTERFACE_VERSION 1

/* One measurement of a record: the code written, the reading taken at it. */
typedef struct vcxRecords_Step {
    int32_t code;
    double reading;
} vcxRecords_Step;

/* One calibration record as the reader hands it on. Pointers stay valid during the call of the
 * sink only. */
typedef struct vcxRecords_Run {
    int64_t id;
    const char *time;   /* UTC, ISO 8601 */
    const char *mode;   /* "voltage" (readings in volts), "flicker" or "store" */
    int32_t bits;       /* 8 or 7 */
    int32_t hasDivider; /* 1: avdd, rset, r1 and r2 hold the record's divider */
    double avdd, rset, r1, r2;
    int32_t failed; /* 1: the run ended in a failure */
    int32_t stepCount;
    const vcxRecords_Step *steps;
} vcxRecords_Run;

typedef void (*vcxRecords_RunSink)(void *context, const vcxRecords_Run *run);

/* Results of vcxRecords_readBoard. */
enum {
    VCX_RECORDS_READ = 0,    /* the records were read; the sink had every record of the serial */
    VCX_RECORDS_NO_FILE = 1, /* no records file at the place: nothing was made there */
    VCX_RECORDS_FAILED = 2   /* the records could not be read; `message` says why */
};

/* The version of this interface the module was built with. */
VCX_RECORDS_API int32_t vcxRecords_interfaceVersion(void);

/* Reads every record of the board with USB serial number `serial`, oldest first, and calls
 * `sink` with each. `location`: an SQLite file, a postgresql:// URL, or empty for the default
 * file. `place` gets the place read (a URL without its password), `message` why it failed
 * (both NUL-terminated, cut to their sizes). An SQLite file that does not exist is not made.
 * Never throws. */
VCX_RECORDS_API int32_t vcxRecords_readBoard(const char *location, const char *serial, vcxRecords_RunSink sink,
                                             void *context, char *place, int32_t placeSize, char *message,
                                             int32_t messageSize);

#ifdef __cplusplus
}
#endif

#endif
