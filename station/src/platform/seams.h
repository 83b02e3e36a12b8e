// What the station's meters need of the operating system, in one list. Each function below has one
// definition per platform, in platform/<platform>/<seam>.cpp (the file name is given with each);
// station/CMakeLists.txt picks the platform's folders, and everything else compiles for all.
#pragma once

#include "station/meter_url.h"
#include "transport/transport.h"

#include <chrono>
#include <string>

namespace station {

// tcp_transport.cpp: a TCP connection to host:port made within `timeout`. Its reset connects
// again, so that a reply still on its way on the old connection is never read.
OpenedTransport openTcpTransport(const std::string &host, int port, std::chrono::milliseconds timeout);

// usbtmc_transport.cpp: the USBTMC device at `path`. Only a character device is opened: a regular
// file, pipe, folder, socket, or a link to anything but a character device, is refused before a
// byte is written. Its reset clears the device (the driver's clear), or for a character device
// that is no USBTMC device, drains it.
OpenedTransport openUsbtmcTransport(const std::string &path, std::chrono::milliseconds timeout);

// serial_transport.cpp: the serial line at `path` (a terminal device) in raw mode with `settings`,
// held by this process alone; refused when the line did not take every setting. Its reset
// discards what the line holds both ways.
OpenedTransport openSerialTransport(const std::string &path, const SerialSettings &settings,
                                    std::chrono::milliseconds timeout);

}  // namespace station

#ifndef _WIN32
// The USBTMC driver's controls on an open device descriptor, where a USBTMC transport uses a
// descriptor (POSIX systems).
namespace station {

// usbtmc_control.cpp: sets the driver's own time-out for a read or write; false when the
// descriptor is no USBTMC device (or the system has no USBTMC driver).
bool setUsbtmcTimeout(int fd, std::chrono::milliseconds timeout);

// usbtmc_control.cpp: clears the device's input and output (the class's INITIATE_CLEAR), so that
// a reply it still holds is dropped; false when it could not.
bool clearUsbtmc(int fd);

}  // namespace station
#endif
