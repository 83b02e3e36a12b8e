#include "platform/library_binding.h"

#include "platform/message_boxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

namespace DLLProjectModule {
namespace {

enum class Export {
    setMessageHandler,
    connect,
    indicateSelectedModule,
    setGPIOConfiguration,
    doI2CWrite,
    doI2CRead,
    showVersion,
    getDevicePath,
    isBoardPresent,
    countAttachedBoards,
    closeHandles,
};

constexpr std::array<const char *, 11> exportNames{
    "pelkHID_setMessageHandler",    "pelkHID_connect",       "pelkHID_indicateSelectedModule",
    "pelkHID_setGPIOConfiguration", "pelkHID_doI2CWrite",    "pelkHID_doI2CRead",
    "pelkHID_showVersion",          "pelkHID_getDevicePath", "pelkHID_isBoardPresent",
    "pelkHID_countAttachedBoards",  "pelkHID_closeHandles",
};

struct Binding {
    QStringList libraryNames;
    FatalAction fatal;
    std::unique_ptr<QLibrary> library;
    std::array<QFunctionPointer, exportNames.size()> resolved{};
};

Binding &binding()
{
    static Binding state;
    return state;
}

void fail(const QString &message)
{
    Binding &state = binding();
    if (state.fatal)
        state.fatal(message);
    else
        reportFatalAndExit(message);
}

// Loads the library from the first name that works; reports the failure naming every file tried.
bool loadLibrary()
{
    Binding &state = binding();
    if (state.library)
        return true;
    const QStringList names = state.libraryNames.isEmpty() ? defaultLibraryNames() : state.libraryNames;
    QStringList tried;
    QString lastError;
    for (const QString &name : names) {
        auto library = std::make_unique<QLibrary>(name);
        if (library->load()) {
            state.library = std::move(library);
            return true;
        }
        tried << libraryFileName(name);
        lastError = library->errorString();
    }
    fail(QStringLiteral("The library %1 cannot be loaded (looked for: %2). %3")
             .arg(libraryFileName(names.value(0, QStringLiteral("pelkhid"))).section(QLatin1Char('/'), -1),
                  tried.join(QStringLiteral(", ")), lastError));
    return false;
}

// The address of an export, resolved on its first use; nullptr after a reported failure.
template <typename Function>
Function *bound(Export which)
{
    Binding &state = binding();
    const auto index = static_cast<std::size_t>(which);
    if (!state.resolved[index]) {
        if (!loadLibrary())
            return nullptr;
        state.resolved[index] = state.library->resolve(exportNames[index]);
        if (!state.resolved[index]) {
            fail(QStringLiteral("The library %1 has no function %2.")
                     .arg(state.library->fileName(), QString::fromLatin1(exportNames[index])));
            return nullptr;
        }
    }
    return reinterpret_cast<Function *>(state.resolved[index]);
}

}  // namespace

bool bindAllExports()
{
    if (!loadLibrary())
        return false;
    Binding &state = binding();
    QStringList missing;
    for (std::size_t index = 0; index < exportNames.size(); ++index) {
        if (!state.resolved[index])
            state.resolved[index] = state.library->resolve(exportNames[index]);
        if (!state.resolved[index])
            missing << QString::fromLatin1(exportNames[index]);
    }
    if (missing.isEmpty())
        return true;
    fail(QStringLiteral("The library %1 has no function %2.")
             .arg(state.library->fileName(), missing.join(QStringLiteral(", "))));
    return false;
}

QString libraryVersion()
{
    Binding &state = binding();
    if (!state.library && !loadLibrary())
        return {};
    // The version is the part of the file's real name after ".so." (libpelkhid.so.1.3.0).
    const QString file = QFileInfo(state.library->fileName()).canonicalFilePath().section(QLatin1Char('/'), -1);
    const qsizetype suffix = file.indexOf(QStringLiteral(".so."));
    return suffix < 0 ? QString() : file.mid(suffix + 4);
}

QStringList defaultLibraryNames()
{
    // Beside the program first (the build folder), then the system's library path: by the
    // soname, which the runtime package installs, then by the development link.
    return
    {
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pelkhid")),
#if defined(Q_OS_LINUX)
            QStringLiteral("libpelkhid.so.1"),
#endif
            QStringLiteral("pelkhid")
    };
}

void configureBinding(QStringList libraryNames, FatalAction fatal)
{
    Binding &state = binding();
    state.libraryNames = std::move(libraryNames);
    state.fatal = std::move(fatal);
    state.resolved.fill(nullptr);
    if (state.library)
        state.library->unload();
    state.library.reset();
}

QString libraryFileName(const QString &libraryName)
{
    const QFileInfo info(libraryName);
    const QString file = info.fileName();
    if (QLibrary::isLibrary(file))
        return libraryName;
#if defined(Q_OS_WIN)
    const QString decorated = file + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    const QString decorated = QStringLiteral("lib") + file + QStringLiteral(".dylib");
#else
    const QString decorated = QStringLiteral("lib") + file + QStringLiteral(".so");
#endif
    if (!libraryName.contains(QLatin1Char('/')))
        return decorated;
    return QDir(info.path()).filePath(decorated);
}

void reportFatalAndExit(const QString &message)
{
    {
        QTextStream err(stderr);
        err << QCoreApplication::applicationName() << ": " << message << '\n';
    }
    if (hasInteractiveDisplay())
        messageBoxes().show(MessageBoxRequest{.text = message,
                                              .title = {},
                                              .buttons = MessageButtons::Ok,
                                              .icon = MessageIcon::Critical,
                                              .defaultButton = MessageAnswer::Ok});
    std::exit(EXIT_FAILURE);
}

namespace {

// An export the program can do without (the bench view's): looked up on use; its absence, or a
// library not loaded yet, is no failure.
template <typename Function>
Function *optionalExport(const char *name)
{
    Binding &state = binding();
    if (!state.library)
        return nullptr;
    return reinterpret_cast<Function *>(state.library->resolve(name));
}

}  // namespace

namespace {

ExchangeObserver &installedObserver()
{
    static ExchangeObserver observer;
    return observer;
}

char markerOf(int32_t direction)
{
    switch (direction) {
    case PELKHID_EXCHANGE_REQUEST: return '>';
    case PELKHID_EXCHANGE_REQUEST_FAILED: return '!';
    case PELKHID_EXCHANGE_REPLY: return '<';
    default: return '?';
    }
}

void PELKHID_CALL forwardExchange(void *, int16_t board, int32_t direction, const uint8_t *bytes, int32_t size)
{
    ExchangeReport report{};
    std::copy_n(bytes, std::clamp<int32_t>(size, 0, static_cast<int32_t>(report.size())), report.begin());
    if (installedObserver())
        installedObserver()(board, markerOf(direction), report);
}

}  // namespace

bool observeExchange(ExchangeObserver observer)
{
    auto *function = optionalExport<decltype(::pelkHID_setExchangeObserver)>("pelkHID_setExchangeObserver");
    if (function == nullptr) {
        installedObserver() = {};
        return false;
    }
    if (!observer) {
        function(nullptr, nullptr);
        installedObserver() = {};
        return true;
    }
    installedObserver() = std::move(observer);
    function(&forwardExchange, nullptr);
    return true;
}

QString serialNumber(int16_t board)
{
    auto *function = optionalExport<decltype(::pelkHID_getSerialNumber)>("pelkHID_getSerialNumber");
    if (function == nullptr)
        return {};
    std::array<char, 128> serial{};
    const int32_t size = static_cast<int32_t>(serial.size());
    if (function(&board, serial.data(), &size) <= 0)
        return {};
    return QString::fromUtf8(serial.data());
}

bool boardIsPresent(int16_t board)
{
    return pelkHID_isBoardPresent(&board) != 0;
}

QString firmwareVersion(int16_t board)
{
    auto *function = optionalExport<decltype(::pelkHID_getFirmwareVersion)>("pelkHID_getFirmwareVersion");
    pelkHID_FirmwareVersion version{};
    if (function == nullptr || function(&board, &version) != 0)
        return {};
    return QStringLiteral("%1.%2").arg(version.major).arg(version.minor);
}

void pelkHID_setMessageHandler(pelkHID_MessageHandler handler, void *context)
{
    if (auto *function = bound<decltype(::pelkHID_setMessageHandler)>(Export::setMessageHandler))
        function(handler, context);
}

int16_t pelkHID_connect()
{
    auto *function = bound<decltype(::pelkHID_connect)>(Export::connect);
    return function ? function() : int16_t{0};
}

int16_t pelkHID_indicateSelectedModule(const int16_t *HIDnumber)
{
    auto *function = bound<decltype(::pelkHID_indicateSelectedModule)>(Export::indicateSelectedModule);
    return function ? function(HIDnumber) : int16_t{1};
}

int16_t pelkHID_setGPIOConfiguration(const uint8_t *first, const uint8_t *second, const int16_t *flag,
                                     const int16_t *HIDnumber)
{
    auto *function = bound<decltype(::pelkHID_setGPIOConfiguration)>(Export::setGPIOConfiguration);
    return function ? function(first, second, flag, HIDnumber) : int16_t{0};
}

int16_t pelkHID_doI2CWrite(const uint8_t *address, const uint8_t *reg, const uint8_t *count,
                           const pelkHID_ByteArray *data, pelkHID_ByteArray *registers, const int16_t *HIDnumber,
                           const int16_t *silentNack)
{
    auto *function = bound<decltype(::pelkHID_doI2CWrite)>(Export::doI2CWrite);
    return function ? function(address, reg, count, data, registers, HIDnumber, silentNack) : int16_t{1};
}

int16_t pelkHID_doI2CRead(const uint8_t *address, const uint8_t *reg, const uint8_t *count, pelkHID_ByteArray *data,
                          pelkHID_ByteArray *registers, const int16_t *HIDnumber, const int16_t *silentNack)
{
    auto *function = bound<decltype(::pelkHID_doI2CRead)>(Export::doI2CRead);
    return function ? function(address, reg, count, data, registers, HIDnumber, silentNack) : int16_t{1};
}

void pelkHID_showVersion(const int16_t *HIDnumber)
{
    if (auto *function = bound<decltype(::pelkHID_showVersion)>(Export::showVersion))
        function(HIDnumber);
}

int32_t pelkHID_getDevicePath(const int16_t *HIDnumber, char *path, const int32_t *size)
{
    auto *function = bound<decltype(::pelkHID_getDevicePath)>(Export::getDevicePath);
    return function ? function(HIDnumber, path, size) : int32_t{-1};
}

int16_t pelkHID_isBoardPresent(const int16_t *HIDnumber)
{
    auto *function = bound<decltype(::pelkHID_isBoardPresent)>(Export::isBoardPresent);
    return function ? function(HIDnumber) : int16_t{-1};
}

int16_t pelkHID_countAttachedBoards()
{
    auto *function = bound<decltype(::pelkHID_countAttachedBoards)>(Export::countAttachedBoards);
    return function ? function() : int16_t{0};
}

void pelkHID_closeHandles()
{
    if (auto *function = bound<decltype(::pelkHID_closeHandles)>(Export::closeHandles))
        function();
}

QString devicePath(int16_t board)
{
    // A path longer than the first buffer is asked for again with room for all of it.
    std::vector<char> buffer(256);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto size = static_cast<int32_t>(buffer.size());
        const int32_t length = pelkHID_getDevicePath(&board, buffer.data(), &size);
        if (length < 0)
            return {};
        if (length < size)
            return QString::fromLocal8Bit(buffer.data(), length);
        buffer.resize(static_cast<std::size_t>(length) + 1);
    }
    return {};
}

}  // namespace DLLProjectModule
