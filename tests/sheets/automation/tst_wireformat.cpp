// The messages on an automation connection.
#include "automation/WireFormat.h"

#include <QtTest>

using namespace tamblor::sheets::automation;

// Registering Value with the meta-type system lets it be a QTest data column and be fetched with
// QFETCH.
Q_DECLARE_METATYPE(tamblor::sheets::automation::Value)

class TestWireFormat : public QObject {
    Q_OBJECT

private slots:
    void aRequestSurvivesTheWire_data();
    void aRequestSurvivesTheWire();
    void aFaultSurvivesTheWire();
    void damagedBodiesAreRefused_data();
    void damagedBodiesAreRefused();
};

// Each row's value goes out as the first argument of a request, and also as the value of a
// successful reply.
void TestWireFormat::aRequestSurvivesTheWire_data() {
    QTest::addColumn<Value>("value");
    QTest::newRow("nothing") << Value{};
    QTest::newRow("a truth value") << Value{true};
    QTest::newRow("a negative whole number") << Value{qint32(-7)};
    QTest::newRow("a fraction of a point") << Value{47.994000749906};
    QTest::newRow("a text outside Latin-1") << Value{QStringLiteral("Fotos Ölbild 写真")};
    QTest::newRow("an empty text") << Value{QString()};
    QTest::newRow("an object") << Value{ObjectHandle{123456}};
}

void TestWireFormat::aRequestSurvivesTheWire() {
    QFETCH(Value, value);
    std::string frame;
    // A fixed second argument follows the tested one, so decoding fails unless the first value
    // takes exactly its own bytes.
    const Value arguments[] = {value, Value{qint32(2)}};
    wire::appendRequest(frame, ObjectHandle{9}, "Insert", CallKind::Put, arguments, 2);
    // The header's length field must count the body only: the whole frame minus kHeaderSize.
    QCOMPARE(wire::frameLength(frame.data()), quint32(frame.size() - wire::kHeaderSize));
    wire::Request request;
    // The decoder is given the body alone, without the header, as it would be once the length has
    // been read.
    QVERIFY(wire::decodeRequest(std::string_view(frame).substr(wire::kHeaderSize), request));
    QCOMPARE(request.handle.id, 9u);
    QCOMPARE(request.member, std::string("Insert"));
    QCOMPARE(request.kind, CallKind::Put);
    QCOMPARE(request.arguments.size(), 2);
    QVERIFY(request.arguments[0] == value);

    std::string reply;
    // The fields are the success flag, the value, and an empty description.
    wire::appendReply(reply, wire::Reply{true, value, {}});
    wire::Reply decoded;
    QVERIFY(wire::decodeReply(std::string_view(reply).substr(wire::kHeaderSize), decoded));
    QVERIFY(decoded.ok);
    QVERIFY(decoded.value == value);
}

// A failed reply carries a description in place of a value, and its text must come back unchanged.
void TestWireFormat::aFaultSurvivesTheWire() {
    std::string reply;
    wire::appendReply(reply, wire::Reply{false, {}, QStringLiteral("That name is already taken.")});
    wire::Reply decoded;
    QVERIFY(wire::decodeReply(std::string_view(reply).substr(wire::kHeaderSize), decoded));
    QVERIFY(!decoded.ok);
    QCOMPARE(decoded.description, QStringLiteral("That name is already taken."));
}

void TestWireFormat::damagedBodiesAreRefused_data() {
    QTest::addColumn<int>("cut");        // bytes cut off the end
    QTest::addColumn<QByteArray>("add"); // bytes added at the end
    QTest::addColumn<int>("poke");       // offset of a byte set to 0xEE, -1: none
    QTest::newRow("a body cut short") << 3 << QByteArray() << -1;
    QTest::newRow("bytes after the last value") << 0 << QByteArray("x") << -1;
    // Poke offsets count the body bytes that come before the named field in the request built
    // below, which has handle 1 and the four-letter member Item.
    QTest::newRow("an unknown kind of call") << 0 << QByteArray() << 4 + 1 + 4;
    QTest::newRow("an unknown kind of value") << 0 << QByteArray() << 4 + 1 + 4 + 2;
}

// A valid request body is damaged in one way per row, and decodeRequest must then return false
// instead of producing a request.
void TestWireFormat::damagedBodiesAreRefused() {
    QFETCH(int, cut);
    QFETCH(QByteArray, add);
    QFETCH(int, poke);
    std::string frame;
    const Value arguments[] = {Value{QStringLiteral("a.png")}};
    wire::appendRequest(frame, ObjectHandle{1}, "Item", CallKind::Get, arguments, 1);
    std::string body = frame.substr(wire::kHeaderSize);
    // Cutting 3 bytes ends the body inside the one argument, the text a.png.
    body.resize(body.size() - size_t(cut));
    body.append(add.constData(), size_t(add.size()));
    if (poke >= 0)
        body[size_t(poke)] = char(0xEE);
    wire::Request request;
    QVERIFY(!wire::decodeRequest(body, request));
}

QTEST_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
