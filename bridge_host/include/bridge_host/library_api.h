// The library's exports as a table of function pointers, so that one board session serves the
// hosts that link libpelkhid (linkedLibraryApi) and the program, which loads it at run time and
// fills the table from the loaded file. Arguments and results as in pelkhid.h.
#pragma once

#include "pelkhid.h"

namespace bridgehost {

struct LibraryApi {
    decltype(&::pelkHID_setMessageHandler) setMessageHandler = nullptr;
    decltype(&::pelkHID_connect) connect = nullptr;
    decltype(&::pelkHID_closeHandles) closeHandles = nullptr;
    decltype(&::pelkHID_doI2CWrite) doI2CWrite = nullptr;
    decltype(&::pelkHID_doI2CRead) doI2CRead = nullptr;
    decltype(&::pelkHID_indicateSelectedModule) indicateSelectedModule = nullptr;
    decltype(&::pelkHID_setGPIOConfiguration) setGPIOConfiguration = nullptr;
    decltype(&::pelkHID_getDevicePath) getDevicePath = nullptr;
    decltype(&::pelkHID_getSerialNumber) getSerialNumber = nullptr;
    decltype(&::pelkHID_isBoardPresent) isBoardPresent = nullptr;
    decltype(&::pelkHID_countAttachedBoards) countAttachedBoards = nullptr;
    decltype(&::pelkHID_getFirmwareVersion) getFirmwareVersion = nullptr;
    decltype(&::pelkHID_claimBoard) claimBoard = nullptr;
};

// The table over the exports this program links (vcxctl, the Python binding, the tests).
const LibraryApi &linkedLibraryApi();

}  // namespace bridgehost
