#pragma once

#include "engine/SpreadsheetApplication.h"
#include "engine/builtin/SocketChannel.h"

namespace tamblor::engine::builtin {

// The file name of the built-in spreadsheet application in the program folder.
inline constexpr char kProgramName[] = "tamblor-sheets";

// The built-in spreadsheet application, one tamblor-sheets process per instance. Creating an
// instance only checks that the program can be started; its process starts at the first member
// call, so a created instance that is never used costs nothing.
class BuiltinApplicationProvider final : public ApplicationProvider {
public:
    struct Options {
        // The program to start; by default tamblor-sheets in the program folder.
        QString program;
        // Extra arguments for the program (tests use them to switch on their hooks).
        QStringList arguments;
        sheets::protocol::RuntimeFolder folder;
        SocketChannel::Limits limits;
    };

    // tamblor-sheets in the given folder.
    static QString programIn(const QString& programFolder);

    explicit BuiltinApplicationProvider(Options options);
    std::shared_ptr<SpreadsheetApplication> create() override;
    std::shared_ptr<SpreadsheetApplication> attach() override;
    // "Tamblor Sheets".
    QString applicationName() const override;

    // An instance together with its channel, for callers that need the process id.
    struct Instance {
        std::shared_ptr<SpreadsheetApplication> application;
        std::shared_ptr<SocketChannel> channel;
    };
    Instance createInstance();
    Instance attachInstance();

private:
    Options m_options;
};

} // namespace tamblor::engine::builtin
