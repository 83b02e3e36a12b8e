/*
 * bus_survey - a tour of the pelkhid C interface.
 *
 * Connects to the bridge boards, shows the first board's firmware version (the library's version
 * box, printed by this program's message handler), lists the 7-bit I2C addresses that answer and
 * reads the DAC register of the VCX5120A calibrator at 0x28: it selects the DAC-only access mode
 * first, as every access to the calibrator must, so the read never recalls the EEPROM.
 *
 * Run it without hardware: PELKHID_SIM=1 ./bus_survey
 */
#include <stdint.h>
#include <stdio.h>

#include "pelkhid.h"
#include "vcx5120a/registers.h"

/* Prints every message of the library. Nobody is there to retry, so Retry/Cancel is cancelled. */
static int32_t PELKHID_CALL printMessage(void *context, const char *text, int32_t buttons)
{
    FILE *out = (FILE *)context;
    for (const char *c = text; *c != '\0'; ++c) {
        if (*c != '\r')
            fputc(*c, out);
    }
    fputc('\n', out);
    return buttons == PELKHID_BUTTONS_RETRY_CANCEL ? PELKHID_ANSWER_CANCEL : PELKHID_ANSWER_OK;
}

int main(void)
{
    pelkHID_setMessageHandler(printMessage, stdout);

    const int16_t boards = pelkHID_connect();
    printf("bridge boards: %d\n", boards);
    if (boards < 1)
        return 1;

    const int16_t board = 0;
    pelkHID_showVersion(&board);

    printf("I2C addresses that answer:");
    for (unsigned a = 0; a <= 127; ++a) {
        const uint8_t address = (uint8_t)a;
        const uint8_t reg = PELKHID_NO_REGISTER;
        if (pelkHID_probeI2CAddress(&address, &board, &reg) == PELKHID_DONE)
            printf(" 0x%02x", a);
    }
    printf("\n");

    /* The calibrator takes the register number as the first data byte; no register phase. */
    const uint8_t address = VCX5120A_I2C_ADDRESS;
    const uint8_t noRegisterPhase = PELKHID_NO_REGISTER;
    const int16_t silentNack = PELKHID_FALSE;
    pelkHID_ByteArray registers = {0};
    pelkHID_ByteArray mode = {2, {VCX5120A_CONTROL_REGISTER, VCX5120A_ACCESS_DAC_ONLY}};
    const uint8_t modeCount = 2;
    pelkHID_ByteArray pointer = {1, {VCX5120A_DATA_REGISTER}};
    const uint8_t pointerCount = 1;
    pelkHID_ByteArray data = {0};
    const uint8_t count = 1;
    if (pelkHID_doI2CWrite(&address, &noRegisterPhase, &modeCount, &mode, &registers, &board, &silentNack) !=
            PELKHID_DONE ||
        pelkHID_doI2CWrite(&address, &noRegisterPhase, &pointerCount, &pointer, &registers, &board, &silentNack) !=
            PELKHID_DONE ||
        pelkHID_doI2CRead(&address, &noRegisterPhase, &count, &data, &registers, &board, &silentNack) != PELKHID_DONE) {
        printf("calibrator DAC register: not read\n");
        pelkHID_closeHandles();
        return 1;
    }
    printf("calibrator DAC register: 0x%02x\n", data.data[0]);

    pelkHID_closeHandles();
    return 0;
}
