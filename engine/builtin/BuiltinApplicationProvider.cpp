/*
 * Starts or reaches tamblor-sheets processes through a SocketChannel and puts a member-call client
 * over each channel. create() and attach() keep only the application and let the channel handle
 * go, while createInstance() and attachInstance() return both.
 */
#include "engine/builtin/BuiltinApplicationProvider.h"

#include "engine/AutomationError.h"
#include "engine/dispatch/MemberCallClient.h"
#include "sheets/protocol/ApplicationName.h"

#include <QFileInfo>

namespace tamblor::engine::builtin {

// Example: "/opt/t" gives "/opt/t/tamblor-sheets"; a folder ending in a slash yields a double
// slash.
QString BuiltinApplicationProvider::programIn(const QString& programFolder) {
    return programFolder + QLatin1Char('/') + QLatin1String(kProgramName);
}

BuiltinApplicationProvider::BuiltinApplicationProvider(Options options)
    : m_options(std::move(options)) {}

BuiltinApplicationProvider::Instance BuiltinApplicationProvider::createInstance() {
    const QFileInfo program(m_options.program);
    // This check comes before any channel exists, so a missing or non-executable program surfaces
    // as ApplicationGone.
    if (!program.isFile() || !program.isExecutable())
        throw AutomationError(
            QStringLiteral("The spreadsheet application %1 is missing or cannot be run.")
                .arg(m_options.program),
            AutomationError::Kind::ApplicationGone);
    auto channel = SocketChannel::forNewInstance(m_options.program, m_options.arguments,
                                                 m_options.folder, m_options.limits);
    return {dispatch::makeMemberCallClient(channel), channel};
}

BuiltinApplicationProvider::Instance BuiltinApplicationProvider::attachInstance() {
    // No program check here: attaching depends only on the runtime folder and limits.
    auto channel = SocketChannel::attach(m_options.folder, m_options.limits);
    return {dispatch::makeMemberCallClient(channel), channel};
}

std::shared_ptr<SpreadsheetApplication> BuiltinApplicationProvider::create() {
    return createInstance().application;
}

std::shared_ptr<SpreadsheetApplication> BuiltinApplicationProvider::attach() {
    return attachInstance().application;
}

} // namespace tamblor::engine::builtin

namespace tamblor::engine::builtin {

QString BuiltinApplicationProvider::applicationName() const {
    // IsExcelRunning compares a running instance's name() against this value.
    return QString::fromLatin1(sheets::protocol::kApplicationName);
}

} // namespace tamblor::engine::builtin
