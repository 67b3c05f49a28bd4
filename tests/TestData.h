#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The tests' own small files under tests/data/ (tests/data/make-pictures writes the pictures).
inline QString testDataPath(const QString& name) {
    return QStringLiteral(TAMBLOR_TEST_DATA_DIR "/") + name;
}

inline QByteArray testData(const QString& name) {
    QFile file(testDataPath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the test file %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}
