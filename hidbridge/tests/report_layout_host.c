/* A C host that builds requests with the names of pelkhid_report.h and nothing else. Built as
 * strict C11, so it also keeps the header plain C. */
#include "report_layout_host.h"

#include <string.h>

/* Every builder below calls this first and then fills in its own fields; called later, it would
   wipe them. C passes the array as a pointer, so the caller must supply PELKHID_REPORT_SIZE
   writable bytes. */
static void startRequest(uint8_t report[PELKHID_REPORT_SIZE], enum pelkHID_Command command, uint8_t subcommand)
{
    /* Clears what an earlier request left in the buffer, so a field that a builder does not set
       goes out as 0. The size is spelled out because sizeof report would give the size of a
       pointer. */
    memset(report, 0, PELKHID_REPORT_SIZE);
    report[PELKHID_REQUEST_REPORT_ID] = PELKHID_REPORT_ID;
    report[PELKHID_REQUEST_COMMAND] = (uint8_t)command;
    report[PELKHID_REQUEST_SUBCOMMAND] = subcommand;
}

void hostLedRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t leds)
{
    startRequest(report, PELKHID_COMMAND_LED, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_LED_REQUEST_STATE] = leds;
}

void hostGpioConfigurationRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t first, uint8_t second, uint8_t flag)
{
    startRequest(report, PELKHID_COMMAND_GPIO_CONFIGURATION, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_GPIO_CONFIGURATION_REQUEST_FIRST] = first;
    report[PELKHID_GPIO_CONFIGURATION_REQUEST_SECOND] = second;
    report[PELKHID_GPIO_CONFIGURATION_REQUEST_FLAG] = flag;
}

void hostGpioValueRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t first, uint8_t second)
{
    startRequest(report, PELKHID_COMMAND_GPIO_VALUE, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_GPIO_VALUE_REQUEST_FIRST] = first;
    report[PELKHID_GPIO_VALUE_REQUEST_SECOND] = second;
}

/* The one builder here with the get subcommand: it carries a flag and no pin values. */
void hostGpioValueQuery(uint8_t report[PELKHID_REPORT_SIZE], uint8_t flag)
{
    startRequest(report, PELKHID_COMMAND_GPIO_VALUE, PELKHID_SUBCOMMAND_GET);
    report[PELKHID_GPIO_VALUE_REQUEST_FLAG] = flag;
}

void hostI2cOptionsRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t options, uint8_t toggle)
{
    startRequest(report, PELKHID_COMMAND_I2C_OPTIONS, PELKHID_SUBCOMMAND_SET);
    /* The options are split over two fields: 6 (binary 110) gives 2 here and 1 in the bit 2 field.
       Bits 3 and up are dropped. */
    report[PELKHID_I2C_OPTIONS_REQUEST_LOW_BITS] = (uint8_t)(options & 3);
    report[PELKHID_I2C_OPTIONS_REQUEST_BIT_2] = (uint8_t)((options >> 2) & 1);
    report[PELKHID_I2C_OPTIONS_REQUEST_TOGGLE] = toggle;
}

void hostSmbusTimerCountRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t timerCount)
{
    startRequest(report, PELKHID_COMMAND_SMBUS, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_SMBUS_REQUEST_TIMER_COUNT] = timerCount;
}

/* Unlike the I2C options, these go into one byte unsplit and unmasked. */
void hostSpiOptionsRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t options)
{
    startRequest(report, PELKHID_COMMAND_SPI_OPTIONS, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_SPI_OPTIONS_REQUEST] = options;
}

/* The divisor is stored as given, 0 included, with no range check. */
void hostSpiDivisorRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t divisor)
{
    startRequest(report, PELKHID_COMMAND_SPI_CLOCK, PELKHID_SUBCOMMAND_SET);
    report[PELKHID_SPI_CLOCK_REQUEST_DIVISOR] = divisor;
}
