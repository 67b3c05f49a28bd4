#pragma once

#include "sheets/model/ModelError.h"
#include "sheets/model/WorkbookStorage.h"

// For tests of the model alone: every file operation is refused, so a test that reaches one
// fails with a clear message.
class RefusingStorage : public tamblor::sheets::WorkbookStorage {
public:
    void open(const QString&, tamblor::sheets::WorkbookModel&) override {
        throw tamblor::sheets::ModelError(QStringLiteral("This test opens no files."));
    }
    void save(const tamblor::sheets::WorkbookModel&, const QString&) override {
        throw tamblor::sheets::ModelError(QStringLiteral("This test saves no files."));
    }
};
