/*
 * Reads one board's measured runs through one of two modules loaded at run time. read() picks the
 * module from the records location, takes that module's lock, has load() find and check it, and
 * calls its one reading function, which hands the runs back one by one through addRun() into the
 * result. What the first load found, a function or a text saying why there is none, stays in the
 * shared module state, so later reads neither load nor search again until configureModule() clears
 * it.
 */
#include "platform/board_records.h"

#include "platform/module_file_check.h"
#include "platform/program_identity.h"

#include "records_module.h"
#include "station/records_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <array>
#include <memory>
#include <mutex>
#include <optional>

namespace boardRecords {
namespace {

using InterfaceVersion = int32_t (*)();
using ReadBoard = int32_t (*)(const char *, const char *, vcxRecords_RunSink, void *, char *, int32_t, char *, int32_t);

// One of the two modules: the SQLite reader, or the PostgreSQL reader (which brings libpq).
struct Module {
    // Held through the load and the whole blocking read, so reads of one kind run one after the
    // other and configureModule() cannot clear the state under a running read. The other kind has
    // its own lock and is not held up.
    std::mutex mutex;
    QStringList names;
    std::unique_ptr<QLibrary> library;
    // Set only once the interface version has matched; non-null is what read() takes as a usable
    // module.
    ReadBoard readBoard = nullptr;
    QString unusable;  // why the module cannot be used, once it was looked for
};

Module &module(ModuleKind kind)
{
    // A local static is built once even when several threads arrive together, and the states stay
    // in place, which their mutexes need.
    static std::array<Module, 2> modules;
    return modules[kind == ModuleKind::postgres ? 1 : 0];
}

// The module that reads the records at `location`.
ModuleKind kindFor(const QString &location)
{
    return station::isPostgresUrl(location.toStdString()) ? ModuleKind::postgres : ModuleKind::sqlite;
}

// Loads the module and checks its interface version; the module's lock is held.
void load(Module &state, ModuleKind kind)
{
    // Both results are final: a loaded module is kept, and a module found unusable is not searched
    // for again.
    if (state.readBoard || !state.unusable.isEmpty())
        return;
    const QStringList names = state.names.isEmpty() ? defaultModuleNames(kind) : state.names;
    QStringList tried;
    for (const QString &name : names) {
        // A damaged file is named as such and never handed to the loader, which would map pages
        // past its end (the program would die of SIGBUS when they are touched).
        const QString file = moduleFileCheck::fileFor(name);
        // Without a file for the name there is nothing to check, and the loader alone decides
        // whether the name works.
        if (!file.isEmpty()) {
            if (const std::optional<QString> damage = moduleFileCheck::damage(file)) {
                state.unusable = QCoreApplication::translate(
                                     "boardRecords", "The records module %1 is damaged: %2. No measured points.")
                                     .arg(QDir::toNativeSeparators(file), *damage);
                // A damaged, outdated or incomplete module ends the search here and below; only a
                // name that fails to load lets the next one be tried.
                return;
            }
        }
        auto library = std::make_unique<QLibrary>(name);
        if (!library->load()) {
            tried << QDir::toNativeSeparators(name);
            continue;
        }
        // The version is compared before the reading function is looked up, because the cast to
        // ReadBoard and the layout of vcxRecords_Run hold only for the matching interface.
        const auto version = reinterpret_cast<InterfaceVersion>(library->resolve("vcxRecords_interfaceVersion"));
        if (!version || version() != VCX_RECORDS_INTERFACE_VERSION) {
            state.unusable =
                QCoreApplication::translate("boardRecords", "The records module %1 is of another version (%2, the "
                                                            "program needs %3): no measured points.")
                    .arg(library->fileName(), version ? QString::number(version()) : QStringLiteral("none"))
                    .arg(VCX_RECORDS_INTERFACE_VERSION);
            return;
        }
        state.readBoard = reinterpret_cast<ReadBoard>(library->resolve("vcxRecords_readBoard"));
        if (!state.readBoard) {
            state.unusable =
                QCoreApplication::translate("boardRecords", "The records module %1 cannot read records: no "
                                                            "measured points.")
                    .arg(library->fileName());
            return;
        }
        state.library = std::move(library);
        return;
    }
    state.unusable = QCoreApplication::translate("boardRecords",
                                                 "The records module is missing (looked for %1): no measured points.")
                         .arg(tried.join(QStringLiteral(", ")));
}

// Called by the module during readBoard, once for each run it delivers; `context` is the vector
// read() passed in. Texts and steps are copied, so the result keeps no pointer into the module's
// memory.
void addRun(void *context, const vcxRecords_Run *run)
{
    RecordedRun recorded;
    recorded.mode = QString::fromUtf8(run->mode ? run->mode : "");
    recorded.bits = run->bits;
    recorded.hasDivider = run->hasDivider != 0;
    recorded.avdd = run->avdd, recorded.rset = run->rset, recorded.r1 = run->r1, recorded.r2 = run->r2;
    recorded.failed = run->failed != 0;
    // A step count of zero or less leaves the run without steps.
    for (int32_t i = 0; i < run->stepCount; ++i)
        recorded.steps.push_back({run->steps[i].code, run->steps[i].reading});
    static_cast<std::vector<RecordedRun> *>(context)->push_back(std::move(recorded));
}

}  // namespace

QString recordsLocation()
{
    // Read through Qt, which gives the variable's text whole on Windows too.
    return qEnvironmentVariable(station::kRecordsVariable);
}

QStringList defaultModuleNames(ModuleKind kind)
{
    // Bare names without prefix or suffix: QLibrary adds what the platform uses.
    const QString name =
        kind == ModuleKind::postgres ? QStringLiteral("vcx5120a_records_postgres") : QStringLiteral("vcx5120a_records");
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(name),
            QDir::cleanPath(program.filePath(QString::fromLatin1(recordsModuleFolder) + QLatin1Char('/') + name))};
}

void configureModule(ModuleKind kind, QStringList moduleNames)
{
    Module &state = module(kind);
    const std::lock_guard lock(state.mutex);
    state.names = std::move(moduleNames);
    // Destroying a QLibrary does not unload it, so the old module's code stays mapped; only this
    // state forgets it.
    state.library.reset();
    state.readBoard = nullptr;
    // With the refusal text gone too, the next read() searches again under the new names.
    state.unusable.clear();
}

BoardRecords read(const QString &serial)
{
    BoardRecords records;
    records.serial = serial;
    // The outcome is still noBoard here, and neither lock nor module is touched.
    if (serial.isEmpty())
        return records;
    const QString location = recordsLocation();
    const ModuleKind kind = kindFor(location);
    Module &state = module(kind);
    const std::lock_guard lock(state.mutex);
    load(state, kind);
    if (!state.readBoard) {
        records.outcome = Outcome::noModule;
        records.message = state.unusable;
        return records;
    }
    // Zeroed, so a text the module leaves unwritten reads as empty; the sizes go along in the call
    // as the module's limit.
    std::array<char, 1024> place{};
    std::array<char, 1024> message{};
    // The temporary UTF-8 arrays live until the call returns, so their pointers are good for the
    // whole read, but not beyond it.
    const int32_t result = state.readBoard(location.toUtf8().constData(), serial.toUtf8().constData(), &addRun,
                                           &records.runs, place.data(), static_cast<int32_t>(place.size()),
                                           message.data(), static_cast<int32_t>(message.size()));
    records.place = QString::fromUtf8(place.data());
    records.message = QString::fromUtf8(message.data());
    // Any result but the two named ones counts as failed. Runs delivered before a failure stay in
    // `runs`, so go by the outcome first.
    records.outcome = result == VCX_RECORDS_READ      ? Outcome::read
                      : result == VCX_RECORDS_NO_FILE ? Outcome::noFile
                                                      : Outcome::failed;
    return records;
}

}  // namespace boardRecords
