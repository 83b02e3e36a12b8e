/*
 * bus_survey - a tour of the pelkhid C interface.
 *
 * Connects to the bridge boards, shows the first board's firmware version (the library's version
 * box, printed by this program's message handler), lists the 7-bit I2C addresses that answer and
 * reads the data register of the VCX5120A calibrator at 0x28.
 *
 * Run it without hardware: PELKHID_SIM=1 ./bus_survey
 */
#include <stdint.h>
#include <stdio.h>

#include "pelkhid.h"

enum { CALIBRATOR_ADDRESS = 0x28, DATA_REGISTER = 0x00 };

/* Prints every message of the library. Nobody is there to retry, so Retry/Cancel is cancelled. */
static int32_t printMessage(void *context, const char *text, int32_t buttons) {
    FILE *out = (FILE *)context;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c != '\r') fputc(*c, out);
    }
    fputc('\n', out);
    return buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
}

int main(void) {
    pelkHID_setMessageHandler(printMessage, stdout);

    const int16_t boards = pelkHID_connect();
    printf("bridge boards: %d\n", boards);
    if (boards < 1) return 1;

    const int16_t board = 0;
    pelkHID_showVersion(&board);

    printf("I2C addresses that answer:");
    for (unsigned a = 0; a <= 127; ++a) {
        const uint8_t address = (uint8_t)a;
        const uint8_t reg = 0;
        if (pelkHID_probeI2CAddress(&address, &board, &reg) == 0) printf(" 0x%02x", a);
    }
    printf("\n");

    const uint8_t address = CALIBRATOR_ADDRESS;
    const uint8_t reg = DATA_REGISTER; /* 0: no register phase, the device's pointer is used */
    const uint8_t count = 1;
    const int16_t silentNack = 0;
    pelkHID_ByteArray data = {0};
    pelkHID_ByteArray registers = {0};
    if (pelkHID_doI2CRead(&address, &reg, &count, &data, &registers, &board, &silentNack) != 0) {
        printf("calibrator data register: not read\n");
        pelkHID_closeHandles();
        return 1;
    }
    printf("calibrator data register: 0x%02x\n", data.data[0]);

    pelkHID_closeHandles();
    return 0;
}
