/*
 * Turns a finished panel result or a refused shift check into the words and colours an operator
 * reads. verdictText prepares the reason and the record sentence first, then the case for the
 * verdict joins them under its own headline and colour pair, while shiftRefusalText adds one line
 * per problem in the order of the check. Nothing here keeps state or changes its argument, so the
 * calls need no order. The fixed wording is looked up under the one context VerdictText; reasons,
 * notes and messages arrive as std::string and are shown untranslated.
 */
#include "window/verdict_text.h"

#include <QCoreApplication>

namespace {

QString sourceName(operatorstation::ErrorSource source)
{
    // Without a default case, a compiler that warns of unhandled enumerators can point here when a
    // source is added.
    switch (source) {
    case operatorstation::ErrorSource::meter: return QCoreApplication::translate("VerdictText", "meter");
    case operatorstation::ErrorSource::board: return QCoreApplication::translate("VerdictText", "board");
    case operatorstation::ErrorSource::records: return QCoreApplication::translate("VerdictText", "records");
    case operatorstation::ErrorSource::verification: return QCoreApplication::translate("VerdictText", "verification");
    case operatorstation::ErrorSource::none: break;
    }
    return {};
}

QString recordText(const operatorstation::PanelResult &result)
{
    // The id is tested first, so a result that has both an id and the spooled flag is named by its
    // id: recordId 42 gives "Record 42.", and 0 falls through to the spool.
    if (result.recordId > 0)
        return QCoreApplication::translate("VerdictText", "Record %1.").arg(result.recordId);
    // A spooled record is named by its UUID. Both values go into one arg call, so a "%1" or "%2"
    // inside them is not replaced in turn.
    if (result.recordSpooled)
        return QCoreApplication::translate("VerdictText", "Record %1 waits in the spool: %2")
            .arg(QString::fromStdString(result.recordUuid), QString::fromStdString(result.recordNote));
    return QCoreApplication::translate("VerdictText", "No record was kept.");
}

// The reason as a sentence of its own.
QString sentence(const std::string &text)
{
    QString line = QString::fromStdString(text);
    // "no reading" becomes "no reading." while "no reading." stays as it is. Empty text stays
    // empty, so no lone full stop is shown.
    if (!line.isEmpty() && !line.endsWith(QLatin1Char('.')))
        line += QLatin1Char('.');
    return line;
}

}  // namespace

VerdictText verdictText(const operatorstation::PanelResult &result)
{
    using station::Verdict;
    VerdictText text;
    const QString reason = sentence(result.reason);
    const QString record = recordText(result);
    switch (result.verdict) {
    case Verdict::pass:
        text.headline = QCoreApplication::translate("VerdictText", "PASS");
        text.background = QStringLiteral("#1b7f2a"), text.foreground = QStringLiteral("#ffffff");
        // The template is chosen before arg runs, so both wordings need their %1. A result without
        // a code shows -1, where value() would throw.
        text.detail = (result.stored ? QCoreApplication::translate("VerdictText", "Code %1 stored.")
                                     : QCoreApplication::translate("VerdictText", "Code %1, not stored."))
                          .arg(result.code.value_or(-1)) +
                      QLatin1Char(' ') + record;
        break;
    case Verdict::fail:
        text.headline = QCoreApplication::translate("VerdictText", "FAIL");
        text.background = QStringLiteral("#b3261e"), text.foreground = QStringLiteral("#ffffff");
        // The words on storing are fixed here and do not look at result.stored.
        text.detail = reason + QLatin1Char(' ') + QCoreApplication::translate("VerdictText", "Nothing stored.") +
                      QLatin1Char(' ') + record;
        break;
    case Verdict::error:
        text.headline = QCoreApplication::translate("VerdictText", "ERROR: %1").arg(sourceName(result.source));
        text.background = QStringLiteral("#f2a900"), text.foreground = QStringLiteral("#000000");
        // A run that ran says in its reason what became of the DAC and the EEPROM.
        text.detail = reason + QLatin1Char(' ') +
                      (result.ran ? QString()
                                  : QCoreApplication::translate("VerdictText", "Nothing was sent to the board.") +
                                        QLatin1Char(' ')) +
                      record;
        break;
    case Verdict::aborted:
        text.headline = QCoreApplication::translate("VerdictText", "STOPPED");
        text.background = QStringLiteral("#5f6368"), text.foreground = QStringLiteral("#ffffff");
        // The sentence on the DAC appears only when the result says it was restored; result.reason
        // is not shown for a stopped tune.
        text.detail = QCoreApplication::translate("VerdictText", "The tune was stopped: nothing stored.") +
                      (result.restored ? QLatin1Char(' ') +
                                             QCoreApplication::translate("VerdictText", "The DAC is back at its code.")
                                       : QString()) +
                      QLatin1Char(' ') + record;
        break;
    }
    return text;
}

QString shiftRefusalText(const operatorstation::ShiftCheck &check)
{
    QString text = QCoreApplication::translate("VerdictText", "The shift cannot start:");
    for (const operatorstation::ShiftProblem &problem : check.problems) {
        // Declared inside the loop so that one problem's name cannot carry over to the next. A
        // board problem "no answer" adds the line "Board: no answer".
        QString what;
        switch (problem.fault) {
        case operatorstation::ShiftFault::records: what = QCoreApplication::translate("VerdictText", "Records"); break;
        case operatorstation::ShiftFault::board: what = QCoreApplication::translate("VerdictText", "Board"); break;
        case operatorstation::ShiftFault::meter: what = QCoreApplication::translate("VerdictText", "Meter"); break;
        }
        text += QLatin1Char('\n') + what + QStringLiteral(": ") + QString::fromStdString(problem.message);
    }
    return text + QLatin1Char('\n') + QCoreApplication::translate("VerdictText", "Put it right, then Retry (Enter).");
}
