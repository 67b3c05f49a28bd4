// Member calls by name on the built-in application's objects.
#include "sheets/automation/MemberCallServer.h"
#include "sheets/model/SheetsApplication.h"
#include "sheets/package/XlsxStorage.h"
#include "sheets/protocol/Fault.h"

#include "tests/TestData.h"

#include <QtTest>

using namespace tamblor::sheets;
using namespace tamblor::sheets::automation;
using tamblor::ErrorKind;

class TestMemberCallServer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void membersAreFoundWithoutRegardToCase_data();
    void membersAreFoundWithoutRegardToCase();
    void theSameObjectKeepsItsHandle();
    void refusedCallsAreFaults_data();
    void refusedCallsAreFaults();
    void sheetsAreFoundByNumberOrName();
    void aBlockIsReadWholeRowByRow_data();
    void aBlockIsReadWholeRowByRow();
    void aBlockRefusesWhatItIsNot_data();
    void aBlockRefusesWhatItIsNot();
    void membersTheApplicationAddsAreAskedLast();

private:
    // Runs one member call by name through the dispatcher, a Get unless kind says otherwise, and
    // returns its value; faults reach the caller as exceptions.
    Value call(ObjectHandle target, const char* member, QList<Value> arguments = {},
               CallKind kind = CallKind::Get) {
        return m_dispatcher->invoke(target, member, kind, arguments);
    }
    // For members that return objects: std::get throws if the result is no handle, which fails the
    // test.
    ObjectHandle object(ObjectHandle target, const char* member, QList<Value> arguments = {}) {
        return std::get<ObjectHandle>(call(target, member, std::move(arguments)));
    }

    // init builds these in this order, each on the one before, and cleanup releases them in
    // reverse.
    std::unique_ptr<XlsxStorage> m_storage;
    std::unique_ptr<SheetsApplication> m_application;
    std::unique_ptr<MemberCallServer> m_dispatcher;
};

void TestMemberCallServer::init() {
    m_storage = std::make_unique<XlsxStorage>();
    m_application = std::make_unique<SheetsApplication>(*m_storage, std::make_shared<ImageStore>());
    m_dispatcher = std::make_unique<MemberCallServer>(*m_application);
}

void TestMemberCallServer::cleanup() {
    m_dispatcher.reset();
    m_application.reset();
    m_storage.reset();
}

void TestMemberCallServer::membersAreFoundWithoutRegardToCase_data() {
    QTest::addColumn<QByteArray>("member");
    QTest::newRow("as the object model spells it") << QByteArray("ActiveSheet");
    QTest::newRow("in lower case") << QByteArray("activesheet");
    QTest::newRow("in upper case") << QByteArray("ACTIVESHEET");
}

void TestMemberCallServer::membersAreFoundWithoutRegardToCase() {
    QFETCH(QByteArray, member);
    // A workbook is added first, so that there is an active sheet to return.
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle sheet = object(kApplicationHandle, member.constData());
    // NAME in upper case reaches Name too.
    QCOMPARE(std::get<QString>(call(sheet, "NAME")), QStringLiteral("Sheet1"));
    // An empty member name is the default member; for the application it gives its name.
    QCOMPARE(std::get<QString>(call(kApplicationHandle, "")), QStringLiteral("Tamblor Sheets"));
}

void TestMemberCallServer::theSameObjectKeepsItsHandle() {
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle a = object(kApplicationHandle, "ActiveSheet");
    // Item counts from one, so Item(1) is the active Sheet1: both routes must yield the same
    // handle id, distinct from the application's.
    const ObjectHandle b = object(object(kApplicationHandle, "Sheets"), "Item", {qint32(1)});
    QCOMPARE(a.id, b.id);
    QVERIFY(a.id != kApplicationHandle.id);
}

void TestMemberCallServer::refusedCallsAreFaults_data() {
    // Each row gives a member, a call kind, the arguments, a piece of the expected fault text and
    // the fault's kind.
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<Value>>("arguments");
    QTest::addColumn<QString>("descriptionPart");
    QTest::addColumn<ErrorKind>("errorKind");
    QTest::newRow("an unknown member") << QByteArray("Explode") << int(CallKind::Get)
                                       << QList<Value>{} << "Explode" << ErrorKind::Refused;
    QTest::newRow("a text where a number is needed")
        << QByteArray("Top") << int(CallKind::Put) << QList<Value>{QStringLiteral("high")}
        << "Type mismatch" << ErrorKind::Refused;
    QTest::newRow("a missing argument") << QByteArray("Insert") << int(CallKind::Get)
                                        << QList<Value>{} << "arguments" << ErrorKind::Refused;
    // Its expected text is empty, so only the fault's kind and a non-empty description are
    // checked.
    QTest::newRow("a name the model refuses")
        << QByteArray("Name") << int(CallKind::Put) << QList<Value>{QStringLiteral("a:b")} << ""
        << ErrorKind::Refused;
    QTest::newRow("a flip about an axis that is neither")
        << QByteArray("Flip") << int(CallKind::Get) << QList<Value>{qint32(2)} << "not 2"
        << ErrorKind::Refused;
    QTest::newRow("a negative width")
        << QByteArray("Width") << int(CallKind::Put) << QList<Value>{-5.0} << "cannot be -5 points"
        << ErrorKind::Refused;
    // The model's own error kind, NotAPicture, passes through the dispatcher unchanged.
    QTest::newRow("a file that is no picture keeps the model's kind")
        << QByteArray("Insert") << int(CallKind::Get)
        << QList<Value>{testDataPath(QStringLiteral("images/notes.txt"))} << "not a picture"
        << ErrorKind::NotAPicture;
}

void TestMemberCallServer::refusedCallsAreFaults() {
    QFETCH(QByteArray, member);
    QFETCH(int, kind);
    QFETCH(QList<Value>, arguments);
    QFETCH(QString, descriptionPart);
    QFETCH(ErrorKind, errorKind);
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle sheet = object(kApplicationHandle, "ActiveSheet");
    // Top is put on the selection, Insert is called on the sheet's pictures, and the rest go to
    // the sheet itself.
    ObjectHandle target = member == "Top"      ? object(kApplicationHandle, "Selection")
                          : member == "Insert" ? object(sheet, "Pictures")
                                               : sheet;
    // Flip and Width need a picture, so one is inserted first and becomes the target.
    if (member == "Flip" || member == "Width")
        target = object(object(sheet, "Pictures"), "Insert",
                        {testDataPath(QStringLiteral("images/red.png"))});
    try {
        call(target, member.constData(), arguments, CallKind(kind));
        QFAIL("the call was carried out");
    } catch (const Fault& fault) {
        QVERIFY2(fault.description().contains(descriptionPart), qPrintable(fault.description()));
        // Needed because contains("") holds for any text, which the row with an empty part would
        // otherwise pass.
        QVERIFY(!fault.description().isEmpty());
        QCOMPARE(fault.kind(), errorKind);
    }
    // A handle never given to any object faults as well.
    QVERIFY_THROWS_EXCEPTION(Fault, call(ObjectHandle{999}, "Name"));
}

void TestMemberCallServer::sheetsAreFoundByNumberOrName() {
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle sheets = object(kApplicationHandle, "Sheets");
    call(sheets, "Add");
    // Names match regardless of case: "sheet1" finds Sheet1.
    const ObjectHandle byName = object(sheets, "Item", {QStringLiteral("sheet1")});
    const ObjectHandle byNumber = object(sheets, "", {2.0}); // the default member, a double index
    // The added sheet is placed first, so index 2 is Sheet1, the same object as the one found by
    // name.
    QCOMPARE(byName.id, byNumber.id);
    QVERIFY_THROWS_EXCEPTION(Fault, call(sheets, "Item", {QStringLiteral("Sheet9")}));
}

void TestMemberCallServer::aBlockIsReadWholeRowByRow_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<Value>("values");
    // A1 "x", B1 "00123", A2 2, B2 empty, A3 empty, B3 4.5.
    QTest::newRow("a column of a text, a number and an empty cell")
        << "A1:A3" << Value{protocol::ValueList{{QStringLiteral("x"), 2.0, std::monostate{}}}};
    QTest::newRow("two columns, row by row")
        << "A1:B2"
        << Value{protocol::ValueList{
               {QStringLiteral("x"), QStringLiteral("00123"), 2.0, std::monostate{}}}};
    QTest::newRow("corners named the other way round")
        << "$B$3:a2" << Value{protocol::ValueList{{2.0, std::monostate{}, std::monostate{}, 4.5}}};
    // A one-cell block returns a single value, not a list of one.
    QTest::newRow("a block of one cell is that cell") << "B1:B1" << Value{QStringLiteral("00123")};
}

void TestMemberCallServer::aBlockIsReadWholeRowByRow() {
    QFETCH(QString, reference);
    QFETCH(Value, values);
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle sheet = object(kApplicationHandle, "ActiveSheet");
    const auto put = [&](const char* cell, Value value) {
        // Each cell is written through its own Range with a Put of Value.
        call(object(sheet, "Range", {QString::fromLatin1(cell)}), "Value", {value}, CallKind::Put);
    };
    put("A1", QStringLiteral("x"));
    put("B1", QStringLiteral("00123"));
    put("A2", 2.0);
    put("B3", 4.5);
    const Value got = call(object(sheet, "Range", {reference}), "Value");
    // The whole value is compared, so a scalar where a list belongs fails too.
    QVERIFY(got == values);
}

void TestMemberCallServer::aBlockRefusesWhatItIsNot_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QByteArray>("member");
    QTest::addColumn<QString>("descriptionPart");
    // A block answers members other than Value with a fault whose text includes "only read".
    QTest::newRow("a block's other members are one cell's")
        << "A1:A3" << QByteArray("RowHeight") << "only read";
    // Two columns of 1048576 rows make 2097152 cells, more than the 1048576 of one full column.
    QTest::newRow("more than a column at once")
        << "A1:B1048576" << QByteArray("Value") << "more than 1048576";
    // A reference ending in a colon is refused as not a reference.
    QTest::newRow("a reference with no second corner")
        << "A1:" << QByteArray("Value") << "not the reference";
}

void TestMemberCallServer::aBlockRefusesWhatItIsNot() {
    QFETCH(QString, reference);
    QFETCH(QByteArray, member);
    QFETCH(QString, descriptionPart);
    call(object(kApplicationHandle, "Workbooks"), "Add");
    const ObjectHandle sheet = object(kApplicationHandle, "ActiveSheet");
    try {
        call(object(sheet, "Range", {reference}), member.constData());
        QFAIL("the call was carried out");
    } catch (const Fault& fault) {
        QVERIFY2(fault.description().contains(descriptionPart), qPrintable(fault.description()));
    }
}

void TestMemberCallServer::membersTheApplicationAddsAreAskedLast() {
    QStringList asked;
    // Called after the dispatcher's own members are tried; returning false declines, and returning
    // true answers with result.
    m_dispatcher->setExtension([&](Member member, CallKind, const QList<Value>&, Value& result) {
        asked << QString::fromLatin1(protocol::memberName(member));
        if (member != Member::Quit)
            return false;
        result = true;
        return true;
    });
    // Quit is answered by the extension with true.
    QCOMPARE(std::get<bool>(call(kApplicationHandle, "quit")), true);
    // Visible is built in, so the extension never hears of it.
    call(kApplicationHandle, "Visible");
    // TestDialogLog reaches the extension, which declines, so the call faults.
    QVERIFY_THROWS_EXCEPTION(Fault, call(kApplicationHandle, "TestDialogLog"));
    // A name outside the member table reaches nobody.
    QVERIFY_THROWS_EXCEPTION(Fault, call(kApplicationHandle, "Unknown"));
    // The two members without a built-in answer were asked, in call order.
    QCOMPARE(asked, QStringList({QStringLiteral("Quit"), QStringLiteral("TestDialogLog")}));
}

QTEST_MAIN(TestMemberCallServer)
#include "tst_membercallserver.moc"
