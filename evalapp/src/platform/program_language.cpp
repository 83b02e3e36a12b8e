/*
 * Keeps at most one translator installed in the application and owns it for as long as it is in
 * use.
 */
#include "platform/program_language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace programLanguage {
namespace {

std::unique_ptr<QTranslator> &installed()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

}  // namespace

bool install(const QString &language)
{
    // Removed before the load is tried, so a failed install leaves the texts as written, not in
    // the previous language.
    remove();
    const QLocale locale = language.isEmpty() ? QLocale::system() : QLocale(language);
    auto translator = std::make_unique<QTranslator>();
    // ":/i18n/VCX5120A_1_3_zh_CN.qm", falling back along the locale's names (zh_CN, zh).
    if (!translator->load(locale, QStringLiteral("VCX5120A_1_3"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed() = std::move(translator);
    return true;
}

void remove()
{
    if (installed()) {
        // The application holds only a plain pointer, so it must let go before the translator is
        // deleted.
        QCoreApplication::removeTranslator(installed().get());
        installed().reset();
    }
}

}  // namespace programLanguage
