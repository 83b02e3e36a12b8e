// A C host's set and get requests, built from the public report layout alone
// (report_layout_host.c), for the tests to hold against what the library sends.
#pragma once

#include <stdint.h>

#include "pelkhid_report.h"

#ifdef __cplusplus
extern "C" {
#endif

void hostLedRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t leds);
void hostGpioConfigurationRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t first, uint8_t second, uint8_t flag);
void hostGpioValueRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t first, uint8_t second);
void hostGpioValueQuery(uint8_t report[PELKHID_REPORT_SIZE], uint8_t flag);
void hostI2cOptionsRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t options, uint8_t toggle);
void hostSmbusTimerCountRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t timerCount);
void hostSpiOptionsRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t options);
void hostSpiDivisorRequest(uint8_t report[PELKHID_REPORT_SIZE], uint8_t divisor);

#ifdef __cplusplus
}
#endif
