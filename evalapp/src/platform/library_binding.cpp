/*
 * Binds the bridge library's exports at run time into one table of function pointers, which
 * libraryApi() fills on first use and hands out. bindAllExports() loads the library, resolves each
 * name and puts a refusal wherever a function is absent, so that calls through the table need no
 * null check. Failures go to the configured fatal action or, without one, to a message and the end
 * of the program. All of it shares one Binding without a lock, so binding and reconfiguring must
 * not overlap with each other or with calls. The exchange observer at the end works beside the
 * table, on a library that is already loaded.
 */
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
#include <type_traits>

namespace DLLProjectModule {
namespace {

using bridgehost::LibraryApi;

// The refusal that stands in for an export the library lacks (after a fatal action that returned):
// the export's invalid-board result, nothing sent.
template <typename Pointer, auto... Result>
struct Refusal;
template <typename R, typename... Arguments, auto Result>
struct Refusal<R(PELKHID_CALL *)(Arguments...), Result> {
    static R PELKHID_CALL call(Arguments...) { return static_cast<R>(Result); }
};
// Chosen for exports that return nothing, whose binding therefore names no result.
template <typename... Arguments>
struct Refusal<void(PELKHID_CALL *)(Arguments...)> {
    static void PELKHID_CALL call(Arguments...) {}
};

// One export: its name in the library and the table entry it fills.
struct Export {
    const char *name;
    void (*store)(LibraryApi &api, QFunctionPointer function);
};

template <auto Member, auto... Refused>
constexpr Export bindingOf(const char *name)
{
    return Export{name, [](LibraryApi &api, QFunctionPointer function) {
                      using Pointer = std::remove_reference_t<decltype(api.*Member)>;
                      // The cast checks nothing: the member's type must match the library's real
                      // function.
                      api.*Member =
                          function ? reinterpret_cast<Pointer>(function) : &Refusal<Pointer, Refused...>::call;
                  }};
}

// A connect that could not run found no board.
constexpr std::int16_t kNoBoards = 0;

// Every export the program calls, each once.
constexpr std::array exports{
    bindingOf<&LibraryApi::setMessageHandler>("pelkHID_setMessageHandler"),
    bindingOf<&LibraryApi::connect, kNoBoards>("pelkHID_connect"),
    bindingOf<&LibraryApi::closeHandles>("pelkHID_closeHandles"),
    bindingOf<&LibraryApi::doI2CWrite, PELKHID_FAILED>("pelkHID_doI2CWrite"),
    bindingOf<&LibraryApi::doI2CRead, PELKHID_FAILED>("pelkHID_doI2CRead"),
    bindingOf<&LibraryApi::indicateSelectedModule, PELKHID_FAILED>("pelkHID_indicateSelectedModule"),
    bindingOf<&LibraryApi::setGPIOConfiguration, PELKHID_NOT_SENT>("pelkHID_setGPIOConfiguration"),
    bindingOf<&LibraryApi::getDevicePath, PELKHID_NO_TEXT>("pelkHID_getDevicePath"),
    bindingOf<&LibraryApi::getSerialNumber, PELKHID_NO_TEXT>("pelkHID_getSerialNumber"),
    bindingOf<&LibraryApi::isBoardPresent, PELKHID_NOT_OPEN>("pelkHID_isBoardPresent"),
    bindingOf<&LibraryApi::countAttachedBoards, kNoBoards>("pelkHID_countAttachedBoards"),
    bindingOf<&LibraryApi::getFirmwareVersion, PELKHID_FAILED>("pelkHID_getFirmwareVersion"),
    bindingOf<&LibraryApi::claimBoard, PELKHID_CLAIM_FAILED>("pelkHID_claimBoard"),
};

// `library` and `bound` are separate facts: libraryVersion() can load without binding, and after a
// failed load the table is bound with no library behind it.
struct Binding {
    QStringList libraryNames;
    FatalAction fatal;
    std::unique_ptr<QLibrary> library;
    bool bound = false;
    LibraryApi api;
};

Binding &binding()
{
    static Binding state;
    return state;
}

// Returns only if a configured action returns, so callers must leave the state usable and report
// the failure themselves.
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
    // Only success is remembered. After a failure another call tries all the names again and
    // reports again.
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
        // Lists the platform's file name rather than the bare name, so the message shows what to
        // look for.
        tried << libraryFileName(name);
        lastError = library->errorString();
    }
    // Only the last path part of the first name heads the message: on Linux "/opt/app/pelkhid"
    // becomes "/opt/app/libpelkhid.so" and then "libpelkhid.so". The error text is that of the
    // last name tried.
    fail(QStringLiteral("The library %1 cannot be loaded (looked for: %2). %3")
             .arg(libraryFileName(names.value(0, QStringLiteral("pelkhid"))).section(QLatin1Char('/'), -1),
                  tried.join(QStringLiteral(", ")), lastError));
    return false;
}

}  // namespace

// True from the call that binds means every export was found; true from a later call means only
// that the table is filled.
bool bindAllExports()
{
    Binding &state = binding();
    if (state.bound)
        return true;
    const bool loaded = loadLibrary();
    QStringList missing;
    for (const Export &entry : exports) {
        // Without a library each lookup gives null, and storing null is what fills the table with
        // refusals.
        const QFunctionPointer function = loaded ? state.library->resolve(entry.name) : nullptr;
        entry.store(state.api, function);
        // Collected only for a loaded library, as loadLibrary() has already reported a failed
        // load.
        if (loaded && !function)
            missing << QString::fromLatin1(entry.name);
    }
    // Bound even after a failure: the table then holds the refusals, never a null entry.
    state.bound = true;
    if (!loaded)
        return false;
    if (missing.isEmpty())
        return true;
    // All missing names go into one message. If the action returns, the exports that were found
    // still reach the library and only the missing ones refuse.
    fail(QStringLiteral("The library %1 has no function %2.")
             .arg(state.library->fileName(), missing.join(QStringLiteral(", "))));
    return false;
}

// The table keeps its address, but its entries change with a new binding: fetch it for each use
// instead of keeping copied function pointers across configureBinding().
const LibraryApi &libraryApi()
{
    Binding &state = binding();
    if (!state.bound)
        bindAllExports();
    return state.api;
}

QString libraryVersion()
{
    Binding &state = binding();
    // Loads the library if need be but leaves the table unbound.
    if (!state.library && !loadLibrary())
        return {};
    // The version is the part of the file's real name after ".so." (libpelkhid.so.1.3.0).
    const QString file = QFileInfo(state.library->fileName()).canonicalFilePath().section(QLatin1Char('/'), -1);
    // In "libpelkhid.so.1.3.0" the suffix starts at 10, so the text from 14 on, "1.3.0", is the
    // version. A file name without ".so." gives an empty text.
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

// Takes effect on the next use: nothing is loaded here, and the old table entries must not be
// called before libraryApi() has bound again.
void configureBinding(QStringList libraryNames, FatalAction fatal)
{
    Binding &state = binding();
    state.libraryNames = std::move(libraryNames);
    state.fatal = std::move(fatal);
    state.bound = false;
    // Unloaded explicitly, because destroying the QLibrary alone would leave the old library in
    // memory.
    if (state.library)
        state.library->unload();
    state.library.reset();
}

QString libraryFileName(const QString &libraryName)
{
    const QFileInfo info(libraryName);
    const QString file = info.fileName();
    // A name that already carries a library suffix, such as "libpelkhid.so.1" on Linux, is kept
    // whole.
    if (QLibrary::isLibrary(file))
        return libraryName;
#if defined(Q_OS_WIN)
    const QString decorated = file + QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    const QString decorated = QStringLiteral("lib") + file + QStringLiteral(".dylib");
#else
    const QString decorated = QStringLiteral("lib") + file + QStringLiteral(".so");
#endif
    // A bare name stays bare, since it is searched for on the system's path; QFileInfo would give
    // "." as its folder.
    if (!libraryName.contains(QLatin1Char('/')))
        return decorated;
    return QDir(info.path()).filePath(decorated);
}

void reportFatalAndExit(const QString &message)
{
    {
        // The inner block ends the stream, which flushes the text before a message box can block
        // or the program exits.
        QTextStream err(stderr);
        err << QCoreApplication::applicationName() << ": " << message << '\n';
    }
    // Without an interactive display nobody could close the box, so the text on stderr has to do.
    if (hasInteractiveDisplay())
        messageBoxes().show(MessageBoxRequest{.text = message,
                                              .title = {},
                                              .buttons = MessageButtons::ok,
                                              .icon = MessageIcon::critical,
                                              .defaultButton = MessageAnswer::ok});
    std::exit(EXIT_FAILURE);
}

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

// Called by the library for each exchange it reports. The bytes are copied into a zeroed report of
// fixed size: a short exchange is padded with zeros, a long one is cut, and a negative size copies
// nothing.
void PELKHID_CALL forwardExchange(void *, int16_t board, int32_t direction, const uint8_t *bytes, int32_t size)
{
    ExchangeReport report{};
    std::copy_n(bytes, std::clamp<int32_t>(size, 0, static_cast<int32_t>(report.size())), report.begin());
    // Calling an empty std::function would throw an exception through the library's own frames.
    if (installedObserver())
        installedObserver()(board, markerOf(direction), report);
}

}  // namespace

// Returns whether the library has the export, for installing as well as for removing. It never
// loads the library itself, so bind first.
bool observeExchange(ExchangeObserver observer)
{
    // Looked up on use, not among the exports every start binds: a library without it still runs
    // the program, only without a bus log.
    Binding &state = binding();
    auto *function = state.library ? reinterpret_cast<decltype(&::pelkHID_setExchangeObserver)>(
                                         state.library->resolve("pelkHID_setExchangeObserver"))
                                   : nullptr;
    if (function == nullptr) {
        installedObserver() = {};
        return false;
    }
    if (!observer) {
        // The library lets go of the callback before the observer is dropped; installing goes the
        // other way round, so the callback finds its observer from the first exchange on.
        function(nullptr, nullptr);
        installedObserver() = {};
        return true;
    }
    installedObserver() = std::move(observer);
    function(&forwardExchange, nullptr);
    return true;
}

}  // namespace DLLProjectModule
