// The messages on an automation connection.
#include "sheets/protocol/Fault.h"
#include "sheets/protocol/WireFormat.h"

#include <QtTest>

using namespace tamblor::sheets::protocol;
using tamblor::ErrorKind;

// Registers Value so that a QTest data column can carry it.
Q_DECLARE_METATYPE(tamblor::sheets::protocol::Value)

class TestWireFormat : public QObject {
    Q_OBJECT

private slots:
    void aRequestSurvivesTheWire_data();
    void aRequestSurvivesTheWire();
    void aFaultSurvivesTheWire();
    void damagedBodiesAreRefused_data();
    void damagedBodiesAreRefused();
    void theEncoderRefusesWhatTheOtherEndWouldDrop_data();
    void theEncoderRefusesWhatTheOtherEndWouldDrop();
    void anAnswerLargerThanAFrameIsRefused();
    void aListOfMoreThanScalarsIsRefused_data();
    void aListOfMoreThanScalarsIsRefused();
    void theVersionIsCheckedOnTheFirstCall_data();
    void theVersionIsCheckedOnTheFirstCall();
    void howACallDependsOnTheOnesBeforeSurvivesTheWire_data();
    void howACallDependsOnTheOnesBeforeSurvivesTheWire();
    void aCallNotCarriedOutSurvivesTheWire();
};

namespace {

// A call as builds from before protocol versions wrote it: one byte for the member's length and
// one for the number of arguments.
std::string unversionedRequest(std::string_view member) {
    // The body has a 4-byte handle 0 in host byte order, then the member's length, the member, the
    // call kind and an argument count of 0. For "Name" that makes 4 + 1 + 4 + 1 + 1 = 11 bytes.
    std::string body;
    const quint32 handle = 0;
    body.append(reinterpret_cast<const char*>(&handle), sizeof handle);
    body.push_back(char(member.size()));
    body.append(member);
    body.push_back(char(CallKind::Get));
    body.push_back(char(0));
    return body;
}

// Drops the frame header and keeps only the body the decode functions take.
std::string bodyOf(const std::string& frame) {
    return frame.substr(wire::kHeaderSize);
}

} // namespace

// The rows cover each scalar kind, an empty text, an object handle and lists with and without
// items.
void TestWireFormat::aRequestSurvivesTheWire_data() {
    QTest::addColumn<Value>("value");
    QTest::newRow("nothing") << Value{};
    QTest::newRow("a truth value") << Value{true};
    QTest::newRow("a negative whole number") << Value{qint32(-7)};
    QTest::newRow("a fraction of a point") << Value{47.994000749906};
    QTest::newRow("a text outside Latin-1") << Value{QStringLiteral("Fotos Ölbild 写真")};
    QTest::newRow("an empty text") << Value{QString()};
    QTest::newRow("an object") << Value{ObjectHandle{123456}};
    QTest::newRow("the values of a block, of every kind")
        << Value{ValueList{{std::monostate{}, 1.5, QStringLiteral("00123"), QString(), true,
                            qint32(3), QStringLiteral("写真")}}};
    QTest::newRow("the values of no cells") << Value{ValueList{}};
}

void TestWireFormat::aRequestSurvivesTheWire() {
    QFETCH(Value, value);
    std::string frame;
    const Value arguments[] = {value, Value{qint32(2)}};
    // A second argument follows the value under test, so decoding must end the value at the right
    // byte for the next one to read back.
    wire::appendRequest(frame, ObjectHandle{9}, "Insert", CallKind::Put, arguments, 2);
    // The length in the header counts the body only, not the header itself.
    QCOMPARE(wire::frameLength(frame.data()), quint32(frame.size() - wire::kHeaderSize));
    wire::Request request;
    QVERIFY(wire::decodeRequest(std::string_view(frame).substr(wire::kHeaderSize), request));
    QCOMPARE(request.handle.id, 9u);
    QCOMPARE(request.member, std::string("Insert"));
    QCOMPARE(request.kind, CallKind::Put);
    QCOMPARE(request.arguments.size(), 2);
    QVERIFY(request.arguments[0] == value);

    std::string reply;
    // The same value goes back as a reply, so every kind is checked in both directions.
    wire::appendReply(reply, wire::Reply{true, value, {}});
    wire::Reply decoded;
    QVERIFY(wire::decodeReply(std::string_view(reply).substr(wire::kHeaderSize), decoded));
    QVERIFY(decoded.ok);
    QVERIFY(decoded.value == value);
}

// A failed reply carries a description instead of a value, and that text must survive unchanged.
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
    // In the body of a request for "Item", the 4-byte handle, the 2-byte member length and the 4
    // bytes of the name put the call kind at offset 10.
    QTest::newRow("an unknown kind of call") << 0 << QByteArray() << 4 + 2 + 4;
    // The kind byte and a 2-byte argument count follow, which puts the first argument's value tag
    // at offset 13.
    QTest::newRow("an unknown kind of value") << 0 << QByteArray() << 4 + 2 + 4 + 1 + 2;
}

void TestWireFormat::damagedBodiesAreRefused() {
    QFETCH(int, cut);
    QFETCH(QByteArray, add);
    QFETCH(int, poke);
    std::string frame;
    const Value arguments[] = {Value{QStringLiteral("a.png")}};
    wire::appendRequest(frame, ObjectHandle{1}, "Item", CallKind::Get, arguments, 1);
    std::string body = frame.substr(wire::kHeaderSize);
    // Cutting 3 bytes removes the end of the text "a.png", so its length promises more bytes than
    // remain.
    body.resize(body.size() - size_t(cut));
    body.append(add.constData(), size_t(add.size()));
    if (poke >= 0)
        body[size_t(poke)] = char(0xEE);
    wire::Request request;
    // Every damaged body must make decodeRequest return false.
    QVERIFY(!wire::decodeRequest(body, request));
}

void TestWireFormat::theEncoderRefusesWhatTheOtherEndWouldDrop_data() {
    QTest::addColumn<int>("memberLength");
    QTest::addColumn<int>("arguments");
    QTest::addColumn<int>("textBytes"); // of the first argument
    QTest::addColumn<bool>("refused");
    // 256 is one past what a single byte holds, while 65,536 is one past what two bytes hold. The
    // first kind of row must travel whole and the second must be refused.
    QTest::newRow("a member name of 256 characters is carried whole") << 256 << 0 << 0 << false;
    QTest::newRow("256 arguments are carried whole") << 4 << 256 << 0 << false;
    QTest::newRow("a call just below the largest a server takes is carried")
        << 4 << 1 << int(wire::kMaxRequest) - 64 << false;
    QTest::newRow("a member name of 65,536 characters is refused") << 65536 << 0 << 0 << true;
    QTest::newRow("65,536 arguments are refused") << 4 << 65536 << 0 << true;
    QTest::newRow("a call larger than a server takes is refused")
        << 4 << 1 << int(wire::kMaxRequest) << true;
}

void TestWireFormat::theEncoderRefusesWhatTheOtherEndWouldDrop() {
    QFETCH(int, memberLength);
    QFETCH(int, arguments);
    QFETCH(int, textBytes);
    QFETCH(bool, refused);
    const std::string member(size_t(memberLength), 'm');
    QList<Value> values(arguments, Value{qint32(7)});
    if (textBytes > 0)
        values[0] = QString(textBytes, QLatin1Char('t'));
    // The frame starts out holding "kept". A refusal must leave it untouched, and on success the
    // new frame begins 4 bytes in.
    std::string frame = "kept";
    const auto encode = [&] {
        wire::appendRequest(frame, ObjectHandle{3}, member, CallKind::Get, values.constData(),
                            int(values.size()));
    };
    if (refused) {
        try {
            encode();
            QFAIL("the encoder wrote a frame the server would drop");
        } catch (const Fault& fault) {
            QCOMPARE(fault.kind(), ErrorKind::Protocol);
            // The description must say "at most", which names the limit that was passed.
            QVERIFY(fault.description().contains(QStringLiteral("at most")));
        }
        QCOMPARE(frame, std::string("kept"));
        return;
    }
    encode();
    // Measures only the body appended after "kept" and the header, and checks it against the
    // largest request a server takes.
    QVERIFY(frame.size() - 4 - wire::kHeaderSize <= wire::kMaxRequest);
    wire::Request request;
    QVERIFY(wire::decodeRequest(std::string_view(frame).substr(4 + wire::kHeaderSize), request));
    QCOMPARE(request.member, member);
    QCOMPARE(request.arguments.size(), values.size());
    QVERIFY(request.arguments == values);
}

void TestWireFormat::aListOfMoreThanScalarsIsRefused_data() {
    QTest::addColumn<QByteArray>("replace"); // the count and the one item's tag
    QTest::addColumn<bool>("accepted");
    // Each replacement is a 4-byte count with its lowest byte first, then the tag of the one item.
    // Tag 2 is a whole number, 5 an object and 6 a list.
    QTest::newRow("one whole number is read") << QByteArray("\x01\x00\x00\x00\x02", 5) << true;
    QTest::newRow("an object in a list is refused")
        << QByteArray("\x01\x00\x00\x00\x05", 5) << false;
    QTest::newRow("a list in a list is refused") << QByteArray("\x01\x00\x00\x00\x06", 5) << false;
    QTest::newRow("a count beyond the body is refused before it is reserved")
        << QByteArray("\xff\xff\xff\xff\x02", 5) << false;
}

void TestWireFormat::aListOfMoreThanScalarsIsRefused() {
    QFETCH(QByteArray, replace);
    QFETCH(bool, accepted);
    std::string reply;
    wire::appendReply(reply, wire::Reply{true, Value{ValueList{{qint32(7)}}}, {}});
    std::string body = bodyOf(reply);
    // The list's tag (6), its count (1) and its item's tag (2, a whole number).
    const size_t at = body.find(std::string("\x06\x01\x00\x00\x00\x02", 6));
    QVERIFY(at != std::string::npos);
    // Overwrites the count and the item's tag, which are the 5 bytes after the list's tag.
    body.replace(at + 1, 5, replace.constData(), 5);
    wire::Reply decoded;
    QCOMPARE(wire::decodeReply(body, decoded), accepted);
    if (accepted)
        QVERIFY(decoded.value == Value{ValueList{{qint32(7)}}});
}

void TestWireFormat::anAnswerLargerThanAFrameIsRefused() {
    std::string frame;
    // A text of kMaxFrame characters cannot fit in one frame, so appendReply must throw and leave
    // frame empty.
    const QString huge(qsizetype(wire::kMaxFrame), QLatin1Char('x'));
    QVERIFY_THROWS_EXCEPTION(Fault, wire::appendReply(frame, wire::Reply{true, huge, {}}));
    QVERIFY(frame.empty());
}

void TestWireFormat::theVersionIsCheckedOnTheFirstCall_data() {
    QTest::addColumn<int>("clientVersion"); // 0: a build from before versions, which never greets
    QTest::addColumn<int>("serverVersion"); // 0: likewise, which answers a greeting with a fault
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("error"); // what the client is told; empty: the two work together
    const int v = wire::kVersion;
    QTest::newRow("a client and a server of one build work together") << v << v << true << "";
    // The message names the server's version first and the client's second, whichever of the two
    // is newer.
    QTest::newRow("a newer client hears the server's version")
        << v + 1 << v << false
        << QStringLiteral("version %1 and this program version %2").arg(v).arg(v + 1);
    QTest::newRow("an older client hears the server's version")
        << v << v + 1 << false
        << QStringLiteral("version %1 and this program version %2").arg(v + 1).arg(v);
    QTest::newRow("a client from before versions hears why it is refused")
        << 0 << v << false << "and the caller an older one";
    QTest::newRow("a server from before versions is told apart")
        << v << 0 << false << "does not speak this program's automation protocol";
}

void TestWireFormat::theVersionIsCheckedOnTheFirstCall() {
    QFETCH(int, clientVersion);
    QFETCH(int, serverVersion);
    QFETCH(bool, accepted);
    QFETCH(QString, error);
    std::string first;
    if (clientVersion > 0)
        wire::appendGreeting(first, clientVersion);
    // A client from before versions sends an ordinary call of "Name" as its first message instead
    // of a greeting.
    const std::string firstBody = clientVersion > 0 ? bodyOf(first) : unversionedRequest("Name");

    wire::Reply reply;
    if (serverVersion > 0) {
        // answerGreeting reports whether the versions match and builds the reply the server sends
        // back.
        const wire::GreetingAnswer answer = wire::answerGreeting(firstBody, serverVersion);
        QCOMPARE(answer.accepted, accepted);
        reply = answer.reply;
    } else {
        // Such a server reads a greeting as a call of a member it does not have, and says so.
        QCOMPARE(firstBody.substr(4 + 1, size_t(quint8(firstBody[4]))),
                 std::string("TamblorSheetsProtocol"));
        reply = wire::Reply{
            false,
            {},
            QStringLiteral("The object does not support the member \"TamblorSheetsProtocol\".")};
    }
    std::string answerFrame;
    wire::appendReply(answerFrame, reply);
    if (clientVersion == 0) {
        // Replies kept their layout, so the old client reads the refusal as a fault.
        wire::Reply read;
        QVERIFY(wire::decodeReply(bodyOf(answerFrame), read));
        QVERIFY(!read.ok);
        QVERIFY2(read.description.contains(error), qPrintable(read.description));
        return;
    }
    try {
        // This throws a Protocol Fault when the reply shows a different build. It returns normally
        // only when the two agree.
        wire::checkGreetingReply(bodyOf(answerFrame), clientVersion);
        // A normal return is right only when the row expects no error.
        QVERIFY2(error.isEmpty(), "the client did not notice another build");
    } catch (const Fault& fault) {
        QCOMPARE(fault.kind(), ErrorKind::Protocol);
        QVERIFY2(!error.isEmpty() && fault.description().contains(error),
                 qPrintable(fault.description()));
    }
}

void TestWireFormat::howACallDependsOnTheOnesBeforeSurvivesTheWire_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a call that starts a chain") << 0 << true;
    QTest::newRow("a call that runs only after the ones before it")
        << int(wire::Conditional) << true;
    QTest::newRow("a call whose object later calls name")
        << int(wire::Conditional | wire::Keep) << true;
    // Flag value 4 is neither Conditional nor Keep, so decodeRequest must reject it.
    QTest::newRow("a flag this version does not know is refused") << 4 << false;
}

void TestWireFormat::howACallDependsOnTheOnesBeforeSurvivesTheWire() {
    QFETCH(int, flags);
    QFETCH(bool, valid);
    std::string frame;
    // Promise handles appear both as the called object and as an argument, and each must come back
    // as a promise.
    const Value arguments[] = {Value{wire::promiseHandle(3)}};
    wire::appendRequest(frame, wire::promiseHandle(0), "Item", CallKind::Get, arguments, 1,
                        quint8(flags));
    wire::Request request;
    QCOMPARE(wire::decodeRequest(bodyOf(frame), request), valid);
    if (!valid)
        return;
    QCOMPARE(int(request.flags), flags);
    QVERIFY(wire::isPromise(request.handle));
    QVERIFY(request.arguments[0] == Value{wire::promiseHandle(3)});
    // The application's handle must not be mistaken for a promise.
    QVERIFY(!wire::isPromise(kApplicationHandle));
}

void TestWireFormat::aCallNotCarriedOutSurvivesTheWire() {
    std::string reply;
    wire::Reply skipped;
    // A skipped call is sent as a reply that is not ok but has skipped set.
    skipped.ok = false;
    skipped.skipped = true;
    wire::appendReply(reply, skipped);
    wire::Reply decoded;
    QVERIFY(wire::decodeReply(bodyOf(reply), decoded));
    QVERIFY(!decoded.ok);
    QVERIFY(decoded.skipped);
    // A failure is no skipped call.
    reply.clear();
    wire::appendReply(reply, wire::Reply{false, {}, QStringLiteral("No.")});
    QVERIFY(wire::decodeReply(bodyOf(reply), decoded));
    QVERIFY(!decoded.skipped);
}

// Uses a full application main, unlike the GUI-less main of the other tests.
QTEST_MAIN(TestWireFormat)
#include "tst_wireformat.moc"
