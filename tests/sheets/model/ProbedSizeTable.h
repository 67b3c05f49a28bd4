#pragma once
// The table that both picture-probe tests use: a picture's bytes and the format, pixels and
// points that probing them must give.
#include "sheets/model/ImageProbe.h"

#include <QtTest>

Q_DECLARE_METATYPE(tamblor::sheets::ImageFormat)

namespace probedsize {

inline void addColumns() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<tamblor::sheets::ImageFormat>("format");
    QTest::addColumn<int>("pixelWidth");
    QTest::addColumn<int>("pixelHeight");
    QTest::addColumn<double>("widthPoints");
    QTest::addColumn<double>("heightPoints");
}

// Probes the current row's bytes and compares with its columns (points within 0.01).
inline void verifyRow() {
    QFETCH(QByteArray, bytes);
    QFETCH(tamblor::sheets::ImageFormat, format);
    QFETCH(int, pixelWidth);
    QFETCH(int, pixelHeight);
    QFETCH(double, widthPoints);
    QFETCH(double, heightPoints);
    tamblor::sheets::ImageInfo info = tamblor::sheets::probeImage(bytes);
    QCOMPARE(info.format, format);
    QCOMPARE(info.pixelWidth, pixelWidth);
    QCOMPARE(info.pixelHeight, pixelHeight);
    QVERIFY2(qAbs(info.widthPoints - widthPoints) < 0.01,
             qPrintable(QString::number(info.widthPoints)));
    QVERIFY2(qAbs(info.heightPoints - heightPoints) < 0.01,
             qPrintable(QString::number(info.heightPoints)));
}

} // namespace probedsize
