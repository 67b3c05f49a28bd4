#pragma once

// Helpers for tests that drive real tamblor-sheets processes: picture files, process checks,
// and a provider whose instances are all ended when the test ends.

#include "engine/builtin/BuiltinApplicationProvider.h"
#include "sheets/protocol/RuntimeFolder.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <vector>

namespace tamblor::testing {

// A one-colour picture file of the given size and resolution.
inline QString writePicture(const QString& path, QSize pixels, int dpi, QColor colour = Qt::red) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(colour);
    const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    if (!image.save(path))
        qFatal("cannot write the picture %s", qPrintable(path));
    return path;
}

// Whether the process runs (a zombie waiting for its reaper does not).
inline bool isRunning(pid_t pid) {
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) != 'Z';
}

inline bool waitUntilGone(pid_t pid, int ms = 10'000) {
    QDeadlineTimer deadline(ms);
    while (isRunning(pid)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A private runtime folder (through XDG_RUNTIME_DIR, which the processes inherit) and the
// provider of tamblor-sheets instances; every process it started is killed at the end.
class SheetsProcesses {
public:
    explicit SheetsProcesses(std::chrono::milliseconds callLimit = std::chrono::seconds(10)) {
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        engine::builtin::BuiltinApplicationProvider::Options options;
        options.program = QStringLiteral(TAMBLOR_SHEETS_PROGRAM);
        options.arguments = {QStringLiteral("--test-hooks")};
        options.folder = sheets::protocol::RuntimeFolder();
        options.limits.call = callLimit;
        options.limits.start = std::chrono::seconds(20);
        m_options = options;
        m_provider = std::make_unique<engine::builtin::BuiltinApplicationProvider>(options);
    }
    ~SheetsProcesses() {
        for (pid_t pid : m_pids)
            if (isRunning(pid))
                ::kill(pid, SIGKILL);
    }

    engine::builtin::BuiltinApplicationProvider& provider() { return *m_provider; }
    const engine::builtin::BuiltinApplicationProvider::Options& options() const {
        return m_options;
    }
    QString runtimePath() const { return m_runtime.path(); }

    // A new instance, started at once; its process is ended with the fixture.
    engine::builtin::BuiltinApplicationProvider::Instance start() {
        auto instance = m_provider->createInstance();
        instance.application->name();
        m_pids.push_back(instance.channel->processId());
        return instance;
    }
    void adopt(pid_t pid) { m_pids.push_back(pid); }

private:
    QTemporaryDir m_runtime;
    engine::builtin::BuiltinApplicationProvider::Options m_options;
    std::unique_ptr<engine::builtin::BuiltinApplicationProvider> m_provider;
    std::vector<pid_t> m_pids;
};

} // namespace tamblor::testing
