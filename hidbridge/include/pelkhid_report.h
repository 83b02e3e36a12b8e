/*
 * pelkhid_report.h - where each field sits in the 64-byte HID reports that the library exchanges
 * with a bridge board: the command codes, the bytes every request and reply share, and each
 * command's own fields. The library builds and reads its reports with these names; a host needs
 * them only to read reports itself (the trace that PELKHID_TRACE writes, or the reports the
 * exchange observer of pelkhid.h hands it). Plain constants for C and C++; nothing to link.
 *
 * Every request: byte 0 the report ID, 1 the command code, 2 set or get (an I2C transfer puts the
 * device's address there), the command's data from byte 3, the rest 0. Every reply: byte 0 the
 * report ID, 1 the status, the reply's data from byte 2. The names below are byte offsets into
 * the report, report ID included.
 */
#ifndef PELKHID_REPORT_H
#define PELKHID_REPORT_H

/* ---- The report ------------------------------------------------------------------------- */

#define PELKHID_REPORT_SIZE 64 /* bytes of every request and reply, the report ID included */
#define PELKHID_REPORT_ID 1    /* byte 0 of every request and reply */

/* ---- Command codes (request byte PELKHID_REQUEST_COMMAND) -------------------------------- */

enum pelkHID_Command {
    PELKHID_COMMAND_VERSION = 0,            /* firmware version and date (get only) */
    PELKHID_COMMAND_LED = 1,                /* the two LEDs */
    PELKHID_COMMAND_GPIO_CONFIGURATION = 2, /* the GPIO lines' configuration bytes */
    PELKHID_COMMAND_GPIO_VALUE = 3,         /* the GPIO lines' values */
    PELKHID_COMMAND_I2C_OPTIONS = 4,        /* the I2C options; a set may toggle SCL */
    PELKHID_COMMAND_SMBUS = 5,              /* the SMBus timer count; a get also gives the frequency */
    PELKHID_COMMAND_I2C_TRANSFER = 6,       /* one I2C read or write */
    PELKHID_COMMAND_SPI_OPTIONS = 7,        /* the SPI options */
    PELKHID_COMMAND_SPI_CLOCK = 8,          /* the SPI clock divisor; a get also gives the system clock */
    PELKHID_COMMAND_SPI_TRANSACTION = 9     /* one SPI transaction */
};

/* Request byte PELKHID_REQUEST_SUBCOMMAND of every command but the I2C transfer. */
enum { PELKHID_SUBCOMMAND_SET = 0, PELKHID_SUBCOMMAND_GET = 1 };

/* ---- Bytes every report has -------------------------------------------------------------- */

enum {
    PELKHID_REQUEST_REPORT_ID = 0,  /* PELKHID_REPORT_ID */
    PELKHID_REQUEST_COMMAND = 1,    /* one of pelkHID_Command */
    PELKHID_REQUEST_SUBCOMMAND = 2, /* PELKHID_SUBCOMMAND_SET or _GET */
    PELKHID_REQUEST_DATA = 3        /* the command's first data byte */
};

enum {
    PELKHID_REPLY_REPORT_ID = 0, /* PELKHID_REPORT_ID */
    PELKHID_REPLY_STATUS = 1,    /* 0: carried out (an I2C transfer: acknowledged); else failed */
    PELKHID_REPLY_DATA = 2       /* the reply's first data byte */
};

/* ---- Each command's fields --------------------------------------------------------------- */

/* Firmware version reply. */
enum {
    PELKHID_VERSION_REPLY_MAJOR = 2,     /* major version number */
    PELKHID_VERSION_REPLY_MINOR = 3,     /* minor version number */
    PELKHID_VERSION_REPLY_YEAR_HIGH = 4, /* the firmware date's year, high byte */
    PELKHID_VERSION_REPLY_YEAR_LOW = 5,  /* the firmware date's year, low byte */
    PELKHID_VERSION_REPLY_MONTH = 6,     /* the firmware date's month, 1..12 */
    PELKHID_VERSION_REPLY_DAY = 7        /* the firmware date's day of the month */
};

/* LEDs: bit 0 LED 0, bit 1 LED 1, a set bit lit. */
enum {
    PELKHID_LED_REQUEST_STATE = 3, /* set: the LEDs to light */
    PELKHID_LED_REPLY_STATE = 2    /* get: the LEDs lit */
};

/* GPIO configuration. */
enum {
    PELKHID_GPIO_CONFIGURATION_REQUEST_FIRST = 3,  /* set: the first configuration byte */
    PELKHID_GPIO_CONFIGURATION_REQUEST_SECOND = 4, /* set: the second configuration byte */
    PELKHID_GPIO_CONFIGURATION_REQUEST_FLAG = 5,   /* set: the flag, 0 or 1 */
    PELKHID_GPIO_CONFIGURATION_REPLY = 2           /* get: first, second and flag, in that order */
};

/* GPIO values. */
enum {
    PELKHID_GPIO_VALUE_REQUEST_FIRST = 3,  /* set: the first value byte */
    PELKHID_GPIO_VALUE_REQUEST_SECOND = 4, /* set: the second value byte */
    PELKHID_GPIO_VALUE_REQUEST_FLAG = 3,   /* get: the flag, 0 or 1 */
    PELKHID_GPIO_VALUE_REPLY = 2           /* get: first and second, in that order */
};

/* I2C options: a number 0..7 sent as its bits 0-1 and its bit 2. */
enum {
    PELKHID_I2C_OPTIONS_REQUEST_LOW_BITS = 3, /* set: the options' bits 0-1 */
    PELKHID_I2C_OPTIONS_REQUEST_BIT_2 = 4,    /* set: the options' bit 2 */
    PELKHID_I2C_OPTIONS_REQUEST_TOGGLE = 5,   /* set: not 0 toggles SCL, and the board replies */
    PELKHID_I2C_OPTIONS_REPLY_LOW_BITS = 2,   /* get: the options' bits 0-1 */
    PELKHID_I2C_OPTIONS_REPLY_BIT_2 = 3,      /* get: the options' bit 2 */
    PELKHID_I2C_OPTIONS_REPLY_SDA = 2         /* set with SCL toggle: bit 0 set on an SDA error */
};

/* SMBus. */
enum {
    PELKHID_SMBUS_REQUEST_TIMER_COUNT = 3, /* set: the timer count */
    PELKHID_SMBUS_REPLY_FREQUENCY = 2,     /* get: the SMBus frequency in kHz */
    PELKHID_SMBUS_REPLY_TIMER_COUNT = 3    /* get: the timer count */
};

/* I2C transfer. The reply's status says whether the device acknowledged; a read's bytes follow
 * from PELKHID_REPLY_DATA. */
enum {
    PELKHID_I2C_REQUEST_ADDRESS = 2,        /* the device's 7-bit address shifted left, bit 0 set to read */
    PELKHID_I2C_REQUEST_COUNT = 3,          /* data bytes written or read, the register byte not counted */
    PELKHID_I2C_REQUEST_REGISTER_COUNT = 4, /* 1 when a register byte comes first, else 0 */
    PELKHID_I2C_REQUEST_PAYLOAD = 5         /* the register byte, if any, then a write's data bytes */
};

/* SPI options. */
enum {
    PELKHID_SPI_OPTIONS_REQUEST = 3, /* set: the options */
    PELKHID_SPI_OPTIONS_REPLY = 2    /* get: the options */
};

/* SPI clock. */
enum {
    PELKHID_SPI_CLOCK_REQUEST_DIVISOR = 3, /* set: the SPI clock divisor */
    PELKHID_SPI_CLOCK_REPLY_SYSTEM = 2,    /* get: the system clock in MHz */
    PELKHID_SPI_CLOCK_REPLY_DIVISOR = 3    /* get: the SPI clock divisor */
};

/* SPI transaction. The board replies only when read-back is asked for: the bytes it read, from
 * PELKHID_REPLY_DATA. */
enum {
    PELKHID_SPI_REQUEST_READ_BACK = 3,   /* 1: the board replies with the bytes it read */
    PELKHID_SPI_REQUEST_SECOND_FLAG = 4, /* the transaction's second flag, 0 or 1 */
    PELKHID_SPI_REQUEST_EXTRA = 5,       /* the transaction's extra byte */
    PELKHID_SPI_REQUEST_COUNT = 6,       /* data bytes */
    PELKHID_SPI_REQUEST_DATA = 7         /* the first data byte */
};

#endif /* PELKHID_REPORT_H */
