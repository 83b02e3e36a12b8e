/*
 * Supplies the function table for programs that link the library, so code written against the
 * table needs no loading step.
 */
#include "bridge_host/library_api.h"

namespace bridgehost {

const LibraryApi &linkedLibraryApi()
{
    // Built on the first call and kept until the program ends, so sessions and ports may hold
    // references to it.
    static const LibraryApi api{
        .setMessageHandler = pelkHID_setMessageHandler,
        .connect = pelkHID_connect,
        .closeHandles = pelkHID_closeHandles,
        .doI2CWrite = pelkHID_doI2CWrite,
        .doI2CRead = pelkHID_doI2CRead,
        .indicateSelectedModule = pelkHID_indicateSelectedModule,
        .setGPIOConfiguration = pelkHID_setGPIOConfiguration,
        .getDevicePath = pelkHID_getDevicePath,
        .getSerialNumber = pelkHID_getSerialNumber,
        .isBoardPresent = pelkHID_isBoardPresent,
        .countAttachedBoards = pelkHID_countAttachedBoards,
        .getFirmwareVersion = pelkHID_getFirmwareVersion,
        .claimBoard = pelkHID_claimBoard,
    };
    return api;
}

}  // namespace bridgehost
