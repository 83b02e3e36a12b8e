/* A bridge library that has every export the program calls except pelkHID_doI2CRead: the
 * program must refuse it at start-up, before its window opens and before any board is touched,
 * instead of ending when the engineer first reads the calibrator. The exports it has answer as
 * one board that accepts everything; they never run, since the binding fails first. */
#include <pelkhid.h>

#include <stddef.h>

PELKHID_API void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context)
{
    (void)handler;
    (void)context;
}

PELKHID_API int16_t pelkHID_connect(void)
{
    return 1;
}

PELKHID_API int16_t pelkHID_indicateSelectedModule(const int16_t *HIDnumber)
{
    (void)HIDnumber;
    return PELKHID_DONE;
}

PELKHID_API int16_t pelkHID_setGPIOConfiguration(const uint8_t *first, const uint8_t *second, const int16_t *flag,
                                                 const int16_t *HIDnumber)
{
    (void)first;
    (void)second;
    (void)flag;
    (void)HIDnumber;
    return PELKHID_SENT;
}

PELKHID_API int16_t pelkHID_doI2CWrite(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                                       const pelkHID_ByteArray *data, pelkHID_ByteArray *registers,
                                       const int16_t *HIDnumber, const int16_t *silentNack)
{
    (void)address;
    (void)reg;
    (void)count;
    (void)data;
    (void)registers;
    (void)HIDnumber;
    (void)silentNack;
    return PELKHID_DONE;
}

PELKHID_API int32_t pelkHID_getDevicePath(const int16_t *HIDnumber, char *path, const int32_t *size)
{
    (void)HIDnumber;
    if (path == NULL || size == NULL || *size < 1)
        return PELKHID_NO_TEXT;
    path[0] = '\0';
    return 0;
}

PELKHID_API int32_t pelkHID_getSerialNumber(const int16_t *HIDnumber, char *serial, const int32_t *size)
{
    return pelkHID_getDevicePath(HIDnumber, serial, size);
}

PELKHID_API int16_t pelkHID_isBoardPresent(const int16_t *HIDnumber)
{
    (void)HIDnumber;
    return PELKHID_PRESENT;
}

PELKHID_API int16_t pelkHID_countAttachedBoards(void)
{
    return 1;
}

PELKHID_API int16_t pelkHID_getFirmwareVersion(const int16_t *HIDnumber, pelkHID_FirmwareVersion *version)
{
    (void)HIDnumber;
    (void)version;
    return PELKHID_FAILED;
}
